/*
 * Moves the zombie by one of two means settled in Awake: the navigation agent, or a straight walk
 * with a character controller. Awake destroys the unused mover before ApplyAuthority runs, which
 * enables the controller on the brain's peer alone; Update steers there after the base class's own
 * update.
 */
#include "game/modes/InvZombie.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/ArenaScript.h"

namespace game {

ENGINE_REGISTER(InvZombie) {
    t.Field("characterController", &InvZombie::characterController);
    t.Field("useNavMesh", &InvZombie::useNavMesh);
}

void InvZombie::Awake() {
    if (ArenaScript* arena = ArenaScript::instance) useNavMesh = arena->isNavMeshArena;
    if (useNavMesh) {
        if (characterController) {
            engine::Destroy(characterController.get());
            characterController = nullptr;
        }
        if (auto* body = GetComponent<engine::Rigidbody>()) engine::Destroy(body);
    } else if (agent) {
        engine::Destroy(agent.get());
        agent = nullptr;
    }
    ApplyAuthority();
}

void InvZombie::ApplyAuthority() {
    BotController::ApplyAuthority();
    // Copies are placed by the owner's stream; a controller of their own would fight it.
    if (!useNavMesh && characterController) characterController->SetEnabled(IsBrain());
}

void InvZombie::Update() {
    BotController::Update();
    if (useNavMesh || !IsBrain() || !targetPlayer || hp <= 0 || !characterController) return;
    engine::Vector3 to = targetPlayer->transform()->position() - transform()->position();
    to.y = 0;
    if (!isAttacking) {
        const float len = to.magnitude();
        // A target almost straight above or below gives no direction, which avoids dividing by a
        // length near zero.
        const engine::Vector3 dir = len > 1e-4f ? to * (1.0f / len) : engine::Vector3{};
        moveDelta = dir * speed;
        moveDelta.y = -1;
        characterController->SimpleMove(moveDelta);
    }
    // An attacking zombie stands but keeps turning: a target offset of (1, 0, 1) gives a yaw of 45
    // degrees.
    if (to.sqrMagnitude() > 1e-6f)
        transform()->SetRotation(engine::Quaternion::Euler(0, std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg, 0));
}

}  // namespace game
