// Spins its object about its own axes: rotors, propellers, a windmill's sails. Each peer spins its own copy;
// nothing is sent. Switched off, the blades stand still where they are.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace game {

class RotateObjest : public engine::Behaviour {
    ENGINE_COMPONENT(RotateObjest, engine::Behaviour)

    engine::Vector3 angles;  // degrees per second about the object's own x, y and z

    // Each frame: frame time x angles, about the object's own axes.
    void Update() override;
    // Degrees turned since it was made (about the axes together), for tests and reports.
    float turned() const { return turned_; }

private:
    float turned_ = 0;
};

}  // namespace game
