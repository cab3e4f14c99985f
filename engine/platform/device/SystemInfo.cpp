/*
 * Collects hardware facts from the system, with the current world's overrides put first for memory
 * and graphics device. The memory size is read once per world and kept; the graphics name is
 * whatever was last set for the world. Without a current world the memory is read afresh on each
 * call and the graphics name is the headless text.
 */
#include "engine/platform/device/SystemInfo.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/device/Application.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace engine {

int SystemInfo::ParseMemTotalMB(std::string_view text) {
    std::size_t at = text.find("MemTotal:");
    if (at == std::string_view::npos) return 0;
    // 9 is the length of "MemTotal:".
    std::size_t i = at + 9;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    long long kb = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), kb);
    // from_chars reports a missing or overflowing number through ec; zero and negative amounts are
    // refused as well.
    if (ec != std::errc() || kb <= 0) return 0;
    std::string_view rest = text.substr(end - text.data());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!rest.starts_with("kB")) return 0;
    // Whole megabytes, rounded down: "MemTotal: 16314508 kB" gives 15932.
    return static_cast<int>(kb / 1024);
}

int SystemInfo::systemMemorySize() {
    if (World::Current()) {
        // The override is returned without being stored, so clearing it brings the real amount
        // back.
        if (auto& o = Application::overrides(); o.systemMemorySize) return *o.systemMemorySize;
        // -1 means not read yet. A failed read is stored as 0 and is not tried again in this
        // world.
        if (memoryMB_.get() >= 0) return memoryMB_.get();
    }
    std::ifstream in("/proc/meminfo");
    std::stringstream s;
    s << in.rdbuf();
    int mb = in ? ParseMemTotalMB(s.str()) : 0;
    if (World::Current()) memoryMB_ = mb;  // the amount does not change while we run
    return mb;
}

std::string SystemInfo::graphicsDeviceName() {
    if (!World::Current()) return std::string(headlessGraphicsDeviceName);
    if (auto& o = Application::overrides(); o.graphicsDeviceName) return *o.graphicsDeviceName;
    const std::string& name = graphicsName_.get();
    // An empty name means that none has been set for this world.
    return name.empty() ? std::string(headlessGraphicsDeviceName) : name;
}

void SystemInfo::SetGraphicsDeviceName(std::string name) { graphicsName_ = std::move(name); }

std::string SystemInfo::operatingSystem() {
#if defined(__unix__) || defined(__APPLE__)
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
#endif
    return "unknown";
}

int SystemInfo::processorCount() {
    // The standard allows 0 here when the count is unknown; callers get at least 1.
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

}  // namespace engine
