// The jetpack's fuel gauge of the match screen: a filled image that shows our character's
// fuel (full at 20 units).
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}

namespace game {

class JetpackFuelGauge : public engine::Behaviour {
    ENGINE_COMPONENT(JetpackFuelGauge, engine::Behaviour)

    engine::Ref<engine::Image> fill;  // the image on this object when not set

    void Awake() override;
};

}  // namespace game
