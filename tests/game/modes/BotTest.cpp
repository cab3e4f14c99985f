// Bots across peers on the in-process room service: the master's zombie chooses the nearest
// living player, attacks in reach, deals its hit only in reach, dies once everywhere and is
// removed 2.5 s later; damage from two peers adds up; a new master takes the bot over.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/modes/InvZombie.h"
#include "netservice/client/Network.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// The damage contract as a character's damage companion offers it.
class ContractReceiver : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(ContractReceiver, engine::Behaviour)
    int hits = 0;
    float total = 0;
    void Damage(float val, int) override {
        ++hits;
        total += val;
    }
    void Heal(float) override {}
};
ENGINE_REGISTER(ContractReceiver) {}

GameController* Gc(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] { return GameController::instance.get(); });
}

struct Match {
    GameWorlds w;
    std::vector<GamePeer*> peers;
    explicit Match(int n) {
        const char* names[] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < n; ++i) peers.push_back(&w.AddPeer(names[i]));
        for (GamePeer* p : peers) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
        EXPECT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : peers) {
                GameController* gc = Gc(w, *p);
                if (!gc || !gc->OurPlayer || static_cast<int>(gc->OtherPlayers.size()) != n - 1) return false;
            }
            return true;
        }));
        w.Run(0.5f);
    }
    CharacterMotor* Our(int i) { return Gc(w, *peers[i])->OurPlayer.get(); }
    // Character `who` as peer `on` sees it.
    CharacterMotor* Seen(int on, int who) {
        if (on == who) return Our(on);
        const int id = Our(who)->ViewId();
        for (auto& c : Gc(w, *peers[on])->OtherPlayers)
            if (c && c->ViewId() == id) return c.get();
        return nullptr;
    }
    // Places the owner's character; its copies follow the stream.
    void Place(int who, Vector3 at) {
        w.In(*peers[who], [&] { Our(who)->transform()->SetPosition(at); });
    }
    void SetAlive(int who, bool alive) {
        for (size_t on = 0; on < peers.size(); ++on)
            w.In(*peers[on], [&] { Seen(static_cast<int>(on), who)->GetComponent<CharacterDamage>()->hitPoints = alive ? 70.0f : 0.0f; });
    }
    // The master's zombie, standing still at `at` (no walking: distances stay as placed).
    int SpawnZombie(Vector3 at, float attackDist = 2) {
        int id = 0;
        w.In(*peers[0], [&] {
            engine::GameObject* o = peers[0]->net->InstantiateRoomObject("Zombie", at, engine::Quaternion::identity());
            EXPECT_NE(o, nullptr);
            if (!o) return;
            id = o->GetComponent<netservice::NetworkView>()->ViewId();
        });
        EXPECT_TRUE(w.RunUntil([&] {
            for (size_t i = 0; i < peers.size(); ++i)
                if (!Bot(static_cast<int>(i), id)) return false;
            return true;
        }));
        for (size_t i = 0; i < peers.size(); ++i) {
            w.In(*peers[i], [&] {
                InvZombie* z = Bot(static_cast<int>(i), id);
                z->speed = 0;
                z->attackDist = attackDist;
                z->transform()->SetPosition(at);
            });
        }
        return id;
    }
    InvZombie* Bot(int on, int viewId) {
        return w.In(*peers[on], [&]() -> InvZombie* {
            netservice::NetworkView* v = peers[on]->net->FindView(viewId);
            return v ? v->gameObject()->GetComponent<InvZombie>() : nullptr;
        });
    }
    // A contract receiver on the owner's peer's view of `who`, the only receiver there.
    ContractReceiver* Receiver(int on, int who) {
        w.In(*peers[on], [&] {
            for (IDamageReciver* other : Seen(on, who)->gameObject()->GetComponents<IDamageReciver>())
                if (auto* c = dynamic_cast<engine::Component*>(other)) engine::Destroy(c);
        });
        w.Step();
        return w.In(*peers[on], [&] { return Seen(on, who)->gameObject()->AddComponent<ContractReceiver>(); });
    }
};

// A point on the farm's open ground, away from the fences and the barn.
const Vector3 Yard{0, 0.1f, -20};

TEST(Bot, PicksTheNearestLivingPlayerWithinTwoSeconds) {
    Match m(2);
    m.Place(0, Yard + Vector3{10, 0, 0});
    m.Place(1, Yard + Vector3{0, 0, 6});
    m.w.Run(0.5f);
    const int id = m.SpawnZombie(Yard, 0.5f);
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(0, id)->targetPlayer.get() == m.Seen(0, 1); }, 2.0f));
    // Every peer knows the target, so a new master could go on with it.
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(1, id)->targetPlayer.get() == m.Our(1); }, 1.0f));

    // The dead are not chosen; the master's own character is the first candidate, dead or not.
    m.SetAlive(1, false);
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(0, id)->targetPlayer.get() == m.Our(0); }, 2.1f));
    m.SetAlive(1, true);
    m.SetAlive(0, false);
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(0, id)->targetPlayer.get() == m.Seen(0, 1); }, 2.1f));
    m.Place(0, Yard + Vector3{0, 0, -4});
    m.Place(1, Yard + Vector3{0, 0, 6});
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(0, id)->targetPlayer.get() == m.Our(0); }, 2.1f));
}

TEST(Bot, AttacksInsideAttackDistAndStopsAtIt) {
    Match m(2);
    m.Place(1, Yard + Vector3{30, 0, 0});
    m.Place(0, Yard + Vector3{5, 0, 0});
    m.w.Run(0.5f);
    const float y = m.w.In(*m.peers[0], [&] { return m.Our(0)->transform()->position().y; });
    const Vector3 at{Yard.x, y, Yard.z};
    const int id = m.SpawnZombie(at, 2.0f);
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(0, id)->targetPlayer.get() == m.Our(0); }, 2.0f));
    struct Step {
        float distance;
        bool attacking;
    };
    for (Step s : {Step{2.5f, false}, Step{1.99f, true}, Step{1.0f, true}, Step{2.0f, false}, Step{1.5f, true},
                   Step{3.0f, false}}) {
        m.w.In(*m.peers[0], [&] { m.Our(0)->transform()->SetPosition(at + Vector3{s.distance, 0, 0}); });
        m.w.Run(0.3f);
        EXPECT_EQ(m.Bot(0, id)->isAttacking, s.attacking) << "at " << s.distance;
        EXPECT_EQ(m.Bot(1, id)->isAttacking, s.attacking) << "the copy, at " << s.distance;
    }
}

TEST(Bot, TheHitLandsOnlyWhileTheTargetIsInReach) {
    Match m(2);
    m.Place(1, Yard + Vector3{30, 0, 0});
    m.Place(0, Yard + Vector3{1, 0, 0});
    m.w.Run(0.5f);
    const float y = m.w.In(*m.peers[0], [&] { return m.Our(0)->transform()->position().y; });
    const Vector3 at{Yard.x, y, Yard.z};
    m.w.In(*m.peers[0], [&] { m.Our(0)->transform()->SetPosition(at + Vector3{1, 0, 0}); });
    ContractReceiver* hit = m.Receiver(0, 0);
    const int id = m.SpawnZombie(at, 2.0f);
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(0, id)->isAttacking; }, 2.0f));
    // The attack clip's hit frame deals the blow, through the animation event.
    ASSERT_TRUE(m.w.RunUntil([&] { return hit->hits >= 1; }, 2.0f));
    const float perHit = m.Bot(0, id)->damagePerAttack;
    EXPECT_FLOAT_EQ(hit->total, perHit * static_cast<float>(hit->hits));

    // Stepped out of reach between the swing's start and its hit frame: no damage.
    const int before = hit->hits;
    m.w.In(*m.peers[0], [&] {
        m.Our(0)->transform()->SetPosition(at + Vector3{2.2f, 0, 0});
        m.Bot(0, id)->DamageTarget();
    });
    EXPECT_EQ(hit->hits, before);
    m.w.In(*m.peers[0], [&] {
        m.Our(0)->transform()->SetPosition(at + Vector3{2.0f, 0, 0});
        m.Bot(0, id)->DamageTarget();  // exactly at the reach still hits
    });
    EXPECT_EQ(hit->hits, before + 1);
    // A copy's hit frame deals nothing: only the owner's bot hurts.
    ContractReceiver* onCopy = m.Receiver(1, 0);
    m.w.In(*m.peers[1], [&] { m.Bot(1, id)->DamageTarget(); });
    EXPECT_EQ(onCopy->hits, 0);
}

TEST(Bot, DamageFromTwoPeersAddsUpAndDeathComesOnceEverywhere) {
    Match m(2);
    m.Place(0, Yard + Vector3{8, 0, 0});
    m.Place(1, Yard + Vector3{-8, 0, 0});
    m.w.Run(0.5f);
    const int id = m.SpawnZombie(Yard, 0.5f);
    const float full = m.Bot(0, id)->hp;
    int died[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        m.w.In(*m.peers[i], [&, i] { BotController::BotDied->Subscribe([&died, i](BotController*) { ++died[i]; }); });
    // Both peers hit in the same frame: neither blow is lost.
    m.w.In(*m.peers[0], [&] { m.Bot(0, id)->Damage(20, 0); });
    m.w.In(*m.peers[1], [&] { m.Bot(1, id)->Damage(15, 0); });
    m.w.Run(0.5f);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(m.Bot(i, id)->hp, full - 35) << "peer " << i;

    // The copy's blow is decided by the owner: the copy's own value waits for the owner's word.
    m.w.In(*m.peers[1], [&] { m.Bot(1, id)->Damage(full, 0); });
    EXPECT_FLOAT_EQ(m.Bot(1, id)->hp, full - 35);
    m.w.Run(0.3f);
    for (int i = 0; i < 2; ++i) {
        InvZombie* z = m.Bot(i, id);
        EXPECT_TRUE(z->IsDead());
        EXPECT_FLOAT_EQ(z->hp, -35) << "peer " << i;
        m.w.In(*m.peers[i], [&] {
            EXPECT_TRUE(z->animator->GetCurrentAnimatorStateInfo(0).IsName("Die") || z->animator->IsInTransition(0));
            EXPECT_NEAR(z->GetComponent<engine::CapsuleCollider>()->height, 1.78f * 0.2f, 1e-3f);
        });
    }
    // Hits on the dead change nothing, anywhere.
    m.w.In(*m.peers[0], [&] { m.Bot(0, id)->Damage(10, 0); });
    m.w.In(*m.peers[1], [&] { m.Bot(1, id)->Damage(10, 0); });
    m.w.Run(0.3f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(died[i], 1) << "peer " << i;
        EXPECT_FLOAT_EQ(m.Bot(i, id)->hp, -35);
    }
    // The body goes 2.5 s after the death (0.6 s have passed), on every peer.
    m.w.Run(1.7f);
    EXPECT_NE(m.Bot(0, id), nullptr);
    EXPECT_NE(m.Bot(1, id), nullptr);
    m.w.Run(0.5f);
    EXPECT_EQ(m.Bot(0, id), nullptr);
    EXPECT_EQ(m.Bot(1, id), nullptr);
}

TEST(Bot, TheNewMasterTakesTheBotOverWithItsHitPointsAndTarget) {
    Match m(2);
    m.Place(0, Yard + Vector3{12, 0, 0});
    m.Place(1, Yard + Vector3{0, 0, 6});
    m.w.Run(0.5f);
    const int id = m.SpawnZombie(Yard, 1.0f);
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(1, id)->targetPlayer.get() == m.Our(1); }, 2.5f));
    m.w.In(*m.peers[1], [&] { m.Bot(1, id)->Damage(25, 0); });
    // The master decides and tells everyone: a round trip, longer when the link loses.
    ASSERT_TRUE(m.w.RunUntil([&] { return m.Bot(1, id)->hp == 35; }, 3.0f)) << m.Bot(1, id)->hp;
    const float hp = m.Bot(1, id)->hp;

    m.peers[0]->net->LeaveRoom();
    ASSERT_TRUE(m.w.RunUntil([&] { return m.peers[1]->net->isMasterClient(); }));
    m.w.Run(0.2f);
    InvZombie* z = m.Bot(1, id);
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(m.w.In(*m.peers[1], [&] { return z->isMine(); }));
    EXPECT_FLOAT_EQ(z->hp, hp);
    EXPECT_EQ(z->targetPlayer.get(), m.Our(1));
    // It thinks on the new master: it walks to its target and attacks there.
    m.w.In(*m.peers[1], [&] { z->speed = 3; });
    ASSERT_TRUE(m.w.RunUntil([&] { return z->isAttacking; }, 5.0f));
    // And its damage is decided there now.
    m.w.In(*m.peers[1], [&] { z->Damage(5, 0); });
    EXPECT_FLOAT_EQ(z->hp, hp - 5);
}

}  // namespace
