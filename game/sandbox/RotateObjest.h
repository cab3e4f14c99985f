// The spinner of rotors, propellers and sails: turns its object by `angles` degrees a second
// about the object's own axes while it is enabled.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace game {

class RotateObjest : public engine::Behaviour {
    ENGINE_COMPONENT(RotateObjest, engine::Behaviour)

    engine::Vector3 angles;  // degrees per second about the own x, y and z axes

    void SetSpeed(engine::Vector3 a) { angles = a; }
    void StartRotating() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }

    void Update() override;
};

}  // namespace game
