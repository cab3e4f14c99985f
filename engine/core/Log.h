// Debug log with levels: stderr for everyone, plus the current world's log file and hook.
#pragma once
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {
void Write(LogLevel level, std::string_view message);
// Process-wide threshold for stderr (files and hooks see everything at or above Debug).
void SetStderrLevel(LogLevel level);
LogLevel StderrLevel();
bool ParseLevel(std::string_view text, LogLevel& out);

template <class... A>
std::string Concat(const A&... a) {
    std::ostringstream s;
    (s << ... << a);
    return s.str();
}
template <class... A> void Debug(const A&... a) { Write(LogLevel::Debug, Concat(a...)); }
template <class... A> void Info(const A&... a) { Write(LogLevel::Info, Concat(a...)); }
template <class... A> void Warning(const A&... a) { Write(LogLevel::Warning, Concat(a...)); }
template <class... A> void Error(const A&... a) { Write(LogLevel::Error, Concat(a...)); }
}  // namespace Log

}  // namespace engine
