// Where the room service is, as settings: the local default, then the "server" entry of the
// settings file in the player's profile directory, then GAME_ROOM_SERVER, then the --server
// flag. The code holds no address of its own beyond the local default.
#pragma once
#include <string>
#include <vector>

#include "netservice/client/NetworkSettings.h"

namespace netservice {
class Network;
}

namespace game {

struct ServiceAddress {
    static constexpr const char* SettingsFile = "settings.json";  // {"server": "host:port"}

    // `flag` may be empty. What could not be used (a broken file, a bad entry) is named in `problems`
    // and left out; the address then comes from the next source down.
    static netservice::NetworkSettings Resolve(const std::string& profileDir, const std::string& flag,
                                               std::vector<std::string>& problems);
    // The network's next connections go to this address over ENet.
    static void Apply(netservice::Network& network, const netservice::NetworkSettings& settings);
};

}  // namespace game
