// A pooled effect: each spawn replays its particle systems from the start.
#pragma once
#include "game/weapons/PooledObject.h"

namespace game {

class PooledEffect : public PooledObject {
    ENGINE_COMPONENT(PooledEffect, PooledObject)

    void OnSpawn() override;
};

}  // namespace game
