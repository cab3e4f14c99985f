/*
 * Keeps the world's enabled listeners in the order they were enabled, next to the master volume
 * and pause flag that AudioSource reads when it works out its volume.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
struct ListenerState {
    std::vector<AudioListener*> listeners;
    float volume = 1;
    bool pause = false;
};
WorldLocal<ListenerState> state{};
}  // namespace

ENGINE_REGISTER(AudioListener) {}

// The listener enabled last wins; when it is disabled, the one enabled before it takes over again.
AudioListener* AudioListener::active() {
    auto& l = state->listeners;
    return l.empty() ? nullptr : l.back();
}
float AudioListener::volume() { return state->volume; }
void AudioListener::SetVolume(float v) { state->volume = Mathf::Clamp01(v); }
bool AudioListener::pause() { return state->pause; }
void AudioListener::SetPause(bool p) { state->pause = p; }

void AudioListener::OnEnable() {
    auto& l = state->listeners;
    // A listener already in the list keeps its place.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void AudioListener::OnDisable() {
    auto& l = state->listeners;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
