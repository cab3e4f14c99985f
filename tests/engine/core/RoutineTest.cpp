/*
 * Runs coroutines and delayed calls on a Waiter and checks the frame on which each one continues.
 * Log entries end in the frame number, and each Step advances 0.02 seconds, so a wait in seconds
 * can be worked out as a number of frames. Other tests count the world's live routines after
 * stopping them, deactivating their owner or destroying it.
 */
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Waiter : public Behaviour {
    ENGINE_COMPONENT(Waiter, Behaviour)
    std::vector<std::string> log;
    bool flag = false;

    Routine WaitSeconds(float s) {
        co_await Seconds(s);
        log.push_back("seconds@" + std::to_string(Time::frameCount()));
    }
    Routine WaitFrames() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await Until([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await NextFrame();
        log.push_back("child@" + std::to_string(Time::frameCount()));
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent@" + std::to_string(Time::frameCount()));
    }
    void Ping() { log.push_back("ping@" + std::to_string(Time::frameCount())); }
};
// Invoke finds a method by its registered name, so without this line "Ping" could not be called.
ENGINE_REGISTER(Waiter) { t.Method("Ping", &Waiter::Ping); }

// Member order matters: the world must exist before the scope enters it, and the scope must be in
// place before Create runs.
struct Fixture : ::testing::Test {
    World world;
    WorldScope scope{world};
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
};

using Routines = Fixture;

TEST_F(Routines, SecondsResumeOnTheFrameTheWaitEnds) {
    // 0.1 seconds at 0.02 a step is five frames. The sixth shows that the routine does not log
    // again.
    w->StartRoutine(w->WaitSeconds(0.1f));  // started at frame 0, time 0
    Frames(6);
    EXPECT_EQ(w->log, (std::vector<std::string>{"seconds@5"}));
}

TEST_F(Routines, NextFrameAndUntil) {
    Frames(1);
    // The routine runs to its first wait inside StartRoutine, which is why "begin" carries frame
    // 1. The flag is set after frame 4, so Until lets go on frame 5.
    w->StartRoutine(w->WaitFrames());
    Frames(3);
    w->flag = true;
    Frames(2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin@1", "next@2", "until@5"}));
}

TEST_F(Routines, AwaitedChildRunsToItsEndFirst) {
    w->StartRoutine(w->Parent());
    Frames(3);
    // The parent continues one frame after its child ends, not in the same frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"child@1", "parent@2"}));
}

TEST_F(Routines, DeactivationAndStopEndRoutines) {
    w->StartRoutine(w->WaitSeconds(0.05f));
    RoutineHandle h = w->StartRoutine(w->WaitSeconds(0.05f));
    w->StopRoutine(h);
    EXPECT_EQ(world.routines().count(), 1u);
    // Deactivation ends the routine that was not stopped, and reactivation does not bring it back.
    // Five frames are 0.1 seconds, well past its 0.05 second wait.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    Frames(5);
    EXPECT_TRUE(w->log.empty());
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(Routines, DestroyedOwnerFreesItsRoutines) {
    w->StartRoutine(w->WaitSeconds(1.0f));
    Destroy(w->gameObject());
    Frames(1);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(Routines, DelayedCallsFireOnTime) {
    EXPECT_TRUE(w->Invoke("Ping", 0.06f));
    EXPECT_TRUE(w->IsInvoking("Ping"));
    Frames(4);
    EXPECT_EQ(w->log, (std::vector<std::string>{"ping@3"}));
    EXPECT_FALSE(w->IsInvoking("Ping"));
}

TEST_F(Routines, RepeatingAndCancelledCalls) {
    // The first call is due at 0.02 seconds, frame 1, and then every 0.04 seconds, or two frames:
    // 3 and 5. Cancelling after frame 5 stops the one due on frame 7.
    w->InvokeRepeating("Ping", 0.02f, 0.04f);
    Frames(5);
    w->CancelInvoke("Ping");
    Frames(5);
    EXPECT_EQ(w->log, (std::vector<std::string>{"ping@1", "ping@3", "ping@5"}));
    EXPECT_FALSE(w->Invoke("NoSuchMethod", 0.1f));
}

}  // namespace
