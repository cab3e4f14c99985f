/*
 * Plays either of two clips through one guard that needs both an audio source and a clip that is
 * set.
 */
#include "game/character/CharacterAudioController.h"

#include "engine/audio/AudioSource.h"

namespace game {

ENGINE_REGISTER(CharacterAudioController) {
    t.Field("audioSource", &CharacterAudioController::audioSource);
    t.Field("makeKillSound", &CharacterAudioController::makeKillSound);
    t.Field("deathSound", &CharacterAudioController::deathSound);
    t.Method("PlayMakeKillSound", &CharacterAudioController::PlayMakeKillSound);
    t.Method("PlayDeathSound", &CharacterAudioController::PlayDeathSound);
}

// Does not ask whose character it is; CharacterCounters and CharacterDamage check for the local
// player before they call.
void CharacterAudioController::PlayOnce(const engine::AssetRef& clip) {
    if (audioSource && !clip.empty()) audioSource->PlayOneShot(clip);
}

void CharacterAudioController::PlayMakeKillSound() { PlayOnce(makeKillSound); }
void CharacterAudioController::PlayDeathSound() { PlayOnce(deathSound); }

}  // namespace game
