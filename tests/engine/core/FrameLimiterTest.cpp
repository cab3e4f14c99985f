// The frame cap on a scripted clock: what it waits for frames of given lengths.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLimiter.h"

namespace {

using engine::FrameLimiter;

// Time moves only when a frame "works" or the limiter sleeps; a sleep may overshoot.
class ScriptedClock final : public FrameLimiter::Clock {
public:
    double now = 100;
    double overshoot = 0;
    std::vector<double> sleeps;
    double NowSeconds() override { return now; }
    void SleepSeconds(double s) override {
        sleeps.push_back(s);
        now += s + overshoot;
    }
};

constexpr double Frame60 = 1.0 / 60;

TEST(FrameLimiter, ShortFramesWaitOutTheRestOfTheirSixtieth) {
    ScriptedClock clock;
    FrameLimiter limiter(60, clock);
    EXPECT_EQ(limiter.Wait(), 0.0);  // the first frame starts at once
    const double start = clock.now;
    for (int i = 0; i < 120; ++i) {
        clock.now += 0.004;  // 4 ms of work
        EXPECT_NEAR(limiter.Wait(), Frame60 - 0.004, 1e-9) << "frame " << i;
    }
    // 120 frames took two seconds: 60 a second, not 250.
    EXPECT_NEAR(clock.now - start, 2.0, 1e-9);
}

TEST(FrameLimiter, AnOvershotSleepIsMadeUpByTheNextWait) {
    ScriptedClock clock;
    clock.overshoot = 0.002;
    FrameLimiter limiter(60, clock);
    limiter.Wait();
    const double start = clock.now;
    for (int i = 0; i < 60; ++i) {
        clock.now += 0.004;
        limiter.Wait();
    }
    // Each sleep ran 2 ms long, yet the rate holds within one overshoot over the second.
    EXPECT_NEAR(clock.now - start, 1.0, 0.0021);
    EXPECT_LT(clock.sleeps.back(), Frame60 - 0.004);
}

TEST(FrameLimiter, ALateFrameIsNotFollowedByABurst) {
    ScriptedClock clock;
    FrameLimiter limiter(60, clock);
    limiter.Wait();
    clock.now += 0.004;
    limiter.Wait();
    clock.now += 0.100;  // a hitch of six frames' time
    EXPECT_EQ(limiter.Wait(), 0.0);
    clock.now += 0.004;
    // The frame after the hitch still gets its whole sixtieth.
    EXPECT_NEAR(limiter.Wait(), Frame60 - 0.004, 1e-9);
}

TEST(FrameLimiter, TableOfCaps) {
    struct Case {
        int cap;
        double work;
        double wait;
    };
    const Case cases[] = {
        {0, 0.001, 0.0},                 // no cap: never waits
        {-5, 0.001, 0.0},                // a nonsense cap is no cap
        {30, 0.010, 1.0 / 30 - 0.010},
        {144, 0.002, 1.0 / 144 - 0.002},
        {60, 0.020, 0.0},                // a frame slower than the cap waits nothing
    };
    for (const Case& c : cases) {
        ScriptedClock clock;
        FrameLimiter limiter(c.cap, clock);
        limiter.Wait();
        for (int i = 0; i < 5; ++i) {
            clock.now += c.work;
            EXPECT_NEAR(limiter.Wait(), c.wait, 1e-9) << "cap " << c.cap << " work " << c.work;
        }
    }
}

}  // namespace
