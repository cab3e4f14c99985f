/*
 * Opens the device, publishes it for the sources and refreshes their voices on each draw.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceRegistry.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(bool withDevice) {
    if (!withDevice || !World::Current()) return;
    std::string error;
    device_ = MixerDevice::Open(error);
    if (!device_) Log::Warning("sound is off: ", error);
    AudioDevice::SetCurrent(device_.get());
}

AudioSystem::~AudioSystem() {
    if (device_ && World::Current()) {
        // Sources can outlive the device, so their voices forget their channels first. The device
        // itself closes after this body, when device_ is destroyed.
        for (AudioSource* s : AudioSourceRegistry::All())
            for (auto& v : s->voices()) v.channel = -1;
        AudioDevice::SetCurrent(nullptr);
    }
}

void AudioSystem::OnDraw() {
    for (AudioSource* s : AudioSourceRegistry::All()) {
        // Comes before the device check so that voices also end in a silent world.
        s->Expire();
        if (!device_) continue;
        const float base = s->effectiveVolume();
        for (auto& v : s->voices())
            if (v.channel >= 0) device_->SetVolume(v.channel, v.clip, base * v.scale);
    }
}

}  // namespace engine
