/*
 * Checks that a static WorldLocal holds a separate value for each World, picked by the WorldScope
 * in force at the time of use, and that object lookups are split the same way. The Event tests
 * cover what happens when handlers change the subscription list during a raise, and when the
 * object that owns a subscription is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Each member is a single static variable, yet its value belongs to a world. The constructor
// argument is what a world reads before it has written its own value.
struct Controller {
    static inline WorldLocal<int*> instance{nullptr};
    static inline WorldLocal<Event<int>> Changed;
    static inline WorldLocal<float> setting{2.5f};
};

TEST(WorldLocal, TwoWorldsKeepTheirOwnValues) {
    World a, b;
    int valueA = 1, valueB = 2;
    int seenA = 0, seenB = 0;
    {
        WorldScope s(a);
        Controller::instance = &valueA;
        Controller::Changed->Subscribe([&](int v) { seenA = v; });
        Controller::setting = 9.0f;
    }
    {
        WorldScope s(b);
        EXPECT_EQ(*Controller::instance, nullptr);
        EXPECT_FLOAT_EQ(Controller::setting.get(), 2.5f);
        Controller::instance = &valueB;
        Controller::Changed->Subscribe([&](int v) { seenB = v; });
        // Raised inside b, so only the handler subscribed there runs and seenA stays 0.
        Controller::Changed->Raise(7);
    }
    EXPECT_EQ(seenA, 0);
    EXPECT_EQ(seenB, 7);
    WorldScope s(a);
    EXPECT_EQ(*Controller::instance, &valueA);
    EXPECT_FLOAT_EQ(Controller::setting.get(), 9.0f);
}

TEST(WorldLocal, ObjectsAndLookupsStayInTheirWorld) {
    World a, b;
    {
        WorldScope s(a);
        GameObject::Create("Hero")->tag = "Player";
    }
    WorldScope s(b);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(b.objectCount(), 0u);
}

TEST(Event, HandlersMayChangeSubscriptionsWhileRaised) {
    World w;
    WorldScope s(w);
    Event<> e;
    std::vector<int> calls;
    // Declared before the first handler because that handler captures it by reference. It receives
    // the real id further down, before the first raise.
    SubscriptionId second = 0;
    e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(second);               // drops a later handler of this raise
        e.Subscribe([&] { calls.push_back(3); });  // first runs on the next raise
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    // The first handler now unsubscribes an id that is already gone, which must do no harm, and
    // adds another handler that again waits for the next raise. So 3 appears just once.
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, SubscriptionEndsWithItsOwner) {
    World w;
    WorldScope s(w);
    Event<int> e;
    int got = 0;
    GameObject* owner = GameObject::Create("owner");
    e.Subscribe(owner, [&](int v) { got += v; });
    e.Raise(1);
    Destroy(owner);
    // The step lets the destruction take effect. The second raise must then find no handler, so
    // got stays at 1.
    w.Step(0.02f);
    e.Raise(1);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(e.count(), 0u);
}

}  // namespace
