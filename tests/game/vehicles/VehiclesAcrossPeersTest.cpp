// SmallTown's parked cars on three peers: boarding, driving, the copies, the seat that cannot be
// taken, damage down to a wreck, the sleep of cars nobody drives, the stream's pace, run-overs.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSeat.h"
#include "game/character/DamageReciver2.h"
#include "game/data/DataModel.h"
#include "game/match/GameController.h"
#include "game/vehicles/CarController.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/Stream.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

constexpr int CarView = 301;  // SmallTown's first street car, at (-2.5, -30) facing +z

struct ThreePeers : ::testing::Test {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    CharacterMotor* ann = nullptr;
    CharacterMotor* bob = nullptr;

    void SetUp() override {
        for (GamePeer* p : {&a, &b, &c}) w.EnterMatch(*p, "R", MapID::SmallTown, GameMode::PvP);
        ASSERT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : {&a, &b, &c})
                if (!gametest::peers::Ours(w, *p) ||
                    w.In(*p, [] { return GameController::instance->OtherPlayers.size(); }) != 2)
                    return false;
            return true;
        }, 20));
        ann = gametest::peers::Ours(w, a);
        bob = gametest::peers::Ours(w, b);
        w.Run(1);
    }
    CarController* Car(GamePeer& p) { return w.In(p, [] { return dynamic_cast<CarController*>(Vehicle::Find(CarView)); }); }
    CharacterMotor* On(GamePeer& p, CharacterMotor* owner) { return gametest::peers::CopyOf(w, p, owner); }
    // Walks (teleports) the character beside the car, into its sensing zone.
    void Beside(GamePeer& p, CharacterMotor* m) {
        w.In(p, [&] { m->transform()->SetPosition(Car(p)->transform()->position() + Vector3{-1.9f, -0.5f, 0}); });
        w.Run(0.3f);
    }
    int32_t Actor(GamePeer& p) { return w.In(p, [] { return netservice::Network::Current()->localActor(); }); }
    int32_t CarOwner(GamePeer& p) {
        return w.In(p, [&] { return Car(p)->networkView()->ownerActor(); });
    }
    void Drive(GamePeer& p, float accel, float steer, float seconds) {
        CarController* car = Car(p);
        w.In(p, [&] { car->accel = accel, car->steer = steer, car->brake = 0, car->ebrake = 0; });
        w.Run(seconds);
        w.In(p, [&] { car->accel = 0, car->steer = 0, car->brake = 1; });
    }
};

// Bob is not the room's master, so the car (the master's, as a scene object) changes hands.
TEST_F(ThreePeers, BobBoardsAndDrivesAndTheCopiesFollowWithTurningWheels) {
    for (GamePeer* p : {&a, &b, &c}) ASSERT_NE(Car(*p), nullptr);
    ASSERT_EQ(CarOwner(b), Actor(a));
    const Vector3 start = Car(b)->transform()->position();
    Beside(b, bob);
    ASSERT_EQ(bob->myCar(), Car(b)) << "the sensing zone offers the car";
    w.In(b, [&] { bob->OnEnterCar(Car(b)); });
    ASSERT_TRUE(w.RunUntil([&] {
        return CarOwner(a) == Actor(b) && CarOwner(b) == Actor(b) && CarOwner(c) == Actor(b) && On(a, bob)->isInCar() &&
               On(c, bob)->isInCar();
    }, 3));
    for (GamePeer* p : {&a, &c}) EXPECT_EQ(Car(*p)->myDriver.get(), On(*p, bob)) << "Bob is the driver everywhere";
    EXPECT_TRUE(Car(b)->physicsOn());
    EXPECT_FALSE(Car(a)->physicsOn()) << "only the driver's peer simulates";
    EXPECT_FALSE(Car(c)->physicsOn());

    w.In(b, [&] { Car(b)->accel = 1, Car(b)->steer = 0.15f; });
    w.Run(1.5f);
    // While moving, the copies' tyres spin and the front ones steer.
    const float spin0 = Car(a)->cloneAssist()->spin(0);
    w.Run(0.1f);
    EXPECT_NE(Car(a)->cloneAssist()->spin(0), spin0) << "tyres turn on the copy";
    EXPECT_NEAR(Car(c)->cloneAssist()->steer, 0.15f, 0.011f);
    Drive(b, 1, 0.15f, 0.9f);
    w.Run(1.0f);  // the copies trail by the interpolation delay
    const Vector3 at = Car(b)->transform()->position();
    EXPECT_GT((at - start).magnitude(), 12) << "the car drove";
    EXPECT_LT((bob->transform()->position() - at).magnitude(), 2.0f) << "the driver rides with the car";
    for (GamePeer* p : {&a, &c}) {
        EXPECT_LT((Car(*p)->transform()->position() - at).magnitude(), 1.0f) << "the copy follows";
        EXPECT_LT((On(*p, bob)->transform()->position() - at).magnitude(), 2.0f) << "and its rider with it";
    }
    EXPECT_EQ(Car(a)->cloneAssist()->speed, 0) << "braking with the accelerator up sends speed 0";

    // Getting out: on foot everywhere, 2 m above the car, upright, facing its heading.
    w.In(b, [&] {
        bob->OnLeaveCar(Car(b));
        EXPECT_NEAR(bob->transform()->position().y, Car(b)->transform()->position().y + 2, 0.05f);
        EXPECT_NEAR(std::remainder(bob->transform()->eulerAngles().y - Car(b)->transform()->eulerAngles().y, 360.0f), 0, 1.0f);
        EXPECT_NEAR(bob->transform()->eulerAngles().x, 0, 0.01f);
    });
    w.Run(0.5f);
    for (GamePeer* p : {&a, &b, &c}) {
        EXPECT_EQ(Car(*p)->myDriver.get(), nullptr);
        EXPECT_FALSE(Car(*p)->isBusyByPlayer);
    }
    EXPECT_FALSE(On(a, bob)->isInCar());
    // The last driver keeps the car, which falls asleep 4 s after he left.
    w.Run(3);
    EXPECT_TRUE(Car(b)->physicsOn());
    w.Run(1.5f);
    EXPECT_FALSE(Car(b)->physicsOn());
    EXPECT_EQ(CarOwner(a), Actor(b));
}

TEST_F(ThreePeers, BobCannotTakeAnnsSeat) {
    Beside(a, ann);
    w.In(a, [&] { ann->OnEnterCar(Car(a)); });
    ASSERT_TRUE(w.RunUntil([&] { return On(b, ann)->isInCar() && On(c, ann)->isInCar(); }, 3));
    Beside(b, bob);
    EXPECT_FALSE(w.In(b, [&] { return Car(b)->AreFreeForSitting(); }));
    w.In(b, [&] { bob->OnEnterCar(Car(b)); });
    w.Run(0.5f);
    EXPECT_FALSE(bob->isInCar()) << "a taken seat is not offered";
    // Forced through the wire: nobody gives it to him, nobody is hijacked.
    w.In(b, [&] {
        Car(b)->networkView()->RequestOwnership();
        bob->GetComponent<netservice::NetworkView>()->RPC("OnEnterCarRPC", netservice::RpcTarget::Others, CarView);
    });
    w.Run(1);
    for (GamePeer* p : {&a, &c}) {
        EXPECT_EQ(Car(*p)->myDriver.get(), On(*p, ann) ? On(*p, ann) : ann);
        EXPECT_FALSE(On(*p, bob)->isInCar());
    }
    EXPECT_TRUE(ann->isInCar());
    EXPECT_EQ(CarOwner(a), Actor(a));
    EXPECT_EQ(CarOwner(c), Actor(a));
}

TEST_F(ThreePeers, DamageIsTruncatedAndAWreckThrowsTheRiderOutAndCreditsTheDestroyerOnce) {
    Beside(a, ann);
    w.In(a, [&] { ann->OnEnterCar(Car(a)); });
    ASSERT_TRUE(w.RunUntil([&] { return On(b, ann)->isInCar() && On(c, ann)->isInCar(); }, 3));
    const float full = Car(a)->maxHP;
    ASSERT_FLOAT_EQ(Car(b)->hp(), full);
    // Bob's hit lands on the car's receiver, as a bullet's would.
    auto hit = [&](float dmg) {
        w.In(b, [&] { Car(b)->GetComponent<DamageReciver2>()->Damage(dmg, bob->ViewId()); });
        w.Run(0.5f);
    };
    hit(3.9f);
    for (GamePeer* p : {&a, &b, &c}) EXPECT_FLOAT_EQ(Car(*p)->hp(), full - 3) << "3.9 is sent as 3";
    const int expBefore = w.In(b, [] { return DataModel::PlayerExp(); });
    const int annExpBefore = w.In(a, [] { return DataModel::PlayerExp(); });
    // Two blows that together are more than what is left: exactly 0, never below.
    hit(full * 0.6f);
    hit(full * 0.6f);
    for (GamePeer* p : {&a, &b, &c}) EXPECT_EQ(Car(*p)->hp(), 0.0f);
    hit(50);  // a wreck takes no more
    // The owner saying 0 once more starts nothing again.
    w.In(a, [&] { Car(a)->networkView()->RPC("UpdateHp", netservice::RpcTarget::All, 0.0f, bob->ViewId()); });
    w.Run(0.3f);
    EXPECT_TRUE(Car(b)->crashed);
    for (GamePeer* p : {&a, &b, &c}) EXPECT_FALSE((p == &a ? ann : On(*p, ann))->isInCar()) << "out of the wreck";
    EXPECT_GT(ann->HP(), 0) << "alive";
    EXPECT_EQ(w.In(b, [] { return DataModel::PlayerExp(); }) - expBefore, Car(b)->expPoints) << "credited once";
    EXPECT_EQ(w.In(a, [] { return DataModel::PlayerExp(); }), annExpBefore);
    // 2.7 s after the crash the owner destroys it everywhere; the riders stay.
    w.Run(3);
    for (GamePeer* p : {&a, &b, &c}) {
        EXPECT_EQ(w.In(*p, [] { return Vehicle::Find(CarView); }), nullptr);
        EXPECT_NE(p == &a ? ann : On(*p, ann), nullptr);
    }
    EXPECT_EQ(ann->transform()->parent(), nullptr);
}

// Bob stands in the lane: the car at speed hurts him once (50) and goes on through him.
TEST_F(ThreePeers, ACarFastEnoughHurtsAnotherPlayerOnceThenPassesThrough) {
    Beside(a, ann);
    w.In(a, [&] { ann->OnEnterCar(Car(a)); });
    ASSERT_TRUE(w.RunUntil([&] { return On(b, ann)->isInCar(); }, 3));
    w.In(b, [&] { bob->transform()->SetPosition(Car(b)->transform()->position() + Vector3{0, -0.6f, 14}); });
    w.Run(0.5f);
    const float hp0 = bob->HP();
    const float stood = bob->transform()->position().z;
    Drive(a, 1, 0, 2.4f);
    w.Run(1.5f);
    EXPECT_FLOAT_EQ(hp0 - bob->HP(), 50) << "one blow of 50";
    EXPECT_GT(Car(a)->transform()->position().z, stood + 3) << "the car went on past where he stood";
}

TEST_F(ThreePeers, AnIdleCarSleepsAfterTwoSecondsAndTheStreamKeepsItsPace) {
    CarController* car = Car(a);
    const bool master = w.In(a, [] { return netservice::Network::Current()->isMasterClient(); });
    ASSERT_TRUE(master) << "the room's first peer owns the scene's cars";
    // Simulated on the owner from its start until 2 s later; never on the other peers.
    EXPECT_FALSE(Car(b)->physicsOn());
    ASSERT_TRUE(w.RunUntil([&] { return !car->physicsOn(); }, 5));
    const float off = w.In(a, [] { return engine::Time::timeSinceLevelLoad(); });
    EXPECT_GT(off, 2.0f);
    EXPECT_LT(off, 2.6f) << "the first frames of the scene and 2 s";
    w.In(a, [&] { car->EnablePhysics(true); });
    w.Run(3.8f);
    EXPECT_TRUE(car->physicsOn()) << "4 s after switching on";
    w.Run(0.4f);
    EXPECT_FALSE(car->physicsOn());
    EXPECT_FALSE(Car(a)->vp()->enabled());
    // Two writes within 0.13 s make one packet.
    w.In(a, [&] {
        netservice::Stream first(true), second(true);
        car->lastSendTime = -1;
        car->OnSerializeNetworkView(first, {});
        w.Step(0.05f);
        car->OnSerializeNetworkView(second, {});
        EXPECT_EQ(first.Count(), 8u);
        EXPECT_EQ(second.Count(), 0u);
    });
}

}  // namespace

#include "engine/core/GameObject.h"
#include "game/cameras/CarCamera.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/controls/CarInputController.h"
#include "game/controls/GameInputController.h"
#include "game/ui/match/GameWindow.h"

namespace {

// The player's path on one peer: the get-in button comes up by the car, its press boards, the
// car camera and the car panel take over, the panel's pedal drives, the get-out button leaves.
TEST(CarControls, TheGetInButtonBoardsAndThePanelDrivesAndTheGetOutButtonLeaves) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::SmallTown, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::Ours(w, a) != nullptr; }, 10));
    w.Run(1);
    CharacterMotor* ann = gametest::peers::Ours(w, a);
    auto car = [&] { return w.In(a, [] { return dynamic_cast<CarController*>(Vehicle::Find(CarView)); }); };
    auto window = [&] { return w.In(a, [] { return GameWindow::instance.get(); }); };
    auto input = [&] { return w.In(a, [] { return GameInputController::instance.get(); }); };
    auto switcher = [&] { return w.In(a, [] { return CarOrPlayerSwitcher::instance.get(); }); };
    ASSERT_TRUE(car() && window() && input() && switcher() && switcher()->carCamera);

    EXPECT_FALSE(w.In(a, [&] { return input()->IsActionAvailable(ControlAction::Vehicle); })) << "no car near";
    w.In(a, [&] { input()->OnVehicleBtn(); });
    w.Run(0.2f);
    EXPECT_FALSE(ann->isInCar()) << "pressing with no vehicle offered does nothing";

    w.In(a, [&] { ann->transform()->SetPosition(car()->transform()->position() + Vector3{-1.9f, -0.5f, 0}); });
    w.Run(0.3f);
    EXPECT_TRUE(window()->getInCarButton->activeSelf()) << "the button comes up by the car";
    EXPECT_TRUE(w.In(a, [&] { return input()->IsActionAvailable(ControlAction::Vehicle); }));
    w.In(a, [&] { input()->OnVehicleBtn(); });
    w.Run(0.3f);
    ASSERT_TRUE(ann->isInCar());
    EXPECT_TRUE(switcher()->IsActiveCamera(switcher()->carCamera.get()));
    EXPECT_TRUE(switcher()->carCamera->enabled());
    EXPECT_EQ(switcher()->carCamera->target.get(), car()->transform());
    EXPECT_TRUE(window()->CarControlsPanel->activeInHierarchy()) << "the car panel";
    EXPECT_FALSE(window()->PlayerControlsPanel->activeInHierarchy());
    EXPECT_FALSE(window()->getInCarButton->activeSelf());
    EXPECT_TRUE(window()->leaveCarButton->activeSelf());

    // The panel's pedal, as a finger on it: the car drives; let go, it coasts on the light hand-brake.
    CarInputController* panel = window()->CarControlsPanel->GetComponent<CarInputController>();
    ASSERT_NE(panel, nullptr);
    const Vector3 start = car()->transform()->position();
    w.In(a, [&] { panel->OnAccelDown(); });
    w.Run(2);
    EXPECT_EQ(panel->carController.get(), car());
    EXPECT_FLOAT_EQ(car()->accel, 1);
    EXPECT_GT((car()->transform()->position() - start).magnitude(), 8);
    // The camera is behind the car on its heading and above it.
    const Vector3 camAt = switcher()->carCamera->transform()->position();
    EXPECT_LT(Vector3::Dot(camAt - car()->transform()->position(), car()->transform()->forward()), -4);
    EXPECT_GT(camAt.y, car()->transform()->position().y + 1);
    w.In(a, [&] { panel->OnAccelUp(); });
    w.Run(0.1f);
    EXPECT_FLOAT_EQ(car()->ebrake, CarInputController::CoastBrake);

    w.In(a, [&] { input()->OnVehicleBtn(); });
    w.Run(0.3f);
    EXPECT_FALSE(ann->isInCar());
    EXPECT_TRUE(switcher()->IsActiveCamera(switcher()->fpsCam.get()));
    EXPECT_FALSE(switcher()->carCamera->enabled());
    EXPECT_TRUE(window()->PlayerControlsPanel->activeInHierarchy());
    EXPECT_FALSE(window()->CarControlsPanel->activeInHierarchy());
}

}  // namespace
