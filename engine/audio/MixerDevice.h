// The sound device on SDL_mixer: opens the audio output, loads clips into the mixer and
// plays them on its channels.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class MixerDevice final : public AudioDevice {
public:
    // Null with `error` when there is no audio output.
    static std::unique_ptr<MixerDevice> Open(std::string& error);
    ~MixerDevice() override;

    int Start(AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel, AudioClip* clip) override;
    void SetVolume(int channel, AudioClip* clip, float volume) override;
    void Pause(int channel, AudioClip* clip, bool paused) override;

private:
    MixerDevice() = default;
    // The channel still plays this clip (channels are reused once a sound ends).
    bool Owns(int channel, AudioClip* clip) const;
};

}  // namespace engine
