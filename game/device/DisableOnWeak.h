// An object shown only on devices that are not weak.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class DisableOnWeak : public engine::Behaviour {
    ENGINE_COMPONENT(DisableOnWeak, engine::Behaviour)

    // Before the first frame.
    void Start() override;
};

}  // namespace game
