/*
 * Steps through UTF-8 text one code point at a time, with Next as the decoder behind both counting
 * and cutting. Next moves at least one byte forward on each call, so loops that run while pos is
 * below the size end even on malformed input. Append goes the other way, from code point to bytes.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// pos must be below s.size(), because the first byte is read unchecked.
std::uint32_t Next(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) { ++pos; return b0; }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else { ++pos; return 0xFFFD; }
    if (pos + extra >= s.size()) { pos = s.size(); return 0xFFFD; }  // cut short at the end
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // Stops at the offending byte, which the next call reads afresh: C3 41 gives U+FFFD, then
        // A.
        if ((b & 0xC0) != 0x80) { pos += i; return 0xFFFD; }
        // For C3 A9, 03 shifted left by 6 is C0, and the low bits 29 make it E9.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

std::size_t Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) Next(s, pos);
    return n;
}

std::string Truncate(std::string_view s, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < s.size(); ++n) Next(s, pos);
    return std::string(s.substr(0, pos));
}

std::string DropLast(std::string_view s) {
    // last trails pos by one character; an empty text leaves both at 0 and stays empty.
    std::size_t pos = 0, last = 0;
    while (pos < s.size()) {
        last = pos;
        Next(s, pos);
    }
    return std::string(s.substr(0, last));
}

void Append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::utf8
