// The farm's horses: ridden by one peer and followed by the other, the turn and the gait per
// second of game time whatever the frame rate, backing and steering, gravity with nobody on,
// getting off, a wreck; the horse camera's distance; the overview's mouse orbit; the minimap.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/HorseCamera.h"
#include "game/cameras/MiniMapCamera.h"
#include "game/cameras/MouseOrbit2.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/controls/GameInputController.h"
#include "game/controls/HorseInputController.h"
#include "game/data/DataModel.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/GameWindow.h"
#include "game/vehicles/HorseController.h"
#include "game/weapons/BaseBulletScript.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

constexpr int HorseView = 380;  // the farm's first horse, beside team A's spawns

// Finds the horse afresh in the given peer's own world. Gives null when no vehicle has that view
// or it is not a horse, which the wreck test uses to see that it is gone.
HorseController* Horse(GameWorlds& w, GamePeer& p, int view = HorseView) {
    return w.In(p, [&] { return dynamic_cast<HorseController*>(Vehicle::Find(view)); });
}
// A horse without an animator reads as -1, so it matches neither the standing value 0 nor the
// galloping value 1 and fails the check.
float MoveK(HorseController* h) { return h->animator ? h->animator->GetFloat("moveK") : -1; }
float Yaw(const engine::Transform* t) { return t->eulerAngles().y; }
// Folds the difference into -180 to 180, right positive: from 350 to 10 gives 20, not -340. A turn
// of more than half a circle would come back with the wrong sign, so keep measured turns below 180
// degrees.
float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }

// Walks (teleports) the character into the horse's sensing zone, beside its shoulder.
void Beside(GameWorlds& w, GamePeer& p, CharacterMotor* m, HorseController* h) {
    // Minus right puts the character 1.4 m to the horse's left. The frames run afterwards let the
    // zone notice it before the caller tries to get on.
    w.In(p, [&] { m->transform()->SetPosition(h->transform()->position() - h->transform()->right() * 1.4f); });
    w.Run(0.3f);
}

// Bob rides on his own peer b while Ann watches on a. The tests compare Bob's horse with Ann's
// copy, and Bob's character with bobOnAnn, her copy of him.
struct HorseRide : gametest::TwoPeerMatch {
    void SetUp() override { ASSERT_TRUE(Meet(1)); }
    HorseInputController* Panel(GamePeer& p) {
        return w.In(p, [] { return GameWindow::instance->HorseControlsPanel->GetComponent<HorseInputController>(); });
    }
    // Bob, who is not the room's master, walks up and presses the get-in control.
    void BobMounts() {
        HorseController* h = Horse(w, b);
        ASSERT_NE(h, nullptr);
        Beside(w, b, bob, h);
        ASSERT_TRUE(w.In(b, [] { return GameInputController::instance->IsActionAvailable(ControlAction::Vehicle); }));
        w.In(b, [] { GameInputController::instance->OnVehicleBtn(); });
        // Getting on is complete only when three things hold: Bob is mounted on his own peer,
        // Ann's copy of him is mounted too, and Ann's peer names Bob's actor as the horse's owner.
        // Going on earlier would let the tests read Ann's side before the news has reached it.
        ASSERT_TRUE(w.RunUntil([&] {
            return bob->isInCar() && bobOnAnn->isInCar() && w.In(a, [&] { return Horse(w, a)->networkView()->ownerActor(); }) ==
                                                        w.In(b, [] { return netservice::Network::Current()->localActor(); });
        }, 3));
    }
};

TEST_F(HorseRide, BobRidesThirtyMetresAndAnnSeesTheHorseGallopThereWithHimOnIt) {
    BobMounts();
    HorseController* mine = Horse(w, b);
    HorseController* copy = Horse(w, a);
    CarOrPlayerSwitcher* sw = w.In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    EXPECT_TRUE(sw->IsActiveCamera(sw->horseCamera.get())) << "the horse camera";
    EXPECT_TRUE(w.In(b, [] { return GameWindow::instance->HorseControlsPanel->activeInHierarchy(); })) << "the horse panel";
    EXPECT_TRUE(w.In(b, [] { return GameInputController::instance->IsActionAvailable(ControlAction::Ride); }))
        << "the legend's riding keys light up";
    EXPECT_EQ(copy->myDriver.get(), bobOnAnn);
    const Vector3 start = mine->transform()->position();

    // Calls the panel's press handler directly; the horse keeps going until the matching
    // OnAccelUp.
    w.In(b, [&] { Panel(b)->OnAccelDown(); });
    // The gallop is split in two so that the gait can be read on both peers in mid-ride. The parts
    // add up to 2.8 s, about 30.8 m at 11 m/s, which leaves some room above the 28 m asked for
    // below.
    w.Run(1.5f);
    EXPECT_EQ(MoveK(mine), 1) << "galloping";
    EXPECT_EQ(MoveK(copy), 1) << "the copy gallops too, from its own measured speed";
    w.Run(1.3f);
    w.In(b, [&] { Panel(b)->OnAccelUp(); });
    // Gives the horse time to stop and Ann's copy time to catch up; compared while moving, the two
    // would differ by the delay between the peers.
    w.Run(1.5f);
    const Vector3 end = mine->transform()->position();
    EXPECT_GT((end - start).magnitude(), 28) << "about 11 m/s for 2.8 s";
    EXPECT_LT((copy->transform()->position() - end).magnitude(), 0.3f) << "Ann's copy stands where Bob's horse stands";
    EXPECT_LT(std::abs(Turned(Yaw(copy->transform()), Yaw(mine->transform()))), 1.0f) << "facing the same way";
    // Measured against the saddle of Ann's own copy, not Bob's horse, so the 0.3 m allowed between
    // the two horses does not blur this tighter check.
    EXPECT_LT((bobOnAnn->transform()->position() - copy->PlayerPlacePivot->position()).magnitude(), 0.05f)
        << "Bob sits in the saddle on Ann's peer";
    EXPECT_EQ(MoveK(copy), 0) << "standing";
    EXPECT_LT(std::abs(end.y - start.y), 0.05f) << "on the ground all the way";
}

TEST_F(HorseRide, GettingOffStopsTheHorseEverywhereAndItsGaitAFrameLater) {
    BobMounts();
    HorseController* mine = Horse(w, b);
    // Both buttons stay pressed while Bob gets off, so the zeros below show that getting off
    // clears the inputs without any release from the panel.
    w.In(b, [&] { Panel(b)->OnAccelDown(); Panel(b)->OnRightDown(); });
    w.Run(0.8f);
    // The same control gets him off. No frame is run before the next checks, so they cover what
    // the call does at once.
    w.In(b, [&] { GameInputController::instance->OnVehicleBtn(); });
    EXPECT_FALSE(bob->isInCar());
    EXPECT_EQ(mine->accel, 0);
    EXPECT_EQ(mine->steer, 0);
    EXPECT_FALSE(mine->isBusyByPlayer);
    EXPECT_EQ(MoveK(mine), 1) << "still galloping this frame";
    // The gait follows measured speed, so it takes a frame in which the horse has not moved to
    // bring it down to 0.
    w.Step();
    EXPECT_EQ(MoveK(mine), 0) << "one frame later";
    const Vector3 at = mine->transform()->position();
    // Besides showing that no leftover speed carries the horse on, this second lets the release
    // reach Ann's peer before her copy is checked.
    w.Run(1);
    EXPECT_LT((mine->transform()->position() - at).magnitude(), 0.01f) << "it stays";
    EXPECT_FALSE(Horse(w, a)->isBusyByPlayer);
    EXPECT_TRUE(w.In(b, [] { return CarOrPlayerSwitcher::instance->IsActiveCamera(CarOrPlayerSwitcher::instance->fpsCam.get()); }));
}

TEST_F(HorseRide, AWreckedHorseThrowsBobOffFallsAndGoesAndAnnIsCreditedOnce) {
    BobMounts();
    HorseController* copy = Horse(w, a);
    const int before = w.In(a, [] { return DataModel::PlayerExp(); });
    // The hit travels to Bob's peer, which owns the horse (on a bad link after resends).
    auto hit = [&](float dmg) {
        // Remembers the hp and runs until Bob's peer shows another value, for at most 3 s. A hit
        // that never arrives is not reported here but by the hp check after the call.
        const float hp = Horse(w, b)->hp();
        w.In(a, [&] { copy->GetComponent<DamageReciver2>()->Damage(dmg, ann->ViewId()); });
        w.RunUntil([&] { return Horse(w, b)->hp() != hp; }, 3);
    };
    // The horse starts with 150: taking 100 leaves 50, where an untruncated 100.9 would leave
    // 49.1.
    hit(100.9f);
    EXPECT_FLOAT_EQ(Horse(w, b)->hp(), 50) << "100.9 travels as 100";
    // The second hit is larger than the 50 left, so it also checks that hp stops at 0 and does not
    // go to -50.
    hit(100);
    EXPECT_EQ(Horse(w, b)->hp(), 0);
    EXPECT_FALSE(bob->isInCar()) << "thrown off";
    EXPECT_GT(bob->HP(), 0);
    w.Run(0.3f);
    EXPECT_TRUE(w.In(b, [&] { return Horse(w, b)->animator->GetCurrentAnimatorStateInfo(0).IsName("Die"); }));
    // Ann's peer learns of the fall over the network, so it gets up to a second more than Bob's.
    EXPECT_TRUE(w.RunUntil(
        [&] { return w.In(a, [&] { return Horse(w, a)->animator->GetCurrentAnimatorStateInfo(0).IsName("Die"); }); }, 1));
    // Another hit on the horse already down; it must not earn Ann the points a second time.
    w.In(a, [&] { copy->GetComponent<DamageReciver2>()->Damage(50, ann->ViewId()); });
    w.Run(0.4f);
    EXPECT_EQ(w.In(a, [] { return DataModel::PlayerExp(); }) - before, copy->expPoints) << "once";
    // 0.3 + 0.4 + 1.05 s make 1.75, plus whatever the wait for Ann's copy to fall took. Shortening
    // any of these runs can bring the check below ahead of the horse's removal.
    w.Run(1.05f);  // 1.75 s after the fall
    EXPECT_EQ(Horse(w, b), nullptr) << "gone 1.7 s after its fall";
    EXPECT_TRUE(w.RunUntil([&] { return Horse(w, a) == nullptr; }, 1.5f)) << "and so on the other peer";
}

// Bob stands in the horse's offering zone, beside its shoulder; Ann's rifle bullet from 12 m off
// reaches him through the zone, and the horse, which it passes, is not hurt.
TEST_F(HorseRide, AShotAtSomeoneBesideTheHorseIsNotStoppedByItsZone) {
    HorseController* h = Horse(w, b);
    // Bob stands on the horse's right, the side the shot will come from, so the bullet meets the
    // zone and then him before it could reach the horse's body.
    w.In(b, [&] { bob->transform()->SetPosition(h->transform()->position() + h->transform()->right() * 1.5f); });
    w.Run(0.5f);
    const float before = bob->HP();
    w.In(a, [&] {
        HorseController* copy = Horse(w, a);
        // The aim is worked out from Ann's copies because the shot is fired in her world. Both
        // ends are raised by the same 1.3 m, so the bullet flies about level.
        const Vector3 at = bobOnAnn->transform()->position() + Vector3{0, 1.3f, 0};
        const Vector3 from = copy->transform()->position() + copy->transform()->right() * 12 + Vector3{0, 1.3f, 0};
        BaseBulletScript* shot = WeaponsPoolManager::instance->Shoot(
            BulletType::RifleBullet, from, engine::Quaternion::LookRotation((at - from).normalized()), ann->ViewId(), true);
        ASSERT_NE(shot, nullptr);
        shot->SetDamage(10);
    });
    w.Run(1);
    EXPECT_LT(bob->HP(), before) << "the bullet reached Bob";
    // Checked on both peers, since damage wrongly counted on either one would matter.
    for (GamePeer* p : {&a, &b}) EXPECT_FLOAT_EQ(Horse(w, *p)->hp(), Horse(w, *p)->maxHP) << "the horse is untouched";
}

// One peer owns the farm's horses: the master.
struct OneRider : ::testing::Test {
    // Must stay declared before a, whose initializer calls AddPeer on it.
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    CharacterMotor* ann = nullptr;
    HorseController* horse = nullptr;
    void SetUp() override {
        // In PvP the character comes in without a choice of team; in TeamFight it would wait for
        // one, as the overview test at the end shows.
        w.EnterMatch(a, "R", MapID::Farm, GameMode::PvP);
        ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::Ours(w, a) != nullptr; }, 10));
        w.Run(0.5f);
        ann = gametest::peers::Ours(w, a);
        horse = Horse(w, a);
        ASSERT_TRUE(horse && horse->isMine());
    }
    // On without the panel: the inputs are the test's.
    void Mount() {
        Beside(w, a, ann, horse);
        w.In(a, [&] { ann->OnEnterCar(horse); });
        w.Run(0.2f);
        ASSERT_TRUE(ann->isInCar());
    }
    // Moves and turns the horse but leaves its accel and steer as they were, so the tests zero
    // these and let it stop before placing it again.
    void Place(Vector3 at, float yaw) {
        w.In(a, [&] {
            horse->transform()->SetPosition(at);
            horse->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        });
    }
    // Runs `seconds` of frames `step` long.
    void Frames(float seconds, float step) {
        // Rounds because seconds / step may fall just short of a whole number. Cutting 59.99 down
        // to 59 frames would lose a sixtieth of a second, 2.1 degrees of a 126-degree turn, and
        // break the half-degree tolerance.
        for (int i = 0, n = int(std::lround(seconds / step)); i < n; ++i) w.Step(step);
    }
};

struct TurnCase {
    const char* name;
    float step;
    float accel, steer;
    float degrees;  // turned in one second, right positive
};

// The turn scales with steer (half gives 63 degrees) and does not depend on moving, as the
// standing case shows; only a negative accel flips its side. All the expected turns stay under 180
// degrees, as Turned needs.
TEST_F(OneRider, TheTurnIsDegreesPerSecondAtAnyFrameRateAndBackingMirrorsIt) {
    Mount();
    const TurnCase cases[] = {
        {"full right at 60 frames", 1.0f / 60, 1, 1, 126},
        {"full right at 30 frames", 1.0f / 30, 1, 1, 126},
        {"full left at 120 frames", 1.0f / 120, 1, -1, -126},
        {"half right at 60 frames", 1.0f / 60, 1, 0.5f, 63},
        {"backing with right steering turns left", 1.0f / 60, -1, 1, -126},
        {"standing with right steering", 1.0f / 60, 0, 1, 126},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place({0, 0.1f, -18}, 0);
        w.In(a, [&] { horse->SetAccel(c.accel), horse->SetSteer(c.steer); });
        // A short lead-in at the case's own frame length, so that the measured second starts with
        // the horse already under way.
        Frames(0.1f, c.step);
        const float yaw0 = Yaw(horse->transform());
        const Vector3 p0 = horse->transform()->position();
        Frames(1, c.step);
        EXPECT_NEAR(Turned(yaw0, Yaw(horse->transform())), c.degrees, 0.5f);
        // This is the straight line between the ends, not the path ridden. At 11 m/s and 126
        // degrees a second the circle's radius is about 5 m, so a second's ride ends about 8.9 m
        // away, just over the limit of 8.
        const float moved = (horse->transform()->position() - p0).magnitude();
        if (c.accel != 0) EXPECT_GT(moved, 8) << "moving at 11 m/s on an arc";
        w.In(a, [&] { horse->SetAccel(0), horse->SetSteer(0); });
        w.Run(0.3f);
    }
    // Backing goes backwards.
    Place({0, 0.1f, -18}, 0);
    // Facing north from z -18, half a second at 11 m/s backwards ends near -23.5.
    w.In(a, [&] { horse->SetAccel(-1); });
    w.Run(0.5f);
    EXPECT_LT(horse->transform()->position().z, -22);
}

struct GaitCase {
    const char* name;
    float step;
    float speed;  // metres a second
    float moveK;
};

// The gait's threshold is 0.0207 units in a sixtieth of a second, 1.242 m/s, at any frame rate.
TEST_F(OneRider, TheGaitStartsFromAMeasuredSpeedOfAboutOnePointTwoFourMetresASecond) {
    Mount();
    // The speeds lie on either side of 1.242. At 30 frames 1.15 m/s covers 0.038 units a frame,
    // above 0.0207, so a threshold not scaled by frame time would wrongly start the gallop there.
    const GaitCase cases[] = {
        {"1.15 m/s at 60 frames", 1.0f / 60, 1.15f, 0},
        {"1.35 m/s at 60 frames", 1.0f / 60, 1.35f, 1},
        {"1.15 m/s at 30 frames (the per-frame rule would gallop)", 1.0f / 30, 1.15f, 0},
        {"1.35 m/s at 30 frames", 1.0f / 30, 1.35f, 1},
        {"11 m/s at 120 frames", 1.0f / 120, 11, 1},
        {"standing", 1.0f / 60, 0, 0},
    };
    for (const GaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place({0, 0.1f, -18}, 0);
        // Accel is the wanted share of maxSpeed, which lets the table give speeds in metres a
        // second.
        w.In(a, [&] { horse->SetAccel(c.speed / horse->maxSpeed); });
        Frames(0.5f, c.step);
        // Makes sure the horse really goes at the case's speed; otherwise the gait check below
        // would prove nothing about the threshold.
        EXPECT_NEAR(horse->currentSpeed, c.speed, 0.02f);
        EXPECT_EQ(MoveK(horse), c.moveK);
        w.In(a, [&] { horse->SetAccel(0); });
        w.Run(0.2f);
    }
}

TEST_F(OneRider, AHorseNobodyRidesFallsToTheGroundAndStandsOnIt) {
    const Vector3 start = horse->transform()->position();
    EXPECT_NEAR(start.y, 0, 0.03f) << "its hooves on the farm's ground (y 0)";
    w.In(a, [&] { horse->transform()->SetPosition(start + Vector3{0, 3, 0}); });
    // Long enough to have dropped visibly but too short to land from 3 m; the next 1.5 s cover the
    // rest of the fall.
    w.Run(0.3f);
    EXPECT_LT(horse->transform()->position().y, 2.8f) << "falling";
    w.Run(1.5f);
    const float landed = horse->transform()->position().y;
    EXPECT_NEAR(landed, 0, 0.03f) << "standing on the ground again";
    EXPECT_NEAR(horse->transform()->position().x, start.x, 0.01f) << "straight down";
    // An exact comparison after another second, so slow sinking or bouncing on the ground would
    // show.
    w.Run(1);
    EXPECT_FLOAT_EQ(horse->transform()->position().y, landed) << "and it stays there";
}

// The camera reaches the distance it wants (8 m at rest), not 7.1552 short of it; V sends it out to 15.
TEST_F(OneRider, TheHorseCameraSettlesBehindAtItsWantedDistance) {
    Beside(w, a, ann, horse);
    // Gets on through the control rather than Mount(), since this test goes on to press the
    // panel's buttons.
    w.In(a, [] { GameInputController::instance->OnVehicleBtn(); });
    w.Run(0.2f);
    ASSERT_TRUE(ann->isInCar());
    HorseCamera* cam = w.In(a, [] { return CarOrPlayerSwitcher::instance->horseCamera.get(); });
    ASSERT_TRUE(cam && cam->enabled());
    EXPECT_EQ(cam->target.get(), horse->transform());
    w.Run(4);
    EXPECT_NEAR(cam->distance, 8, 0.01f);
    const Vector3 off = cam->transform()->position() - horse->transform()->position();
    // The part of the offset along the horse's facing is nearly the whole 8 m, and the height is
    // checked separately, so the wanted distance is the one along the ground, not the slanting
    // line to the camera.
    EXPECT_LT(Vector3::Dot(off, horse->transform()->forward()), -7.9f) << "behind it";
    EXPECT_NEAR(off.y, horse->camFollowSettings.height, 0.02f);
    EXPECT_NEAR(cam->transform()->localEulerAngles().x, horse->camFollowSettings.angle, 0.01f) << "its fixed pitch";
    // Galloping pulls it back a little.
    HorseInputController* panel =
        w.In(a, [] { return GameWindow::instance->HorseControlsPanel->GetComponent<HorseInputController>(); });
    w.In(a, [&] { panel->OnAccelDown(); });
    w.Run(2);
    EXPECT_GT(cam->distance, 8.5f);
    w.In(a, [&] { panel->OnAccelUp(); });
    // The horse is released first so that the galloping pull-back fades and the distance can
    // settle on the second view's own 15 m.
    w.In(a, [] { GameInputController::instance->OnToggleCamerasBtnTap(); });
    w.Run(5);
    EXPECT_EQ(cam->typeOfCameraView, 1);
    EXPECT_NEAR(cam->distance, 15, 0.05f);
}

TEST_F(OneRider, TheMiniMapHoversAboveOurCharacterNorthUp) {
    MiniMapCamera* m = w.In(a, [] { return MiniMapCamera::instance.get(); });
    ASSERT_NE(m, nullptr) << "the farm has one";
    EXPECT_EQ(m->target.get(), ann->transform());
    w.In(a, [&] { ann->transform()->SetPosition({10, 0.1f, -12}); });
    w.Run(0.3f);
    const Vector3 at = ann->transform()->position();
    EXPECT_LT((m->transform()->position() - (at + Vector3{0, m->height, 0})).magnitude(), 0.01f);
    EXPECT_LT((m->transform()->forward() - Vector3{0, -1, 0}).magnitude(), 1e-3f) << "looking down";
    // Looking down alone would still let the map spin; the up vector along +z fixes which way it
    // is turned.
    EXPECT_GT(m->transform()->up().z, 0.999f) << "north at the top";
}

// At most one full turn is added or taken away: -370 becomes -10, but -720 only reaches -360. An
// angle within a full turn is not wrapped, so 350 is clamped to 80 instead of becoming -10.
TEST(MouseOrbit, ClampAngleWrapsOnceBeyondAFullTurnThenClamps) {
    struct Case {
        float angle, min, max, out;
    } cases[] = {{30, -20, 80, 30}, {90, -20, 80, 80}, {-30, -20, 80, -20}, {-370, -20, 80, -10},
                 {370, -20, 80, 10}, {350, -20, 80, 80}, {-720, -400, 400, -360}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MouseOrbit2::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

// Before a team is chosen the main camera overlooks the farm; dragging with the right mouse
// button turns it about the map's middle within its pitch limits, the wheel within its distances;
// once our character is in, its own view takes over.
TEST(MouseOrbit, TheOverviewTurnsWithTheRightButtonWithinItsLimitsUntilOurCharacterIsIn) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::TeamFight);
    w.Run(2);
    ASSERT_EQ(gametest::peers::Ours(w, a), nullptr) << "waiting for a team";
    MouseOrbit2* orbit = w.In(a, [] { return engine::Camera::main()->GetComponent<MouseOrbit2>(); });
    ASSERT_TRUE(orbit && orbit->enabled() && orbit->target);
    engine::ScriptedInputSource* in = w.In(a, [&] {
        // Reuses the world's input system if it has one and adds one only when it is missing, then
        // feeds it from a scripted source.
        engine::InputSystem* input = a.world->GetSystem<engine::InputSystem>();
        if (!input) input = &a.world->AddSystem<engine::InputSystem>();
        return &input->AddSource<engine::ScriptedInputSource>();
    });
    engine::Vector2 mouse{640, 360};
    // Events carry the absolute mouse position, so the steps add up in mouse. One event is pushed
    // per frame, so each step gets a frame of its own.
    auto move = [&](float dx, float dy, int frames) {
        for (int i = 0; i < frames; ++i) {
            mouse = mouse + engine::Vector2{dx, dy};
            w.In(a, [&] { in->Push(engine::InputEvent::MouseMove(mouse)); });
            w.Step();
        }
    };
    const float yaw0 = orbit->x, pitch0 = orbit->y;
    move(40, 0, 5);
    EXPECT_FLOAT_EQ(orbit->x, yaw0) << "no button, no turn";
    // Button 1 is the right one. It is not released again, so it stays held through the drags and
    // the wheel turns that follow.
    w.In(a, [&] { in->Push(engine::InputEvent::MouseButton(1, true, mouse)); });
    w.Step();
    move(20, 0, 5);
    EXPECT_GT(orbit->x, yaw0 + 1) << "turned right";
    // 4000 units of movement in all, far more than the pitch range needs, so the result must be
    // the limit itself. The drag back is longer still and ends at the ceiling, where the distance
    // check further down needs the camera.
    move(0, 200, 20);
    EXPECT_FLOAT_EQ(orbit->y, orbit->yMinLimit) << "the mouse up lowers it to its floor";
    move(0, -300, 30);
    EXPECT_FLOAT_EQ(orbit->y, orbit->yMaxLimit);
    EXPECT_NE(orbit->y, pitch0);
    // A wheel event carries its turn in position.y. Positive turns bring the camera in, negative
    // ones send it out; the outward run is twice as strong because it starts from the nearest
    // distance.
    for (float wheel : {40.0f, -80.0f}) {
        engine::InputEvent e;
        e.type = engine::InputEventType::MouseWheel;
        e.position = {0, wheel};
        for (int i = 0; i < 10; ++i) {
            w.In(a, [&] { in->Push(e); });
            w.Step();
        }
        EXPECT_FLOAT_EQ(orbit->distance, wheel > 0 ? orbit->distanceMin : orbit->distanceMax);
    }
    // Looking straight down from its ceiling nothing is in the way: it stands at the distance.
    const Vector3 from = orbit->target->position();
    EXPECT_NEAR((orbit->transform()->position() - from).magnitude(), orbit->distance, 0.01f);
    EXPECT_NEAR(orbit->transform()->eulerAngles().x, orbit->yMaxLimit, 0.01f);

    // Choosing a team is what brings our character in, and with it the change of view checked
    // below.
    w.In(a, [] { MultiplayerController::JoinToTeam(TeamID::TeamA); });
    ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::Ours(w, a) != nullptr; }, 10));
    w.Run(0.5f);
    EXPECT_FALSE(orbit->enabled()) << "our character's own view";
}

}  // namespace
