/*
 * Answers time queries by reading the current world's clock on each call, so nothing is cached
 * here and a change of world takes effect at once.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
WorldClock& Clock() { return detail::CurrentWorldOrDie().clock(); }
}  // namespace

// Inside a fixed step this is the fixed step length, so speed * deltaTime() gives the right
// distance there as well as in a normal frame.
float Time::deltaTime() {
    const WorldClock& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::time() {
    const WorldClock& c = Clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() { return Clock().time; }
float Time::timeSinceLevelLoad() { return static_cast<float>(Clock().timeSinceLevelLoad); }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
std::int64_t Time::frameCount() { return Clock().frameCount; }
float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float s) { Clock().timeScale = s < 0 ? 0 : s; }
// A value outside the limits is ignored, not clamped, and the old step stays in force.
void Time::SetFixedDeltaTime(float s) {
    if (s >= kMinFixedTimestep && s <= kMaxFixedTimestep) Clock().fixedDeltaTime = s;
}

}  // namespace engine
