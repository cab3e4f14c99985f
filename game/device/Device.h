// Whether this is a weak phone, and what we know of its graphics chip. Tests and pictures pose
// as a device through `pose` (--device-memory, --device-chip, --device-platform), which changes
// only what this class reads, never the input mode.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldLocal.h"
#include "engine/platform/device/Application.h"

namespace game {

struct DevicePose {
    std::optional<engine::RuntimePlatform> platform;
    std::optional<int> systemMemorySize;
    std::optional<std::string> graphicsDeviceName;
};

class Device {
public:
    static constexpr int WeakMemoryBelowMB = 1800;

    static const std::unordered_map<std::string, int>& perfomanceGPU();
    static const std::vector<std::string>& LowDepthBuffer();

    static inline engine::WorldLocal<DevicePose> pose;
    static inline engine::WorldLocal<bool> _wasBufferChecked{false};
    static inline engine::WorldLocal<bool> _isLowBuffer{false};
    // What the tier turned off in this run ("blobShadow", "shadows", "fog", "heavyObjects", ...),
    // each once, in the order it happened: the run report's deviceTier.switchedOff.
    static inline engine::WorldLocal<std::vector<std::string>> switchedOff;

    // An Android device with less than 1800 MB; read afresh each time.
    static bool isWeakDevice();
    static bool IsLowDepthBuffer();
    // Unknown chips count as fast.
    static bool HighPerfomanceVideoChip(int LevelPerfomance);

    static engine::RuntimePlatform platform();
    static int systemMemorySize();
    static std::string graphicsDeviceName();
    static void NoteSwitchedOff(std::string_view what);
};

}  // namespace game
