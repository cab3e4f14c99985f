// The game client's session wiring: where the room service is (settings file, environment,
// --server), the player's name from --name, the --autoplay press of a menu button, and the
// side of an online team fight from --team.
#pragma once
#include <chrono>
#include <csignal>

#include "apps/game/AppOptions.h"

namespace engine {
class World;
}

namespace app {

// Before the start-up scene is loaded, with the profile store open.
void SetUpSession(engine::World& world, const AppOptions& options);

// Headless frames are simulated as fast as they go; a run that plays online must keep to the
// wall clock, or its connection would time out in simulated seconds that took no real time.
class OnlinePacer {
public:
    explicit OnlinePacer(const AppOptions& options);
    // Before each frame of `frameTime` seconds: waits until the wall clock has caught up.
    // False when `stop` was raised meanwhile: the frame is not to be run. `waitingForWeb`: a
    // web request is out, whose time limits are wall time too; such frames keep to the clock.
    bool BeforeFrame(float frameTime, const volatile std::sig_atomic_t& stop, bool waitingForWeb = false);

private:
    bool active_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point due_;
};

}  // namespace app
