// An object that the bullet pool hands out and takes back.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class PooledObject : public engine::Behaviour {
    ENGINE_COMPONENT(PooledObject, engine::Behaviour)

    // Right after the pool took it out and placed it.
    virtual void OnSpawn() {}
    // Back to the pool: inactive, its routines cancelled.
    virtual void OnRecycle();
};

}  // namespace game
