/*
 * Spaces frames by keeping the time at which the next one is due and sleeping until then. The
 * first call only starts the schedule.
 */
#include "engine/core/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
class Steady final : public FrameLimiter::Clock {
public:
    double NowSeconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepSeconds(double s) override { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
};
}  // namespace

FrameLimiter::Clock& FrameLimiter::SteadyClock() {
    static Steady clock;
    return clock;
}

FrameLimiter::FrameLimiter(int maxFramesPerSecond, Clock& clock)
    : maxFps_(maxFramesPerSecond > 0 ? maxFramesPerSecond : 0), clock_(clock), period_(maxFps_ ? 1.0 / maxFps_ : 0) {}

// At 50 frames a second the period is 0.02. A first call at 10.00 sets the due time to 10.02; a
// call at 10.015 sleeps 0.005 and moves it to 10.04; a late call at 10.05 returns 0 and moves it
// to 10.07.
double FrameLimiter::Wait() {
    if (!maxFps_) return 0;
    const double now = clock_.NowSeconds();
    if (!started_) {
        started_ = true;
        due_ = now + period_;
        return 0;
    }
    double waited = 0;
    if (now < due_) {
        waited = due_ - now;
        clock_.SleepSeconds(waited);
        // Turns follow one another by the period, so a sleep that overshot is made up next frame.
        due_ += period_;
    } else {
        due_ = now + period_;
    }
    return waited;
}

}  // namespace engine
