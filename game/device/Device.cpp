/*
 * Answers questions about the device from three readings, the platform, the memory size and the
 * chip name, each of which a pose can replace. The tier and the chip rating are worked out on each
 * call, while the depth buffer answer is kept after the first one. Components that switch
 * something off report it through NoteSwitchedOff.
 */
#include "game/device/Device.h"

#include <algorithm>

#include "engine/platform/device/SystemInfo.h"

namespace game {

// Maps a chip name to its rating, higher being faster. The table is built on the first call and
// the same one is returned afterwards.
const std::unordered_map<std::string, int>& Device::perfomanceGPU() {
    static const std::unordered_map<std::string, int> table = {
        {"Adreno (TM) 330", 17}, {"PowerVR SGX 554MP", 15}, {"Mali-T628", 15}, {"Mali-T624", 15},
        {"PowerVR G6430", 15}, {"PowerVR Rogue", 14}, {"Mali-T604", 11}, {"Adreno (TM) 320", 11},
        {"PowerVR SGX G6200", 10}, {"PowerVR SGX 543MP", 8}, {"PowerVR SGX 544MP", 8}, {"Intel HD Graphics", 8},
        {"Mali-450 MP", 8}, {"Vivante GC4000", 6}, {"Adreno (TM) 305", 5}, {"NVIDIA Tegra 3", 5},
        {"NVIDIA Tegra 3 / Chainfire3D", 5}, {"Vivante GC2000", 5}, {"GC2000 core / Chainfire3D", 5},
        {"Mali-400 MP", 4}, {"MALI-400MP4", 4}, {"Mali-400 MP / Chainfire3D", 4}, {"Adreno (TM) 225", 4},
        {"VideoCore IV HW", 4}, {"NVIDIA Tegra", 3}, {"GC1000 core", 3}, {"Adreno (TM) 220", 3},
        {"Adreno (TM) 220 / Chainfire3D", 3}, {"Vivante GC1000", 3}, {"PowerVR SGX 540", 2},
        {"PowerVR SGX 540 / Chainfire3D", 2}, {"Adreno (TM) 203", 2}, {"PowerVR SGX 531", 1},
        {"PowerVR SGX 531 / Chainfire3D", 2}, {"Immersion.16", 1}, {"Immersion.16 / Chainfire3D", 1},
        {"Bluestacks", 1}, {"GC800 core", 1}, {"GC800 core / Chainfire3D", 1}, {"Adreno (TM) 200", 1},
        {"Adreno (TM) 200 / Chainfire3D", 1}, {"Mali-300", 1}, {"GC400 core", 1}, {"S5 Multicore c", 1},
        {"PowerVR SGX 535", 1}, {"PowerVR SGX 543", 1}};
    return table;
}

const std::vector<std::string>& Device::LowDepthBuffer() {
    static const std::vector<std::string> list = {
        "NVIDIA Tegra", "NVIDIA Tegra 2", "NVIDIA Tegra 3", "NVIDIA Tegra 3 / Chainfire3D", "Adreno (TM) 305",
        "Adreno (TM) 225", "Adreno (TM) 220", "Adreno (TM) 220 / Chainfire3D", "Adreno (TM) 203", "Adreno (TM) 200",
        "Adreno (TM) 200 / Chainfire3D"};
    return list;
}

engine::RuntimePlatform Device::platform() {
    // Each reading is overridden on its own, so a pose that sets only the memory keeps the real
    // platform and chip.
    if (pose.get().platform) return *pose.get().platform;
    return engine::Application::platform();
}

int Device::systemMemorySize() {
    if (pose.get().systemMemorySize) return *pose.get().systemMemorySize;
    return engine::SystemInfo::systemMemorySize();
}

std::string Device::graphicsDeviceName() {
    if (pose.get().graphicsDeviceName) return *pose.get().graphicsDeviceName;
    return engine::SystemInfo::graphicsDeviceName();
}

bool Device::isWeakDevice() {
    // The limit itself is not weak: 1799 MB is, 1800 MB is not. On platforms other than Android
    // the memory is not even read.
    return platform() == engine::RuntimePlatform::Android && systemMemorySize() < WeakMemoryBelowMB;
}

bool Device::IsLowDepthBuffer() {
    // The chip name is looked up once per world, so a pose must be set before the first call to
    // have an effect here.
    if (!_wasBufferChecked.get()) {
        const std::string name = graphicsDeviceName();
        const auto& list = LowDepthBuffer();
        // The whole name must match; a longer name that merely begins like an entry is not found.
        _isLowBuffer = std::find(list.begin(), list.end(), name) != list.end();
        _wasBufferChecked = true;
    }
    return _isLowBuffer;
}

bool Device::HighPerfomanceVideoChip(int LevelPerfomance) {
    const auto& table = perfomanceGPU();
    auto it = table.find(graphicsDeviceName());
    // With a required level of 8, "Mali-T604" (11) passes and "Mali-400 MP" (4) does not.
    return it == table.end() || it->second >= LevelPerfomance;
}

void Device::NoteSwitchedOff(std::string_view what) {
    auto& list = switchedOff.get();
    // Several components may report the same thing, such as "shadows"; only the first report is
    // added, which keeps the order of events.
    if (std::find(list.begin(), list.end(), what) == list.end()) list.emplace_back(what);
}

}  // namespace game
