// A carrier that relays the shots of the gun it carries (the gun-carrying vehicles).
#pragma once
#include "engine/core/Vector3.h"

namespace game {

class IShootable {
public:
    virtual ~IShootable() = default;
    virtual void StartShoot(float holdStrength) = 0;
    virtual void StopShooting() = 0;
    virtual void PushBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) = 0;
};

}  // namespace game
