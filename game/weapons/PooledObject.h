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

// A pooled effect: each spawn replays its particle systems from the start.
class PooledEffect : public PooledObject {
    ENGINE_COMPONENT(PooledEffect, PooledObject)

    void OnSpawn() override;
};

// Returns its own object to the pool `time` seconds after its first frame (once per life of
// the object, not per reuse).
class RecycleAfteTime : public engine::Behaviour {
    ENGINE_COMPONENT(RecycleAfteTime, engine::Behaviour)

    float time = 2;
    void Start() override;
};

}  // namespace game
