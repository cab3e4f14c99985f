// Returns its own object to the pool `time` seconds after its first frame (once per life of
// the object, not per reuse).
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class RecycleAfteTime : public engine::Behaviour {
    ENGINE_COMPONENT(RecycleAfteTime, engine::Behaviour)

    float time = 2;
    void Start() override;
};

}  // namespace game
