// On a weak device: the object goes (if so set) and its renderers drop their shadows; on any
// other device the object goes if it is only for weak ones.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class ContentOptimizer : public engine::Behaviour {
    ENGINE_COMPONENT(ContentOptimizer, engine::Behaviour)

    bool DestroyIfWeakDevice = false;
    bool DestroyIfStrongDevice = false;

    // Before the first frame.
    void Start() override;
};

}  // namespace game
