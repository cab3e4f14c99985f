/*
 * Lists the property keys shown in the lobby and reads a property back as a number, so that join
 * code can reject unusable values.
 */
#include "game/net/RoomProps.h"

#include <cstdint>

#include "engine/core/GeneralUtils.h"

namespace game {

std::vector<std::string> RoomProps::LobbyKeys() { return {StartTime, Mode, Map, Password}; }

std::optional<int> RoomProps::ReadByte(const netservice::Value* value) {
    if (!value) return std::nullopt;
    long long n = -1;
    if (const auto* b = value->Get<std::uint8_t>()) n = *b;
    else if (const auto* s = value->Get<std::int16_t>()) n = *s;
    else if (const auto* i = value->Get<std::int32_t>()) n = *i;
    else if (const auto* l = value->Get<std::int64_t>()) n = *l;
    else if (const auto* text = value->Get<std::string>()) {
        // Three digits at most keep std::stoll from overflowing; "007" gives 7, while "300" gets
        // through here and fails the range check below.
        if (text->empty() || text->size() > 3 || !engine::GeneralUtils::IsDigitsOnly(*text))
            return std::nullopt;
        n = std::stoll(*text);
    } else {
        return std::nullopt;
    }
    if (n < 0 || n > 255) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace game
