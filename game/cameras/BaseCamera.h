// The base of every camera of the game: which one is live is switched through these.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class BaseCamera : public engine::Behaviour {
    ENGINE_COMPONENT(BaseCamera, engine::Behaviour)

    virtual void Enable() { SetEnabled(true); }
    virtual void Disable() {}
    virtual void SetTarget(engine::Transform* target) {}
    virtual void EnterSniperMode() {}
};

}  // namespace game
