// UTF-8 helpers for texts that count, cut and draw characters rather than bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at `pos` and moves `pos` past it; malformed bytes read as U+FFFD.
std::uint32_t Next(std::string_view s, std::size_t& pos);
std::size_t Length(std::string_view s);
// The first `count` characters of `s`.
std::string Truncate(std::string_view s, std::size_t count);
// `s` without its last character.
std::string DropLast(std::string_view s);
void Append(std::string& out, std::uint32_t codepoint);

}  // namespace engine::utf8
