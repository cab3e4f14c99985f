// Keeps sound in step with the frame (OnDraw): ends clips that ran out and gives the device
// each voice's volume after distance to the listener. Without a device it runs silent.
#pragma once
#include <memory>

#include "engine/core/World.h"

namespace engine {

class MixerDevice;

class AudioSystem final : public WorldSystem {
public:
    // With `withDevice`, tries to open the sound output; failing that it stays silent.
    explicit AudioSystem(bool withDevice);
    ~AudioSystem() override;
    bool hasDevice() const { return device_ != nullptr; }

    void OnDraw() override;

private:
    std::unique_ptr<MixerDevice> device_;
};

}  // namespace engine
