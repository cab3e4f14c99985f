// Where the game's room server is. The address comes from the environment
// (GAME_ROOM_SERVER=host:port), else the local default; the game holds no address of its own.
#pragma once
#include <cstdint>
#include <string>

namespace netservice {

struct NetworkSettings {
    std::string host = "127.0.0.1";
    uint16_t port = 5055;

    static NetworkSettings FromEnvironment();
    // "host:port" or "host"; false (and `out` untouched) when it does not parse.
    static bool Parse(const std::string& text, NetworkSettings& out);
};

}  // namespace netservice
