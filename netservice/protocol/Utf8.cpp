// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
#include "netservice/protocol/Serialize.h"

namespace netservice {

// Reads one code point per round: the lead byte gives the length and the first bits, and each
// continuation byte adds six more. Empty input is valid.
bool IsValidUtf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = s[i];
        if (c < 0x80) { ++i; continue; }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        // Subtracting cannot wrap because i < n here. A sequence cut off by the end is refused
        // before its missing bytes are read.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // C0 80 has the right shape but decodes to 0, below the two-byte minimum of 0x80, so it is
        // refused.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace netservice
