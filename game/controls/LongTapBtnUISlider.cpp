/*
 * Forwards the hold's progress unchanged to the slider; with no slider set the call does nothing.
 */
#include "game/controls/LongTapBtnUISlider.h"

namespace game {

ENGINE_REGISTER(LongTapBtnUISlider) {
    t.Field("slider", &LongTapBtnUISlider::slider);
    t.Method("SetValue", &LongTapBtnUISlider::SetValue);
}

void LongTapBtnUISlider::SetValue(float val) {
    if (slider) slider->SetValue(val);
}

}  // namespace game
