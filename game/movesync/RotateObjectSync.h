// Spins its object about the world's up axis; each peer spins its own, nothing is sent.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class RotateObjectSync : public engine::Behaviour {
    ENGINE_COMPONENT(RotateObjectSync, engine::Behaviour)

    float speed = 30;  // degrees per second

    // Each frame: frame time x speed degrees about the up axis through its position.
    void Update() override;
};

}  // namespace game
