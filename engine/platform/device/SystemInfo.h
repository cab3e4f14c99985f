// Hardware facts: memory, graphics device, operating system.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/WorldLocal.h"

namespace engine {

struct SystemInfo {
    // The graphics device name a world reports while it has no renderer.
    static constexpr std::string_view headlessGraphicsDeviceName = "Null Device (headless)";

    // Physical memory in MB, from /proc/meminfo; 0 when it cannot be read.
    static int systemMemorySize();
    // The renderer's name as the driver reports it (GL_RENDERER), or the headless text.
    static std::string graphicsDeviceName();
    static std::string operatingSystem();
    static int processorCount();

    // Set by the renderer once its context exists.
    static void SetGraphicsDeviceName(std::string name);
    // MemTotal of a /proc/meminfo text in MB; 0 when the line is missing or broken.
    static int ParseMemTotalMB(std::string_view meminfo);

private:
    static inline WorldLocal<std::string> graphicsName_{};
    static inline WorldLocal<int> memoryMB_{-1};
};

}  // namespace engine
