/*
 * Keeps a list of voices per source and judges by the world's unscaled clock which of them still
 * play; the device only mirrors that list. Play puts the main clip at the front and PlayOneShot
 * appends, so the queries need to look only at the front voice to find the main clip. The queries
 * call Expire first, so their answers don't depend on a frame having been drawn. A voice with
 * channel -1 is silent but is timed like the others.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSourceRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume).Range(0, 1);
    t.Field("pitch", &AudioSource::pitch).Range(0.01, 3);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("spatialBlend", &AudioSource::spatialBlend).Range(0, 1);
    t.Field("rolloffMode", &AudioSource::rolloffMode);
    t.Field("minDistance", &AudioSource::minDistance).Range(0, 1e6);
    t.Field("maxDistance", &AudioSource::maxDistance).Range(0, 1e6);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

// Stands still while paused, so elapsed times freeze without touching the voices.
double AudioSource::Now() const { return paused_ ? pausedAt_ : world().clock().unscaledTime; }

float AudioSource::Elapsed(const Voice& v) const { return static_cast<float>(Now() - v.startedAt); }

AudioClip* AudioSource::loadedClip() const { return clip.empty() ? nullptr : AudioClipLibrary::Get().Load(clip.id); }

void AudioSource::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnEnable() { AudioSourceRegistry::Join(this); }

// Stops before leaving the registry, so no channel plays on for a source that the sound system no
// longer visits.
void AudioSource::OnDisable() {
    Stop();
    AudioSourceRegistry::Leave(this);
}

void AudioSource::Play() {
    AudioClip* c = loadedClip();
    // Play restarts the main clip; one-shots keep going.
    if (!voices_.empty() && !voices_.front().oneShot) {
        if (AudioDevice* d = AudioDevice::current(); d && voices_.front().channel >= 0)
            d->Stop(voices_.front().channel, voices_.front().clip);
        // The old main voice goes before the new clip is checked, so Play with a missing or empty
        // clip still ends it.
        voices_.erase(voices_.begin());
    }
    if (!c || c->length() <= 0) return;
    paused_ = false;
    Voice v{c, world().clock().unscaledTime, 1, loop, -1, false};
    if (AudioDevice* d = AudioDevice::current()) v.channel = d->Start(*c, loop, effectiveVolume());
    // Must go in at the front: isPlaying, time and the restart above take the first voice for the
    // main clip.
    voices_.insert(voices_.begin(), v);
}

void AudioSource::PlayOneShot(const AssetRef& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    AudioClip* c = AudioClipLibrary::Get().Load(oneShotClip.id);
    if (!c || c->length() <= 0) return;
    // Now() gives the pause time while paused; UnPause then shifts this start like the others, so
    // the voice's time begins at zero on resuming.
    Voice v{c, Now(), std::max(0.0f, volumeScale), false, -1, true};
    if (AudioDevice* d = AudioDevice::current()) v.channel = d->Start(*c, false, effectiveVolume() * v.scale);
    voices_.push_back(v);
}

void AudioSource::Stop() {
    if (AudioDevice* d = AudioDevice::current())
        for (const Voice& v : voices_)
            if (v.channel >= 0) d->Stop(v.channel, v.clip);
    voices_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    pausedAt_ = world().clock().unscaledTime;
    paused_ = true;
    if (AudioDevice* d = AudioDevice::current())
        for (const Voice& v : voices_)
            if (v.channel >= 0) d->Pause(v.channel, v.clip, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    double gap = world().clock().unscaledTime - pausedAt_;
    // Moves each start forward by the length of the pause. A voice started at 10, paused at 12 and
    // resumed at 20 gets start 18, so 2 seconds have still elapsed.
    for (Voice& v : voices_) v.startedAt += gap;
    paused_ = false;
    if (AudioDevice* d = AudioDevice::current())
        for (const Voice& v : voices_)
            if (v.channel >= 0) d->Pause(v.channel, v.clip, false);
}

// Const so that the queries can call it; voices_ is mutable for this reason.
void AudioSource::Expire() const {
    AudioDevice* d = AudioDevice::current();
    auto done = [&](const Voice& v) {
        // Pitch scales clip time: a 3-second clip at pitch 1.5 is over after 2 seconds. Looping
        // voices end only through Stop or a new Play.
        bool over = !v.loop && Elapsed(v) * pitch >= v.clip->length();
        if (over && d && v.channel >= 0) d->Stop(v.channel, v.clip);
        return over;
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), done), voices_.end());
}

bool AudioSource::isPlaying() const {
    Expire();
    return !voices_.empty() && !voices_.front().oneShot && !paused_;
}

float AudioSource::time() const {
    Expire();
    if (voices_.empty() || voices_.front().oneShot) return 0;
    const Voice& v = voices_.front();
    float t = Elapsed(v) * pitch;
    // A loop wraps: 5 seconds into a 2-second clip reads 1. Play refuses clips of zero length, so
    // the divisor is positive.
    return v.loop ? std::fmod(t, v.clip->length()) : t;
}

int AudioSource::oneShotsPlaying() const {
    Expire();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; }));
}

float AudioSource::SpatialGain() const {
    AudioListener* l = AudioListener::active();
    if (!l || spatialBlend <= 0) return 1;
    float d = Vector3::Distance(l->transform()->position(), transform()->position());
    // The floor on lo keeps the inverse curve from dividing by zero, and hi is never below lo.
    float lo = std::max(minDistance, 1e-4f), hi = std::max(maxDistance, lo);
    // With distances 2 to 10, linear at 6 gives 1 - 4/8 = 0.5. The inverse curve gives 2/8 = 0.25
    // at 8 and stays at 2/10 = 0.2 from 10 onwards.
    float g;
    if (rolloffMode == AudioRolloffMode::Linear) g = hi > lo ? 1 - Mathf::Clamp01((d - lo) / (hi - lo)) : (d <= lo ? 1.0f : 0.0f);
    else g = d <= lo ? 1.0f : lo / std::min(d, hi);  // the inverse-distance curve, held beyond the far limit
    // Blends between no fading and full fading: g 0.25 at blend 0.5 gives 0.625.
    return Mathf::LerpUnclamped(1, g, Mathf::Clamp01(spatialBlend));
}

float AudioSource::effectiveVolume() const {
    // Only the volume drops to zero; the voices keep running and may end meanwhile.
    if (mute || AudioListener::pause()) return 0;
    return Mathf::Clamp01(volume) * AudioListener::volume() * SpatialGain();
}

}  // namespace engine
