// The lives of one character as this peer saw them: when each began and ended (game
// seconds), who ended it, and the magazine and grenades it began with. The report of a run
// reads it; nothing in the match does.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CharacterMotor;

class CharacterLives : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterLives, engine::Behaviour)

    struct Life {
        float spawnedAt = 0;
        float diedAt = -1;  // still alive: -1
        int killerViewId = 0;
        std::string killer;    // the killer's name then; empty for none (a hazard, a fall)
        int ammoAtSpawn = -1;  // -1 until the character holds a gun
        int grenadesAtSpawn = 0;
        int smokeGrenadesAtSpawn = 0;
        int grenadesAtDeath = -1;  // what was left when it ended (the respawn fills them)
    };
    std::vector<Life> lives;

    // When created: the first life begins, and the deaths and respawns are followed.
    void Awake() override;

private:
    void Begin();
    void TakeLoadout(Life& life) const;
    void OnDied(CharacterMotor* who);
    void OnRespawned(CharacterMotor* who);
    engine::Ref<CharacterMotor> motor_;
};

}  // namespace game
