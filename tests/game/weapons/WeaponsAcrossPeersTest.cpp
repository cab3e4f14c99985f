// Guns across peers on the in-process room service: a switch reaches every peer, a player who
// joins later sees the owner's gun, and a shot shows on every peer while only the shooter's
// copy deals damage.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;

namespace {

class PeerReceiver final : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(PeerReceiver, engine::Behaviour)
public:
    float total = 0;
    int hits = 0;
    int lastFrom = -1;
    void Damage(float val, int fromWhom) override {
        total += val;
        ++hits;
        lastFrom = fromWhom;
    }
    void Heal(float) override {}
};
ENGINE_REGISTER(PeerReceiver) {}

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
// Ann's peer damage Bob's receiver there.
TEST(WeaponsAcrossPeers, EveryPeerShowsTheShotAndOnlyTheShootersCopyDealsDamage) {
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

    // Until the character stream carries places, each peer puts Ann, Bob and Cid where the
    // test wants them: Ann looking along +z, Bob 12 units ahead of her, Cid off to the side.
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
    place();
    std::vector<PeerReceiver*> receivers;
    for (GamePeer* p : {&a, &b, &c})
        receivers.push_back(w.In(*p, [&] { return CharacterOn(w, *p, bobId)->gameObject()->AddComponent<PeerReceiver>(); }));
    w.In(a, [&] { Ours(w, a)->playerWeaponManager()->SelectWeapon(std::string_view("Rifle")); });
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, c, CharacterOn(w, c, annId)) == "Rifle"; }, 2));
    place();

    w.In(a, [&] { Ours(w, a)->StartShoot(); });
    std::vector<bool> sawTracer(3, false);
    const GamePeer* peers[] = {&a, &b, &c};
    for (int frame = 0; frame < 60; ++frame) {
        place();
        // Ann's aim: Bob's chest, as her camera would find it.
        w.In(a, [&] { Ours(w, a)->playerWeaponManager()->bulletTargetPoint = {0, 1.3f, 12}; });
        w.Step();
        for (int i = 0; i < 3; ++i)
            if (w.In(*const_cast<GamePeer*>(peers[i]), [] { return !engine::FindObjectsOfType<GunBullet>().empty(); }))
                sawTracer[i] = true;
    }
    w.In(a, [&] { Ours(w, a)->StopShooting(); });
    w.Run(0.5f);

    const float damage = w.In(a, [&] { return Ours(w, a)->playerWeaponManager()->currentWeapon()->damage(); });
    ASSERT_GT(damage, 0);
    EXPECT_GT(receivers[0]->hits, 2) << "Ann's own bullets hit Bob on her peer";
    EXPECT_FLOAT_EQ(receivers[0]->total, receivers[0]->hits * damage);
    EXPECT_EQ(receivers[0]->lastFrom, annId);
    EXPECT_EQ(receivers[1]->hits, 0) << "the copies on Bob's peer deal nothing";
    EXPECT_EQ(receivers[2]->hits, 0) << "nor on Cid's";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sawTracer[i]) << "peer " << i;
        EXPECT_TRUE(w.In(*const_cast<GamePeer*>(peers[i]), [] {
            WeaponsPoolManager* pool = WeaponsPoolManager::instance;
            return pool && (pool->lastHitFX() || pool->lastBlood());
        })) << "an impact on peer " << i;
    }
}

}  // namespace
