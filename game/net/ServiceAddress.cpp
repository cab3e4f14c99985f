/*
 * Finds the room server's address and hands it to the network. Resolve starts from default
 * settings and applies the profile's file, then the environment variable, then the command-line
 * flag, so a later valid source overrides an earlier one. A source that cannot be used adds a line
 * to problems, and the next is still tried.
 */
#include "game/net/ServiceAddress.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "netservice/client/Network.h"
#include "netservice/transport/EnetClientTransport.h"

namespace game {

namespace {

constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// The "server" entry of the profile's settings file; empty when there is none.
std::string FromFile(const std::string& profileDir, std::vector<std::string>& problems) {
    if (profileDir.empty()) return {};
    const std::filesystem::path path = std::filesystem::path(profileDir) / ServiceAddress::SettingsFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    const std::string where = std::string(ServiceAddress::SettingsFile);
    // On failure file_size returns the largest uintmax_t, so the size test already turns down a
    // file whose size cannot be read.
    if (std::filesystem::file_size(path, ec) > kMaxSettingsBytes || ec) {
        problems.push_back(where + ": too large or unreadable");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value in place of a throw.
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

void Take(const std::string& text, const std::string& source, netservice::NetworkSettings& into,
          std::vector<std::string>& problems) {
    // Empty text means the source says nothing, so the earlier value stands and no problem is
    // noted.
    if (text.empty()) return;
    if (!netservice::NetworkSettings::Parse(text, into))
        problems.push_back(source + ": \"" + text + "\" is not host:port (port 1..65535)");
}

}  // namespace

netservice::NetworkSettings ServiceAddress::Resolve(const std::string& profileDir, const std::string& flag,
                                                    std::vector<std::string>& problems) {
    netservice::NetworkSettings s;
    Take(FromFile(profileDir, problems), SettingsFile, s, problems);
    if (const char* env = std::getenv("GAME_ROOM_SERVER")) Take(env, "GAME_ROOM_SERVER", s, problems);
    Take(flag, "--server", s, problems);
    return s;
}

void ServiceAddress::Apply(netservice::Network& network, const netservice::NetworkSettings& s) {
    // The settings are captured by value, because the factory may run after the caller's object is
    // gone.
    network.SetTransportFactory([s] { return std::make_unique<netservice::EnetClientTransport>(s.host, s.port); });
}

}  // namespace game
