/*
 * Holds the per-world list of enabled sources and the current device pointer. Both are plain
 * pointers: sources join and leave as they are enabled and disabled, and AudioSystem owns the
 * device.
 */
#include "engine/audio/AudioSourceRegistry.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
WorldLocal<std::vector<AudioSource*>> sources{};
WorldLocal<AudioDevice*> device{nullptr};
}  // namespace

std::vector<AudioSource*>& AudioSourceRegistry::All() { return sources.get(); }
void AudioSourceRegistry::Join(AudioSource* s) {
    auto& v = sources.get();
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}
void AudioSourceRegistry::Leave(AudioSource* s) {
    auto& v = sources.get();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// Answers null when no world is current, before the per-world slot is read.
AudioDevice* AudioDevice::current() { return World::Current() ? device.get() : nullptr; }
void AudioDevice::SetCurrent(AudioDevice* d) { device = d; }

}  // namespace engine
