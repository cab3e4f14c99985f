// Named custom events with parameters, appended as JSON lines to a log in the world's
// profile directory: the analytics layer of our own for machines without an analytics service.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldLocal.h"
#include "engine/platform/analytics/AnalyticsEventText.h"

namespace engine {

struct Analytics {
    static constexpr const char* FileName = "analytics.jsonl";
    // Once the log reaches this size it moves to "analytics.1.jsonl" (replacing the older one).
    static constexpr std::uintmax_t MaxFileBytes = 1u << 20;
    static constexpr std::size_t RecentCount = 32;

    // False, with a warning, when the name or a parameter is refused or the line cannot be
    // written. A world without a profile directory keeps its events in memory only.
    static bool CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    static bool CustomEvent(std::string_view name, std::string_view parameter, AnalyticsValue value) {
        return CustomEvent(name, {AnalyticsParameter{std::string(parameter), std::move(value)}});
    }

    // The current world's log file; empty when the world has no profile directory.
    static std::string LogPath();
    // The last RecentCount event lines of the current world, oldest first.
    static const std::deque<std::string>& RecentEvents();

private:
    struct State {
        std::deque<std::string> recent;
    };
    static inline WorldLocal<State> state_{};
};

}  // namespace engine
