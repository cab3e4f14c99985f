/*
 * Switches the Animator's root motion with the state's enter and exit hooks, and does nothing
 * without an Animator.
 */
#include "game/character/RootMotionOff.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(RootMotionOff) {
    t.Method("RootMotionOffEnter", &RootMotionOff::RootMotionOffEnter);
    t.Method("RootMotionOffExit", &RootMotionOff::RootMotionOffExit);
}

void RootMotionOff::RootMotionOffEnter() {
    if (auto* a = GetComponent<engine::Animator>()) a->applyRootMotion = false;
}

// Turns root motion on even if it was off before entering.
void RootMotionOff::RootMotionOffExit() {
    if (auto* a = GetComponent<engine::Animator>()) a->applyRootMotion = true;
}

}  // namespace game
