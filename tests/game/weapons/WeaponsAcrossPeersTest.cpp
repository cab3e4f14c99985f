// Guns across peers on the in-process room service: a switch reaches every peer, a player who
// joins later sees the owner's gun, and a shot shows on every peer while only the shooter's
// copy deals damage.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/match/GameController.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;

namespace {


CharacterMotor* Ours(gametest::GameWorlds& w, GamePeer& p) {
    return w.In(p, [] { return GameController::instance ? GameController::instance->OurPlayer.get() : nullptr; });
}

// The character with view `viewId` as peer `p` has it.
CharacterMotor* CharacterOn(gametest::GameWorlds& w, GamePeer& p, int viewId) {
    return w.In(p, [&]() -> CharacterMotor* {
        for (CharacterMotor* c : engine::FindObjectsOfType<CharacterMotor>())
            if (c->ViewId() == viewId) return c;
        return nullptr;
    });
}

std::string ShownGun(gametest::GameWorlds& w, GamePeer& p, CharacterMotor* c) {
    return w.In(p, [&]() -> std::string {
        PlayerWeaponManager* m = c->playerWeaponManager();
        std::string shown;
        for (auto& g : m->BoughtWeapons)
            if (g->gameObject()->activeSelf()) shown += (shown.empty() ? "" : ",") + g->gunId();
        return shown;
    });
}

TEST(WeaponsAcrossPeers, ASwitchReachesEveryPeerAndALateJoinerSeesTheOwnersGun) {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::PvP);
    w.EnterMatch(b, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && Ours(w, b); }));
    const int annId = Ours(w, a)->ViewId();
    ASSERT_TRUE(w.RunUntil([&] { return CharacterOn(w, b, annId) && ShownGun(w, b, CharacterOn(w, b, annId)) != ""; }));
    EXPECT_EQ(ShownGun(w, b, CharacterOn(w, b, annId)), ShownGun(w, a, Ours(w, a)));

    w.In(a, [&] { Ours(w, a)->playerWeaponManager()->SelectWeapon(std::string_view("Shotgun")); });
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, b, CharacterOn(w, b, annId)) == "Shotgun"; }, 2));
    EXPECT_EQ(ShownGun(w, a, Ours(w, a)), "Shotgun");

    GamePeer& c = w.AddPeer("Cid");
    w.EnterMatch(c, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, c) && CharacterOn(w, c, annId); }));
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, c, CharacterOn(w, c, annId)) == "Shotgun"; }, 3))
        << "the late joiner shows " << ShownGun(w, c, CharacterOn(w, c, annId));
}

// Ann fires at Bob. Every peer draws the tracers and the impacts; only the bullets made on
// Ann's peer deal damage, so every "DamageRPC" comes from Ann, and Bob dies once they add up
// to his hit points: as many hits as the rifle's damage gives.
TEST(WeaponsAcrossPeers, EveryPeerShowsTheShotOnlyTheShootersCopyDealsDamageAndBobDies) {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    for (GamePeer* p : {&a, &b, &c}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && Ours(w, b) && Ours(w, c); }));
    const int annId = Ours(w, a)->ViewId(), bobId = Ours(w, b)->ViewId(), cidId = Ours(w, c)->ViewId();
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : {&a, &b, &c})
            for (int id : {annId, bobId})
                if (!CharacterOn(w, *p, id)) return false;
        return true;
    }));
    w.Run(0.5f);

    // Until the test is done the peers put Ann, Bob and Cid where it wants them: Ann looking
    // along +z, Bob 12 units ahead of her, Cid off to the side.
    auto place = [&] {
        for (GamePeer* p : {&a, &b, &c})
            w.In(*p, [&] {
                CharacterMotor* ann = CharacterOn(w, *p, annId);
                CharacterMotor* bob = CharacterOn(w, *p, bobId);
                ann->transform()->SetPosition({0, 0.1f, 0});
                ann->transform()->SetRotation(engine::Quaternion::identity());
                bob->transform()->SetPosition({0, 0.1f, 12});
                if (CharacterMotor* cid = CharacterOn(w, *p, cidId)) cid->transform()->SetPosition({20, 0.1f, -20});
            });
    };
    // Every hit that reaches Bob's owner: its damage and who sent it.
    struct Delivery {
        int dmg, from, sender;
        float hpAfter;  // Bob's hit points on his own peer once it was applied
    };
    std::vector<Delivery> deliveries;
    const int annActor = w.In(a, [&] { return a.net->localActor(); });
    w.In(b, [&] {
        CharacterOn(w, b, bobId)->GetComponent<CharacterSync>()->damageReceived.Subscribe(
            [&](std::uint8_t dmg, int from, int sender) {
                deliveries.push_back({dmg, from, sender, CharacterOn(w, b, bobId)->playerInfo.hitPoints});
            });
    });
    place();
    w.In(a, [&] { Ours(w, a)->playerWeaponManager()->SelectWeapon(std::string_view("Rifle")); });
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, c, CharacterOn(w, c, annId)) == "Rifle"; }, 2));
    place();
    const float damage = w.In(a, [&] { return Ours(w, a)->playerWeaponManager()->currentWeapon()->damage(); });
    ASSERT_GT(damage, 0);

    w.In(a, [&] { Ours(w, a)->StartShoot(); });
    GamePeer* peers[] = {&a, &b, &c};
    std::vector<bool> sawTracer(3, false);
    auto bobDeadEverywhere = [&] {
        for (GamePeer* p : peers)
            if (w.In(*p, [&] { return CharacterOn(w, *p, bobId)->playerInfo.hitPoints; }) > 0) return false;
        return true;
    };
    for (int frame = 0; frame < 300 && !bobDeadEverywhere(); ++frame) {
        place();
        // Ann's aim: Bob's chest, as her camera would find it.
        w.In(a, [&] { Ours(w, a)->playerWeaponManager()->bulletTargetPoint = {0, 1.3f, 12}; });
        w.Step();
        for (int i = 0; i < 3; ++i)
            if (w.In(*peers[i], [] { return !engine::FindObjectsOfType<GunBullet>().empty(); })) sawTracer[i] = true;
    }
    w.In(a, [&] { Ours(w, a)->StopShooting(); });
    w.Run(0.3f);

    ASSERT_TRUE(bobDeadEverywhere()) << deliveries.size() << " deliveries";
    ASSERT_FALSE(deliveries.empty());
    // Bob's hit points follow the sum of Ann's hits down to 0, and he dies with the hit that
    // brings the sum to 70: ceil(70 / damage) hits.
    int total = 0, hitsToDeath = 0;
    for (const Delivery& d : deliveries) {
        EXPECT_EQ(d.sender, annActor) << "a copy's bullet dealt damage";
        EXPECT_EQ(d.from, annId);
        EXPECT_EQ(d.dmg % int(damage), 0) << "whole hits, summed";
        const bool alive = total < 70;
        total += d.dmg;
        if (alive) {
            hitsToDeath += d.dmg / int(damage);
            EXPECT_FLOAT_EQ(d.hpAfter, std::max(0, 70 - total));
        }
    }
    EXPECT_GE(hitsToDeath, static_cast<int>(std::ceil(70 / damage)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sawTracer[i]) << "peer " << i;
        EXPECT_TRUE(w.In(*peers[i], [] {
            WeaponsPoolManager* pool = WeaponsPoolManager::instance;
            return pool && (pool->lastHitFX() || pool->lastBlood());
        })) << "an impact on peer " << i;
        EXPECT_TRUE(w.In(*peers[i], [&] { return CharacterOn(w, *peers[i], bobId)->GetComponent<CharacterDamage>()->dead(); }));
    }
}

}  // namespace
