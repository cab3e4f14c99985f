// Explosives across peers on the in-process room service: a thrown grenade goes off once on
// every peer and hurts from the thrower's peer only; an explodable prop that two peers bring
// to zero at once explodes once everywhere; another peer's copy of a swinging character
// hurts nobody.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/data/EnumText.h"
#include "game/match/GameController.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/ArmGrenade.h"
#include "game/weapons/BaseMeleeWeapon.h"
#include "game/weapons/Chainsaw.h"
#include "game/weapons/ExplodableObject.h"
#include "game/weapons/ExplosionEffect.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkTemplates.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::peers::Ours;
using gametest::peers::CharacterOn;

namespace {

class PeerHits final : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(PeerHits, engine::Behaviour)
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
ENGINE_REGISTER(PeerHits) {}

// Explosions of a template set off in this world so far.
int Blasts(const char* name) {
    int n = 0;
    for (ExplosionEffect* e : engine::FindObjectsOfType<ExplosionEffect>(true))
        if (e->gameObject()->name.rfind(name, 0) == 0) n += e->timesShown();
    return n;
}

struct ThreePeers {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    GamePeer* all[3] = {&a, &b, &c};
    int annId = 0, bobId = 0, cidId = 0;

    bool Enter() {
        for (GamePeer* p : all) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
        if (!w.RunUntil([&] { return Ours(w, a) && Ours(w, b) && Ours(w, c); })) return false;
        annId = Ours(w, a)->ViewId(), bobId = Ours(w, b)->ViewId(), cidId = Ours(w, c)->ViewId();
        if (!w.RunUntil([&] {
                for (GamePeer* p : all)
                    for (int id : {annId, bobId, cidId})
                        if (!CharacterOn(w, *p, id)) return false;
                return true;
            }))
            return false;
        w.Run(0.5f);
        return true;
    }
    // An open stretch of the farm, clear of its covers.
    static constexpr Vector3 Ann{15, 0.1f, -22};
    // Until the character stream carries places, each peer puts the three where the test
    // wants them: Ann looking along +z, Bob `bobAhead` units in front of her and `bobAside` to
    // her right, Cid far off.
    void Place(float bobAhead, float bobAside = 0) {
        for (GamePeer* p : all)
            w.In(*p, [&] {
                CharacterMotor* ann = CharacterOn(w, *p, annId);
                ann->transform()->SetPosition(Ann);
                ann->transform()->SetRotation(engine::Quaternion::identity());
                CharacterOn(w, *p, bobId)->transform()->SetPosition(Ann + Vector3{bobAside, 0, bobAhead});
                CharacterOn(w, *p, cidId)->transform()->SetPosition({-20, 0.1f, 20});
            });
    }
};

// Ann's throw carries about fifteen units and rolls on a little: Bob stands where it stops,
// just off its line so that it does not strike him on the way.
TEST(ExplosivesAcrossPeers, AGrenadeAtBobsFeetGoesOffOnceOnEveryPeerAndHurtsBobOnceFromAnnsPeer) {
    constexpr float BobAhead = 18, BobAside = -1.5f;
    ThreePeers t;
    ASSERT_TRUE(t.Enter());
    auto& w = t.w;
    t.Place(BobAhead, BobAside);
    // Every blow that reaches Bob's owner: its damage, who dealt it and whose peer sent it.
    struct Delivery {
        int dmg, from, sender;
    };
    std::vector<Delivery> deliveries;
    const int annActor = w.In(t.a, [&] { return t.a.net->localActor(); });
    w.In(t.b, [&] {
        CharacterOn(w, t.b, t.bobId)->GetComponent<CharacterDamage>()->damageArrived.Subscribe(
            [&](std::uint8_t dmg, int from, int sender) { deliveries.push_back({dmg, from, sender}); });
    });
    auto hp = [&](GamePeer& p) { return w.In(p, [&] { return CharacterOn(w, p, t.bobId)->HP(); }); };
    for (GamePeer* p : t.all) ASSERT_FLOAT_EQ(hp(*p), 70);
    const int before = w.In(t.a, [&] { return Ours(w, t.a)->playerWeaponManager()->grenadesCount; });
    ASSERT_GT(before, 0);
    w.In(t.a, [&] { Ours(w, t.a)->ThrowGrenade(); });
    EXPECT_EQ(w.In(t.a, [&] { return Ours(w, t.a)->playerWeaponManager()->grenadesCount; }), before - 1);
    // The throw animation lets go a little after half a second; the grenade rolls to a stop by
    // Bob and goes off 2.6 s after it left the hand.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        t.Place(BobAhead, BobAside);
        w.Step();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.In(*t.all[i], [] { return Blasts("Explosion"); }), 1) << "peer " << i;
        EXPECT_TRUE(w.In(*t.all[i], [] { return engine::FindObjectsOfType<ArmGrenade>().empty(); })) << "peer " << i;
        const Vector3 at = w.In(*t.all[i], [] { return WeaponsPoolManager::instance->lastHitFX()->transform()->position(); });
        EXPECT_LT(Vector3::Distance(at, ThreePeers::Ann + Vector3{BobAside, 0, BobAhead}), 2.5f) << "peer " << i << ": the blast is at Bob's feet, not at " << at.x << " " << at.y << " " << at.z;
    }
    w.Run(1);
    ASSERT_EQ(deliveries.size(), 1u) << "one blow, from one peer";
    EXPECT_EQ(deliveries[0].dmg, 40);
    EXPECT_EQ(deliveries[0].from, t.annId);
    EXPECT_EQ(deliveries[0].sender, annActor) << "the copies on Bob's and Cid's peers deal nothing";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(hp(*t.all[i]), 30) << "Bob's hit points on peer " << i;
    EXPECT_EQ(w.In(t.a, [&] { return Ours(w, t.a)->playerWeaponManager()->grenadesCount; }), before - 1);
    EXPECT_EQ(w.In(t.b, [&] { return CharacterOn(w, t.b, t.annId)->playerWeaponManager()->grenadesCount; }),
              before) << "only the thrower counts";
}

// A barrel of 40 hit points, a room object: 39 from Ann on her peer and 39 from Bob on his
// leave it standing; one more from each in the same moment makes both send "Explode", and
// every peer still shows one explosion and loses the barrel.
TEST(ExplosivesAcrossPeers, AnExplodablePropTwoPeersBringToZeroExplodesOnceOnEveryPeer) {
    ThreePeers t;
    ASSERT_TRUE(t.Enter());
    auto& w = t.w;
    const std::string barrel = "Props/ExplosiveBarrel";
    for (GamePeer* p : t.all)
        w.In(*p, [&] { netservice::NetworkTemplates::Register(barrel, {netservice::NetworkCreator::Master, 8}); });
    ASSERT_TRUE(w.In(t.a, [] { return netservice::Network::Current()->isMasterClient(); }));
    const int id = w.In(t.a, [&] {
        engine::GameObject* o = netservice::Network::Current()->InstantiateRoomObject(barrel, {5, 0, 5}, {});
        return o ? o->GetComponent<netservice::NetworkView>()->ViewId() : 0;
    });
    ASSERT_NE(id, 0);
    auto on = [&](GamePeer& p) {
        return w.In(p, [&]() -> ExplodableObject* {
            netservice::NetworkView* v = netservice::Network::Current()->FindView(id);
            return v ? v->GetComponent<ExplodableObject>() : nullptr;
        });
    };
    ASSERT_TRUE(w.RunUntil([&] { return on(t.a) && on(t.b) && on(t.c); }));
    w.In(t.a, [&] { on(t.a)->Damage(39, t.annId); });
    w.In(t.b, [&] { on(t.b)->Damage(39, t.bobId); });
    w.Run(0.5f);
    for (GamePeer* p : t.all) EXPECT_FALSE(on(*p)->hasExploded());
    w.In(t.a, [&] { on(t.a)->Damage(1, t.annId); });
    w.In(t.b, [&] { on(t.b)->Damage(1, t.bobId); });
    w.Run(1);
    for (int i = 0; i < 3; ++i) {
        ExplodableObject* e = on(*t.all[i]);
        ASSERT_NE(e, nullptr) << "peer " << i;
        EXPECT_TRUE(e->hasExploded()) << "peer " << i;
        EXPECT_EQ(w.In(*t.all[i], [] { return Blasts("CarExplosion"); }), 1) << "peer " << i;
    }
    ASSERT_TRUE(w.RunUntil([&] { return !on(t.a) && !on(t.b) && !on(t.c); }, 2)) << "the master removes it";
}

// The barrels of the maps that have them are scene objects with views of their own: a
// 40-point blow on a peer that is not the master explodes one on every peer, and two seconds
// later it is gone on each.
class MapBarrels : public ::testing::TestWithParam<MapID> {};

TEST_P(MapBarrels, ASceneBarrelExplodesOnEveryPeerAndIsGoneTwoSecondsLater) {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", GetParam(), GameMode::PvP);
    auto barrels = [&](GamePeer& p) {
        return w.In(p, [] {
            std::vector<int> ids;
            for (ExplodableObject* e : engine::FindObjectsOfType<ExplodableObject>())
                ids.push_back(e->GetComponent<netservice::NetworkView>()->ViewId());
            std::sort(ids.begin(), ids.end());
            return ids;
        });
    };
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && Ours(w, b); }));
    const std::vector<int> all = {401, 402, 403, 404};
    ASSERT_EQ(barrels(a), all);
    ASSERT_EQ(barrels(b), all);
    ASSERT_FALSE(w.In(b, [] { return netservice::Network::Current()->isMasterClient(); }));
    w.In(b, [&] {
        netservice::Network::Current()->FindView(402)->GetComponent<ExplodableObject>()->Damage(40, 0);
    });
    w.Run(1);
    for (GamePeer* p : {&a, &b}) EXPECT_EQ(w.In(*p, [] { return Blasts("CarExplosion"); }), 1);
    ASSERT_TRUE(w.RunUntil([&] { return barrels(a).size() == 3 && barrels(b).size() == 3; }, 2));
    EXPECT_EQ(barrels(b), (std::vector<int>{401, 403, 404}));
}

INSTANTIATE_TEST_SUITE_P(Maps, MapBarrels, ::testing::Values(MapID::Dust2, MapID::SmallTown, MapID::RuinedCity),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// Ann swings the chainsaw at a post beside her. On her peer the post is hit; the copies of
// her character on Bob's and Cid's peers swing the same and hurt nothing.
TEST(ExplosivesAcrossPeers, AnotherPeersCopyOfASwingingCharacterHurtsNobody) {
    ThreePeers t;
    ASSERT_TRUE(t.Enter());
    auto& w = t.w;
    t.Place(20);
    w.In(t.a, [&] { Ours(w, t.a)->playerWeaponManager()->SelectWeapon(std::string_view("Chainsaw")); });
    auto saw = [&](GamePeer& p) {
        return w.In(p, [&] { return dynamic_cast<BaseMeleeWeapon*>(CharacterOn(w, p, t.annId)->playerWeaponManager()->currentWeapon()); });
    };
    ASSERT_TRUE(w.RunUntil([&] { return saw(t.a) && saw(t.b) && saw(t.c); }, 3));
    std::vector<PeerHits*> posts;
    for (GamePeer* p : t.all)
        posts.push_back(w.In(*p, [&] {
            engine::GameObject* post = engine::GameObject::Create("Post");
            post->AddComponent<engine::BoxCollider>()->size = {0.8f, 3, 0.8f};
            post->AddComponent<engine::Rigidbody>()->isKinematic = true;
            return post->AddComponent<PeerHits>();
        }));
    // The post follows the chainsaw's blade on each peer, so the swing's trigger meets it.
    auto follow = [&] {
        for (int i = 0; i < 3; ++i)
            w.In(*t.all[i], [&] {
                posts[i]->transform()->SetPosition(saw(*t.all[i])->meleeAttackCollider->transform()->position());
            });
    };
    w.In(t.a, [&] { Ours(w, t.a)->StartShoot(); });
    for (int frame = 0; frame < 60; ++frame) {
        t.Place(20);
        follow();
        w.Step();
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.In(*t.all[i], [&] { return saw(*t.all[i])->attackLive(); })) << "peer " << i;
    w.In(t.a, [&] { Ours(w, t.a)->StopShooting(); });
    w.Run(0.3f);
    EXPECT_GE(posts[0]->hits, 1) << "Ann's own swing hits on her peer";
    EXPECT_EQ(posts[0]->lastFrom, t.annId);
    EXPECT_EQ(posts[1]->hits, 0) << "Bob's copy of Ann hurts nothing";
    EXPECT_EQ(posts[2]->hits, 0) << "nor Cid's";
}

}  // namespace
