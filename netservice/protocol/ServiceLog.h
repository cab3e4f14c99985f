// Where the service's own components write their log lines; the host decides where they go.
#pragma once
#include <functional>
#include <string>

namespace netservice {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

using LogSink = std::function<void(LogLevel, const std::string&)>;

}  // namespace netservice
