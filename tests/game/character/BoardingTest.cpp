/*
 * Takes one character into a car and out again on two connected peers, comparing what each peer
 * holds after every step. Each peer gets its own car under the same view id, so a boarding made on
 * Ann's peer has to find its counterpart on Bob's. The steps build on each other: both cars must
 * stand before she enters, and she must be seated before she can leave.
 */
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/vehicles/Vehicle.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using gametest::peers::Ours;

namespace {

// The same scene vehicle on every peer, as a map would hold it.
Vehicle* PlaceCar(GameWorlds& w, GamePeer& p, engine::GameObject*& zone) {
    return w.In(p, [&] {
        engine::GameObject* o = engine::GameObject::Create("Car");
        // The object stays inactive while its view id, trigger and position are filled in, so it
        // becomes active complete.
        o->SetActive(false);
        o->AddComponent<netservice::NetworkView>()->viewID = 7;
        Vehicle* car = o->AddComponent<Vehicle>();
        zone = engine::GameObject::Create("Sens", o->transform());
        zone->tag = "CarSensTrigger";
        auto* trigger = zone->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {6, 4, 6};
        o->transform()->SetPosition({40, 0.5f, 40});
        o->SetActive(true);
        return car;
    });
}

TEST(Boarding, EnterAndLeaveOnEveryPeer) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    // Bob's list must hold Ann before annOnBob is read from its first entry below; with two peers
    // that entry can only be her.
    ASSERT_TRUE(w.RunUntil([&] {
        return Ours(w, a) && Ours(w, b) && w.In(b, [] { return GameController::instance->OtherPlayers.size() == 1; });
    }));
    engine::GameObject* zoneA = nullptr;
    engine::GameObject* zoneB = nullptr;
    Vehicle* carA = PlaceCar(w, a, zoneA);
    Vehicle* carB = PlaceCar(w, b, zoneB);
    CharacterMotor* ann = Ours(w, a);
    CharacterMotor* annOnBob = w.In(b, [] { return GameController::instance->OtherPlayers[0].get(); });

    // Walking into the sensing zone offers the car.
    w.In(a, [&] { ann->transform()->SetPosition({41, 0.2f, 41}); });
    // The trigger reaches 3 m either side of x = 40 and z = 40, so (41, 41) lies inside it; the
    // run gives physics time to report the contact.
    w.Run(0.2f);
    EXPECT_EQ(ann->myCar(), carA);

    w.In(a, [&] { ann->OnEnterCar(carA); });
    ASSERT_TRUE(w.RunUntil([&] { return annOnBob->isInCar(); }, 1.0f));
    EXPECT_TRUE(ann->isInCar());
    EXPECT_EQ(ann->mySittingCarViewId(), 7);
    EXPECT_EQ(carA->myDriver.get(), ann);
    EXPECT_EQ(carB->myDriver.get(), annOnBob);
    EXPECT_EQ(ann->transform()->parent(), carA->transform());
    EXPECT_FALSE(carA->AreFreeForSitting());

    // The car drove to P and turned; getting off puts her 2 m above P with its heading.
    w.In(a, [&] {
        carA->transform()->SetPosition({-10, 1, 5});
        carA->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        ann->OnLeaveCar(carA);
        // The handler runs here at once; afterwards the on-foot camera owns the heading again.
        EXPECT_NEAR(ann->transform()->eulerAngles().y, 90, 0.5f);
        EXPECT_NEAR(ann->transform()->position().y, 3, 0.05f);
    });
    EXPECT_FALSE(ann->isInCar());
    ASSERT_TRUE(w.RunUntil([&] { return !annOnBob->isInCar(); }, 1.0f));
    // Only x and z are compared now: the height was read inside the call above, before any frame
    // could let her drop.
    const Vector3 at = ann->transform()->position();
    EXPECT_NEAR(at.x, -10, 0.05f);
    EXPECT_NEAR(at.z, 5, 0.05f);
    EXPECT_EQ(ann->transform()->parent(), nullptr);
    EXPECT_EQ(ann->mySittingCarViewId(), -1);
    EXPECT_TRUE(carA->AreFreeForSitting());
    EXPECT_TRUE(carB->AreFreeForSitting());
}

}  // namespace
