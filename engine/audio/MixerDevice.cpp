/*
 * Plays clips on a fixed set of SDL_mixer channels. Samples are loaded on a clip's first Start and
 * kept on the clip for later ones. Calls on a running channel first ask Owns, since the channel
 * may have moved on to another sound.
 */
#include "engine/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int Channels = 32;
void FreeChunk(void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }
// Maps 0 to 1 onto the mixer's whole steps: 0.5 becomes 64 of 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio output: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<MixerDevice>(new MixerDevice());
}

MixerDevice::~MixerDevice() {
    // Order matters: channels halt before their chunks are freed, and chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    if (World::Current()) AudioClipLibrary::Get().ReleaseChunks(&FreeChunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerDevice::Owns(int channel, AudioClip* clip) const {
    // Both tests are needed: Mix_GetChunk can still name the last chunk after a channel has
    // finished. A paused channel counts as playing, so it can be resumed.
    return channel >= 0 && clip && Mix_Playing(channel) && Mix_GetChunk(channel) == clip->mixerChunk;
}

int MixerDevice::Start(AudioClip& clip, bool loop, float volume) {
    if (!clip.mixerChunk && !clip.mixerFailed) {
        std::string path = World::Current()->AssetPath(clip.name);
        clip.mixerChunk = Mix_LoadWAV(path.c_str());  // WAV and Ogg alike
        if (!clip.mixerChunk) {
            // Remembered so that later starts neither try the file nor log again.
            clip.mixerFailed = true;
            Log::Error("sound \"", clip.name, "\" not playable: ", Mix_GetError());
        }
    }
    if (!clip.mixerChunk) return -1;
    int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip.mixerChunk), loop ? -1 : 0);
    // A channel keeps the volume of its previous sound, so each start sets its own.
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
    return ch;  // all channels busy: this sound stays silent but keeps its timing
}

void MixerDevice::Stop(int channel, AudioClip* clip) {
    if (Owns(channel, clip)) Mix_HaltChannel(channel);
}

void MixerDevice::SetVolume(int channel, AudioClip* clip, float volume) {
    if (Owns(channel, clip)) Mix_Volume(channel, MixVolume(volume));
}

void MixerDevice::Pause(int channel, AudioClip* clip, bool paused) {
    if (!Owns(channel, clip)) return;
    if (paused) Mix_Pause(channel);
    else Mix_Resume(channel);
}

}  // namespace engine
