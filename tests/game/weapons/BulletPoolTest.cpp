// The bullet pool and the projectiles on the real templates, in a world with no network (every
// view is ours): when a gun bullet deals its damage, what the copies that are not the original
// do, the end of a bullet's life, the effects and holes, and the collider projectiles' contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/GameController.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/WeaponsMatch.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Quaternion;
using engine::Vector3;
using gametest::HitLog;

namespace {

constexpr float kFrame = 1.0f / 60;

struct PoolFixture : ::testing::Test {
    gametest::TempProfile profile;
    std::unique_ptr<engine::World> world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope{*world};
    WeaponsPoolManager* pool = nullptr;

    void SetUp() override {
        engine::GameObject::Create("GameController")->AddComponent<GameController>();
        ASSERT_NE(engine::Templates::Instantiate("Weapons/WeaponsPool"), nullptr);
        Frames(1);
        pool = WeaponsPoolManager::instance;
        ASSERT_TRUE(pool && pool->poolsMade());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // A box 2 units across whose near face is `distance` ahead of the origin on +z.
    engine::GameObject* Box(float distance, const char* tag, bool receiver = true) {
        engine::GameObject* o = engine::GameObject::Create("Target");
        o->tag = tag;
        o->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        o->transform()->SetPosition({0, 0, distance + 1});
        if (receiver) o->AddComponent<HitLog>();
        Frames(1);  // into the physics world
        return o;
    }
    GunBullet* Fire(bool original, float speed, float damage = 10) {
        BaseBulletScript* b = pool->Shoot(BulletType::RifleBullet, {0, 0, 0}, Quaternion::identity(), 77, original);
        auto* g = dynamic_cast<GunBullet*>(b);
        EXPECT_NE(g, nullptr);
        if (!g) return nullptr;
        g->speed = speed;
        g->SetDamage(damage);
        return g;
    }
};

TEST_F(PoolFixture, ABulletAt50UnitsWithSpeed100HitsHalfASecondLaterWithBloodAndGoesTheFrameAfter) {
    engine::GameObject* target = Box(50, "BodyPart");
    const float shotAt = engine::Time::time();
    GunBullet* b = Fire(true, 100);
    auto* r = target->GetComponent<HitLog>();
    while (r->hits.empty() && engine::Time::time() - shotAt < 2) Frames(1);
    ASSERT_EQ(r->hits.size(), 1u);
    EXPECT_NEAR(r->hits[0].at - shotAt, 0.5f, kFrame + 1e-4f);
    EXPECT_FLOAT_EQ(r->hits[0].val, 10);
    EXPECT_EQ(r->hits[0].from, 77);
    ASSERT_NE(pool->lastBlood(), nullptr);
    EXPECT_TRUE(pool->lastBlood()->activeInHierarchy());
    EXPECT_EQ(pool->lastHitFX(), nullptr);  // blood instead of sparks
    EXPECT_EQ(pool->lastHole(), nullptr);   // and no hole in a body
    EXPECT_TRUE(b->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    Frames(120);
    EXPECT_EQ(r->hits.size(), 1u);  // once per bullet
}

// Copies made on other peers show the same impact and never deal damage.
TEST_F(PoolFixture, OnlyTheOriginalDealsDamage) {
    struct Case {
        const char* tag;
        bool original;
        std::size_t hits;
        bool blood;
    };
    for (Case c : {Case{"BodyPart", true, 1, true}, Case{"BodyPart", false, 0, true}, Case{"Car", true, 1, false},
                   Case{"Car", false, 0, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.original ? " original" : " copy"));
        engine::GameObject* target = Box(20, c.tag);
        Fire(c.original, 100);
        Frames(40);
        EXPECT_EQ(target->GetComponent<HitLog>()->hits.size(), c.hits);
        EXPECT_EQ(pool->lastBlood() && pool->lastBlood()->activeInHierarchy(), c.blood);
        engine::Destroy(target);
        Frames(70);  // the effects go back
    }
}

TEST_F(PoolFixture, ABulletThatDiesBeforeItArrivesDealsNothing) {
    // Lives lifeTime / 2 = 1 s, so at speed 100 it never reaches 150 units.
    engine::GameObject* target = Box(150, "BodyPart");
    GunBullet* b = Fire(true, 100);
    ASSERT_FLOAT_EQ(b->lifeTime, 2);
    ASSERT_TRUE(b->impactPending());
    Frames(59);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    Frames(60);
    EXPECT_TRUE(target->GetComponent<HitLog>()->hits.empty());
    EXPECT_EQ(pool->lastBlood(), nullptr);
}

TEST_F(PoolFixture, NothingWithin250UnitsMeansNoDamageAndNoEffect) {
    engine::GameObject* far = Box(251, "BodyPart");
    GunBullet* b = Fire(true, 1000);  // fast enough to get there within its life
    EXPECT_FALSE(b->impactPending());
    Frames(90);
    EXPECT_TRUE(far->GetComponent<HitLog>()->hits.empty());
    EXPECT_EQ(pool->lastBlood(), nullptr);
    EXPECT_EQ(pool->lastHitFX(), nullptr);
    EXPECT_EQ(pool->lastHole(), nullptr);
}

// A wall: sparks and a hole that sticks to it and is taken away after a while.
TEST_F(PoolFixture, AWallGetsSparksAndAHoleThatFollowsItAndIsRecycledLater) {
    engine::GameObject* wall = Box(10, "Untagged", false);
    Fire(true, 200);
    Frames(10);
    engine::GameObject* hole = pool->lastHole();
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(pool->lastHitFX(), nullptr);
    EXPECT_EQ(hole->transform()->parent(), wall->transform());
    wall->transform()->SetPosition(wall->transform()->position() + Vector3{3, 0, 0});
    EXPECT_NEAR(hole->transform()->position().x, 3, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(hole->transform()->up(), {0, 0, -1}), 1, 1e-3f);  // faces the shooter
    // The sparks go after 1 s; the hole stays until its own time.
    engine::GameObject* sparks = pool->lastHitFX();
    Frames(61);
    EXPECT_FALSE(sparks->activeSelf());
    EXPECT_TRUE(hole->activeSelf());
    const int holeFrames = static_cast<int>(std::ceil(pool->bulletHoleLifeTime / kFrame));
    Frames(holeFrames);
    EXPECT_FALSE(hole->activeSelf());
}

// A hole keeps the template's size on whatever it hits, however that is scaled (a plain child of
// the 84 m ground grew 84 times into a dark strip across the field), and still moves with it.
TEST_F(PoolFixture, AHoleKeepsItsOwnSizeOnAScaledObjectAndFollowsIt) {
    struct ScaledCase {
        const char* what;
        Vector3 scale;
        float yaw;
    };
    const ScaledCase cases[] = {{"unscaled box", {1, 1, 1}, 0},
                                {"ground-like slab", {84, 1, 84}, 0},
                                {"thin wall, turned", {10, 3, 0.3f}, 30}};
    float expected = -1;
    for (const ScaledCase& c : cases) {
        engine::GameObject* o = engine::GameObject::Create(c.what);
        o->AddComponent<engine::BoxCollider>();
        o->transform()->SetPositionAndRotation({0, 0, 10 + c.scale.z / 2}, Quaternion::Euler(0, c.yaw, 0));
        o->transform()->SetLocalScale(c.scale);
        Frames(1);
        // The second hole is one back from the pool, as the holes of a long fight are.
        engine::GameObject* hole = nullptr;
        for (int shot = 0; shot < 2; ++shot) {
            if (hole) engine::ObjectPool::Recycle(hole);
            Fire(true, 200);
            Frames(10);
            hole = pool->lastHole();
            ASSERT_NE(hole, nullptr) << c.what;
        }
        engine::MeshRenderer* mark = hole->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(mark, nullptr);
        const Vector3 e = mark->bounds().extents;
        const float size = std::max({e.x, e.y, e.z});
        if (expected < 0) expected = size;  // the unscaled box shows the template's own size
        EXPECT_NEAR(size, expected, 0.01f) << c.what;
        EXPECT_LT(size, 0.2f) << c.what;
        const Vector3 at = hole->transform()->position();
        o->transform()->SetPosition(o->transform()->position() + Vector3{0, 2, 0});
        EXPECT_NEAR(hole->transform()->position().y, at.y + 2, 1e-3f) << c.what << ": the hole moves with it";
        engine::Destroy(o);
        Frames(1);
    }
}

TEST(FacingAlong, TheUpAxisIsTheDirectionEvenStraightUpOrDown) {
    for (Vector3 d : {Vector3{0, 1, 0}, Vector3{0, -1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{0.3f, 0.9f, 0.1f},
                      Vector3{1e-4f, 1, 0}}) {
        const Quaternion q = WeaponsPoolManager::FacingAlong(d);
        const Vector3 up = q * Vector3::up();
        EXPECT_FALSE(std::isnan(up.x) || std::isnan(up.y) || std::isnan(up.z));
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 1, 1e-4f) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR((q * Vector3::forward()).magnitude(), 1, 1e-4f);
    }
}

TEST(BulletPoolInAMenu, NoMatchControllerMeansNoPools) {
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    ASSERT_FALSE(WeaponsMatch::running.get());
    engine::Templates::Instantiate("Weapons/WeaponsPool");
    world->Step(kFrame);
    ASSERT_NE(WeaponsPoolManager::instance.get(), nullptr);
    EXPECT_FALSE(WeaponsPoolManager::instance->poolsMade());
}

TEST_F(PoolFixture, KindsWithoutAProjectileMakeNothing) {
    for (BulletType t : {BulletType::BigBullet, BulletType::Bottle, BulletType::FireBall, BulletType::SmokeGrenade})
        EXPECT_EQ(pool->Shoot(t, {}, Quaternion::identity(), 1, true), nullptr) << int(t);
}

// The base contact rule of collider projectiles: through the shooter's own car, a car is
// damaged by the original only, anything else just ends the projectile.
TEST_F(PoolFixture, ColliderProjectilesPassTheirOwnCarAndEndOnAnythingElse) {
    int nextId = 601;
    auto car = [&](const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->tag = "Car";
        o->AddComponent<netservice::NetworkView>()->viewID = nextId++;
        o->AddComponent<HitLog>();
        return o->AddComponent<engine::BoxCollider>();
    };
    engine::BoxCollider* own = car("OwnCar");
    engine::BoxCollider* other = car("OtherCar");
    engine::GameObject* rock = engine::GameObject::Create("Rock");
    engine::BoxCollider* rockCollider = rock->AddComponent<engine::BoxCollider>();
    Frames(1);
    const int ownId = own->GetComponent<netservice::NetworkView>()->ViewId();
    struct Case {
        engine::BoxCollider* hit;
        bool original;
        bool ends;
        std::size_t damages;
    };
    for (Case c : {Case{own, true, false, 0}, Case{other, true, true, 1}, Case{other, false, true, 0},
                   Case{rockCollider, true, true, 0}}) {
        BaseBulletScript* b = pool->Shoot(BulletType::RifleBullet, {}, Quaternion::identity(), ownId, c.original);
        ASSERT_NE(b, nullptr);
        b->isCollider = true;
        auto* r = c.hit->GetComponent<HitLog>();
        const std::size_t before = r ? r->hits.size() : 0;
        b->OnTriggerEnter(c.hit);
        EXPECT_EQ(!b->gameObject()->activeSelf(), c.ends) << c.hit->gameObject()->name;
        if (r) EXPECT_EQ(r->hits.size() - before, c.damages) << c.hit->gameObject()->name;
        if (b->gameObject()->activeSelf()) b->OnRecycle();
    }
}

}  // namespace
