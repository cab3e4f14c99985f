// Where sources send their sound when the world has a sound device (SDL_mixer); a world
// without one keeps the same playing state in silence.
#pragma once

namespace engine {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A channel playing the clip, or -1 when it cannot be played.
    virtual int Start(AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel, AudioClip* clip) = 0;
    virtual void SetVolume(int channel, AudioClip* clip, float volume) = 0;
    virtual void Pause(int channel, AudioClip* clip, bool paused) = 0;

    // The current world's device, or null.
    static AudioDevice* current();
    static void SetCurrent(AudioDevice* device);
};

}  // namespace engine
