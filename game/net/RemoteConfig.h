// The game's remote configuration document: cross-promotion on or off, the applications to
// promote and one new-game banner for the main menu; where it is fetched from, and the reading
// of its text, which comes from outside and is trusted for nothing.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game {

struct JsonAppConfig {
    std::string Name, Icon, UrlAndroid, UrlIOS, Id;
    int v_and = 0, v_ios = 0, AdsPeriod = 0;
};

struct JsonNewGameBannerConfig {
    std::string Id;
    bool IsActive = false;
    std::string Image, AndroidUrl, iOSUrl, gameTitle;
};

struct AppsData {
    bool isAdsActive = false;
    std::vector<JsonAppConfig> Apps;
    std::optional<JsonNewGameBannerConfig> NewGameBanner;
};

namespace RemoteConfig {
inline constexpr std::size_t MaxDocumentBytes = 256 * 1024;
inline constexpr std::size_t MaxApps = 64;
inline constexpr std::size_t MaxTextBytes = 2048;  // any one text of the document
inline constexpr std::size_t MaxIdBytes = 64;      // an application id (it names a preferences key)

// The document, or none with `error` saying why (not JSON, not an object, too large). A field
// of the wrong type or too long is left at its default; an app or banner id over MaxIdBytes
// drops that record.
std::optional<AppsData> Parse(const std::string& text, std::string& error);
// The preferences key "HasTried" + id of a banner, or empty when the id cannot name one (empty,
// over MaxIdBytes, or not printable ASCII without spaces).
std::string TriedKey(const std::string& id);
}  // namespace RemoteConfig

// Where the document comes from and which authorities its server's certificate must chain to:
// the first that is set of the --config-url / --config-ca flags, GAME_CONFIG_URL /
// GAME_CONFIG_CA and the "configUrl" / "configCaFile" entries of the profile's settings.json;
// else the development server of tools/serve_config.py and the system's authorities.
struct RemoteConfigSettings {
    static constexpr const char* SettingsFile = "settings.json";
    static constexpr const char* UrlVariable = "GAME_CONFIG_URL";
    static constexpr const char* CaVariable = "GAME_CONFIG_CA";
    static constexpr const char* DefaultUrl = "https://localhost:8443/config.json";

    std::string url = DefaultUrl;
    std::string caFile;  // empty: the system's

    // An address that is not https is named in `problems` and skipped.
    static RemoteConfigSettings Resolve(const std::string& profileDir, const std::string& urlFlag,
                                        const std::string& caFlag, std::vector<std::string>& problems);
    static bool IsHttpsUrl(const std::string& url);
};

}  // namespace game
