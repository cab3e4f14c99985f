// Where the game's room server is, decided here and nowhere else: the first that is set and
// sound of the --server flag, GAME_ROOM_SERVER=host:port and the "server" entry of the
// profile's settings file, else the local default. The game holds no address of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/client/ClientSession.h"

namespace netservice {

struct NetworkSettings {
    static constexpr const char* SettingsFile = "settings.json";  // {"server": "host:port"}
    static constexpr const char* EnvironmentVariable = "GAME_ROOM_SERVER";

    std::string host = "127.0.0.1";
    uint16_t port = 5055;
    // The service's other workers ("host:5055,5056,5057"): tried in turn when one does not answer.
    std::vector<uint16_t> morePorts;

    // `profileDir` and `flag` may be empty. What could not be used (a broken file, a bad
    // entry) is named in `problems` and skipped; the address then comes from the next source.
    static NetworkSettings Resolve(const std::string& profileDir, const std::string& flag,
                                   std::vector<std::string>& problems);
    // For programs with no profile and no flag: the environment, else the default.
    static NetworkSettings FromEnvironment();
    // "host:port[,port...]" or "host"; false (and `out` untouched) when it does not parse.
    static bool Parse(const std::string& text, NetworkSettings& out);
};

// The one maker of the transport for real play: ENet to `settings`.
TransportFactory EnetTransportFactory(NetworkSettings settings);

}  // namespace netservice
