// The arena's hazards and pickups on two peers: the fall-out floor, kill zones, the life
// heart's grow-in and the pickups the master client puts on a map's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/match/ArenaScript.h"
#include "game/match/AmmoGenerator.h"
#include "game/match/ArenaBonus.h"
#include "game/match/DamageZome.h"
#include "game/match/FloorTrigger.h"
#include "game/match/GameController.h"
#include "game/match/LifeHeart.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::peers::Ours;

namespace arenatest {

// A vehicle's damage receiver for the tests (vehicles have none yet): notes what reaches it.
struct Hit {
    float val;
    int fromWhom;
};
class NotingReceiver : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(NotingReceiver, engine::Behaviour)
public:
    std::vector<Hit> hits;
    void Damage(float val, int fromWhom) override { hits.push_back({val, fromWhom}); }
    void Heal(float) override {}
};
ENGINE_REGISTER(NotingReceiver) {}

}  // namespace arenatest

namespace {

using arenatest::NotingReceiver;

struct ArenaPeers : gametest::TwoPeerMatch {
    void SetUp() override { ASSERT_TRUE(Meet(0.5f)); }
    // Bob's copy of Ann gets no more of her stream: the test places it.
    void QuietAnn() {
        w.In(a, [&] { ann->GetComponent<CharacterSync>()->SetEnabled(false); });
        w.Run(0.5f);
        annOnBob->GetComponent<CharacterSync>()->BufferedPositions.clear();
    }
    engine::GameObject* Zone(GamePeer& p, Vector3 at) {
        return w.In(p, [&] {
            engine::GameObject* o = engine::GameObject::Create("Lava");
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {3, 3, 3};
            o->AddComponent<DamageZome>();
            o->transform()->SetPosition(at);
            return o;
        });
    }
};

TEST_F(ArenaPeers, EveryPeerMakesOneFallOutFloorFarUnderTheMap) {
    for (GamePeer* p : {&a, &b})
        w.In(*p, [&] {
            const auto floors = engine::FindObjectsOfType<FloorTrigger>();
            ASSERT_EQ(floors.size(), 1u);
            const Vector3 at = floors[0]->transform()->position();
            EXPECT_FLOAT_EQ(at.y, -90);
            EXPECT_NEAR(floors[0]->transform()->eulerAngles().x, 270, 0.01f);  // -90
        });
}

TEST_F(ArenaPeers, OurCharacterFallingThroughTheFloorIsBackOnATeamSpawnPointWithItsHitPoints) {
    w.In(a, [&] {
        ann->GetComponent<CharacterDamage>()->hitPoints = 37;
        ann->transform()->SetPosition({3, -60, 3});  // under the ground, falling
    });
    ASSERT_TRUE(w.RunUntil([&] { return ann->transform()->position().y > -1; }, 5.0f));
    w.Run(0.3f);
    // A character without a team comes back on a team B point.
    const auto* points = w.In(a, [] { return &ArenaScript::instance->TeanBRespawnPoints; });
    ASSERT_FALSE(points->empty());
    float nearest = 1e9f;
    for (const auto& p : *points)
        nearest = std::min(nearest, (p->position() - ann->transform()->position()).magnitude());
    EXPECT_LT(nearest, 0.6f);
    EXPECT_FLOAT_EQ(ann->HP(), 37);
    EXPECT_TRUE(ann->IsAlive());
    EXPECT_GT(ann->vertVelocity, -2);
}

TEST_F(ArenaPeers, AnotherPlayersCopyFallingThroughTheFloorIsLeftToItsOwner) {
    QuietAnn();
    const Vector3 annAt = ann->transform()->position();
    const Vector3 bobAt = bob->transform()->position();
    w.In(b, [&] { annOnBob->transform()->SetPosition({5, -89, 5}); });
    w.Run(0.5f);
    EXPECT_NEAR(annOnBob->transform()->position().y, -89, 0.01f);
    EXPECT_LT((bob->transform()->position() - bobAt).magnitude(), 0.1f);
    EXPECT_LT((ann->transform()->position() - annAt).magnitude(), 0.1f);
}

TEST_F(ArenaPeers, AParkedCarFallingOffTheMapIsDestroyedByItsOwnersFloorOnly) {
    // A car of the map, so the master client's (Ann's); its hull takes the damage.
    std::vector<NotingReceiver*> hulls;
    for (GamePeer* p : {&a, &b})
        hulls.push_back(w.In(*p, [&] {
            engine::GameObject* o = engine::GameObject::Create("ParkedCar");
            o->SetActive(false);
            o->AddComponent<netservice::NetworkView>()->viewID = 45;
            o->AddComponent<Vehicle>();
            o->AddComponent<engine::Rigidbody>()->isKinematic = true;
            o->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
            auto* hull = o->AddComponent<NotingReceiver>();
            o->transform()->SetPosition({200, -89, 200});  // in the floor
            o->SetActive(true);
            return hull;
        }));
    w.Run(0.3f);
    ASSERT_TRUE(w.In(a, [] { return netservice::Network::Current()->isMasterClient(); }));
    ASSERT_EQ(hulls[0]->hits.size(), 1u);
    EXPECT_FLOAT_EQ(hulls[0]->hits[0].val, 10000);
    EXPECT_EQ(hulls[0]->hits[0].fromWhom, 0);
    EXPECT_TRUE(hulls[1]->hits.empty());
}

TEST_F(ArenaPeers, AKillZoneKillsWhatWeOwnOnlyAndTheDeathNamesNoKiller) {
    QuietAnn();
    const std::size_t linesBefore = w.In(a, [] { return CharacterDamage::KillLines->size(); });
    // Bob's copy of Ann stands in lava on his peer: that is hers to decide, not his.
    Zone(b, annOnBob->transform()->position() + Vector3{0, 1, 0});
    w.Run(0.5f);
    EXPECT_TRUE(ann->IsAlive());
    EXPECT_TRUE(annOnBob->IsAlive());
    // Ann walks into lava on her own peer: she dies there and on Bob's, killed by nobody.
    Zone(a, ann->transform()->position() + Vector3{0, 1, 0});
    ASSERT_TRUE(w.RunUntil([&] { return !ann->IsAlive() && !annOnBob->IsAlive(); }, 1.0f));
    EXPECT_EQ(ann->lastDamagedMeViewId(), 0);
    EXPECT_EQ(w.In(a, [&] { return ann->GetComponent<CharacterDamage>()->LastKiller(); }), nullptr);
    EXPECT_EQ(w.In(a, [] { return CharacterDamage::KillLines->size(); }), linesBefore);  // no kill line
}

TEST_F(ArenaPeers, ALifeHeartGrowsInOverTwoSeconds) {
    engine::GameObject* heart = w.In(a, [] {
        engine::GameObject* o = engine::Templates::Instantiate("LifeHeart", Vector3{300, 0, 300}, engine::Quaternion::identity());
        o->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        return o;
    });
    ASSERT_TRUE(heart && heart->GetComponent<LifeHeart>());
    const struct {
        float after;
        float scale;
    } cases[] = {{1.0f / 60, 0.0125f}, {1.0f - 1.0f / 60, 0.75f}, {1.0f, 1.5f}, {1.0f, 1.5f}};
    for (const auto& c : cases) {
        w.Run(c.after);
        const Vector3 s = heart->transform()->localScale();
        EXPECT_NEAR(s.x, c.scale, 0.03f);
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.x, s.z);
    }
}

// A map's generator on both peers, with two points: one where Ann stands, one far off.
struct PickupPeers : ArenaPeers {
    AmmoGenerator* onAnn = nullptr;
    AmmoGenerator* onBob = nullptr;
    void SetUp() override {
        ArenaPeers::SetUp();
        ASSERT_TRUE(w.In(a, [] { return netservice::Network::Current()->isMasterClient(); }));
        const Vector3 near = ann->transform()->position() + Vector3{0, 0, 12};
        for (GamePeer* p : {&a, &b}) {
            AmmoGenerator* g = w.In(*p, [&] {
                engine::GameObject* o = engine::GameObject::Create("Pickups");
                o->SetActive(false);
                o->AddComponent<netservice::NetworkView>()->viewID = 44;
                for (Vector3 at : {near, Vector3{400, 0, 400}}) {
                    engine::GameObject* pt = engine::GameObject::Create("Point");
                    pt->transform()->SetParent(o->transform());
                    pt->transform()->SetPosition(at);
                }
                auto* gen = o->AddComponent<AmmoGenerator>();
                gen->respawnPointsContainer = o->transform();
                o->SetActive(true);
                return gen;
            });
            (p == &a ? onAnn : onBob) = g;
        }
    }
    void Spawn(std::uint8_t point, BonusType kind) {
        w.In(a, [&] { onAnn->networkView()->RPC("SpawnBonusRPC", netservice::RpcTarget::All, point, std::uint8_t(kind)); });
        w.Run(0.3f);
    }
    void WalkAnnTo(int point) {
        w.In(a, [&] { ann->transform()->SetPosition(onAnn->respawnPoints[point]->position() + Vector3{0, 0.1f, 0}); });
        w.Run(0.3f);
    }
};

TEST_F(PickupPeers, TheMasterPutsAPickupOnAFreePointEveryTenSecondsOnEveryPeer) {
    w.Run(9.0f);
    EXPECT_FALSE(onAnn->BonusAt(0) || onAnn->BonusAt(1));
    w.Run(1.5f);
    int standing = 0;
    for (int i = 0; i < 2; ++i) {
        standing += onAnn->BonusAt(i) != nullptr;
        // The same pickup at the same point on Bob's peer.
        ASSERT_EQ(onAnn->BonusAt(i) != nullptr, onBob->BonusAt(i) != nullptr) << i;
        if (onAnn->BonusAt(i)) EXPECT_EQ(onAnn->BonusAt(i)->bonusType, onBob->BonusAt(i)->bonusType);
    }
    EXPECT_EQ(standing, 1);
    w.Run(10.0f);
    EXPECT_TRUE(onBob->BonusAt(0) && onBob->BonusAt(1));
    // Both points taken: nothing more comes.
    w.Run(10.0f);
    EXPECT_TRUE(onBob->BonusAt(0) && onBob->BonusAt(1));
}

TEST_F(PickupPeers, AHeartHealsTheLocalPlayerWhoTouchesItAndGoesAwayEverywhere) {
    Spawn(0, BonusType::LifeHeart);
    ASSERT_TRUE(onAnn->BonusAt(0) && onBob->BonusAt(0));
    // At full hit points the heart stays for someone who needs it.
    WalkAnnTo(0);
    EXPECT_FLOAT_EQ(ann->HP(), 70);
    EXPECT_TRUE(onAnn->BonusAt(0));
    w.In(a, [&] {
        ann->GetComponent<CharacterDamage>()->hitPoints = 20;
        ann->transform()->SetPosition({200, 0, 200});
    });
    w.Run(0.3f);
    WalkAnnTo(0);
    EXPECT_FLOAT_EQ(ann->HP(), 20 + AmmoGenerator::HeartHeal);
    EXPECT_FALSE(onAnn->BonusAt(0));
    EXPECT_FALSE(onBob->BonusAt(0));
}

TEST_F(PickupPeers, AnAmmoBoxGivesTheGunAmmunitionAndFillsTheGrenadesAndACopyTouchingOneTakesNothing) {
    PlayerWeaponManager* guns = ann->playerWeaponManager();
    ASSERT_TRUE(guns && guns->currentWeapon());
    BaseWeaponScript* gun = guns->currentWeapon();
    w.In(a, [&] {
        guns->grenadesCount = 0;
        gun->SetAmmo(3);
    });
    Spawn(0, BonusType::Ammo);
    // Bob's copy of Ann touching the box on his peer leaves it to her.
    QuietAnn();
    w.In(b, [&] { annOnBob->transform()->SetPosition(onBob->respawnPoints[0]->position()); });
    w.Run(0.3f);
    EXPECT_TRUE(onBob->BonusAt(0));
    EXPECT_EQ(guns->grenadesCount, 0);
    EXPECT_EQ(gun->ammo(), 3);
    WalkAnnTo(0);
    EXPECT_EQ(gun->ammo(), 3 + gun->findedAmmoBonusCount);
    EXPECT_EQ(guns->grenadesCount, guns->MAX_GRENADES);
    EXPECT_TRUE(w.RunUntil([&] { return !onAnn->BonusAt(0) && !onBob->BonusAt(0); }, 3.0f));
}

TEST_F(PickupPeers, OnlyTheMasterSaysWhatAppearsAndPointsOffTheMapAreIgnored) {
    // Bob is no master client: his call is refused on every peer.
    w.In(b, [&] { onBob->networkView()->RPC("SpawnBonusRPC", netservice::RpcTarget::All, std::uint8_t(0), std::uint8_t(1)); });
    w.Run(0.3f);
    EXPECT_FALSE(onAnn->BonusAt(0) || onBob->BonusAt(0));
    Spawn(7, BonusType::Ammo);
    w.In(a, [&] { onAnn->networkView()->RPC("SpawnBonusRPC", netservice::RpcTarget::All, std::uint8_t(1), std::uint8_t(9)); });
    w.Run(0.3f);
    EXPECT_FALSE(onAnn->BonusAt(1) || onBob->BonusAt(1));
}

// A take counts where the taker's character stands as the peer sees it: Bob, far off, says he
// took every pickup (64 times); nothing goes away on Ann's peer. Near one, his take counts.
TEST_F(PickupPeers, ATakeFromOutOfReachIsRefused) {
    Spawn(0, BonusType::Ammo);
    Spawn(1, BonusType::LifeHeart);
    ASSERT_TRUE(onAnn->BonusAt(0) && onAnn->BonusAt(1));
    w.In(b, [&] { bob->transform()->SetPosition(ann->transform()->position() + Vector3{0, 0.1f, -30}); });
    w.Run(0.5f);
    w.In(b, [&] {
        for (int i = 0; i < 64; ++i)
            onBob->networkView()->RPC("TakeBonusRPC", netservice::RpcTarget::Others, std::uint8_t(i % 2));
    });
    w.Run(AmmoGenerator::TakeWait + 0.3f);
    EXPECT_TRUE(onAnn->BonusAt(0) && onAnn->BonusAt(1));
    EXPECT_GT(onAnn->refusedTakes(), 0);
    // Bob walks to the box (his copy on Ann's peer follows within a stream period) and takes it.
    w.In(b, [&] { bob->transform()->SetPosition(onBob->respawnPoints[0]->position() + Vector3{0, 0.1f, 2.5f}); });
    w.Run(0.5f);
    w.In(b, [&] { onBob->OnBonusTouched(onBob->BonusAt(0), bob); });
    w.Run(0.3f);
    EXPECT_FALSE(onAnn->BonusAt(0));
    EXPECT_TRUE(onAnn->BonusAt(1));
}

// The map's own generator: a player who comes in after pickups were put down sees them, and a
// peer that already knows what stands keeps its own view.
TEST_F(ArenaPeers, APlayerWhoComesInLaterSeesThePickupsThatStand) {
    auto mapGenerator = [&](GamePeer& p) {
        return w.In(p, [] { return engine::FindObjectOfType<AmmoGenerator>(); });
    };
    AmmoGenerator* onAnn = mapGenerator(a);
    AmmoGenerator* onBob = mapGenerator(b);
    ASSERT_TRUE(onAnn && onBob);
    ASSERT_GE(onAnn->respawnPoints.size(), 3u);
    for (std::uint8_t point : {0, 2})
        w.In(a, [&] { onAnn->networkView()->RPC("SpawnBonusRPC", netservice::RpcTarget::All, point, std::uint8_t(point == 0 ? 1 : 0)); });
    w.Run(0.3f);
    ASSERT_TRUE(onBob->BonusAt(0) && onBob->BonusAt(2));
    // Bob, hurt, walks onto the heart and takes it before Cid comes in.
    w.In(b, [&] {
        bob->GetComponent<CharacterDamage>()->hitPoints = 20;
        bob->transform()->SetPosition(onBob->respawnPoints[0]->position() + Vector3{0, 0.1f, 0});
    });
    w.Run(0.5f);

    GamePeer& c = w.AddPeer("Cid");
    w.EnterMatch(c, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, c) != nullptr; }));
    w.Run(0.5f);
    AmmoGenerator* onCid = mapGenerator(c);
    ASSERT_TRUE(onCid);
    // The master's list of what stands comes to the newcomer by a round trip.
    ASSERT_TRUE(w.RunUntil([&] { return onCid->BonusAt(2) != nullptr; }, 3.0f));
    EXPECT_EQ(onCid->BonusAt(2)->bonusType, BonusType::Ammo);
    EXPECT_FALSE(onCid->BonusAt(1));
    EXPECT_FALSE(onAnn->BonusAt(0) || onBob->BonusAt(0));
    // A list older than what a peer has heard (one in flight while the heart was taken) changes
    // nothing there.
    w.In(a, [&] { onAnn->networkView()->RPC("StandingBonusesRPC", netservice::RpcTarget::Others, netservice::ByteArray{0, 1}); });
    w.Run(0.3f);
    EXPECT_FALSE(onBob->BonusAt(0) || onCid->BonusAt(0));
    // The newcomer takes part from then on like everybody.
    w.In(a, [&] { onAnn->networkView()->RPC("SpawnBonusRPC", netservice::RpcTarget::All, std::uint8_t(1), std::uint8_t(0)); });
    w.Run(0.3f);
    EXPECT_TRUE(onCid->BonusAt(1) && onBob->BonusAt(1));
}

}  // namespace
