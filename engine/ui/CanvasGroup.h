// Alpha, interactability and raycast blocking for a whole subtree of the canvas.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup final : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup, Behaviour)

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
