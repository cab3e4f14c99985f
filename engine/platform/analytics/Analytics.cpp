/*
 * Turns an event into one JSON line through AnalyticsEventText, keeps it in the current world's
 * list of recent lines, then appends it to the log if the world has a profile directory. A full
 * log is moved aside before the append. A refused event changes neither the list nor the file.
 */
#include "engine/platform/analytics/Analytics.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Moves a full log aside so the file never grows without bound.
void RotateIfFull(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A log that does not exist yet sets ec too, so the first event has nothing to move. A file of
    // 1048575 bytes still takes one more line, as only the size before the append counts.
    if (ec || size < Analytics::MaxFileBytes) return;
    fs::path old = path;
    old.replace_filename("analytics.1.jsonl");
    fs::rename(path, old, ec);
    if (ec) Log::Warning("analytics: cannot move ", path.string(), " aside: ", ec.message());
}
}  // namespace

std::string Analytics::LogPath() {
    World* w = World::Current();
    if (!w || w->options().profileDir.empty()) return {};
    return (fs::path(w->options().profileDir) / FileName).string();
}

const std::deque<std::string>& Analytics::RecentEvents() { return state_.get().recent; }

bool Analytics::CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    std::string line;
    std::string error;
    if (!AnalyticsEventText::Format(name, parameters, AnalyticsEventText::NowText(), line, error)) {
        Log::Warning("analytics: ", error);
        return false;
    }
    State& s = state_.get();
    // Kept before the file is touched, so the list holds the event even when the write below
    // fails.
    s.recent.push_back(line);
    while (s.recent.size() > RecentCount) s.recent.pop_front();

    const std::string path = LogPath();
    if (path.empty()) return true;
    RotateIfFull(path);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Pushes the buffered line out now, so that a failed write shows in the check below.
    out.flush();
    if (!out) {
        Log::Warning("analytics: cannot write ", path);
        return false;
    }
    return true;
}

}  // namespace engine
