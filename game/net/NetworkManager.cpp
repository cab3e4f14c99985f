/*
 * Fetches a remote configuration document once and shares it with later visits to the menu. Start
 * first publishes the copy cached on disk, if it parses, then asks the web for a newer one after a
 * short delay. The answer replaces the data and the cache file when it parses; otherwise the
 * earlier data stays.
 */
#include "game/net/NetworkManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/web/WebRequests.h"

namespace game {

namespace fs = std::filesystem;

ENGINE_REGISTER(NetworkManager) { t.Field("configsUrl", &NetworkManager::configsUrl); }

namespace {
std::optional<std::string> ReadFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    // Asks for one byte more than allowed: a file of exactly the limit passes, while a longer one
    // fills the extra byte and is refused without reading the rest.
    text.resize(limit + 1);
    in.read(text.data(), static_cast<std::streamsize>(limit + 1));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit) return std::nullopt;
    return text;
}
}  // namespace

// Creates the folder on demand. An empty result means there is no place for a cache, and both
// callers then work without one.
std::string NetworkManager::CacheFolder() {
    engine::World* w = engine::World::Current();
    if (!w || w->options().profileDir.empty()) return {};
    const fs::path dir = fs::path(w->options().profileDir) / "cache";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return ec ? std::string{} : dir.string();
}

void NetworkManager::Start() {
    if (fetchStarted.get()) {
        // A later visit to the menu: what we have, again, for this scene's banner.
        if (CashedAppsData.get()) ConfigsLoaded->Raise(*CashedAppsData.get());
        return;
    }
    // Set before the request goes out, so a menu opened while it is running does not start a
    // second one.
    fetchStarted = true;
    if (const std::string dir = CacheFolder(); !dir.empty()) {
        if (auto text = ReadFile(dir + "/" + CacheFile, RemoteConfig::MaxDocumentBytes)) {
            std::string error;
            if (auto doc = RemoteConfig::Parse(*text, error)) {
                CashedAppsData = *doc;
                state = std::string("cached");
                ConfigsLoaded->Raise(*doc);
            }
        }
    }
    LoadJsonData(configsUrl.empty() ? settings.get().url : configsUrl);
}

void NetworkManager::LoadJsonData(const std::string& url) { StartRoutine(LoadRoutine(url)); }

engine::Routine NetworkManager::LoadRoutine(std::string url) {
    co_await engine::Seconds(StartDelay);
    // Data from the cache keeps its state during the request, as it is already usable.
    if (state.get() != "cached") state = std::string("fetching");
    engine::WebRequestOptions o;
    o.caFile = settings.get().caFile;
    o.timeoutMs = TimeoutMs;
    o.maxBytes = RemoteConfig::MaxDocumentBytes;
    // The request may end after this menu is gone: the answer is still the process's.
    engine::WebRequests::Of(*engine::World::Current()).Get(url, o, [url](const engine::WebResponse& r) {
        NetworkManager::OnAnswerStatic(url, r.ok, r.body, r.error);
    });
}

void NetworkManager::OnAnswerStatic(const std::string& url, bool ok, const std::string& body, const std::string& error) {
    // Decides what a failure is called: with earlier data the state is "cached", without it
    // "failed". Listeners get no event then.
    const bool haveCache = CashedAppsData.get().has_value();
    auto fail = [&](const std::string& why) {
        engine::Log::Warning("error request [", url, ", ", why, "]");
        reason = why;
        state = std::string(haveCache ? "cached" : "failed");
    };
    if (!ok) return fail(error);
    if (body.empty()) return fail("empty document");
    std::string problem;
    std::optional<AppsData> doc = RemoteConfig::Parse(body, problem);
    if (!doc) return fail(problem);
    // Written after parsing succeeded, so a broken answer does not overwrite a good cached copy.
    if (const std::string dir = CacheFolder(); !dir.empty()) {
        std::ofstream out(dir + "/" + CacheFile, std::ios::binary | std::ios::trunc);
        out << body;
    }
    CashedAppsData = *doc;
    state = std::string("fetched");
    reason = std::string{};
    ConfigsLoaded->Raise(*doc);
}

}  // namespace game
