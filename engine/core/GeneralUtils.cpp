/*
 * Converts floats to small integers and colours to and from text, and applies simple operations to
 * object trees. The conversions work on values alone; the tree helpers accept null and do nothing.
 */
#include "engine/core/GeneralUtils.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

std::uint8_t GeneralUtils::ByteIt(float value) {
    // Range checks come before the cast because converting an out-of-range float to an integer is
    // undefined. 254.9 gives 254.
    if (!(value > 0.0f)) return 0;  // also NaN
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(value);
}

std::int16_t GeneralUtils::ShortIt(float value) {
    // NaN would fail both comparisons below and reach the cast.
    if (std::isnan(value)) return 0;
    if (value <= -32768.0f) return -32768;
    if (value >= 32767.0f) return 32767;
    return static_cast<std::int16_t>(value);
}

std::string GeneralUtils::ColorToHex(Color color) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float ch : {color.r, color.g, color.b}) {
        float c = ch < 0 ? 0 : (ch > 1 ? 1 : ch);
        // Rounds to nearest: 0.5 becomes 127.5, then 128, written as "80". Alpha is not written.
        int v = static_cast<int>(std::lround(c * 255.0f));
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

Color GeneralUtils::HexToColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() < 6) return Color::black();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float ch[3];
    for (int i = 0; i < 3; ++i) {
        // "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0).
        int hi = nibble(hex[i * 2]), lo = nibble(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return Color::black();
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], 1.0f};
}

bool GeneralUtils::IsDigitsOnly(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void GeneralUtils::SetLayerRecursively(GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (Transform* child : object->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

void GeneralUtils::RemoveAllChilds(Transform* transform) {
    if (!transform) return;
    // Relies on Destroy being deferred, so the list of children is not changed while it is walked.
    for (Transform* child : transform->children()) Destroy(child->gameObject());
}

}  // namespace engine
