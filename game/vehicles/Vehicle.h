// The networked base of every rideable vehicle, as far as a character boards and leaves
// it: its kind, where the rider sits, who drives, and the hooks the character calls. The
// driving, damage and respawn of each kind build on it.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/data/GameEnums.h"

namespace game {

class CharacterMotor;

class Vehicle : public engine::Behaviour {
    ENGINE_COMPONENT(Vehicle, engine::Behaviour)

    VehicleType vehicleType = VehicleType::Car;
    engine::Ref<engine::Transform> PlayerPlacePivot;
    engine::Ref<CharacterMotor> myDriver;

    // Nobody drives it.
    virtual bool AreFreeForSitting() const;
    // On the rider's own peer, when it sits down.
    virtual void OnPlayerSitMe(CharacterMotor* player);
    // On the other peers, with the rider's view id.
    virtual void OnPlayerSitMeRPC(int playerViewId);
    // On the rider's own peer, when it gets off.
    virtual void OnPlayerLeaveMe(CharacterMotor* player);

    int ViewId() const;
};

}  // namespace game
