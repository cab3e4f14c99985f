// The room the client is in, as far as the server has told it.
#pragma once
#include <map>
#include <string>

#include "netservice/protocol/Records.h"

namespace netservice {

struct ClientRoom {
    std::string name;
    int32_t localActor = 0;
    int32_t master = 0;
    bool hasPassword = false;
    RoomOptions options;
    Table properties;
    std::map<int32_t, std::string> players;  // actor -> nickname

    size_t PlayerCount() const { return players.size(); }
    uint8_t MaxPlayers() const { return options.maxPlayers; }
    bool IsOpen() const { return options.isOpen; }
    bool IsVisible() const { return options.isVisible; }
    const Value* Property(const std::string& key) const {
        auto it = properties.find(key);
        return it == properties.end() ? nullptr : &it->second;
    }
};

}  // namespace netservice
