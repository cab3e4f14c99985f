// Shows a long-tap hold as the fill of an image (a radial fill, starting empty).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/controls/ILongBtnTapUIUpdater.h"

namespace game {

class LongBtnTapRadialImage : public engine::Behaviour, public ILongBtnTapUIUpdater {
    ENGINE_COMPONENT(LongBtnTapRadialImage, engine::Behaviour)

    engine::Ref<engine::Image> img;

    // When created: the fill starts at 0.
    void Awake() override;
    void SetValue(float val) override;
};

}  // namespace game
