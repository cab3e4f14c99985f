// Shows a long-tap hold as the value of a slider.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/controls/ILongBtnTapUIUpdater.h"

namespace game {

class LongTapBtnUISlider : public engine::Behaviour, public ILongBtnTapUIUpdater {
    ENGINE_COMPONENT(LongTapBtnUISlider, engine::Behaviour)

    engine::Ref<engine::Slider> slider;

    void SetValue(float val) override;
};

}  // namespace game
