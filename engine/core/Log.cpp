/*
 * Prefixes a message with its level, prints it to stderr if it reaches the shared threshold, and
 * passes the same line to the current world if there is one. The threshold is atomic, so threads
 * can read and change it without a lock.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

#include "engine/core/World.h"

namespace engine::Log {

namespace {
// Process-wide on purpose: stderr is one stream whatever the number of worlds.
std::atomic<int> stderrLevel{static_cast<int>(LogLevel::Info)};

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    std::string line = std::string("[") + LevelName(level) + "] " + std::string(message);
    // Gates stderr alone: with the threshold at Warning (2), an Info (1) line is not printed but
    // still reaches WriteLog.
    if (static_cast<int>(level) >= stderrLevel.load()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (World* w = World::Current()) w->WriteLog(level, line);
}

void SetStderrLevel(LogLevel level) { stderrLevel = static_cast<int>(level); }
LogLevel StderrLevel() { return static_cast<LogLevel>(stderrLevel.load()); }

// Matches exact lower-case names. On failure out is left untouched, so a caller's default
// survives.
bool ParseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"warn", LogLevel::Warning}, {"error", LogLevel::Error}};
    for (auto& [n, l] : names)
        if (n == text) {
            out = l;
            return true;
        }
    return false;
}

}  // namespace engine::Log
