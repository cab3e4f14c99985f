// A life heart pickup grows in over its first 2 seconds.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class LifeHeart : public engine::Behaviour {
    ENGINE_COMPONENT(LifeHeart, engine::Behaviour)

    static constexpr float GrowSeconds = 2;

    void Start() override;
    void Update() override;

private:
    float fullScale_ = 1;
    float startTime_ = 0;
};

}  // namespace game
