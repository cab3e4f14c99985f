// The 3-D stage of the main menu: the player's selected character standing on its pivot,
// as a still figure (its motor and input removed, so it does not simulate or take input).
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class MenuPlayerStage : public engine::Behaviour {
    ENGINE_COMPONENT(MenuPlayerStage, engine::Behaviour)

    engine::Ref<engine::Transform> menuPlayerPivot;

    // Replaces the figure with the stored selection (the first character when it names none).
    void CreateMenuPlayer();
    engine::GameObject* menuPlayer() const { return menuPlayer_.get(); }

private:
    engine::Ref<engine::GameObject> menuPlayer_;
    std::string missingTemplate_;  // warned about once
};

}  // namespace game
