// The zombie: a bot that walks the map's navigation mesh, or, on a map without one, walks
// straight at its target with a character controller.
#pragma once
#include "engine/physics/CharacterController.h"
#include "game/modes/BotController.h"

namespace game {

class InvZombie : public BotController {
    ENGINE_COMPONENT(InvZombie, BotController)

    engine::Ref<engine::CharacterController> characterController;
    bool useNavMesh = true;
    engine::Vector3 moveDelta;

    // Keeps the agent or the character controller, whichever the map can serve.
    void Awake() override;
    void Update() override;

protected:
    void ApplyAuthority() override;
};

}  // namespace game
