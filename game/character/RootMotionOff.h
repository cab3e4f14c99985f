// A state's behaviour: the animator moves nobody by its clips while the state is active.
// The graph calls it from the state's hooks ("onEnter": RootMotionOffEnter, "onExit":
// RootMotionOffExit); it sits on the animated object beside the Animator.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class RootMotionOff : public engine::Behaviour {
    ENGINE_COMPONENT(RootMotionOff, engine::Behaviour)

    void RootMotionOffEnter();
    void RootMotionOffExit();
};

}  // namespace game
