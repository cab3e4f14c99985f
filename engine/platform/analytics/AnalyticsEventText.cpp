/*
 * Builds the text of one analytics event. Format checks the event name, the number of parameters
 * and each parameter name before it assembles the JSON object, and it sets `line` only when all of
 * them pass. Names that break the rules are refused, while long text values are shortened and
 * kept.
 */
#include "engine/platform/analytics/AnalyticsEventText.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Plain ASCII ranges, so the answer does not depend on the C locale as std::isalpha would.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string CutText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // The byte at `end` is the first one dropped; if it is a continuation byte, the cut falls
    // inside a character. With limit 256 and a two-byte character at 255 and 256, end steps back
    // to 255 and the whole character goes.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
}  // namespace

bool AnalyticsEventText::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || !IsLetter(name.front())) return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    return true;
}

bool AnalyticsEventText::Format(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                                std::string_view timeText, std::string& line, std::string& error) {
    if (!IsValidName(name)) {
        // A refused name can be of any length, so the message quotes at most 64 bytes of it.
        error = "event name \"" + CutText(std::string(name), MaxNameLength) + "\" is not allowed";
        return false;
    }
    if (parameters.size() > MaxParameters) {
        error = "event \"" + std::string(name) + "\" has more than " + std::to_string(MaxParameters) + " parameters";
        return false;
    }
    // The ordered kind keeps members in the order they were added; the default one would sort them
    // by key.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        if (!IsValidName(p.name)) {
            error = "event \"" + std::string(name) + "\": parameter name \"" + CutText(p.name, MaxNameLength) +
                    "\" is not allowed";
            return false;
        }
        // Without this check the assignment below would silently replace the earlier value.
        if (params.contains(p.name)) {
            error = "event \"" + std::string(name) + "\": parameter \"" + p.name + "\" given twice";
            return false;
        }
        // Each value keeps its JSON type: a bool stays true or false, an int a number. The library
        // writes a NaN or infinite double as null.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) params[p.name] = CutText(v, MaxTextBytes);
                else params[p.name] = v;
            },
            p.value);
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["time"] = std::string(timeText);
    doc["event"] = std::string(name);
    doc["params"] = std::move(params);
    // Broken UTF-8 from outside becomes U+FFFD instead of failing the whole line.
    line = doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return true;
}

std::string AnalyticsEventText::NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and a terminator, so 32 bytes are enough for four-digit years.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

}  // namespace engine
