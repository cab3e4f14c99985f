// Plays a clip, looping or once, and one-shot clips on top. Playing state follows the clip's
// length in real (unscaled) time, with or without a sound device; 3-D sources fade with the
// distance to the AudioListener.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource final : public Behaviour {
    ENGINE_COMPONENT(AudioSource, Behaviour)

    AssetRef clip;  // a .wav or .ogg under assets/
    float volume = 1;
    float pitch = 1;  // playback speed; also shortens or stretches the clip's time
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0: plain 2-D; 1: fully 3-D
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever plays, at volume x volumeScale; Stop ends these too.
    void PlayOneShot(const AssetRef& oneShotClip, float volumeScale = 1);

    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    int oneShotsPlaying() const;
    // Volume after mute, the listener's volume and distance; what the mixer is given.
    float effectiveVolume() const;
    // Distance factor alone, in [0, 1].
    float SpatialGain() const;

    // The loaded clip, or null.
    AudioClip* loadedClip() const;

    // Once when created: starts the clip if asked to.
    void Start() override;
    // When enabled: joins the sources the sound system keeps up to date.
    void OnEnable() override;
    // When disabled or destroyed: its sound stops.
    void OnDisable() override;

    // The state the sound system mirrors on its device.
    struct Voice {
        AudioClip* clip = nullptr;
        double startedAt = 0;  // unscaled world time
        float scale = 1;
        bool loop = false;
        int channel = -1;  // the device's channel; -1 when silent
        bool oneShot = false;
    };
    std::vector<Voice>& voices() { return voices_; }
    // Ends voices whose clip has run out; called by the sound system and by the queries.
    void Expire() const;

private:
    double Now() const;
    float Elapsed(const Voice& v) const;

    mutable std::vector<Voice> voices_;  // the main clip first when it plays
    bool paused_ = false;
    double pausedAt_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AudioRolloffMode, {{"Logarithmic", 0}, {"Linear", 1}})
