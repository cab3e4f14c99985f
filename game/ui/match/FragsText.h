// The texts of the frags widget: the match clock as "MM:SS" from a table of two-digit
// strings (no number formatting each frame), the wave counted from 1.
#pragma once
#include <array>
#include <string>

namespace game {

struct FragsText {
    // "00" .. "60"; entry i is i in two digits.
    static const std::array<std::string, 61>& TimeStrings();
    // Writes minutes:seconds of `seconds` into `label` (whole hours dropped, so 75:05 shows
    // 15:05). A negative span leaves `label` as it was and gives false.
    static bool LevelTime(double seconds, std::string& label);
    // Waves are counted from 0 and shown from 1.
    static std::string Wave(int wave) { return std::to_string(wave + 1); }
};

}  // namespace game
