// The game's own room properties and how a peer reads them back. All four are lobby-visible,
// so the room list sees mode, map and privacy without joining.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "netservice/protocol/Value.h"

namespace game {

struct RoomProps {
    static constexpr const char* StartTime = "st";  // double: network time the first match started
    static constexpr const char* Mode = "md";       // byte: the room's GameMode
    static constexpr const char* Map = "mp";        // byte: the room's MapID
    static constexpr const char* Password = "ps";   // string: "" for an open room, PrivateMark otherwise
    // Stands for "this room has a password" in the lobby; the password itself only goes to the server.
    static constexpr const char* PrivateMark = "*";

    static std::vector<std::string> LobbyKeys();
    // A byte property as a number in 0..255: a byte, another integer type, or its decimal text.
    static std::optional<int> ReadByte(const netservice::Value* value);
};

}  // namespace game
