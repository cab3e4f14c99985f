// A called guard across two peers: Ann's guard follows Ann on both, takes as its enemy whoever
// hurt her from close by (not a far sniper), fights Bob once he comes within its reach, dies to
// his hits and is gone 3 s later on both peers. Hits land through the damage receivers a shot
// reaches; Ann's call goes through her character's call.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/World.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/modes/Bodyguard.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using gametest::TwoPeerMatch;

namespace {

struct Bodyguards : TwoPeerMatch {
    Bodyguard* GuardOn(gametest::GamePeer& p) {
        return w.In(p, [] {
            auto all = Bodyguard::All();
            return all.size() == 1 ? all.front() : nullptr;
        });
    }
    static float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    void PutBob(engine::Vector3 at) {
        w.In(b, [&] { bob->transform()->SetPosition(at); });
        w.Run(0.5f);
    }
};

TEST_F(Bodyguards, AnnsGuardFollowsFightsWhoHurtHerFromCloseByAndDiesOnBothPeers) {
    // Fixed draws: the steps below move Bob by fixed offsets from where Ann spawned, and from some
    // spawn points Bob was dead before the guard's swing (one run in three with unfixed seeds).
    for (gametest::GamePeer* p : {&a, &b}) w.In(*p, [] { engine::RandomSeeds::Fix(*engine::World::Current(), 5); });
    ASSERT_TRUE(Meet(1.0f));
    w.In(a, [&] { ann->CallBodyguard("Guard"); });
    ASSERT_TRUE(w.RunUntil([&] { return GuardOn(a) && GuardOn(b); }, 3));
    Bodyguard* guard = GuardOn(a);
    Bodyguard* copy = GuardOn(b);
    EXPECT_EQ(w.In(a, [&] { return guard->Owner(); }), ann);
    EXPECT_EQ(w.In(b, [&] { return copy->Owner(); }), annOnBob);
    // A second call while it lives makes no second guard.
    w.In(a, [&] { ann->CallBodyguard("Guard"); });
    w.Run(0.5f);
    EXPECT_EQ(w.In(a, [] { return Bodyguard::All().size(); }), 1u);

    // Ann moves off: it walks after her and stops near her; Bob's copy follows it.
    const engine::Vector3 annAt = w.In(a, [&] { return ann->transform()->position(); });
    PutBob(annAt + engine::Vector3{30, 0, 0});
    w.In(a, [&] { ann->transform()->SetPosition(annAt + engine::Vector3{0, 0, 8}); });
    w.Run(3.0f);
    const engine::Vector3 annNow = w.In(a, [&] { return ann->transform()->position(); });
    const engine::Vector3 guardNow = w.In(a, [&] { return guard->transform()->position(); });
    EXPECT_LT(Flat(guardNow, annNow), guard->minDistToOwner + 0.6f);
    EXPECT_FALSE(guard->isChasingOwner) << "idle a second after it arrived";
    EXPECT_LT(Flat(w.In(b, [&] { return copy->transform()->position(); }), guardNow), 0.5f);

    // Bob hurts her from 30 units: too far to be taken as the enemy.
    PutBob(annNow + engine::Vector3{30, 0, 0});
    w.In(b, [&] { annOnBob->GetComponent<DamageReciver2>()->Damage(5, bob->ViewId()); });
    w.Run(0.5f);
    EXPECT_FALSE(guard->myEnemy);
    // From 10 units he is.
    PutBob(annNow + engine::Vector3{10, 0, 0});
    w.In(b, [&] { annOnBob->GetComponent<DamageReciver2>()->Damage(5, bob->ViewId()); });
    w.Run(0.5f);
    ASSERT_TRUE(guard->myEnemy);
    EXPECT_EQ(guard->myEnemy->gameObject(), bobOnAnn->gameObject());
    EXPECT_FALSE(guard->isAttacking) << "out of reach, and it never leaves her to chase him";

    // Bob steps up to it: it swings on both peers and his hit points go.
    const float bobHp = w.In(b, [&] { return bob->HP(); });
    const engine::Vector3 g = w.In(a, [&] { return guard->transform()->position(); });
    PutBob(g + engine::Vector3{1.2f, 0, 0});
    w.Run(2.0f);
    EXPECT_TRUE(guard->isAttacking);
    EXPECT_TRUE(copy->isAttacking);
    EXPECT_LT(w.In(b, [&] { return bob->HP(); }), bobHp);
    // He backs off: it stops.
    PutBob(g + engine::Vector3{6, 0, 0});
    w.Run(0.5f);
    EXPECT_FALSE(guard->isAttacking);

    // Bob's hits: the owner's peer takes them and tells both; dead, then gone 3 s later.
    const float hp = guard->hp;
    w.In(b, [&] { copy->ApplyDamage(100, bob->ViewId()); });
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(guard->hp, hp - 100);
    EXPECT_FLOAT_EQ(copy->hp, hp - 100);
    w.In(b, [&] { copy->ApplyDamage(hp, bob->ViewId()); });
    w.Run(0.3f);
    EXPECT_TRUE(guard->IsDead());
    EXPECT_TRUE(copy->IsDead());
    w.In(b, [&] { copy->ApplyDamage(50, bob->ViewId()); });  // a dead guard takes nothing
    w.Run(2.0f);
    EXPECT_LE(guard->hp, 0);
    EXPECT_GT(guard->hp, -hp) << "the late hit changed nothing";
    EXPECT_TRUE(GuardOn(a) && GuardOn(b)) << "still there 2.6 s after its death";
    w.Run(1.0f);
    EXPECT_FALSE(GuardOn(a));
    EXPECT_FALSE(GuardOn(b));
    EXPECT_FALSE(w.In(a, [&] { return ann->MyBodyguard(); }));
}

}  // namespace
