// One analytics event as a line of JSON; names are checked here so that nothing a player
// typed can break the line or pose as another field.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<bool, int, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEventText {
    static constexpr std::size_t MaxNameLength = 64;
    static constexpr std::size_t MaxParameters = 25;
    static constexpr std::size_t MaxTextBytes = 256;

    // A letter first, then letters, digits and '_'; at most MaxNameLength characters.
    static bool IsValidName(std::string_view name);
    // {"time": ISO-8601 UTC, "event": name, "params": {...}} with texts cut to MaxTextBytes at a
    // character boundary; false (and `error`) for a refused name or parameter list.
    static bool Format(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                       std::string_view timeText, std::string& line, std::string& error);
    // The current UTC time as "YYYY-MM-DDTHH:MM:SSZ".
    static std::string NowText();
};

}  // namespace engine
