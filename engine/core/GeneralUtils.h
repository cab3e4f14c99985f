// Small helpers every subsystem uses: byte and short packing for the network, colour
// text, digit checks and hierarchy chores.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class GameObject;
class Transform;

struct GeneralUtils {
    // Clamped to [0, 255], truncated toward zero: every byte sent over the network goes through here.
    static std::uint8_t ByteIt(float value);
    // Clamped to [-32768, 32767], truncated toward zero: the 16-bit values of replication streams.
    static std::int16_t ShortIt(float value);
    // Six upper-case hexadecimal digits RRGGBB.
    static std::string ColorToHex(Color color);
    // RRGGBB (an optional leading '#') to a colour with full opacity; black for text that is not a colour.
    static Color HexToColor(std::string_view hex);
    // True when every character is a decimal digit, also for the empty text.
    static bool IsDigitsOnly(std::string_view text);
    static void SetLayerRecursively(GameObject* object, int layer);
    // Destroys every child at the end of the frame.
    static void RemoveAllChilds(Transform* transform);
};

}  // namespace engine
