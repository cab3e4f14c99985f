// Fetches the remote configuration once the main menu is up: after 0.5 s an HTTPS GET of the
// configured address off the frame loop; a sound document is kept in the profile's cache and
// announced through ConfigsLoaded, a failed or broken one is logged and announces nothing new.
// Until a fetch answers, the cached document of an earlier run stands in.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/net/RemoteConfig.h"

namespace game {

class NetworkManager : public engine::Behaviour {
    ENGINE_COMPONENT(NetworkManager, engine::Behaviour)

    static constexpr float StartDelay = 0.5f;
    static constexpr long TimeoutMs = 4000;
    static constexpr const char* CacheFile = "remote-config.json";  // in the profile's cache/

    static inline engine::WorldLocal<engine::Event<const AppsData&>> ConfigsLoaded;
    static inline engine::WorldLocal<std::optional<AppsData>> CashedAppsData;
    // The address and the authorities; set by the game from its settings before the menu.
    static inline engine::WorldLocal<RemoteConfigSettings> settings;
    // For the report: "none" (not asked yet), "fetching", "fetched", "failed" or "cached"
    // (the fetch failed, the cached document stands), and why it failed.
    static inline engine::WorldLocal<std::string> state{std::string("none")};
    static inline engine::WorldLocal<std::string> reason{std::string{}};

    // scene data; empty: the settings' address
    std::string configsUrl;

    // Before the first frame: the cached document at once, then one fetch per process.
    void Start() override;
    void LoadJsonData(const std::string& url);

    // The profile's cache folder ("" without a profile), made when missing.
    static std::string CacheFolder();

private:
    engine::Routine LoadRoutine(std::string url);
    static void OnAnswerStatic(const std::string& url, bool ok, const std::string& body, const std::string& error);
    static inline engine::WorldLocal<bool> fetchStarted{false};
};

}  // namespace game
