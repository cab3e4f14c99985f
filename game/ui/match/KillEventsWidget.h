// The match screen's kill pop-ups: our player's kill, kill assist or revenge, each with its sound.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class KillEventsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(KillEventsWidget, engine::Behaviour)

    static constexpr float ShownSeconds = 1.3f;

    engine::Ref<engine::GameObject> kill, killAssist, revenge;
    engine::AssetRef killSoundFX, killAssistSoundFX, revengeSoundFX;
    engine::Ref<engine::AudioSource> audioSource;

    // Before the first frame: the audio source, and the match's credits of our player.
    void Start() override;
    void OnPlayerMakeKill();
    void OnPlayerMakeKillAssist();
    void OnPlayerMakeRevenge();

private:
    void Pop(engine::GameObject* popup, const engine::AssetRef& clip);
    engine::Routine HideAfter(engine::Ref<engine::GameObject> popup);
};

}  // namespace game
