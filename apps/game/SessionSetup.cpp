#include "apps/game/SessionSetup.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/StorageController.h"
#include "game/ui/MenuAutoplay.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkSettings.h"

namespace app {

void SetUpSession(engine::World& world, const AppOptions& options) {
    engine::WorldScope scope(world);
    std::vector<std::string> problems;
    const auto address = netservice::NetworkSettings::Resolve(options.profileDir, options.server, problems);
    for (const std::string& p : problems) engine::Log::Warning("room service address: ", p, "; not used");
    netservice::Network::Of(world).SetTransportFactory(netservice::EnetTransportFactory(address));
    engine::Log::Info("room service at ", address.host, ":", address.port);
    if (!options.playerName.empty()) game::StorageController::SetPlayerName(options.playerName);
    if (auto button = game::MenuAutoplay::Parse(options.autoplay)) world.AddSystem<game::MenuAutoplay>(*button);
}

// Simulated frames against a real room server, whose clock is wall time: one frame per frame
// time of wall time, so the run stays in step with the room.
OnlinePacer::OnlinePacer(const AppOptions& o)
    : active_(o.headless ? o.autoplay == "teamfight" : o.UsesFixedStep() && !o.offline && o.autoplay != "offline") {}

bool OnlinePacer::BeforeFrame(float frameTime, const volatile std::sig_atomic_t& stop) {
    if (!active_) return !stop;
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    // In short naps, so a stop is seen within a millisecond and no later frame runs.
    while (!stop && std::chrono::steady_clock::now() < due_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(frameTime));
    return !stop;
}

}  // namespace app
