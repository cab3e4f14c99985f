// Object pools: spawn places an active instance, recycle parks it and cancels what it waited for.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/pool/ObjectPool.h"

namespace {

using namespace engine;

// Each test builds a fresh world holding one inactive template, then drives the pool's static
// calls against it, stepping the world by hand when time has to pass. The template pointer is the
// key for spawning and counting, while recycling takes only the instance. This component sits on
// the template, so spawned copies carry it, and its counters tell which callbacks ran on a given
// copy.
class Fuse final : public Behaviour {
    ENGINE_COMPONENT(Fuse, Behaviour)
    int exploded = 0;
    int enables = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    Routine Burn(float s) {
        co_await Seconds(s);
        ++exploded;
    }
    void Explode() { ++exploded; }
};
// Invoke finds its target by this string, so the name here and the one passed in the tests have to
// match.
ENGINE_REGISTER(Fuse) { t.Method("Explode", &Fuse::Explode); }

struct PoolWorld {
    World world;
    // Must stay below world: members initialise in declaration order, and the scope takes a
    // reference to it. Destruction runs in reverse, so the scope ends first.
    WorldScope scope{world};
    GameObject* original = nullptr;
    PoolWorld() {
        original = GameObject::Create("Bullet");
        original->AddComponent<Fuse>();
        GameObject::Create("Trail", original->transform());
        original->SetActive(false);  // a template object kept out of play
    }
    void Frames(int n) {
        // Ten steps make a second, so Frames(5) is 0.5 s and Frames(20) is 2 s.
        for (int i = 0; i < n; ++i) world.Step(0.1f);
    }
};

TEST(ObjectPoolTest, SpawnPlacesAnActiveInstance) {
    PoolWorld w;
    ObjectPool::CreatePool(w.original, 2);
    EXPECT_EQ(ObjectPool::CountPooled(w.original), 2);
    GameObject* b = ObjectPool::Spawn(w.original, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, w.original);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(b->transform()->eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(b->transform()->childCount(), 1);
    EXPECT_TRUE(ObjectPool::IsSpawned(b));
    EXPECT_EQ(ObjectPool::CountPooled(w.original), 1);
    EXPECT_EQ(ObjectPool::CountSpawned(w.original), 1);
}

TEST(ObjectPoolTest, RecycledInstanceIsReusedAndItsPendingRoutineNeverRuns) {
    PoolWorld w;
    ObjectPool::CreatePool(w.original, 1);
    GameObject* b = ObjectPool::Spawn(w.original, {}, Quaternion::identity());
    Fuse* fuse = b->GetComponent<Fuse>();
    // Two kinds of wait, a routine and a named call, both due after 1 s, so recycling has to
    // cancel each of them.
    fuse->StartRoutine(fuse->Burn(1.0f));
    fuse->Invoke("Explode", 1.0f);
    // Half a second in, both are still pending.
    w.Frames(5);
    ObjectPool::Recycle(b);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(ObjectPool::IsSpawned(b));
    // Two more seconds pass the deadline; a survivor of either kind would raise the counter.
    w.Frames(20);
    EXPECT_EQ(fuse->exploded, 0);

    GameObject* again = ObjectPool::Spawn(w.original, {5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(fuse->awakes, 1);   // once in its life
    EXPECT_GE(fuse->enables, 2);  // each spawn
    // Runs the time again with the object active, to catch a wait that was only paused while it
    // was parked.
    w.Frames(20);
    EXPECT_EQ(fuse->exploded, 0);
}

TEST(ObjectPoolTest, EmptyPoolGrowsAndRecycleTwiceIsHarmless) {
    PoolWorld w;
    GameObject* a = ObjectPool::Spawn(w.original, {}, Quaternion::identity());  // no pool prepared
    GameObject* b = ObjectPool::Spawn(w.original, {}, Quaternion::identity());
    EXPECT_NE(a, b);
    ObjectPool::Recycle(a);
    // A second entry for the same object would let two later spawns hand out one instance, so the
    // count must stay at 1.
    ObjectPool::Recycle(a);
    EXPECT_EQ(ObjectPool::CountPooled(w.original), 1);
    ObjectPool::RecycleAll(w.original);
    EXPECT_EQ(ObjectPool::CountPooled(w.original), 2);
    EXPECT_EQ(ObjectPool::CountSpawned(w.original), 0);
}

TEST(ObjectPoolTest, RecycleOfAnObjectFromNoPoolDestroysIt) {
    PoolWorld w;
    GameObject* stray = GameObject::Create("Stray");
    Ref<GameObject> ref(stray);
    ObjectPool::Recycle(stray);
    // The reference is checked after a step, which leaves room for destruction that completes
    // during the frame.
    w.Frames(1);
    EXPECT_FALSE(ref);
    // A plain copy of a pooled instance is not pooled either.
    GameObject* pooled = ObjectPool::Spawn(w.original, {}, Quaternion::identity());
    Ref<GameObject> copy(Instantiate(pooled));
    ObjectPool::Recycle(copy.get());
    w.Frames(1);
    EXPECT_FALSE(copy);
}

TEST(ObjectPoolTest, SpawnUnderAParent) {
    PoolWorld w;
    GameObject* parent = GameObject::Create("Holder");
    parent->transform()->SetPosition({10, 0, 0});
    // The position is in world space: 12 under a parent at 10 leaves a local x of 2.
    GameObject* b = ObjectPool::Spawn(w.original, {12, 0, 0}, Quaternion::identity(), parent->transform());
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_NEAR(b->transform()->localPosition().x, 2, 1e-4f);
}

// A new copy and one back from an earlier, scaled parent both come with the template's own scale
// under their parent, whichever parent that was before.
TEST(ObjectPoolTest, ASpawnedCopyHasTheTemplatesScaleWhereverItWasBefore) {
    PoolWorld w;
    w.original->transform()->SetLocalScale({2, 2, 2});
    GameObject* wide = GameObject::Create("Wide");
    wide->transform()->SetLocalScale({84, 1, 84});
    GameObject* plain = GameObject::Create("Plain");
    // Recycling at the end of each pass makes the copy available to the next parent. Keeping the
    // world scale across a move from plain to wide would give 2/84, about 0.024, instead of 2.
    for (GameObject* parent : {wide, plain, wide, plain}) {
        GameObject* b = ObjectPool::Spawn(w.original, {0, 0, 0}, Quaternion::identity(), parent->transform());
        const Vector3 s = b->transform()->localScale();
        EXPECT_NEAR(s.x, 2, 1e-5f) << parent->name;
        EXPECT_NEAR(s.z, 2, 1e-5f) << parent->name;
        ObjectPool::Recycle(b);
    }
}

}  // namespace
