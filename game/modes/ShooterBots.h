// Fills an offline match with shooter bots: once our player is in, the master client creates
// `MultiplayerController::offlineBots` of them as room objects (the catalogue's characters
// in turn, levels easy to hard in turn, the smaller side in the team modes), on the map's
// spawn points. It sits on the match controller's object.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "game/data/GameEnums.h"

namespace engine {
class GameObject;
}

namespace game {

class ShooterBots : public engine::Behaviour {
    ENGINE_COMPONENT(ShooterBots, engine::Behaviour)

    // When created: asks for the map's navigation mesh when bots will come.
    void Awake() override;
    // Each frame until the bots are made.
    void Update() override;

    // The master's bot number `index` (its template, level and name follow from it) on
    // `team`; null outside a room, on another peer or over the budget.
    static engine::GameObject* Spawn(int index, TeamID team);
    static std::string NameOf(int index);
    // The side with fewer players in the team modes (our player's rivals on a tie), else None.
    static TeamID SmallerTeam();

private:
    bool done_ = false;
};

}  // namespace game
