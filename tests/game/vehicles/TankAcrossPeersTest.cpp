// The vehicle map over two peers: the tank's shell, relayed by the vehicle to every peer, flies
// on both and hurts the player in front, credited to the driver; the marker over a car someone
// else drives and the health of the car we drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/CarCamera.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/CarInputController.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"
#include "game/character/DamageReciver2.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/HUDManager.h"
#include "game/ui/match/PlayerUIHUD.h"
#include "game/ui/match/HUDInfo.h"
#include "game/ui/match/RectWidth.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/PlaneCarController.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTurretGun.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

constexpr int CarView = 301;   // BigParking's first car, on the aisle north of team A's spawn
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
    CarController* Car(GamePeer& p) { return w.In(p, [] { return dynamic_cast<CarController*>(Vehicle::Find(CarView)); }); }
    PlayerUIHUD* Marker(GamePeer& p, int viewId) {
        return w.In(p, [&] { return HUDManager::instance.get() ? HUDManager::instance->MarkerOf(viewId) : nullptr; });
    }
    HUDInfo* VehicleHealth(GamePeer& p) {
        return w.In(p, [] {
            auto all = engine::FindObjectsOfType<HUDInfo>();
            return all.empty() ? nullptr : all.front();
        });
    }
    bool Shown(HUDInfo* info) { return info->view && info->view->activeInHierarchy(); }
    void Board(GamePeer& p, CharacterMotor* m, CarController* car) {
        w.In(p, [&] { m->transform()->SetPosition(car->transform()->position() + Vector3{-1.9f, -0.5f, 0}); });
        w.Run(0.3f);
        w.In(p, [&] { GameInputController::instance->OnVehicleBtn(); });
        w.Run(0.3f);
    }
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
        ASSERT_EQ(ann->myCar(), Tank(a)) << "the sensing zone offers the tank";
        // E, or the get-in button: the switcher boards and the car panel comes up.
        w.In(a, [&] { GameInputController::instance->OnVehicleBtn(); });
        ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::CopyOf(w, b, ann)->isInCar(); }, 3));
        w.In(b, [&] { bob->transform()->SetPosition(Tank(b)->transform()->position() + Vector3{0, -0.67f, ahead}); });
        // The shell is resolved on Ann's peer: Bob's copy there must have come to where he stands.
        const Vector3 stands = bob->transform()->position();
        ASSERT_TRUE(w.RunUntil([&] {
            return (gametest::peers::CopyOf(w, a, bob)->transform()->position() - stands).magnitude() < 0.3f;
        }, 3));
        w.Run(0.2f);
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
    // Each peer's shell in flight, watched step by step until it has landed.
    int mostOnA = 0, mostOnB = 0;
    for (int i = 0; i < 90; ++i) {
        mostOnA = std::max(mostOnA, Missiles(a));
        mostOnB = std::max(mostOnB, Missiles(b));
        w.Step();
    }
    EXPECT_EQ(mostOnA, 1);
    EXPECT_EQ(mostOnB, 1) << "the relayed shell flies on Bob's peer too";
    w.Run(0.5f);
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

// Ann drives the car: Bob sees a marker over it with her name, she sees none over her own; her
// screen shows the car's health, orange at 40 % and the bar shifted left by 60 % of its width.
TEST_F(TankPeers, AnnsCarCarriesHerMarkerForBobAndItsHealthForHer) {
    ASSERT_NE(Car(a), nullptr);
    EXPECT_EQ(Marker(b, CarView), nullptr) << "nobody drives it: no marker";
    HUDInfo* annInfo = VehicleHealth(a);
    ASSERT_NE(annInfo, nullptr);
    w.Run(0.1f);
    EXPECT_FALSE(Shown(annInfo)) << "on foot: no vehicle health";
    Board(a, ann, Car(a));
    ASSERT_TRUE(ann->isInCar());
    w.Run(0.3f);
    PlayerUIHUD* m = Marker(b, CarView);
    ASSERT_NE(m, nullptr) << "Bob sees a marker over Ann's car";
    EXPECT_EQ(m->playerName->text, ann->playerInfo.name) << "the driver's name";
    EXPECT_EQ(m->target.get(), Car(b)->hudPivot.get());
    EXPECT_TRUE(m->gameObject()->activeInHierarchy());
    EXPECT_FALSE(m->hpLine->transform()->parent()->gameObject()->activeSelf()) << "a vehicle's marker has no health line";
    EXPECT_EQ(Marker(a, CarView), nullptr) << "none over our own ride";
    // Asked twice, still one marker.
    w.In(b, [&] { HUDManager::instance->CreateCarTeamIndicator(Car(b)); });
    w.Run(0.2f);
    EXPECT_EQ(w.In(b, [] {
        int n = 0;
        for (auto& h : HUDManager::instance->huds) n += h && h->id == CarView;
        return n;
    }), 1);

    EXPECT_TRUE(Shown(annInfo));
    EXPECT_EQ(annInfo->item_name->text, "Car");
    EXPECT_FLOAT_EQ(annInfo->fraction(), 1);
    // Bob's hits on the car, as a bullet's would land: down to 40 %.
    const float full = Car(a)->maxHP;
    w.In(b, [&] { Car(b)->GetComponent<DamageReciver2>()->Damage(full * 0.6f, bob->ViewId()); });
    w.Run(0.5f);
    ASSERT_FLOAT_EQ(Car(a)->hp(), full - std::trunc(full * 0.6f));
    EXPECT_NEAR(annInfo->fraction(), Car(a)->hp() / full, 1e-4);
    engine::Image* fill = annInfo->armorCountImage.get();
    const auto* r = fill->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(r->anchoredPosition.x, -(1 - annInfo->fraction()) * WidthOf(r), 0.01f);
    EXPECT_FLOAT_EQ(fill->color.r, 0.9f);
    EXPECT_FLOAT_EQ(fill->color.g, 0.6f) << "orange under a half";

    // She gets out: Bob's marker goes, her panel hides.
    w.In(a, [&] { GameInputController::instance->OnVehicleBtn(); });
    w.Run(0.5f);
    EXPECT_FALSE(ann->isInCar());
    EXPECT_EQ(Marker(b, CarView), nullptr);
    EXPECT_FALSE(Shown(annInfo));
}

}  // namespace

namespace {

// Bob drives Ann's car off the edge of the map: his own peer's fall-out floor wrecks it (no one
// credited) and he comes out of it alive, put back on the map by the same floor; the car is
// gone everywhere 2.7 s after the wreck.
TEST_F(TankPeers, ACarThatFallsOffTheMapIsWreckedByItsOwnersFloorAndItsRiderComesBack) {
    Board(b, bob, Car(b));
    ASSERT_TRUE(bob->isInCar());
    const int32_t bobActor = w.In(b, [] { return netservice::Network::Current()->localActor(); });
    ASSERT_TRUE(w.RunUntil([&] {
        return w.In(a, [&] { return Car(a)->networkView()->ownerActor(); }) == bobActor &&
               w.In(b, [&] { return Car(b)->IsMine(); });
    }, 3)) << "Bob owns it now";
    const float hpBob = bob->HP();
    int wreckedBy = -1;
    w.In(a, [&] { Vehicle::Wrecked->Subscribe(Car(a), [&](Vehicle*, int from) { wreckedBy = from; }); });
    // Past the map's bounds, over nothing.
    w.In(b, [&] { Car(b)->transform()->SetPosition({0, 4, -80}); });
    ASSERT_TRUE(w.RunUntil([&] { return w.In(a, [&] { return Car(a) == nullptr || Car(a)->hp() == 0; }); }, 8))
        << "the car reached the floor under the map";
    EXPECT_EQ(wreckedBy, 0) << "nobody is credited";
    w.Run(0.3f);
    EXPECT_FALSE(bob->isInCar()) << "out of the wreck";
    ASSERT_TRUE(w.RunUntil([&] { return w.In(a, [] { return Vehicle::Find(CarView); }) == nullptr; }, 4))
        << "gone everywhere after the wreck";
    EXPECT_EQ(w.In(b, [] { return Vehicle::Find(CarView); }), nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return bob->transform()->position().y > -1; }, 8)) << "the floor puts Bob back";
    EXPECT_FLOAT_EQ(bob->HP(), hpBob) << "alive, unhurt";
}

// A copy of someone else's car under the map is no business of this peer's floor.
TEST_F(TankPeers, TheFloorLeavesACopyOfSomeoneElsesCarAlone) {
    ASSERT_NE(Car(b), nullptr);
    ASSERT_FALSE(w.In(b, [&] { return Car(b)->IsMine(); }));
    const float full = Car(a)->maxHP;
    // Bob's copy held in his floor trigger for half a second (the stream would bring it back).
    for (int i = 0; i < 30; ++i) {
        w.In(b, [&] { Car(b)->transform()->SetPosition({0, -90, 0}); });
        w.Step();
    }
    w.Run(1);
    for (GamePeer* p : {&a, &b}) EXPECT_FLOAT_EQ(Car(*p)->hp(), full);
}

}  // namespace

namespace {

engine::Transform* Bone(CharacterMotor* m, const char* path) {
    engine::Transform* t = m->transform()->Find(path);
    return t;
}

// Ann sits in the car on both peers (her hips down by a thigh, her head in the cabin under the
// roof) and stands again once out.
TEST_F(TankPeers, ARiderSitsInTheCabinOnEveryPeerAndStandsOnceOut) {
    Board(a, ann, Car(a));
    ASSERT_TRUE(ann->isInCar());
    w.Run(0.5f);
    CharacterMotor* annOnBob = gametest::peers::CopyOf(w, b, ann);
    ASSERT_NE(annOnBob, nullptr);
    for (auto [p, m] : {std::pair{&a, ann}, std::pair{&b, annOnBob}}) {
        engine::Transform* hips = Bone(m, "Model/Hips");
        engine::Transform* head = Bone(m, "Model/Hips/Spine/Chest/Neck/Head");
        ASSERT_TRUE(hips && head);
        EXPECT_LT(hips->localPosition().y, -0.35f) << "seated";
        const float carY = Car(*p)->transform()->position().y;
        EXPECT_GT(head->position().y, carY + 0.3f) << "seen through the windows";
        EXPECT_LT(head->position().y, carY + 0.68f) << "the head under the roof";
    }
    w.In(a, [&] { GameInputController::instance->OnVehicleBtn(); });
    w.Run(0.5f);
    ASSERT_FALSE(ann->isInCar());
    for (CharacterMotor* m : {ann, annOnBob}) EXPECT_GT(Bone(m, "Model/Hips")->localPosition().y, -0.1f) << "standing";
}

}  // namespace

namespace {

// A phone's 30 frames a second: the shell flies 1.5 m a frame, further than its trigger and Bob
// are deep together, and still meets him wherever he stands along its line.
struct TankAtThirtyFrames : TankPeers, ::testing::WithParamInterface<float> {};

TEST_P(TankAtThirtyFrames, TheShellMeetsBobWhereverTheFramesFall) {
    AnnInTheTankAndBobAhead(GetParam());
    const float hp0 = bob->HP();
    w.In(a, [&] { Tank(a)->StartShoot(1); });
    w.Step(1.0f / 30);
    w.In(a, [&] { Tank(a)->StopShooting(); });
    for (int i = 0; i < 30; ++i) w.Step(1.0f / 30);
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(bob->HP(), std::max(hp0 - 80, 0.0f)) << "Bob " << GetParam() << " m ahead";
}

INSTANTIATE_TEST_SUITE_P(Distances, TankAtThirtyFrames, ::testing::Values(12.0f, 12.5f, 13.0f, 13.5f, 14.0f));

}  // namespace

namespace {

// The engine's note follows the speed, on the driver's peer from the simulation and on the
// other peer from the stream: idle at rest, climbing while the pedal is down, idle again once
// stopped; the copy's engine runs only while someone drives.
struct EngineCase {
    int viewId;
    float boardFrom;  // metres to the vehicle's left where its zone offers it
};

struct EngineSound : TankPeers, ::testing::WithParamInterface<EngineCase> {
    CarController* Ride(GamePeer& p) {
        return w.In(p, [] { return dynamic_cast<CarController*>(Vehicle::Find(GetParam().viewId)); });
    }
    engine::AudioSource* Engine(GamePeer& p) { return Ride(p)->engineAudio.get(); }
    float Pitch(GamePeer& p) { return w.In(p, [&] { return Engine(p)->pitch; }); }
    bool Playing(GamePeer& p) { return w.In(p, [&] { return Engine(p)->isPlaying(); }); }
};

TEST_P(EngineSound, ThePitchFollowsTheSpeedOnTheDriversPeerAndOnTheCopy) {
    CarController* ours = Ride(a);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(ours->engineAudio.get(), nullptr) << "the template sets its engine";
    ASSERT_NE(w.In(a, [&] { return ours->engineAudio->loadedClip(); }), nullptr) << "a clip that loads";
    const float idle = ours->engineIdlePitch, top = ours->engineTopPitch;
    ASSERT_LT(idle + 0.2f, top);
    EXPECT_FALSE(Playing(b)) << "nobody drives: the copy is silent";
    w.In(a, [&] { ann->transform()->SetPosition(ours->transform()->position() + Vector3{-GetParam().boardFrom, -0.5f, 0}); });
    w.Run(0.3f);
    w.In(a, [&] { GameInputController::instance->OnVehicleBtn(); });
    ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::CopyOf(w, b, ann)->isInCar(); }, 3));
    w.Run(0.5f);
    for (GamePeer* p : {&a, &b}) {
        EXPECT_TRUE(Playing(*p)) << (p == &a ? "Ann" : "Bob");
        EXPECT_NEAR(Pitch(*p), idle, 0.05f) << (p == &a ? "Ann" : "Bob") << ": standing, it idles";
    }
    CarInputController* panel =
        w.In(a, [] { return GameWindow::instance->CarControlsPanel->GetComponent<CarInputController>(); });
    w.In(a, [&] { panel->OnAccelDown(); });
    w.Run(0.6f);
    const float early[2] = {Pitch(a), Pitch(b)};
    w.Run(0.7f);  // still short of the end of the aisle
    const float speed = w.In(a, [&] { return ours->speed(); });
    ASSERT_GT(speed, 4) << "under way";
    const float late[2] = {Pitch(a), Pitch(b)};
    const float expected = idle + (top - idle) * std::min(speed / ours->engineTopSpeed, 1.0f);
    EXPECT_NEAR(late[0], expected, 0.02f) << "the driver's note from his speed";
    EXPECT_NEAR(late[1], late[0], 0.12f * (top - idle)) << "the copy's from the streamed speed";
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(early[i], idle + 0.05f) << i;
        EXPECT_GT(late[i], early[i]) << i << ": higher as it speeds up";
    }
    // Foot off, brake on: the engine drops back to idle on both.
    w.In(a, [&] { panel->OnAccelUp(); panel->OnBrakeDown(); });
    w.Run(0.5f);
    for (GamePeer* p : {&a, &b}) EXPECT_NEAR(Pitch(*p), idle, 0.05f) << (p == &a ? "Ann" : "Bob") << ": braking, it idles";
    w.In(a, [&] { panel->OnBrakeUp(); });
    w.In(a, [&] { GameInputController::instance->OnVehicleBtn(); });
    w.Run(0.5f);
    EXPECT_FALSE(ann->isInCar());
    EXPECT_FALSE(Playing(b)) << "out of it: the copy's engine stops";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EngineSound,
                         ::testing::Values(EngineCase{301, 1.9f}, EngineCase{302, 1.2f}, EngineCase{303, 2.0f}),
                         [](const auto& info) { return std::to_string(info.param.viewId); });

}  // namespace

namespace {

// Ann's car camera swings round to look behind the tank: its turret follows her crosshair
// round, and the shell goes back there, where Bob stands; on Bob's peer the turret turns to the
// shell's heading.
TEST_F(TankPeers, TheTurretTurnsToTheDriversCrosshairAndTheShellGoesThereOnEveryPeer) {
    AnnInTheTankAndBobAhead(-15);  // behind it
    auto* gun = dynamic_cast<TankGun*>(Tank(a)->gunController.get());
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->useCamRaycastedBulletPoint && gun->turret);
    EXPECT_TRUE(w.In(a, [] { return GameWindow::instance->crosshair->activeSelf(); })) << "a crosshair to aim with";
    EXPECT_NEAR(gun->turretYaw(), 0, 1) << "the camera behind the tank looks ahead";
    w.In(a, [] { CarOrPlayerSwitcher::instance->carCamera->lookBack = true; });
    w.Run(1);
    EXPECT_GT(std::abs(gun->turretYaw()), 30) << "under way round";
    EXPECT_LT(std::abs(gun->turretYaw()), 150) << "at its own pace";
    w.Run(2);
    EXPECT_GT(std::abs(gun->turretYaw()), 170) << "facing back, where the camera looks";
    auto* copyGun = dynamic_cast<TankGun*>(Tank(b)->gunController.get());
    EXPECT_NEAR(copyGun->turretYaw(), 0, 1) << "no shell yet on Bob's peer";
    const float hp0 = bob->HP();
    CarInputController* panel =
        w.In(a, [] { return GameWindow::instance->CarControlsPanel->GetComponent<CarInputController>(); });
    w.In(a, [&] { panel->ShootBtnDown(); });
    w.Run(0.15f);
    w.In(a, [&] { panel->ShootBtnUp(); });
    w.Run(1.5f);
    EXPECT_FLOAT_EQ(bob->HP(), std::max(hp0 - 80, 0.0f)) << "the shell went where the crosshair was";
    EXPECT_GT(std::abs(copyGun->turretYaw()), 165) << "Bob's copy turns to the shell";
}

}  // namespace

namespace {

// Ann holds fire on her last shell: the next shot event starts a reload, and "ReloadR" from her
// peer (the tank's owner) reloads the gun on Bob's peer too; a reload call from Bob is refused.
TEST_F(TankPeers, TheEmptyGunReloadsOnEveryPeerByItsOwnersCall) {
    AnnInTheTankAndBobAhead(40);
    ASSERT_TRUE(w.In(a, [&] { return Tank(a)->IsMine(); })) << "the driver owns the tank";
    BaseWeaponScript* gun = Tank(a)->gunController.get();
    BaseWeaponScript* copyGun = Tank(b)->gunController.get();
    ASSERT_TRUE(gun && copyGun);
    // Bob, who does not own it, asks every peer to reload it: nobody does.
    w.In(b, [&] { Tank(b)->networkView()->RPC("ReloadR", netservice::RpcTarget::All); });
    w.Run(0.3f);
    EXPECT_FALSE(gun->isReloading) << "not from Bob";
    w.In(a, [&] { gun->SetAmmo(1); });
    CarInputController* panel =
        w.In(a, [] { return GameWindow::instance->CarControlsPanel->GetComponent<CarInputController>(); });
    w.In(a, [&] { panel->ShootBtnDown(); });
    w.Run(1.5f);  // the last shell at once, the empty magazine 1.2 s later
    w.In(a, [&] { panel->ShootBtnUp(); });
    EXPECT_EQ(gun->ammo(), 0);
    EXPECT_TRUE(gun->isReloading);
    EXPECT_TRUE(copyGun->isReloading) << "Bob's peer reloads with Ann's";
    EXPECT_GT(w.In(b, [&] { return copyGun->shootSound->oneShotsPlaying(); }), 0) << "Bob hears it";
    EXPECT_FALSE(copyGun->isShooting);
    w.Run(gun->reloadTime + 0.2f);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_FALSE(copyGun->isReloading);
    EXPECT_EQ(gun->ammo(), gun->MAX_AMMO) << "a full magazine again";
}

}  // namespace

namespace {

constexpr int PlaneCarView = 307;  // BigParking's propeller car

// The propeller stands while the car is parked, turns on both peers once Ann drives, and stands
// again on both when she gets out.
TEST_F(TankPeers, ThePropellerCarsPropellerTurnsOnEveryPeerOnlyWhileItIsDriven) {
    auto planeCar = [&](GamePeer& p) {
        return w.In(p, [] { return dynamic_cast<PlaneCarController*>(Vehicle::Find(PlaneCarView)); });
    };
    ASSERT_NE(planeCar(a), nullptr);
    ASSERT_NE(planeCar(b), nullptr);
    auto turning = [&](GamePeer& p) { return planeCar(p)->rotor && planeCar(p)->rotor->enabled(); };
    EXPECT_FALSE(turning(a) || turning(b)) << "parked";
    const float turned0 = planeCar(b)->rotor->turned();
    Board(a, ann, planeCar(a));
    ASSERT_TRUE(w.RunUntil([&] { return gametest::peers::CopyOf(w, b, ann)->isInCar(); }, 3));
    w.Run(0.5f);
    EXPECT_TRUE(turning(a));
    EXPECT_TRUE(turning(b));
    EXPECT_GT(planeCar(b)->rotor->turned() - turned0, 100.0f) << "the copy's blades go round";
    w.In(a, [] { GameInputController::instance->OnVehicleBtn(); });  // out again
    ASSERT_TRUE(w.RunUntil([&] { return !gametest::peers::CopyOf(w, b, ann)->isInCar(); }, 3));
    w.Run(0.2f);
    EXPECT_FALSE(turning(a) || turning(b)) << "left";
}

}  // namespace
