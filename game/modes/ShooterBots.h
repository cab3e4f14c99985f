// Fills an offline match with shooter bots: once our player is in, the master client creates
// `MultiplayerController::offlineBots` of them as room objects (the catalogue's characters
// in turn, levels easy to hard in turn, the smaller side in the team modes), on the map's
// spawn points. It sits on the match controller's object.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
class GameObject;
}

namespace game {

class ShooterBots : public engine::Behaviour {
    ENGINE_COMPONENT(ShooterBots, engine::Behaviour)

    // A profile's first offline matches are played against easy bots only.
    static constexpr int BeginnerMatches = 3;
    static inline engine::WorldLocal<bool> beginnerMatch{false};

    // When created: asks for the map's navigation mesh when bots will come.
    void Awake() override;
    // Each frame until the bots are made.
    void Update() override;

    // The master's bot number `index` (its template, level and name follow from it) on
    // `team`; null outside a room, on another peer or over the budget.
    static engine::GameObject* Spawn(int index, TeamID team);
    static std::string NameOf(int index);
    // Easy, normal and hard in turn; easy only in a beginner's match.
    static int LevelOf(int index);
    // The side with fewer players in the team modes (our player's rivals on a tie), else None.
    static TeamID SmallerTeam();

private:
    bool done_ = false;
};

}  // namespace game
