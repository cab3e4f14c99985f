// The sandbox on three peers of one room on the empty map: items the master makes for whoever
// asks, reached for, carried, thrown, shot and removed, and the calls a hostile peer could forge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/CharacterMotor.h"
#include "game/data/InventoryEntry.h"
#include "game/match/GameController.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/movesync/RotateObjest.h"
#include "game/sandbox/InventoryCarObject.h"
#include "game/character/CharacterSeat.h"
#include "game/match/ArenaScript.h"
#include "game/localization/LocalizatioManager.h"
#include "game/vehicles/Vehicle.h"
#include "game/modes/InvZombie.h"
#include "game/controls/CarInputController.h"
#include "game/controls/GameInputController.h"
#include "game/controls/HeliInputController.h"
#include "game/controls/PlaneInputController.h"
#include "game/controls/HorseInputController.h"
#include "game/ui/match/GameWindow.h"
#include "game/sandbox/SandboxPet.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Quaternion;
using engine::Vector3;
using gametest::GamePeer;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

struct SandboxPeers : ::testing::Test {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");  // the master client: she makes the room
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    std::vector<GamePeer*> all{&a, &b, &c};

    void SetUp() override {
        for (GamePeer* p : all) w.EnterMatch(*p, "S", MapID::Empty, GameMode::Sandbox);
        ASSERT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : all)
                for (GamePeer* q : all)
                    if (!Ours(w, *p) || (p != q && !CopyOf(w, *q, Ours(w, *p)))) return false;
            return true;
        }, 20.0f));
        w.Run(0.5f);
        ASSERT_TRUE(w.In(a, [] { return netservice::Network::Current()->isMasterClient(); }));
    }
    PlayerInventaryManager* Manager(GamePeer& p) {
        return w.In(p, [&] { return Ours(w, p)->GetComponent<PlayerInventaryManager>(); });
    }
    netservice::NetworkView* ViewOf(GamePeer& p) {
        return w.In(p, [&] { return Ours(w, p)->GetComponent<netservice::NetworkView>(); });
    }
    std::vector<InventoryObject*> Items(GamePeer& p) {
        return w.In(p, [] { return SandboxCatalogue::Items(); });
    }
    InventoryObject* ItemOn(GamePeer& p, int viewId) {
        return w.In(p, [&]() -> InventoryObject* {
            for (InventoryObject* o : SandboxCatalogue::Items())
                if (o->GetComponent<netservice::NetworkView>()->ViewId() == viewId) return o;
            return nullptr;
        });
    }
    int ViewIdOf(InventoryObject* o) { return o->GetComponent<netservice::NetworkView>()->ViewId(); }
    // A character's object on peer `p`: itself on its own peer, its copy on the others.
    engine::GameObject* CopyOrOurs(GamePeer& p, CharacterMotor* c) {
        for (GamePeer* q : all)
            if (Ours(w, *q) == c) return q == &p ? c->gameObject() : CopyOf(w, p, c)->gameObject();
        return nullptr;
    }
    // One item made at the request of `who`, seen by every peer; its view id.
    int Place(GamePeer& who, const std::string& templateName) {
        const std::size_t before = Items(a).size();
        w.In(who, [&] { Manager(who)->CreateItem(templateName); });
        EXPECT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : all)
                if (Items(*p).size() != before + 1) return false;
            return true;
        }, 3.0f));
        w.Run(0.3f);
        return Items(a).empty() ? 0 : ViewIdOf(Items(a).back());
    }
};

// The catalogue's Vehicles category holds only shop records: B never stops on it, so the first
// digit of every category the keys reach places an item.
TEST_F(SandboxPeers, EveryCategoryTheKeysReachPlacesItsFirstItem) {
    engine::ScriptedInputSource* keys = w.In(b, [&] {
        engine::InputSystem* input = b.world->GetSystem<engine::InputSystem>();
        if (!input) input = &b.world->AddSystem<engine::InputSystem>();
        return &input->AddSource<engine::ScriptedInputSource>();
    });
    auto press = [&](engine::KeyCode k) {
        w.In(b, [&] { keys->Push(engine::InputEvent::Key(k, true)); });
        w.Step();
        w.In(b, [&] { keys->Push(engine::InputEvent::Key(k, false)); });
        w.Step();
    };
    for (int category = 0; category < 6; ++category) {
        SCOPED_TRACE(category);
        const std::size_t before = Items(a).size();
        press(engine::KeyCode::Alpha1);
        EXPECT_TRUE(w.RunUntil([&] { return Items(a).size() == before + 1; }, 3.0f));
        press(engine::KeyCode::B);
    }
}

TEST_F(SandboxPeers, AnItemAskedForByAnyPlayerIsMadeByTheMasterAndStandsAtOnePlaceEverywhere) {
    const int id = Place(b, "Crate");
    ASSERT_NE(id, 0);
    InventoryObject* onAnn = ItemOn(a, id);
    ASSERT_TRUE(onAnn);
    EXPECT_TRUE(onAnn->GetComponent<netservice::NetworkView>()->isRoomObject());
    EXPECT_EQ(onAnn->templateName(), "Crate");
    EXPECT_EQ(onAnn->category, InventoryCategoryType::Props);
    w.Run(2.0f);
    const Vector3 at = w.In(a, [&] { return ItemOn(a, id)->transform()->position(); });
    for (GamePeer* p : {&b, &c}) {
        InventoryObject* o = ItemOn(*p, id);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->templateName(), "Crate");
        EXPECT_LT((w.In(*p, [&] { return o->transform()->position(); }) - at).magnitude(), 0.5f);
    }
    // In front of Bob, on the ground.
    const Vector3 bobAt = w.In(b, [&] { return Ours(w, b)->transform()->position(); });
    EXPECT_LT((Vector3{at.x, 0, at.z} - Vector3{bobAt.x, 0, bobAt.z}).magnitude(), 4.0f);
}

TEST_F(SandboxPeers, LargeItemsArePlacedHalfTheirSizeFurtherAndNeverUnderOurFeet) {
    PlayerInventaryManager* m = Manager(b);
    w.In(b, [&] {
        const InventoryEntry* tower = SandboxCatalogue::Entry("WatchTower");
        const InventoryEntry* ball = SandboxCatalogue::Entry("Ball");
        ASSERT_TRUE(tower && ball);
        const Vector3 far = m->PlacementPoint(*tower);
        const Vector3 near = m->PlacementPoint(*ball);
        const Vector3 fwd = m->itemPivotContainer->forward();
        EXPECT_NEAR(Vector3::Dot(far - near, fwd), 2.0f, 0.01f);  // linearSize 4 against one under 2.8
        // On a roof 6 m up with the ground under the pivot: at the character's height.
        Ours(w, b)->transform()->SetPosition(Ours(w, b)->transform()->position() + Vector3{0, 6, 0});
        const Vector3 high = m->PlacementPoint(*ball);
        EXPECT_NEAR(high.y, Ours(w, b)->transform()->position().y, 0.01f);
    });
}

TEST_F(SandboxPeers, ForgedCreationsOfCharactersPathsAndBadPositionsMakeNothingAnywhere) {
    netservice::NetworkView* bobView = ViewOf(b);
    const int refusedBefore = w.In(a, [] { return *PlayerInventaryManager::refusedCreations; });
    const struct {
        std::string name;
        Vector3 at;
    } forged[] = {{"Ranger", {0, 1, 0}},          {"../Ranger", {0, 1, 0}}, {"Inventory/Crate", {0, 1, 0}},
                  {"Crate", {NAN, 0, 0}},          {"Crate", {1e9f, 0, 0}}, {"GameController", {0, 0, 0}}};
    const std::size_t objectsBefore = w.In(a, [] { return engine::FindObjectsOfType<netservice::NetworkView>().size(); });
    for (const auto& f : forged)
        w.In(b, [&] { bobView->RPC("CreateSceneObj", netservice::RpcTarget::MasterClient, f.name, f.at, Quaternion::identity()); });
    w.Run(1.0f);
    for (GamePeer* p : all) EXPECT_TRUE(Items(*p).empty());
    EXPECT_EQ(w.In(a, [] { return engine::FindObjectsOfType<netservice::NetworkView>().size(); }), objectsBefore);
    // The NaN never leaves Bob's peer (the wire takes no non-finite number); the master refuses the rest.
    EXPECT_EQ(w.In(a, [] { return *PlayerInventaryManager::refusedCreations; }), refusedBefore + 5);
}

TEST_F(SandboxPeers, APlayerAskingFasterThanHisBudgetGetsTheBurstOnly) {
    netservice::NetworkView* bobView = ViewOf(b);
    for (int i = 0; i < 20; ++i)
        w.In(b, [&] {
            bobView->RPC("CreateSceneObj", netservice::RpcTarget::MasterClient, std::string("Ball"), Vector3{float(i), 0.5f, 5},
                         Quaternion::identity());
        });
    w.Run(0.2f);
    EXPECT_EQ(Items(a).size(), static_cast<std::size_t>(SandboxCatalogue::RateBurst));
}

TEST_F(SandboxPeers, TwoPlayersReachingForOneItemAtOnceOneGetsItOnEveryPeer) {
    const int id = Place(a, "Crate");
    ASSERT_NE(id, 0);
    // Bob and Cid both press select in one frame; neither owns the item (the master does).
    w.In(b, [&] { Manager(b)->SelectItem(ItemOn(b, id), ItemOn(b, id)->transform()->position()); });
    w.In(c, [&] { Manager(c)->SelectItem(ItemOn(c, id), ItemOn(c, id)->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] { return ItemOn(a, id)->isSelected(); }, 3.0f));
    w.Run(1.0f);
    const int holder = ItemOn(a, id)->selectedBy();
    ASSERT_TRUE(holder == ViewOf(b)->ViewId() || holder == ViewOf(c)->ViewId());
    for (GamePeer* p : all) EXPECT_EQ(ItemOn(*p, id)->selectedBy(), holder);
    GamePeer& winner = holder == ViewOf(b)->ViewId() ? b : c;
    GamePeer& loser = &winner == &b ? c : b;
    EXPECT_TRUE(w.In(winner, [&] { return ItemOn(winner, id)->GetComponent<netservice::NetworkView>()->isMine(); }));
    EXPECT_FALSE(Manager(loser)->currentItemObject);
    EXPECT_EQ(Manager(winner)->currentItemObject.get(), ItemOn(winner, id));
    // The loser asks the new owner for it himself: refused while it is held.
    w.In(loser, [&] { ItemOn(loser, id)->GetComponent<netservice::NetworkView>()->RequestOwnership(); });
    w.Run(1.0f);
    EXPECT_TRUE(w.In(winner, [&] { return ItemOn(winner, id)->GetComponent<netservice::NetworkView>()->isMine(); }));
    for (GamePeer* p : all) EXPECT_EQ(ItemOn(*p, id)->selectedBy(), holder);
}

TEST_F(SandboxPeers, ACarriedItemFollowsTheHolderOnEveryPeerAndAShortThrowLeavesAt9Point6) {
    // Bob takes it from the master; Ann, the master, holds her own room's item.
    for (GamePeer* holder : {&b, &a}) {
    GamePeer& h = *holder;
    std::vector<GamePeer*> others;
    for (GamePeer* p : all)
        if (p != holder) others.push_back(p);
    const int id = Place(h, "Ball");
    w.In(h, [&] { Manager(h)->SelectItem(ItemOn(h, id), ItemOn(h, id)->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] { return ItemOn(*others[1], id)->isSelected(); }, 3.0f));
    // The holder walks 6 m with it; the others see it arrive with him.
    w.In(h, [&] { Ours(w, h)->transform()->SetPosition(Ours(w, h)->transform()->position() + Vector3{6, 0, 0}); });
    w.Run(2.0f);
    const Vector3 held = w.In(h, [&] { return ItemOn(h, id)->transform()->position(); });
    const Vector3 grab = w.In(h, [&] { return Manager(h)->selectionPoint()->position(); });
    EXPECT_LT((held - grab).magnitude(), 1.0f);
    for (GamePeer* p : others) EXPECT_LT((w.In(*p, [&] { return ItemOn(*p, id)->transform()->position(); }) - held).magnitude(), 0.5f);
    w.In(h, [&] { Manager(h)->ThrowItem(0.01f); });
    const Vector3 v = w.In(h, [&] { return ItemOn(h, id)->GetComponent<engine::Rigidbody>()->velocity(); });
    EXPECT_NEAR(v.magnitude(), 9.6f, 0.01f);
    w.Run(0.5f);
    for (GamePeer* p : all) EXPECT_FALSE(ItemOn(*p, id)->isSelected());
    // Where it comes to rest is the thrower's to say: every peer shows it there.
    w.Run(5.0f);
    const Vector3 rest = w.In(h, [&] { return ItemOn(h, id)->transform()->position(); });
    EXPECT_GT((rest - held).magnitude(), 3.0f);
    for (GamePeer* p : others)
        EXPECT_LT((w.In(*p, [&] { return ItemOn(*p, id)->transform()->position(); }) - rest).magnitude(), 0.5f)
            << "held by " << h.net->localActor();
    }
}

TEST_F(SandboxPeers, RemovingLetsGoFirstAndTakesTheItemOffEveryPeer) {
    const int id = Place(c, "Burger");
    w.In(c, [&] { Manager(c)->SelectItem(ItemOn(c, id), ItemOn(c, id)->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] { return ItemOn(a, id) && ItemOn(a, id)->isSelected(); }, 3.0f));
    w.In(c, [&] { Manager(c)->RemoveSelectedItem(); });
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (ItemOn(*p, id)) return false;
        return true;
    }, 3.0f));
    for (GamePeer* p : all) EXPECT_FALSE(Manager(*p)->currentItemObject);
}

TEST_F(SandboxPeers, FiftyDamageDestroysAnItemEverywhere) {
    const int id = Place(a, "Crate");
    w.In(b, [&] { ItemOn(b, id)->ApplyDamage(30, 0); });
    w.Run(0.5f);
    for (GamePeer* p : all) EXPECT_TRUE(ItemOn(*p, id));
    w.In(b, [&] { ItemOn(b, id)->ApplyDamage(20, 0); });
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (ItemOn(*p, id)) return false;
        return true;
    }, 3.0f));
}

TEST_F(SandboxPeers, ForgedRemovalsAndSelectionsOfOthersChangeNothing) {
    const int id = Place(a, "Crate");
    const int annView = ViewOf(a)->ViewId();
    // Bob asks everyone to remove Ann's character, and to remove an item Cid holds.
    w.In(c, [&] { Manager(c)->SelectItem(ItemOn(c, id), ItemOn(c, id)->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] { return ItemOn(b, id)->isSelected(); }, 3.0f));
    w.In(b, [&] {
        ViewOf(b)->RPC("RemoveObject", netservice::RpcTarget::All, annView);
        ViewOf(b)->RPC("RemoveObject", netservice::RpcTarget::All, id);
        // And says Cid selected it for him, on Cid's view: not his view, so not sent as Cid.
        ViewOf(b)->RPC("ItemSelectedRPC", netservice::RpcTarget::All, id, ViewOf(b)->ViewId(), Vector3{0, 1, 0});
        ViewOf(b)->RPC("DecelectItemRPC", netservice::RpcTarget::All, ViewOf(c)->ViewId());
    });
    w.Run(1.0f);
    for (GamePeer* p : all) {
        ASSERT_TRUE(ItemOn(*p, id));
        EXPECT_EQ(ItemOn(*p, id)->selectedBy(), ViewOf(c)->ViewId());
    }
    EXPECT_TRUE(Ours(w, a));
    EXPECT_TRUE(CopyOf(w, b, Ours(w, a)));
    EXPECT_TRUE(CopyOf(w, c, Ours(w, a)));
    EXPECT_FALSE(Manager(b)->currentItemObject);
}

}  // namespace

namespace {

// A saved arrangement taken into a new room: the master, who made the room, puts it back.
TEST_F(SandboxPeers, ASavedGameLoadsIntoANewRoomWithItsItemsBack) {
    const char* kinds[] = {"Crate", "Barrel", "BrickWall", "Dog", "Burger", "Smiley"};
    for (int i = 0; i < 6; ++i) {
        w.In(b, [&] { Ours(w, b)->transform()->SetPosition({float(i) * 5 - 12, 0.1f, 20}); });
        w.Run(0.2f);
        Place(b, kinds[i]);
    }
    w.Run(1.0f);
    struct Seen {
        std::string name;
        Vector3 at;
    };
    auto seen = [&](GamePeer& p) {
        std::vector<Seen> out;
        for (InventoryObject* o : Items(p)) out.push_back({o->templateName(), w.In(p, [&] { return o->transform()->position(); })});
        std::sort(out.begin(), out.end(), [](const Seen& x, const Seen& y) { return x.name < y.name; });
        return out;
    };
    const std::vector<Seen> before = seen(b);
    ASSERT_EQ(before.size(), 6u);
    const std::string title = w.In(b, [] { return GameSavingManager::SaveCurrentGameWithName("fort"); });
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(w.In(b, [] { return GameSavingManager::GetSavedGamesList(); }), std::vector<std::string>{title});
    // Bob leaves for the menu and loads it into a room of his own.
    w.In(b, [] { GameController::instance->GoToMainMenu(); });
    ASSERT_TRUE(w.RunUntil([&] { return b.world->activeSceneName() == "MainMenu" && !b.net->inRoom(); }, 10.0f));
    w.Run(1.0f);
    EXPECT_EQ(w.In(b, [&] { return GameSavingManager::LoadIntoNewRoom(title); }), "");
    ASSERT_TRUE(w.RunUntil([&] { return b.net->inRoom() && b.world->activeSceneName() == "Empty" && Items(b).size() == 6; }, 15.0f));
    EXPECT_EQ(b.net->room()->name, title);
    EXPECT_TRUE(b.net->isMasterClient());
    const std::vector<Seen> after = seen(b);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_LT((after[i].at - before[i].at).magnitude(), 0.5f) << after[i].name;
    }
    // Ann and Cid, still in the old room, keep their six.
    EXPECT_EQ(Items(a).size(), 6u);
}

}  // namespace

namespace {

// The item of that view on a peer, or none (also once it is being destroyed).
bool Exists(gametest::GameWorlds& w, GamePeer& p, int viewId) {
    return w.In(p, [&] {
        for (InventoryObject* o : SandboxCatalogue::Items())
            if (o->GetComponent<netservice::NetworkView>()->ViewId() == viewId) return true;
        return false;
    });
}

}  // namespace

TEST_F(SandboxPeers, AnItemFallingOffTheMapIsDestroyedByItsOwnerAndACopyFallingDoesNothing) {
    const int id = Place(b, "Crate");
    ASSERT_NE(id, 0);
    // Bob's copy (the master owns the room's item) is pushed through the floor on his peer only.
    w.In(b, [&] { ItemOn(b, id)->transform()->SetPosition({0, -95, 0}); });
    w.Run(1.0f);
    for (GamePeer* p : all) EXPECT_TRUE(Exists(w, *p, id)) << "a copy's fall is its owner's business";
    // On the owner's peer it falls for real: gone everywhere.
    w.In(a, [&] { ItemOn(a, id)->transform()->SetPosition({0, -80, 0}); });
    EXPECT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (Exists(w, *p, id)) return false;
        return true;
    }, 5.0f));
}

TEST_F(SandboxPeers, APetStrollsRoundItsSpotOnItsOwnAndTheCopiesFollowIt) {
    const int id = Place(a, "Dog");
    ASSERT_NE(id, 0);
    w.Run(1.5f);  // it lands and settles
    InventoryObject* dog = ItemOn(a, id);
    auto* pet = dog->GetComponent<SandboxPet>();
    ASSERT_TRUE(pet);
    const Vector3 spot = w.In(a, [&] { return pet->home(); });
    float farthest = 0, widest = 0;
    for (int i = 0; i < 60; ++i) {
        w.Run(0.25f);
        const Vector3 at = w.In(a, [&] { return dog->transform()->position(); });
        const float d = (Vector3{at.x, 0, at.z} - Vector3{spot.x, 0, spot.z}).magnitude();
        farthest = std::max(farthest, d);
        widest = std::max(widest, d);
    }
    EXPECT_GT(farthest, 0.8f) << "it walks";
    EXPECT_LT(widest, pet->wanderRadius + 0.6f) << "round its spot";
    // Where Ann's pet stands, Bob's and Cid's copies stand too (within the stream's lag).
    w.Run(0.5f);
    const Vector3 there = w.In(a, [&] { return dog->transform()->position(); });
    for (GamePeer* p : {&b, &c}) EXPECT_LT((w.In(*p, [&] { return ItemOn(*p, id)->transform()->position(); }) - there).magnitude(), 0.8f);
    // Held, it stays on the beam.
    w.In(a, [&] { Manager(a)->SelectItem(dog, dog->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] { return dog->isSelected(); }, 2.0f));
    w.Run(0.2f);
    EXPECT_FALSE(pet->walking());
}

TEST_F(SandboxPeers, TheWindmillsSailsTurnSixtyDegreesASecondAboutTheirAxle) {
    const int id = Place(a, "Windmill");
    ASSERT_NE(id, 0);
    for (GamePeer* p : all) {
        engine::Transform* sails = w.In(*p, [&] { return ItemOn(*p, id)->transform()->Find("Sails"); });
        ASSERT_TRUE(sails);
        ASSERT_TRUE(sails->GetComponent<RotateObjest>());
        const Quaternion before = w.In(*p, [&] { return sails->localRotation(); });
        w.Run(0.5f);
        const Quaternion after = w.In(*p, [&] { return sails->localRotation(); });
        // Half a second: 30 degrees about the axle (its own z), nothing about the others.
        const Vector3 axis = (Quaternion::Inverse(before) * after) * Vector3{1, 0, 0};
        EXPECT_NEAR(std::atan2(axis.y, axis.x) * 180 / 3.14159265f, 30, 1.5f);
        EXPECT_NEAR(axis.z, 0, 1e-3f);
    }
}

// The catalogue's car is an item and a vehicle: Bob carries it (its simulation off everywhere),
// lets it go (on again only where he owns it), Cid boards and drives it (a driven car is
// selected: nobody picks it up), and at the vehicle limit with every car taken a new one is
// refused with the message.
TEST_F(SandboxPeers, ASandboxCarIsCarriedLikeAnItemAndBoardedLikeACar) {
    const int id = Place(b, "Car1");
    ASSERT_NE(id, 0);
    w.Run(2.5f);  // it lands on its wheels
    auto car = [&](GamePeer& p) { return w.In(p, [&] { return ItemOn(p, id)->GetComponent<InventoryCarObject>(); }); };
    for (GamePeer* p : all) {
        ASSERT_TRUE(car(*p)) << "a car item on every peer";
        EXPECT_EQ(car(*p)->category, InventoryCategoryType::Vehicles);
        ASSERT_TRUE(car(*p)->vehicle());
    }
    // Bob picks it up: off everywhere the selection arrives.
    w.In(b, [&] { Manager(b)->SelectItem(car(b), car(b)->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (!car(*p)->isSelected()) return false;
        return true;
    }, 3.0f));
    w.Run(0.3f);
    for (GamePeer* p : all) EXPECT_FALSE(car(*p)->vehicle()->physicsOn()) << "held: off";
    EXPECT_TRUE(w.In(b, [&] { return car(b)->GetComponent<netservice::NetworkView>()->isMine(); }));
    // Held, nobody boards it.
    CharacterMotor* cid = Ours(w, c);
    auto* cidSeat = w.In(c, [&] { return cid->GetComponent<CharacterSeat>(); });
    w.In(c, [&] { cidSeat->OnEnterCar(car(c)->vehicle()); });
    w.Run(0.5f);
    EXPECT_FALSE(cid->isInCar());
    // Let go: on again on Bob's peer only.
    w.In(b, [&] { Manager(b)->DeselectCurrentItem(); });
    ASSERT_TRUE(w.RunUntil([&] { return !car(a)->isSelected() && !car(c)->isSelected(); }, 3.0f));
    w.Run(0.2f);
    EXPECT_TRUE(car(b)->vehicle()->physicsOn());
    EXPECT_FALSE(car(a)->vehicle()->physicsOn());
    EXPECT_FALSE(car(c)->vehicle()->physicsOn());

    // Cid boards it: it is his to drive, and selected (driven) on every peer.
    w.Run(1.0f);
    w.In(c, [&] { cidSeat->OnEnterCar(car(c)->vehicle()); });
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (car(*p)->vehicle()->driverObject() != CopyOrOurs(*p, cid)) return false;
        return true;
    }, 3.0f));
    for (GamePeer* p : all) EXPECT_TRUE(car(*p)->isSelected());
    // Ann reaches for the driven car: refused, it stays Cid's.
    w.In(a, [&] { Manager(a)->SelectItem(car(a), car(a)->transform()->position()); });
    w.Run(1.0f);
    EXPECT_FALSE(Manager(a)->currentItemObject);
    EXPECT_TRUE(w.In(c, [&] { return car(c)->GetComponent<netservice::NetworkView>()->isMine(); }));

    // The limit: one vehicle, and it is driven. A new one is refused with the message.
    for (GamePeer* p : all) w.In(*p, [] { ArenaScript::instance->maxVehiclesCount = 1; });
    std::string notice;
    w.In(b, [&] {
        PlayerInventaryManager::NoticeRaised->Subscribe(Ours(w, b), [&](const std::string& m) { notice = m; });
        Manager(b)->CreateItem("Car1");
    });
    w.Run(1.0f);
    EXPECT_EQ(notice, w.In(b, [] { return LocalizatioManager::GetStringByKey("too_many_vehicles"); }));
    EXPECT_EQ(Items(a).size(), 1u);
}

// The catalogue's motorbike, horse, helicopter and plane: placed, carried on the beam (a held horse neither walks
// nor falls off it), let go to the ground on every peer, and ridden through the rider's own
// controls by another player, who is seen to take it away.
struct RiddenItem {
    const char* templateName;
    InventoryCategoryType category;
    VehicleType type;
};

class SandboxRides : public SandboxPeers, public ::testing::WithParamInterface<RiddenItem> {};

TEST_P(SandboxRides, PlacedCarriedLetGoAndRiddenAway) {
    const RiddenItem& it = GetParam();
    const int id = Place(b, it.templateName);
    ASSERT_NE(id, 0);
    w.Run(2.5f);
    auto item = [&](GamePeer& p) { return w.In(p, [&] { return dynamic_cast<InventoryCarObject*>(ItemOn(p, id)); }); };
    for (GamePeer* p : all) {
        ASSERT_TRUE(item(*p)) << "a vehicle's item on every peer";
        EXPECT_EQ(item(*p)->category, it.category);
        ASSERT_TRUE(item(*p)->vehicle());
        EXPECT_EQ(item(*p)->vehicle()->vehicleType, it.type);
    }
    const float ground = w.In(b, [&] { return item(b)->transform()->position().y; });
    // Bob takes it and looks up: it rises with the beam everywhere and stays up while held.
    w.In(b, [&] { Manager(b)->SelectItem(item(b), item(b)->transform()->position() + Vector3{0, 0.8f, 0}); });
    ASSERT_TRUE(w.RunUntil([&] { return item(a)->isSelected() && item(c)->isSelected(); }, 3.0f));
    w.In(b, [] { GameInputController::instance->moveOffset.y = 45; });
    w.Run(2.5f);
    const Vector3 held = w.In(b, [&] { return item(b)->transform()->position(); });
    EXPECT_GT(held.y, ground + 1.2f) << "it rises with the beam";
    // Taken 0.8 m above its root, it hangs there from the beam's end: no sagging.
    const Vector3 end = w.In(b, [&] { return Manager(b)->selectionPoint()->position(); });
    EXPECT_LT((end - held - Vector3{0, 0.8f, 0}).magnitude(), 0.1f) << "it hangs on the beam";
    for (GamePeer* p : {&a, &c})
        EXPECT_LT((w.In(*p, [&] { return item(*p)->transform()->position(); }) - held).magnitude(), 0.5f);
    // Let go: it comes down, and every peer shows it where Bob's does.
    w.In(b, [&] { Manager(b)->DeselectCurrentItem(); });
    w.In(b, [] { GameInputController::instance->moveOffset.y = 0; });
    w.Run(3.0f);
    const Vector3 down = w.In(b, [&] { return item(b)->transform()->position(); });
    EXPECT_LT(down.y, ground + 0.6f);
    for (GamePeer* p : all) EXPECT_FALSE(item(*p)->isSelected());
    for (GamePeer* p : {&a, &c})
        EXPECT_LT((w.In(*p, [&] { return item(*p)->transform()->position(); }) - down).magnitude(), 0.5f);

    // Cid walks up, the get-in control takes him on, and he rides off with it.
    CharacterMotor* cid = Ours(w, c);
    w.In(c, [&] { cid->transform()->SetPosition(item(c)->transform()->position() + item(c)->transform()->right() * 1.6f); });
    w.Run(0.3f);
    ASSERT_EQ(cid->myCar(), item(c)->vehicle()) << "the sensing zone offers it";
    auto getIn = [&] { return w.In(c, [] { return GameWindow::instance->getInCarButton->activeSelf(); }); };
    EXPECT_TRUE(getIn());
    // While he holds an item on his beam the get-in button is away, back when he lets go.
    w.In(c, [&] { Manager(c)->SelectItem(item(c), item(c)->transform()->position()); });
    ASSERT_TRUE(w.RunUntil([&] { return Manager(c)->currentItemObject && item(a)->isSelected(); }, 3.0f));
    w.Run(0.5f);
    EXPECT_FALSE(getIn());
    w.In(c, [&] { Manager(c)->DeselectCurrentItem(); });
    ASSERT_TRUE(w.RunUntil([&] { return !item(a)->isSelected() && !item(c)->isSelected(); }, 3.0f));
    w.Run(1.0f);
    EXPECT_TRUE(getIn());
    w.In(c, [] { GameInputController::instance->OnVehicleBtn(); });
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (item(*p)->vehicle()->driverObject() != CopyOrOurs(*p, cid)) return false;
        return true;
    }, 3.0f));
    for (GamePeer* p : all) EXPECT_TRUE(item(*p)->isSelected()) << "ridden: nobody picks it up";
    auto accel = [&](bool down) {
        w.In(c, [&] {
            GameWindow* gw = GameWindow::instance;
            if (it.type == VehicleType::Horse) {
                auto* panel = gw->HorseControlsPanel->GetComponent<HorseInputController>();
                down ? panel->OnAccelDown() : panel->OnAccelUp();
            } else if (it.type == VehicleType::Heli) {
                // Up, on the helicopter panel's engine button; it holds its height once let go.
                auto* panel = gw->HeliControlsPanel->GetComponent<HeliInputController>();
                down ? panel->OnEngineUpBtnDown() : panel->OnEngineUpBtnUp();
            } else if (it.type == VehicleType::Plane) {
                // The throttle opened, then closed again, so that it rolls to a stop.
                auto* panel = gw->PlaneControlsPanel->GetComponent<PlaneInputController>();
                if (down) {
                    panel->OnEngineUpBtnDown();
                } else {
                    panel->OnEngineUpBtnUp();
                    panel->OnEngineDownBtnDown();
                }
            } else {
                auto* panel = gw->CarControlsPanel->GetComponent<CarInputController>();
                down ? panel->OnAccelDown() : panel->OnAccelUp();
            }
        });
    };
    accel(true);
    w.Run(3.0f);
    accel(false);
    w.Run(5.0f);  // it comes to rest
    const Vector3 there = w.In(c, [&] { return item(c)->transform()->position(); });
    EXPECT_GT((there - down).magnitude(), 8.0f) << "ridden away";
    for (GamePeer* p : {&a, &b})
        EXPECT_LT((w.In(*p, [&] { return item(*p)->transform()->position(); }) - there).magnitude(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Items, SandboxRides,
                         ::testing::Values(RiddenItem{"Moto1", InventoryCategoryType::Vehicles, VehicleType::Moto},
                                           RiddenItem{"Horse1", InventoryCategoryType::Horses, VehicleType::Horse},
                                           RiddenItem{"Heli1", InventoryCategoryType::OtherVehicles, VehicleType::Heli},
                                           RiddenItem{"Plane1", InventoryCategoryType::OtherVehicles, VehicleType::Plane}),
                         [](const auto& info) { return std::string(info.param.templateName); });

// A zombie from the catalogue walks at the nearest player (on a map without a navigation mesh)
// and bites him, seen on every peer; at five zombies a sixth is refused with the message, and the
// master refuses a sixth asked for directly as well.
TEST_F(SandboxPeers, PlacedZombiesChaseAndBiteTheNearestPlayerAndASixthIsRefused) {
    w.In(a, [&] { Ours(w, a)->transform()->SetPosition({-40, 0.1f, 40}); });
    w.In(c, [&] { Ours(w, c)->transform()->SetPosition({40, 0.1f, 40}); });
    w.Run(0.5f);
    const int id = Place(b, "Zombie");
    ASSERT_NE(id, 0);
    for (GamePeer* p : all) ASSERT_TRUE(w.In(*p, [&] { return ItemOn(*p, id)->GetComponent<InvZombie>(); }));
    CharacterMotor* bob = Ours(w, b);
    const float full = bob->HP();
    const float before = w.In(b, [&] { return (ItemOn(b, id)->transform()->position() - bob->transform()->position()).magnitude(); });
    // Bob steps back 6 m: the zombie follows him and bites.
    w.In(b, [&] { bob->transform()->SetPosition(bob->transform()->position() - bob->transform()->forward() * 6.0f); });
    ASSERT_TRUE(w.RunUntil([&] { return bob->HP() < full; }, 12.0f)) << "bitten";
    const Vector3 z = w.In(b, [&] { return ItemOn(b, id)->transform()->position(); });
    EXPECT_LT((z - bob->transform()->position()).magnitude(), 2.5f) << "it came to him, from " << before + 6;
    w.Run(0.5f);
    for (GamePeer* p : {&a, &c}) {
        EXPECT_LT(w.In(*p, [&] { return CopyOf(w, *p, bob)->HP(); }), full) << "everyone sees the bite";
        EXPECT_LT((w.In(*p, [&] { return ItemOn(*p, id)->transform()->position(); }) - z).magnitude(), 1.0f);
    }
    // Four more: five zombies. A sixth is refused with the message, and nothing is made.
    for (int i = 0; i < 4; ++i) {
        w.In(a, [&] { Ours(w, a)->transform()->SetPosition({-40.0f + 3 * i, 0.1f, 40}); });
        ASSERT_NE(Place(a, "Zombie"), 0);
    }
    std::string notice;
    w.In(a, [&] {
        PlayerInventaryManager::NoticeRaised->Subscribe(Ours(w, a), [&](const std::string& m) { notice = m; });
        Manager(a)->CreateItem("Zombie");
    });
    w.Run(1.0f);
    EXPECT_EQ(notice, "too many zombies");
    auto zombies = [&](GamePeer& p) { return w.In(p, [] { return SandboxCatalogue::ZombieCount(); }); };
    for (GamePeer* p : all) EXPECT_EQ(zombies(*p), 5);
    // Asked for straight from Cid's view, past his own check: the master refuses it too.
    w.In(c, [&] {
        ViewOf(c)->RPC("CreateSceneObj", netservice::RpcTarget::MasterClient, std::string("Zombie"), Vector3{40, 0.1f, 44},
                       Quaternion::identity());
    });
    w.Run(1.0f);
    for (GamePeer* p : all) EXPECT_EQ(zombies(*p), 5);
    EXPECT_EQ(w.In(a, [] { return PlayerInventaryManager::lastRefusal.get(); }), "too many zombies");
}
