// A thing of the match screen that hides itself half a second after it is shown.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace game {

class AutoHideAfter : public engine::Behaviour {
    ENGINE_COMPONENT(AutoHideAfter, engine::Behaviour)

    static constexpr float HideSeconds = 0.5f;

    void OnEnable() override;
    void Hide();
};

}  // namespace game
