// A character on two peers: what its stream carries, how a copy buffers and shows it 0.2 s
// behind, what a newcomer learns, and who may send the character's calls.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/character/SpineRotation.h"
#include "game/match/GameController.h"
#include "game/vehicles/Vehicle.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using gametest::peers::CopyOn;
using gametest::peers::Ours;
using netservice::RpcTarget;
using netservice::Value;
using netservice::ValueArray;

namespace {

constexpr float kStep = 1.0f / 64;  // eight steps are exactly 0.125 s

// Ann and Bob in one deathmatch; each sees the other's copy.
struct TwoPeers : gametest::TwoPeerMatch {
    // Ann's own component on her peer, the side that writes the stream.
    CharacterSync* sync = nullptr;
    // The same component on Bob's copy of Ann, the side that reads and buffers it.
    CharacterSync* copy = nullptr;

    void SetUp() override {
        ASSERT_TRUE(Meet(0.3f));  // the states each sent the other on meeting are in
        sync = ann->GetComponent<CharacterSync>();
        copy = annOnBob->GetComponent<CharacterSync>();
        ASSERT_TRUE(sync && copy);
    }
    // The copy gets only the states the test hands it.
    void Quiet() {
        // The order matters: the sender stops first, the half second lets states already under way
        // arrive, and only then is the buffer emptied. Cleared earlier, it would be filled again
        // by a late state.
        w.In(a, [&] { sync->SetEnabled(false); });
        w.Run(0.5f);
        copy->BufferedPositions.clear();
    }
    // One state as the owner would write it, read by the copy now.
    void Feed(Vector3 pos, float heading = 0, engine::Vector2 walk = {}, Vector3 spine = {}) {
        ValueArray v;
        // The stream's nine values in order: position in centimetres, heading in tenths of a
        // degree, walk input in hundredths, spine angles in tenths. The cast cuts toward zero and
        // does not clamp, so positions fed here have to stay within about 327 m of the origin.
        for (float x : {pos.x * 100, pos.y * 100, pos.z * 100, heading * 10, walk.x * 100, walk.y * 100, spine.x * 10,
                        spine.y * 10, spine.z * 10})
            v.push_back(Value(std::int16_t(x)));
        w.In(b, [&] {
            // A stream built from values is read from; one built with true, as in the tests below,
            // is written to.
            netservice::Stream s(v);
            copy->OnSerializeNetworkView(s, {});
        });
    }
    double TimeOnBob() { return b.net->time(); }
    Vector3 Shown() const { return annOnBob->transform()->position(); }
};

// Pins both the clamping and the rounding. 400 m would be 40000, so 32767 is sent and 327.67 m
// arrives. A heading of 359.96 becomes 3599.6 and goes out as 3599. -1.239 m gives -123, not -124,
// because the fraction is cut toward zero.
TEST_F(TwoPeers, TheStreamCarriesCentimetresAndTenthsOfADegreeClampedToSixteenBits) {
    struct Case {
        Vector3 pos;
        float heading;
        engine::Vector2 walk;
        std::int16_t sent[6];
        Vector3 arrives;
        float arrivesHeading;
    };
    const Case cases[] = {
        {{400, 1.005f, -400}, 359.96f, {1, -0.5f}, {32767, 100, -32768, 3599, 100, -50}, {327.67f, 1.0f, -327.68f}, 359.9f},
        {{-1.239f, 0, 12.5f}, 90.04f, {0, 0.333f}, {-123, 0, 1250, 900, 0, 33}, {-1.23f, 0, 12.5f}, 90.0f},
    };
    for (const Case& c : cases) {
        ValueArray sent;
        w.In(a, [&] {
            ann->transform()->SetPosition(c.pos);
            ann->transform()->SetRotation(engine::Quaternion::Euler(0, c.heading, 0));
            ann->moveNormalDir = c.walk;
            // Puts the last write in the past, so the call below writes a fresh state wherever the
            // clock stands on the send grid.
            sync->lastSendTime = -1;
            netservice::Stream s(true);
            sync->OnSerializeNetworkView(s, {});
            sent = s.Values();
        });
        // Has to stop the test here, since the loop below indexes the values without checking.
        ASSERT_EQ(sent.size(), 9u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(*sent[i].Get<std::int16_t>(), c.sent[i]) << c.pos.x << " value " << i;
        w.In(b, [&] {
            netservice::Stream s(sent);
            copy->OnSerializeNetworkView(s, {});
        });
        EXPECT_NEAR(copy->recivedPlayerPos.x, c.arrives.x, 1e-4f);
        EXPECT_NEAR(copy->recivedPlayerPos.y, c.arrives.y, 1e-4f);
        EXPECT_NEAR(copy->recivedPlayerPos.z, c.arrives.z, 1e-4f);
        EXPECT_NEAR(copy->recivedPlayerRotY, c.arrivesHeading, 1e-4f);
        // The walk input is handed on to the motor, while position and heading are kept in the
        // sync component itself.
        EXPECT_NEAR(annOnBob->moveNormalDir.x, c.sent[4] * 0.01f, 1e-5f);
        EXPECT_NEAR(annOnBob->moveNormalDir.y, c.sent[5] * 0.01f, 1e-5f);
    }
}

// The change is measured as a sum of squares against the pose last sent, not the one last seen.
// From the first case to the second it is 4 + 1 + 0 = 5, too little, so 100, 50, 50 is repeated.
// The third is 9 + 1 + 1 = 11 from the first and is sent, though it lies only 2 from the second.
// The fourth adds 0.25, so 130 stays instead of 135.
TEST_F(TwoPeers, TheAimingPoseTravelsOnlyOnceItMovedMoreThanAboutThreeDegrees) {
    engine::Transform* spine = sync->spineBone.get();
    ASSERT_TRUE(spine);
    struct Case {
        // The extra 0.05 degrees keeps each angle off a whole tenth, so a tiny error from the trip
        // through a quaternion cannot turn 100 into 99 when the fraction is cut.
        Vector3 spineEuler;
        std::int16_t sent[3];
    };
    const Case cases[] = {
        {{10.05f, 5.05f, 5.05f}, {100, 50, 50}},  // far from rest
        {{12.05f, 6.05f, 5.05f}, {100, 50, 50}},  // 5 squared degrees: the pose last sent goes out again
        {{13.05f, 6.05f, 6.05f}, {130, 60, 60}},  // 11
        {{13.55f, 6.05f, 6.05f}, {130, 60, 60}},
    };
    w.In(a, [&] { ann->transform()->SetRotation(engine::Quaternion::identity()); });
    for (const Case& c : cases) {
        ValueArray sent;
        w.In(a, [&] {
            spine->SetRotation(engine::Quaternion::Euler(c.spineEuler));
            sync->lastSendTime = -1;
            netservice::Stream s(true);
            sync->OnSerializeNetworkView(s, {});
            sent = s.Values();
        });
        ASSERT_EQ(sent.size(), 9u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(*sent[6 + i].Get<std::int16_t>(), c.sent[i]) << c.spineEuler.x << " " << i;
    }
}

TEST_F(TwoPeers, TheOwnerWritesEightStatesASecondOnTheSendGrid) {
    int writes = 0;
    float last = sync->lastSendTime, shortest = 1;
    for (int frame = 0; frame < 120; ++frame) {
        w.Step();
        if (sync->lastSendTime != last) {
            // The first gap is left out because it began before the loop did.
            if (writes > 0) shortest = std::min(shortest, sync->lastSendTime - last);
            ++writes;
            last = sync->lastSendTime;
        }
    }
    EXPECT_EQ(writes, 16);
    EXPECT_GT(shortest, 0.125f - 1.0f / 60 - 1e-4f);  // a grid tick lands on the first frame past it
}

// With states at 0, 0.125, 0.25 and 0.375 s and the clock at 0.5 s, the copy is shown as of 0.3 s.
// That is 0.05 / 0.125 = 0.4 of the way from the third to the fourth, so x is about 2.4 and the
// heading about 24 degrees.
TEST_F(TwoPeers, ACopyShowsThePoseOfTwoTenthsOfASecondAgoBetweenTheStatesAroundIt) {
    Quiet();
    std::vector<std::pair<double, float>> fed;  // arrival time, x
    for (int i = 0; i < 4; ++i) {
        fed.emplace_back(TimeOnBob(), float(i));
        Feed({float(i), 0, 0}, 10.0f * i);
        for (int s = 0; s < 8; ++s) w.Step(kStep);
    }
    // 0.125 s after the fourth: the render time lies between the third and the fourth states.
    const double t = TimeOnBob() - 0.20000000298023224;
    // The formula for u holds only between these two states, so the test stops if the render time
    // falls outside them.
    ASSERT_GT(t, fed[2].first);
    ASSERT_LT(t, fed[3].first);
    const float u = float((t - fed[2].first) / (fed[3].first - fed[2].first));
    EXPECT_NEAR(Shown().x, 2 + u, 1e-3f);
    EXPECT_NEAR(annOnBob->transform()->eulerAngles().y, 20 + 10 * u, 0.05f);

    // Nothing more arrives: after 0.2 s the copy stands on the newest state.
    w.Run(0.3f);
    EXPECT_NEAR(Shown().x, 3, 1e-4f);
    // A second look, to show that the copy holds still and does not run on. The states moved 8
    // m/s, so carrying that on would be plain to see.
    w.Run(1.0f);
    EXPECT_NEAR(Shown().x, 3, 1e-4f);
    EXPECT_NEAR(annOnBob->transform()->eulerAngles().y, 30, 0.05f);
}

// The first three states get eight steps each and the last only one. 0.065625 / 0.125 = 0.525, so
// x lies that far from the second state's 1 toward the third's 2.
TEST_F(TwoPeers, OneStepAfterAStateTheCopyIsAQuarterOfTheWayOnBetweenTheTwoBefore) {
    Quiet();
    for (int i = 0; i < 4; ++i) {
        Feed({float(i), 0, 0});
        for (int s = 0; s < (i < 3 ? 8 : 1); ++s) w.Step(kStep);
    }
    // Render time = 0.375 + 1/64 - 0.2 after the first: 0.065625 s past the second state of 0.125.
    EXPECT_NEAR(Shown().x, 1.525f, 1e-3f);
}

TEST_F(TwoPeers, ACopyWithNothingOldEnoughStaysAndWithOneStateTakesIt) {
    Quiet();
    // A place no state names, so the checks can tell a copy that was moved from one that was left
    // alone.
    w.In(b, [&] { annOnBob->transform()->SetPosition({50, 0, 50}); });
    Feed({1, 0, 1});
    w.Step(kStep);
    EXPECT_NEAR(Shown().x, 1, 1e-4f);  // one state: shown at once
    // At the check below this state is 1/64 s old and the first one 2/64 s, both far short of 0.2
    // s.
    Feed({2, 0, 2});
    w.In(b, [&] { annOnBob->transform()->SetPosition({50, 0, 50}); });
    w.Step(kStep);
    EXPECT_NEAR(Shown().x, 50, 1e-4f);  // two, both newer than the render time: it waits
}

// Follows the received values one stage further, from the sync component into the animation.
// Speed_f is 0.5 for no input and 1 for full forward, so zero is not its resting value.
TEST_F(TwoPeers, TheCopysWalkInputAndAimingPoseReachItsAnimation) {
    Quiet();
    auto* anim = annOnBob->GetComponent<CharacterAnimation>();
    ASSERT_TRUE(anim && anim->spineBoneRot && anim->animator);
    Feed({1, 0, 1}, 90, {0, 1}, {12.5f, 90, 0});
    w.Step(kStep);
    EXPECT_FLOAT_EQ(anim->animator->GetFloat("Speed_f"), 1.0f);  // forward
    EXPECT_NEAR(anim->spineBoneRot->e.x, 12.5f, 0.01f);
    EXPECT_NEAR(anim->spineBoneRot->e.y, 90, 0.01f);
    Feed({1, 0, 1}, 90, {0, 0}, {12.5f, 90, 0});
    w.Step(kStep);
    EXPECT_FLOAT_EQ(anim->animator->GetFloat("Speed_f"), 0.5f);  // standing
}

// Blending between two states with the same time would divide by a zero interval and could put the
// copy at a position that is not a number. Each frame is checked, as the render time passes that
// moment only later, in the run after the loop.
TEST_F(TwoPeers, TwoStatesOfOneArrivalTimeShowTheNewerOne) {
    Quiet();
    Feed({0, 0, 0});
    for (int s = 0; s < 8; ++s) w.Step(kStep);
    Feed({5, 0, 0});
    Feed({6, 0, 0});  // in the same moment
    for (int s = 0; s < 8; ++s) {
        w.Step(kStep);
        EXPECT_TRUE(std::isfinite(Shown().x));
    }
    w.Run(0.2f);
    EXPECT_NEAR(Shown().x, 6, 1e-4f);
}

// The bad state is wrong twice, with two values instead of nine and a float among them. It must
// leave no trace: the buffer keeps its one entry and the last received position stays at 4.
TEST_F(TwoPeers, AStateThatIsNotNineShortsIsDroppedAndLogged) {
    Quiet();
    Feed({4, 0, 0});
    w.In(b, [&] {
        netservice::Stream s(ValueArray{Value(std::int16_t(1)), Value(2.5f)});
        copy->OnSerializeNetworkView(s, {});
    });
    EXPECT_EQ(copy->BufferedPositions.size(), 1u);
    EXPECT_NEAR(copy->recivedPlayerPos.x, 4, 1e-4f);
    bool logged = false;
    for (const auto& l : b.log) logged = logged || l.find("not nine shorts") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TwoPeers, TheCharactersOwnCallsFromAnyoneElseAreDroppedAndADamageReportIsNot) {
    int damaged = 0, fromActor = 0;
    ann->GetComponent<CharacterDamage>()->damageArrived.Subscribe([&](std::uint8_t dmg, int, int sender) {
        damaged += dmg;
        fromActor = sender;
    });
    const float hp = ann->HP();
    // Ann's view as it exists on Bob's peer: the calls reach her object, but their sender does not
    // own it.
    netservice::NetworkView* view = annOnBob->photonView();
    // The counter may already have moved while the peers met, so only the difference is compared.
    const std::uint64_t refused = a.net->refusedCalls();
    w.In(b, [&] {
        // The ones would show if a call got through: UpdateHP would leave her with one hit point
        // before the damage, and SynsPropsR would give her a frag.
        const auto u8 = std::uint8_t(1);
        view->RPC("UpdateHP", RpcTarget::Others, u8);
        view->RPC("UpdStateOnNew", RpcTarget::Others, u8, u8, u8, u8);
        view->RPC("UpdStateOnNew2", RpcTarget::Others, u8, u8, u8, 7, u8);
        view->RPC("RespawnRPC", RpcTarget::Others);
        view->RPC("PushBulletRPC", RpcTarget::Others, Vector3{}, Vector3{}, 1.0f);
        view->RPC("ThrowBulletRPC", RpcTarget::Others, Vector3{}, Vector3{}, 1.0f);
        view->RPC("OnStartJetFlyingRPC", RpcTarget::Others);
        view->RPC("SynsPropsR", RpcTarget::Others, u8, u8, u8, u8);
        view->RPC("DamageRPC", RpcTarget::Others, std::uint8_t(9), 1234);
    });
    // One reliable, ordered stream: once the report is in, so are the eight before it.
    EXPECT_TRUE(w.RunUntil([&] { return damaged == 9; }, 3.0f));
    EXPECT_EQ(a.net->refusedCalls() - refused, 8u);
    // The hit is anyone's to report; it names an attacker only its owner may name.
    EXPECT_EQ(ann->HP(), hp - 9);
    // Bob's report named 1234 as the attacker. The damage counts, but that number is not taken
    // over.
    EXPECT_EQ(ann->lastDamagedMeViewId(), 0);
    EXPECT_FALSE(ann->isJetFlying);
    EXPECT_EQ(ann->fragsCount(), 0);
    EXPECT_EQ(damaged, 9);
    EXPECT_EQ(fromActor, b.net->localActor());
}

// The counterpart of the test before: the same kinds of call, sent by the owner, take effect.
// RpcTarget::All also runs on the sender, which is why Ann's own hit points change too. The four
// SynsPropsR values all differ, so two swapped fields would be noticed.
TEST_F(TwoPeers, TheOwnersCallsReachTheCopy) {
    w.In(a, [&] {
        netservice::NetworkView* v = ann->photonView();
        v->RPC("UpdateHP", RpcTarget::All, std::uint8_t(33));
        v->RPC("OnStartJetFlyingRPC", RpcTarget::Others);
        v->RPC("SynsPropsR", RpcTarget::Others, std::uint8_t(4), std::uint8_t(3), std::uint8_t(2), std::uint8_t(1));
    });
    w.Run(0.2f);
    EXPECT_EQ(annOnBob->HP(), 33);
    EXPECT_EQ(ann->HP(), 33);
    EXPECT_TRUE(annOnBob->isJetFlying);
    EXPECT_EQ(annOnBob->fragsCount(), 4);
    EXPECT_EQ(annOnBob->playerInfo.killAssistsCount, 3);
    EXPECT_EQ(annOnBob->playerInfo.deathCount, 2);
    EXPECT_EQ(annOnBob->score(), 1);
}

TEST_F(TwoPeers, ANewcomersGunIndexGoesToTheGunListAndOneItDoesNotKnowIsLogged) {
    std::vector<int> asked;
    // Stands in for the gun list and notes each index asked for. Its false result for an unknown
    // index is what leads to the log line checked below.
    copy->createWeapon = [&](std::uint8_t gun) {
        asked.push_back(gun);
        return gun < 3;  // a list of three guns
    };
    for (std::uint8_t gun : {std::uint8_t(2), std::uint8_t(9)})
        w.In(a, [&] {
            ann->photonView()->RPC("UpdStateOnNew", RpcTarget::Others, std::uint8_t(60), std::uint8_t(1),
                                   std::uint8_t(2), gun);
        });
    w.Run(0.2f);
    EXPECT_EQ(asked, (std::vector<int>{2, 9}));
    EXPECT_EQ(annOnBob->HP(), 60);
    int warned = 0;
    for (const auto& l : b.log) {
        // Adds one for each matching line, so a warning that was repeated would fail the test as
        // well as a missing one.
        warned += l.find("gun index 9 names no gun here") != std::string::npos;
        EXPECT_EQ(l.find("gun index 2"), std::string::npos) << l;
    }
    EXPECT_EQ(warned, 1);
}

// The same scene vehicle on a peer, as a map would hold it.
Vehicle* PlaceCar(GameWorlds& w, GamePeer& p) {
    // The car is put together while switched off and turned on last, with its view ID and place
    // already set. Both peers use ID 7, because a seat is announced by the vehicle's view ID and
    // each peer looks up its own car by it.
    return w.In(p, [&] {
        engine::GameObject* o = engine::GameObject::Create("Car");
        o->SetActive(false);
        o->AddComponent<netservice::NetworkView>()->viewID = 7;
        Vehicle* car = o->AddComponent<Vehicle>();
        o->transform()->SetPosition({40, 0.5f, 40});
        o->SetActive(true);
        return car;
    });
}

// Ann is seated before Bob joins, so he cannot have seen her get in and has to learn it from what
// a newcomer is sent.
TEST(Newcomer, SeesAPlayerWhoSitsInACarInsideThatCar) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a); }));
    Vehicle* carA = PlaceCar(w, a);
    CharacterMotor* ann = Ours(w, a);
    w.In(a, [&] { ann->OnEnterCar(carA); });
    w.Run(0.2f);
    ASSERT_TRUE(ann->isInCar());
    // Written straight into the field, with no remote call, so the 41 on Bob's side has to come
    // with the newcomer's state.
    w.In(a, [&] { ann->GetComponent<CharacterDamage>()->hitPoints = 41; });

    GamePeer& b = w.AddPeer("Bob");
    w.EnterMatch(b, "R", MapID::Farm, GameMode::PvP);
    // Placed before the wait, so that the car is there when the seat is announced.
    Vehicle* carB = PlaceCar(w, b);
    ASSERT_TRUE(w.RunUntil([&] { return CopyOn(w, b) && CopyOn(w, b)->isInCar(); }, 5.0f));
    CharacterMotor* annOnBob = CopyOn(w, b);
    EXPECT_EQ(carB->myDriver.get(), annOnBob);
    EXPECT_EQ(annOnBob->transform()->parent(), carB->transform());
    EXPECT_EQ(annOnBob->HP(), 41);
    // Seated, the stream does not pull it out of the car.
    w.In(a, [&] { carA->transform()->SetPosition({-20, 0.5f, 10}); });
    // Each peer has a car object of its own, so both are moved by hand to the same place.
    w.In(b, [&] { carB->transform()->SetPosition({-20, 0.5f, 10}); });
    w.Run(1.0f);
    EXPECT_NEAR(annOnBob->transform()->position().x, -20, 0.05f);
}

// The rider is marked all the same (the vehicle may come later); it is logged.
TEST(Newcomer, ASeatInAVehicleThatIsNotThereMarksTheRiderAndIsLogged) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    // Waits for copies on both sides, so that the states sent on meeting are out of the way and
    // cannot overwrite the call made by hand below.
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && CopyOn(w, b) && CopyOn(w, a); }));
    w.Run(0.3f);  // the states each sent the other on meeting are in
    CharacterMotor* ann = Ours(w, a);
    w.In(a, [&] {
        // The fourth argument is the vehicle's view ID, and no object here has 555. The first is
        // the hit points, which are applied even though the seat cannot be found.
        ann->photonView()->RPC("UpdStateOnNew2", RpcTarget::Others, std::uint8_t(50), std::uint8_t(0), std::uint8_t(0),
                               555, std::uint8_t(0));
    });
    w.Run(0.2f);
    CharacterMotor* annOnBob = CopyOn(w, b);
    EXPECT_TRUE(annOnBob->isInCar());
    EXPECT_EQ(annOnBob->transform()->parent(), nullptr);
    EXPECT_EQ(annOnBob->HP(), 50);
    bool logged = false;
    for (const auto& l : b.log) logged = logged || l.find("vehicle view 555 not found") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace

namespace {

struct PathPoint {
    double time;
    Vector3 pos;
    float along;  // metres walked since the first point
};

// Nearest point to `p` on the path's segments between `from` and `to` seconds.
std::pair<float, float> Nearest(const std::vector<PathPoint>& path, Vector3 p, double from, double to) {
    // Returns the distance to the path and the metres walked at the nearest point. If no segment
    // touches the time window, the distance stays at 1e9, which fails the caller's limit.
    float best = 1e9f, along = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // Only segments wholly outside the window are skipped; one that reaches partly into it is
        // searched over its full length.
        if (path[i + 1].time < from || path[i].time > to) continue;
        const Vector3 a = path[i].pos, ab = path[i + 1].pos - a;
        const float len2 = ab.sqrMagnitude();
        // Projects p onto the segment and keeps the result between its ends. From (0,0) to (10,0)
        // with p at (4,3), u is 40 / 100 = 0.4 and the distance 3. A segment without length,
        // recorded while she stood, takes u = 0 instead of dividing by zero.
        const float u = len2 > 0 ? engine::Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0;
        const float d = (a + ab * u - p).magnitude();
        if (d < best) {
            best = d;
            along = path[i].along + (path[i + 1].along - path[i].along) * u;
        }
    }
    return {best, along};
}

}  // namespace

// The copy may lag, but it has to stay near where Ann really walked and move only forward along
// that path. Of the 0.8 s allowed, 0.2 s of buffering and 0.1 s of link delay leave 0.5 s, or four
// send intervals, for jitter and lost states.
TEST(LossyLink, TheCopyFollowsThePathOfTheLastEightTenthsOfASecondAndNeverGoesBack) {
    netservice::LinkConditions link;
    link.delayMs = 100;
    link.jitterMs = 30;
    link.lossRate = 0.05;
    GameWorlds w(link);
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && CopyOn(w, b); }, 15.0f));
    CharacterMotor* ann = Ours(w, a);
    CharacterMotor* annOnBob = CopyOn(w, b);
    // An open floor high above the map, for Ann only: the copy just follows her states.
    w.In(a, [&] {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        // One metre thick and centred at 99.5, so its top is at 100 and Ann starts a tenth of a
        // metre above it.
        floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        floor->transform()->SetPosition({0, 99.5f, 0});
        ann->transform()->SetPosition({-20, 100.1f, -20});
        ann->transform()->SetRotation(engine::Quaternion::identity());
    });
    w.Run(1.0f);
    ASSERT_TRUE(ann->IsGrounded());

    std::vector<PathPoint> path;
    auto record = [&] {
        const Vector3 p = ann->transform()->position();
        // The distance adds up from point to point, so it grows along the curve and can order two
        // places on it.
        const float along = path.empty() ? 0 : path.back().along + (p - path.back().pos).magnitude();
        path.push_back({w.clock.NowMicros() / 1e6, p, along});
    };
    record();
    // The points before and after this second also give the first frames of the walk a stretch of
    // path that reaches back the full 0.8 s.
    w.Run(1.0f);  // the copy's buffer fills with the standing state
    record();
    // At eight states a second more than four have arrived by now, so this also shows that the
    // buffer keeps no more than four.
    ASSERT_EQ(annOnBob->GetComponent<CharacterSync>()->BufferedPositions.size(), 4u);

    // She holds the walk key.
    w.In(a, [&] {
        engine::InputSystem* input = a.world->GetSystem<engine::InputSystem>();
        if (!input) input = &a.world->AddSystem<engine::InputSystem>();
        // One key-down event and no release, so the key counts as held for the rest of the test.
        input->AddSource<engine::ScriptedInputSource>().Push(engine::InputEvent::Key(engine::KeyCode::W, true));
    });
    float lastAlong = -1, worst = 0;
    int checked = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        // A gentle left curve, 30 degrees a second.
        w.In(a, [&] {
            // Half a degree each frame, 180 degrees over the six seconds. A copy cutting the
            // corner would leave the path, which a straight walk could not show.
            const float heading = ann->transform()->eulerAngles().y - 30.0f / 60;
            ann->transform()->SetRotation(engine::Quaternion::Euler(0, heading, 0));
        });
        w.Step();
        // Recorded after the step and before the search, so the path reaches up to the moment the
        // copy is compared with.
        record();
        const double now = path.back().time;
        auto [distance, along] = Nearest(path, annOnBob->transform()->position(), now - 0.8, now);
        worst = std::max(worst, distance);
        ASSERT_LE(distance, 0.3f) << "frame " << frame;
        // The centimetre of slack covers small wobbles in the projection onto the path; a real
        // step back would exceed it.
        ASSERT_GE(along, lastAlong - 0.01f) << "frame " << frame;
        lastAlong = along;
        ++checked;
    }
    // Guards against an empty success: if both had stood still, the checks on each frame would
    // have passed.
    EXPECT_GT(path.back().along, 25.0f);  // she did walk
    EXPECT_GT(lastAlong, 20.0f);          // and the copy came along
    // 0.2 s of interpolation plus the link's 100 ms or more, at walking speed.
    EXPECT_GT(path.back().along - lastAlong, 0.3f * ann->currentSpeed);
    // Written to the test report only, to show how much of the 0.3 m was used.
    RecordProperty("worstDistance", std::to_string(worst));
}
