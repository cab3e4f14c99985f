// The airfield's armed aircraft over two peers: Ann gets into the plane (wing guns) or the
// helicopter (rocket pods) with the get-in control and fires with the panel's shoot button or the
// left mouse button; the shot, relayed by the aircraft, flies on both peers and hurts Bob
// standing on the gun's line, credited to Ann. Bob on foot cannot fire her aircraft's gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/CanvasInputFeed.h"
#include "game/controls/GameInputController.h"
#include "game/controls/HeliInputController.h"
#include "game/controls/PlaneInputController.h"
#include "game/match/GameController.h"
#include "game/ui/match/GameWindow.h"
#include "game/vehicles/HelicopterController.h"
#include "game/vehicles/PlaneController.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTurretGun.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// One parameter set for both suites below; view and plane must agree, because plane picks the
// control panel and the projectile type while view picks the aircraft itself.
struct Armed {
    const char* name;
    int view;           // PolygonWar's first helicopter (350) or plane (360)
    // Added to the aircraft's position along the world axes, not turned with its heading.
    Vector3 boardFrom;  // where Ann stands to be offered it
    float damage;       // a shot of the gun's own record
    bool plane;
    bool mouse;  // the desktop's left mouse button, else a finger on the panel's button
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const Armed& c, std::ostream* os) { *os << c.name; }

// Two peers in one PvP room on PolygonWar, run once per aircraft and way of firing. Lookups go
// through w.In so that singletons and view ids resolve in the chosen peer's world.
struct ArmedAircraft : ::testing::TestWithParam<Armed> {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    CharacterMotor* ann = nullptr;
    CharacterMotor* bob = nullptr;
    engine::ScriptedInputSource* annMouse = nullptr;

    void SetUp() override {
        annMouse = &CanvasInputFeed::Attach<engine::ScriptedInputSource>(*a.world);
        for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::PolygonWar, GameMode::PvP);
        // Both sides must be complete before any test starts: each peer has its own player and
        // exactly one other. Missing either within 20 s fails the set-up.
        ASSERT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : {&a, &b})
                if (!gametest::peers::Ours(w, *p) || w.In(*p, [] { return GameController::instance->OtherPlayers.size(); }) != 1)
                    return false;
            return true;
        }, 20));
        ann = gametest::peers::Ours(w, a);
        bob = gametest::peers::Ours(w, b);
        w.Run(1);
    }
    // The same view id names a separate object on each peer, so Craft(a) and Craft(b) are two
    // copies of one aircraft.
    Vehicle* Craft(GamePeer& p) { return w.In(p, [&] { return Vehicle::Find(GetParam().view); }); }
    template <class T>
    int Live(GamePeer& p) {
        return w.In(p, [] {
            int n = 0;
            // Only shots active in the hierarchy count, so one that still exists but is switched
            // off is not taken as flying.
            for (T* m : engine::FindObjectsOfType<T>())
                if (m->gameObject()->activeInHierarchy()) ++n;
            return n;
        });
    }
    int Shots(GamePeer& p) { return GetParam().plane ? Live<GunBullet>(p) : Live<Missile>(p); }
    // Null when the aircraft's gun is of another type; the aircraft itself must exist on that
    // peer.
    MissileTurretGun* Gun(GamePeer& p) { return dynamic_cast<MissileTurretGun*>(Craft(p)->gunController.get()); }
    engine::GameObject* ShootButton() {
        return w.In(a, [&] {
            GameWindow* gw = GameWindow::instance;
            if (GetParam().plane) return gw->PlaneControlsPanel->GetComponent<PlaneInputController>()->shootBtn.get();
            return gw->HeliControlsPanel->GetComponent<HeliInputController>()->shootBtn.get();
        });
    }
    void Press(bool down) {
        const Armed& c = GetParam();
        if (c.mouse) {
            // The mouse route only pushes an event into Ann's scripted input, while the button
            // route below calls the panel's handler directly.
            annMouse->Push(engine::InputEvent::MouseButton(0, down, {640, 200}));
            return;
        }
        w.In(a, [&] {
            GameWindow* gw = GameWindow::instance;
            if (c.plane) {
                auto* panel = gw->PlaneControlsPanel->GetComponent<PlaneInputController>();
                down ? panel->ShootBtnDown() : panel->ShootBtnUp();
            } else {
                auto* panel = gw->HeliControlsPanel->GetComponent<HeliInputController>();
                down ? panel->ShootBtnDown() : panel->ShootBtnUp();
            }
        });
    }
    // Ann boards with the get-in control; Bob stands 15 m out on the first muzzle's line.
    void AnnAboardAndBobOnTheLine() {
        Vehicle* craft = Craft(a);
        ASSERT_NE(craft, nullptr);
        w.In(a, [&] { ann->transform()->SetPosition(craft->transform()->position() + GetParam().boardFrom); });
        w.Run(0.3f);
        ASSERT_EQ(ann->myCar(), craft) << "the sensing zone offers it";
        w.In(a, [] { GameInputController::instance->OnVehicleBtn(); });
        // Boarding has to reach Bob's peer in two respects, Ann's copy sitting inside and the
        // aircraft's ownership passing to her, before shots are tried from either side.
        ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::CopyOf(w, b, ann)->isInCar(); }, 3));
        const int32_t annActor = w.In(a, [] { return netservice::Network::Current()->localActor(); });
        ASSERT_TRUE(w.RunUntil([&] { return w.In(b, [&] { return Craft(b)->networkView()->ownerActor(); }) == annActor; }, 3));
        w.Run(1);  // settled on its wheels or skids
        Vector3 at = w.In(a, [&] {
            engine::Transform* muzzle = Gun(a)->bulletPivots.front().get();
            return muzzle->position() + muzzle->forward() * 15;
        });
        // Keeps the muzzle's x and z but takes the aircraft's own height, so Bob is not hung in
        // the air at the level of the gun.
        at.y = w.In(a, [&] { return craft->transform()->position().y; });
        w.In(b, [&] { bob->transform()->SetPosition(at); });
        // Ann's peer knows Bob only through a copy that follows with a delay, so the shot waits
        // until that copy is within 0.3 m of the spot.
        ASSERT_TRUE(w.RunUntil([&] {
            return (gametest::peers::CopyOf(w, a, bob)->transform()->position() - at).magnitude() < 0.3f;
        }, 3));
        w.Run(0.2f);
    }
};

TEST_P(ArmedAircraft, AnnsShotFliesOnEveryPeerAndHurtsBobForHer) {
    const Armed& c = GetParam();
    AnnAboardAndBobOnTheLine();
    MissileTurretGun* gun = Gun(a);
    ASSERT_NE(gun, nullptr) << "the aircraft's gun";
    // The gun hands its shots to the aircraft for relaying; the cast makes both sides the same
    // interface pointer for the comparison.
    EXPECT_EQ(gun->shootRPCDelegate, static_cast<IShootable*>(Craft(a)));
    engine::GameObject* button = ShootButton();
    ASSERT_TRUE(button && button->activeSelf()) << "the panel's shoot button comes up in an armed aircraft";
    const float hp0 = bob->HP();
    const int ammo0 = gun->ammo();
    // Held for less than the gun's interval: one shot.
    Press(true);
    w.Run(0.05f);
    Press(false);
    int mostOnA = 0, mostOnB = 0;
    // A shot is short-lived and may appear on the two peers at different steps, so the peak is
    // kept over 90 steps. Counting comes before each step, to include a shot already in flight
    // after the press.
    for (int i = 0; i < 90; ++i) {
        mostOnA = std::max(mostOnA, Shots(a));
        mostOnB = std::max(mostOnB, Shots(b));
        w.Step();
    }
    EXPECT_EQ(mostOnA, 1);
    EXPECT_EQ(mostOnB, 1) << "the relayed shot flies on Bob's peer too";
    w.Run(0.5f);
    // Health stops at zero: with 50 left, a 60-point hit is expected to leave 0, not -10.
    EXPECT_FLOAT_EQ(bob->HP(), std::max(hp0 - c.damage, 0.0f)) << "the gun's own record";
    // The peak count alone would miss two shots that never overlap in flight; the ammunition count
    // shows that exactly one was fired.
    EXPECT_EQ(gun->ammo(), ammo0 - 1) << "one shot spent, on the driver's peer";
    EXPECT_EQ(Gun(b)->ammo(), Gun(b)->MAX_AMMO) << "a copy spends nothing";
    EXPECT_EQ(Craft(a)->hp(), Craft(a)->maxHP) << "the aircraft does not hit itself";
    // Checked on Bob's own player and on Ann's copy of him, so the credit must agree on both
    // peers.
    for (GamePeer* p : {&a, &b})
        EXPECT_EQ(w.In(*p, [&] { return (p == &b ? bob : gametest::peers::CopyOf(w, *p, bob))->lastDamagedMeViewId(); }),
                  ann->ViewId())
            << "the hit is the pilot's";
}

// Bob, on foot on the gun's line, sends the aircraft's shoot calls himself: nothing fires anywhere.
struct ForgedShots : ArmedAircraft {};

TEST_P(ForgedShots, AForgedShotFromBobFiresNothing) {
    AnnAboardAndBobOnTheLine();
    const float hp0 = bob->HP();
    // Ann owns the aircraft by now, so these calls come from a peer that does not. They use the
    // muzzle's real position and angles, so an accepted shot would fly along the line Bob stands
    // on.
    w.In(b, [&] {
        netservice::NetworkView* v = Craft(b)->networkView();
        v->RPC("StartShootRPC", netservice::RpcTarget::All);
        engine::Transform* muzzle = Gun(b)->bulletPivots.front().get();
        v->RPC("PushBulletRPC", netservice::RpcTarget::All, muzzle->position(), muzzle->eulerAngles(), 0.0f);
    });
    int most = 0;
    for (int i = 0; i < 90; ++i) {
        // One maximum over both peers and every step: a single projectile anywhere, however brief,
        // makes it non-zero.
        most = std::max({most, Shots(a), Shots(b)});
        w.Step();
    }
    EXPECT_EQ(most, 0);
    EXPECT_FLOAT_EQ(bob->HP(), hp0);
    // Ann never presses anything here, so her gun must still be full.
    EXPECT_EQ(Gun(a)->ammo(), Gun(a)->MAX_AMMO);
}

const Armed PlaneByButton{"PlaneByButton", 360, {-6.6f, 0, 0}, 8, true, false};
const Armed HeliByButton{"HeliByButton", 350, {3.3f, 0, 0}, 60, false, false};
// Gives the cases readable suffixes, such as PlaneByMouse; GoogleTest requires them to be unique
// within a suite and free of spaces.
std::string NameOf(const ::testing::TestParamInfo<Armed>& info) { return info.param.name; }

// Two aircraft times two ways of firing gives four cases.
INSTANTIATE_TEST_SUITE_P(Airfield, ArmedAircraft,
                         ::testing::Values(PlaneByButton, Armed{"PlaneByMouse", 360, {-6.6f, 0, 0}, 8, true, true},
                                           HeliByButton, Armed{"HeliByMouse", 350, {3.3f, 0, 0}, 60, false, true}),
                         NameOf);
// The forged calls bypass Ann's controls, so the mouse cases would repeat the same run; one case
// per aircraft is enough.
INSTANTIATE_TEST_SUITE_P(Airfield, ForgedShots, ::testing::Values(PlaneByButton, HeliByButton), NameOf);

}  // namespace
