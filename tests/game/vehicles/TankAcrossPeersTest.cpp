// The tank on the vehicle map over two peers: its driver's shell, relayed by the vehicle to
// every peer, flies on both and hurts the player in front, credited to the driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/CarInputController.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"
#include "game/ui/match/GameWindow.h"
#include "game/vehicles/CarController.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTurretGun.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

constexpr int TankView = 303;  // BigParking's first tank, in the west bays facing north

struct TankPeers : ::testing::Test {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    CharacterMotor* ann = nullptr;
    CharacterMotor* bob = nullptr;

    void SetUp() override {
        for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::BigParking, GameMode::PvP);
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
    CarController* Tank(GamePeer& p) { return w.In(p, [] { return dynamic_cast<CarController*>(Vehicle::Find(TankView)); }); }
    int Missiles(GamePeer& p) {
        return w.In(p, [] {
            int n = 0;
            for (Missile* m : engine::FindObjectsOfType<Missile>())
                if (m->gameObject()->activeInHierarchy()) ++n;
            return n;
        });
    }
    // Ann boards the tank and Bob stands `ahead` metres in front of its gun.
    void AnnInTheTankAndBobAhead(float ahead) {
        ASSERT_NE(Tank(a), nullptr);
        w.In(a, [&] { ann->transform()->SetPosition(Tank(a)->transform()->position() + Vector3{-2.6f, -0.6f, 0}); });
        w.Run(0.3f);
        ASSERT_EQ(ann->myCar.get(), Tank(a)) << "the sensing zone offers the tank";
        // E, or the get-in button: the switcher boards and the car panel comes up.
        w.In(a, [&] { GameInputController::instance->OnVehicleBtn(); });
        ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::CopyOf(w, b, ann)->isInCar; }, 3));
        w.In(b, [&] { bob->transform()->SetPosition(Tank(b)->transform()->position() + Vector3{0, -0.67f, ahead}); });
        w.Run(0.5f);
    }
};

TEST_F(TankPeers, TheDriversShellFliesOnEveryPeerAndHurtsBobForAnn) {
    AnnInTheTankAndBobAhead(15);
    auto* gun = dynamic_cast<TankGun*>(Tank(a)->gunController.get());
    ASSERT_NE(gun, nullptr) << "the tank's gun";
    EXPECT_EQ(gun->shootRPCDelegate, static_cast<IShootable*>(Tank(a)));
    const float hp0 = bob->HP();
    const int ammo0 = gun->ammo();
    // The car panel's shoot button, shown for an armed vehicle, as a finger on it.
    CarInputController* panel =
        w.In(a, [] { return GameWindow::instance->CarControlsPanel->GetComponent<CarInputController>(); });
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->shootBtn && panel->shootBtn->activeSelf()) << "the shoot button comes up in a tank";
    w.In(a, [&] { panel->ShootBtnDown(); });
    w.Run(0.15f);
    w.In(a, [&] { panel->ShootBtnUp(); });
    EXPECT_EQ(Missiles(a), 1);
    EXPECT_EQ(Missiles(b), 1) << "the relayed shell flies on Bob's peer too";
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(bob->HP(), std::max(hp0 - 80, 0.0f)) << "the gun's own record: 80 a shell";
    EXPECT_EQ(gun->ammo(), ammo0 - 1) << "one shell spent, on the driver's peer";
    EXPECT_EQ(Tank(b)->gunController->ammo(), Tank(b)->gunController->MAX_AMMO) << "a copy spends nothing";
    for (GamePeer* p : {&a, &b})
        EXPECT_EQ(w.In(*p, [&] { return (p == &b ? bob : gametest::peers::CopyOf(w, *p, bob))->lastDamagedMeViewId(); }),
                  ann->ViewId())
            << "the hit is the driver's";
}

// Bob, on foot beside the tank, cannot fire it: its gun takes orders only from its driver's peer.
TEST_F(TankPeers, NobodyButTheDriverFiresTheGun) {
    AnnInTheTankAndBobAhead(15);
    const float hp0 = bob->HP();
    w.In(b, [&] {
        Tank(b)->networkView()->RPC("StartShootRPC", netservice::RpcTarget::All);
        Tank(b)->networkView()->RPC("PushBulletRPC", netservice::RpcTarget::All, Tank(b)->transform()->position(),
                                    Vector3{}, 0.0f);
    });
    w.Run(1.5f);
    EXPECT_EQ(Missiles(a), 0);
    EXPECT_FLOAT_EQ(bob->HP(), hp0);
}

}  // namespace
