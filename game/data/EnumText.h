// Enum values to and from their names (the names data files and scene names use).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Reflection.h"

namespace game {

// The value's name, or its number as text when it has none (a byte from a peer can be anything).
template <class E>
std::string EnumName(E value) {
    const int v = static_cast<int>(static_cast<std::underlying_type_t<E>>(value));
    for (const auto& [name, number] : engine::EnumNames<E>::get())
        if (number == v) return name;
    return std::to_string(v);
}

// False, leaving `out` alone, when no value has that name.
template <class E>
bool TryParseEnum(std::string_view text, E& out, bool ignoreCase = false) {
    auto same = [ignoreCase](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (ignoreCase) {
                if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
                if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
            }
            if (x != y) return false;
        }
        return true;
    };
    for (const auto& [name, number] : engine::EnumNames<E>::get())
        if (same(name, text)) {
            out = static_cast<E>(number);
            return true;
        }
    return false;
}

// True when the number is one of the enumeration's named values.
template <class E>
bool IsDefinedEnum(int number) {
    for (const auto& entry : engine::EnumNames<E>::get())
        if (entry.second == number) return true;
    return false;
}

}  // namespace game
