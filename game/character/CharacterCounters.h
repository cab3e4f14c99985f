// A character's match counters (kills, assists, deaths, score) and the calls that move them.
// Kills, score and the survival score live here, assists and deaths in the motor's playerInfo;
// the owner changes them and sends all four as "SynsPropsR", handled here on the copies. The
// match credits kills through these calls and learns of points through ScoreAdded, since it
// sits above the character.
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

    // Kills (the motor's fragsCount()) and points (its score()).
    int fragsCount = 0;
    int score = 0;
    // Seconds our character stayed alive in the survival waves, until the end window clears them.
    float survivalScore = 0;

    // When created: the motor.
    void Awake() override;

    void AddScore(int points);
    void HandleMakeKill();
    void HandleMakeKillAssist();
    void HandleMyDeath();
    // The killer of our last death is paid back: he is no longer our last killer.
    void HandleRevenge();
    // Sends all four counters to the other peers (owner only).
    void SynsProps();
    // All four to 0, then sent.
    void ResetFragsCount();
    void AddSurvivalTime(float seconds) { survivalScore += seconds; }
    void ResetSurvivalScore() { survivalScore = 0; }
    // The owner's kills and score as a newcomer learns them ("UpdStateOnNew").
    void ApplyJoinState(int frags, int owners);

    // Remote-call handler: the owner's four counters.
    void SynsPropsR(std::uint8_t killsCount, std::uint8_t assistsCount, std::uint8_t deathsCount, std::uint8_t score);

private:
    CharacterMotor* motor() const;
    engine::Ref<CharacterMotor> motor_;
};

}  // namespace game
