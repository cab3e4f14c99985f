// The character's own sounds: a kill it made and its death, played once on its audio source.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterAudioController : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterAudioController, engine::Behaviour)

    engine::Ref<engine::AudioSource> audioSource;
    engine::AssetRef makeKillSound;
    engine::AssetRef deathSound;

    void PlayMakeKillSound();
    void PlayDeathSound();

private:
    void PlayOnce(const engine::AssetRef& clip);
};

}  // namespace game
