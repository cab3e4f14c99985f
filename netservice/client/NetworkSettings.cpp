/*
 * Works out which server address the client connects to and supplies a factory that makes ENet
 * transports for it. Text from the settings file, the environment and the flag goes through one
 * parser, and a source that parses replaces the whole earlier result, extra ports included. A
 * malformed source only adds a line to the caller's problem list, so the earlier result, or the
 * defaults, still stands.
 */
#include "netservice/client/NetworkSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GeneralUtils.h"
#include "netservice/transport/EnetClientTransport.h"

namespace netservice {

namespace {

constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// The "server" entry of the profile's settings file; empty when there is none.
std::string FromFile(const std::string& profileDir, std::vector<std::string>& problems) {
    if (profileDir.empty()) return {};
    const std::filesystem::path path = std::filesystem::path(profileDir) / NetworkSettings::SettingsFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    const std::string where = NetworkSettings::SettingsFile;
    // Checked before reading, so an oversized file is never loaded into memory.
    if (std::filesystem::file_size(path, ec) > kMaxSettingsBytes || ec) {
        problems.push_back(where + ": too large or unreadable");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(where + ": not a JSON object");
        return {};
    }
    auto it = doc.find("server");
    if (it == doc.end()) return {};
    if (!it->is_string()) {
        problems.push_back(where + ": \"server\" must be text like \"host:port\"");
        return {};
    }
    return it->get<std::string>();
}

void Take(const std::string& text, const std::string& source, NetworkSettings& into,
          std::vector<std::string>& problems) {
    // Empty text means the source is absent, which is no problem; a variable set to nothing counts
    // as unset.
    if (text.empty()) return;
    if (!NetworkSettings::Parse(text, into))
        problems.push_back(source + ": \"" + text + "\" is not host:port (port 1..65535)");
}

}  // namespace

// `out` is written only on success. Without a colon the whole text is the host and the default
// port stays.
bool NetworkSettings::Parse(const std::string& text, NetworkSettings& out) {
    if (text.empty() || text.size() > 255) return false;
    NetworkSettings s;
    auto colon = text.rfind(':');
    s.host = text.substr(0, colon);
    if (s.host.empty()) return false;
    if (colon != std::string::npos) {
        std::string ports = text.substr(colon + 1);
        // "play:7000,7001" gives port 7000 and morePorts {7001}; a trailing comma leaves an empty
        // last item, which is refused.
        for (size_t at = 0;;) {
            const size_t comma = ports.find(',', at);
            const std::string port = ports.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            // Five digits at most keep strtol from overflowing; 99999 passes here and fails the
            // range check.
            if (port.empty() || port.size() > 5 || !engine::GeneralUtils::IsDigitsOnly(port)) return false;
            long p = std::strtol(port.c_str(), nullptr, 10);
            if (p < 1 || p > 65535) return false;
            if (at == 0) s.port = uint16_t(p);
            else s.morePorts.push_back(uint16_t(p));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    out = s;
    return true;
}

NetworkSettings NetworkSettings::Resolve(const std::string& profileDir, const std::string& flag,
                                         std::vector<std::string>& problems) {
    // From the lowest up, each sound one over the last: a broken source is named even when a
    // higher one wins.
    NetworkSettings s;
    Take(FromFile(profileDir, problems), SettingsFile, s, problems);
    if (const char* env = std::getenv(EnvironmentVariable)) Take(env, EnvironmentVariable, s, problems);
    Take(flag, "--server", s, problems);
    return s;
}

NetworkSettings NetworkSettings::FromEnvironment() {
    std::vector<std::string> ignored;
    // Only the environment can contribute here, and its problems are dropped.
    return Resolve({}, {}, ignored);
}

TransportFactory EnetTransportFactory(NetworkSettings settings) {
    // Captured by value, so the factory can outlive the caller's settings.
    return [settings] { return std::make_unique<EnetClientTransport>(settings.host, settings.port, settings.morePorts); };
}

}  // namespace netservice
