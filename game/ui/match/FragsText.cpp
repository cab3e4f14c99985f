#include "game/ui/match/FragsText.h"

#include <cmath>

namespace game {

const std::array<std::string, 61>& FragsText::TimeStrings() {
    static const std::array<std::string, 61> table = [] {
        std::array<std::string, 61> t;
        for (int i = 0; i < 61; ++i) t[static_cast<std::size_t>(i)] = std::string{char('0' + i / 10), char('0' + i % 10)};
        return t;
    }();
    return table;
}

// The components truncate toward zero, as a time span's do; a span just below zero with a
// whole minute (-60.2 s: -1 min, 0 s) has no row in the table either, so it leaves the text too.
bool FragsText::LevelTime(double seconds, std::string& label) {
    if (!std::isfinite(seconds)) return false;
    const double whole = std::trunc(seconds);
    if (whole < 0 || std::fabs(whole) > 1e15) return false;
    const long long total = static_cast<long long>(whole);
    const int s = static_cast<int>(total % 60);
    const int m = static_cast<int>((total / 60) % 60);
    label.clear();
    label.reserve(5);
    label += TimeStrings()[static_cast<std::size_t>(m)];
    label += ':';
    label += TimeStrings()[static_cast<std::size_t>(s)];
    return true;
}

}  // namespace game
