#include "netservice/server/NameRules.h"

#include <cstdint>

namespace netservice {

namespace {

bool Forbidden(uint32_t cp) {
    if (cp < 0x20 || cp == 0x7F) return true;               // C0 controls, ESC among them, and DEL
    if (cp >= 0x80 && cp <= 0x9F) return true;              // C1 controls (CSI and friends)
    if (cp == 0x061C || cp == 0x200E || cp == 0x200F) return true;  // direction marks
    if (cp >= 0x202A && cp <= 0x202E) return true;          // embeddings and overrides
    if (cp >= 0x2066 && cp <= 0x2069) return true;          // isolates
    if (cp == 0x2028 || cp == 0x2029) return true;          // line and paragraph separators
    return false;
}

}  // namespace

std::string NameProblem(const std::string& name) {
    const auto* s = reinterpret_cast<const uint8_t*>(name.data());
    size_t n = name.size(), i = 0;
    while (i < n) {
        uint8_t c = s[i];
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        if (i + len > n) return "not valid UTF-8";
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        if (Forbidden(cp)) return "has control or text direction characters";
        i += len;
    }
    return {};
}

}  // namespace netservice
