// A character's match counters (kills, assists, deaths, score) and the calls that move them.
// The values live on the motor (fragsCount, playerInfo); the owner changes them and sends all
// four as "SynsPropsR", which CharacterSync receives on the copies. The match credits kills
// through these calls and learns of points through ScoreAdded, since it sits above the character.
#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class CharacterMotor;

class CharacterCounters : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(CharacterCounters, netservice::NetworkBehaviour)

    // Points our own player earned (the match adds them to its team's score).
    static inline engine::WorldLocal<engine::Event<CharacterMotor*, int>> ScoreAdded;
    // Any character's counters changed, here or by a received update (the frags display).
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> CountersChanged;

    // When created: the motor, and CharacterSync's news of received counters.
    void Awake() override;

    void AddScore(int score);
    void HandleMakeKill();
    void HandleMakeKillAssist();
    void HandleMyDeath();
    // The killer of our last death is paid back: he is no longer our last killer.
    void HandleRevenge();
    // Sends all four counters to the other peers (owner only).
    void SynsProps();
    // All four to 0, then sent.
    void ResetFragsCount();

private:
    CharacterMotor* motor() const { return motor_.get(); }
    engine::Ref<CharacterMotor> motor_;
};

}  // namespace game
