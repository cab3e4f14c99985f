// Frame rate and round trip in the corner, in development builds only.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class FPSLogger : public engine::Behaviour {
    ENGINE_COMPONENT(FPSLogger, engine::Behaviour)

    float FpsUpdateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeLeft = 0;
    int currnetFPS = 0;
    int minFPS = 1000;
    int maxFPS = 0;

    // Before the first frame: on exactly in a development build, when the profile controller exists.
    void Start() override;
    // Each frame: the reading, then the overlay.
    void Update() override;
};

}  // namespace game
