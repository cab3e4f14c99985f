/*
 * Averages the frame rate over short intervals and draws it with the network round trip on each
 * update.
 */
#include "game/device/FPSLogger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/device/Screen.h"
#include "engine/ui/DebugOverlay.h"
#include "game/data/StorageController.h"
#include "netservice/client/Network.h"

namespace game {

ENGINE_REGISTER(FPSLogger) { t.Field("FpsUpdateInterval", &FPSLogger::FpsUpdateInterval); }

void FPSLogger::Start() {
    if (StorageController* s = StorageController::instance) SetEnabled(s->isDevelopmentBuild);
}

void FPSLogger::Update() {
    const float dt = engine::Time::deltaTime();
    // A frame of 0.02 s at time scale 1 adds 50; a frame with no elapsed time is skipped to avoid
    // dividing by zero.
    if (dt > 0) accum += engine::Time::timeScale() / dt;
    frames += 1;
    timeLeft -= dt;
    // The countdown starts at 0, so the very first frame already gives a reading.
    if (timeLeft <= 0) {
        // The mean of the per-frame rates, cut to a whole number; at least one frame has been
        // counted by now.
        currnetFPS = static_cast<int>(accum / static_cast<float>(frames));
        minFPS = std::min(minFPS, currnetFPS);
        maxFPS = std::max(maxFPS, currnetFPS);
        accum = 0;
        frames = 0;
        timeLeft = FpsUpdateInterval;
    }
    const netservice::Network* net = netservice::Network::Current();
    const long rtt = net ? std::lround(net->roundTripMs()) : 0;
    engine::DebugOverlay::BeginVertical(0, 0.525f * static_cast<float>(engine::Screen::height()), 230);
    engine::DebugOverlay::Label("F: " + std::to_string(currnetFPS), 45, engine::Color::white(), true);
    engine::DebugOverlay::Label("P: " + std::to_string(rtt), 45, engine::Color::white(), true);
    engine::DebugOverlay::EndVertical();
}

}  // namespace game
