/*
 * Turns the text of a configuration document into an AppsData value and works out which address
 * and certificate authority file to use for fetching it. Parse checks size, syntax and top-level
 * type in that order, then copies field by field through small typed readers that leave the
 * default where a value does not fit. Resolve goes through flag, environment variable and settings
 * file and notes unusable entries in a list instead of stopping. Broken JSON is reported as text,
 * not as an exception.
 */
#include "game/net/RemoteConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {
using nlohmann::json;

// The length is read through a reference, so an overlong text is refused before it is copied. The
// limit counts bytes: 2048 are kept, 2049 leave `out` as it was.
void Text(const json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string() && it->get_ref<const std::string&>().size() <= RemoteConfig::MaxTextBytes)
        out = it->get<std::string>();
}
void Flag(const json& o, const char* key, bool& out) {
    auto it = o.find(key);
    if (it != o.end() && it->is_boolean()) out = it->get<bool>();
}
void Int(const json& o, const char* key, int& out) {
    auto it = o.find(key);
    if (it != o.end() && it->is_number_integer()) {
        // Read as 64 bits first, so that 2147483648 is seen as too large and leaves the default
        // instead of wrapping in the cast. A number written as 3.0 is a float to the library and
        // is ignored too.
        const auto v = it->get<long long>();
        if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
    }
}
}  // namespace

std::optional<AppsData> RemoteConfig::Parse(const std::string& text, std::string& error) {
    // Tested before parsing, so an oversized text costs no parse.
    if (text.size() > MaxDocumentBytes) {
        error = "the document is larger than " + std::to_string(MaxDocumentBytes) + " bytes";
        return std::nullopt;
    }
    // The third argument makes a syntax error come back as a discarded value instead of an
    // exception; the fourth lets comments in the document pass.
    const json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) {
        error = "the document is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the document is not a JSON object";
        return std::nullopt;
    }
    AppsData d;
    Flag(doc, "isAdsActive", d.isAdsActive);
    if (auto apps = doc.find("Apps"); apps != doc.end() && apps->is_array()) {
        for (const json& a : *apps) {
            // The cap counts accepted records, so skipped elements use up no place.
            if (d.Apps.size() >= MaxApps) break;
            if (!a.is_object()) continue;
            JsonAppConfig c;
            Text(a, "Name", c.Name);
            Text(a, "Icon", c.Icon);
            Text(a, "UrlAndroid", c.UrlAndroid);
            Text(a, "UrlIOS", c.UrlIOS);
            Text(a, "Id", c.Id);
            Int(a, "v_and", c.v_and);
            Int(a, "v_ios", c.v_ios);
            Int(a, "AdsPeriod", c.AdsPeriod);
            // Text lets an Id of up to 2048 bytes through, so the narrower limit needs its own
            // test. A missing Id stays empty and the record is kept.
            if (c.Id.size() <= MaxIdBytes) d.Apps.push_back(std::move(c));
        }
    }
    if (auto b = doc.find("NewGameBanner"); b != doc.end() && b->is_object()) {
        JsonNewGameBannerConfig c;
        Text(*b, "Id", c.Id);
        Flag(*b, "IsActive", c.IsActive);
        Text(*b, "Image", c.Image);
        Text(*b, "AndroidUrl", c.AndroidUrl);
        Text(*b, "iOSUrl", c.iOSUrl);
        Text(*b, "gameTitle", c.gameTitle);
        if (c.Id.size() <= MaxIdBytes) d.NewGameBanner = std::move(c);
    }
    return d;
}

std::string RemoteConfig::TriedKey(const std::string& id) {
    if (id.empty() || id.size() > MaxIdBytes) return {};
    for (unsigned char c : id)
        if (c < 0x21 || c > 0x7E) return {};
    return "HasTried" + id;
}

bool RemoteConfigSettings::IsHttpsUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8 || url.size() > 2048) return false;
    // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and fail
    // the `<= 0x20` test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
    return true;
}

RemoteConfigSettings RemoteConfigSettings::Resolve(const std::string& profileDir, const std::string& urlFlag,
                                                   const std::string& caFlag, std::vector<std::string>& problems) {
    RemoteConfigSettings s;
    std::string fileUrl, fileCa;
    if (!profileDir.empty()) {
        std::ifstream in(profileDir + "/" + SettingsFile, std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
            if (!doc.is_object()) {
                problems.push_back(std::string(SettingsFile) + " is not a JSON object");
            } else {
                if (auto it = doc.find("configUrl"); it != doc.end() && it->is_string()) fileUrl = it->get<std::string>();
                if (auto it = doc.find("configCaFile"); it != doc.end() && it->is_string()) fileCa = it->get<std::string>();
            }
        }
    }
    const char* envUrl = std::getenv(UrlVariable);
    const char* envCa = std::getenv(CaVariable);
    bool urlSet = false;
    for (auto [value, from] : {std::pair<std::string, const char*>{urlFlag, "--config-url"},
                               {envUrl ? envUrl : "", UrlVariable}, {fileUrl, "configUrl"}}) {
        if (urlSet || value.empty()) continue;
        if (!IsHttpsUrl(value)) {
            problems.push_back(std::string(from) + " \"" + value + "\" is not an https address");
            continue;
        }
        s.url = value;
        urlSet = true;
    }
    // The first non-empty path wins and is taken as it stands; an empty variable counts as unset.
    for (const std::string& value : {caFlag, std::string(envCa ? envCa : ""), fileCa})
        if (!value.empty()) {
            s.caFile = value;
            break;
        }
    return s;
}

}  // namespace game
