/*
 * Passes the hold's progress unchanged to an image's fill; with no image set it takes the one on
 * its own object, and with neither it does nothing.
 */
#include "game/controls/LongBtnTapRadialImage.h"

namespace game {

ENGINE_REGISTER(LongBtnTapRadialImage) {
    t.Field("img", &LongBtnTapRadialImage::img);
    t.Method("SetValue", &LongBtnTapRadialImage::SetValue);
}

void LongBtnTapRadialImage::Awake() {
    if (!img) img = GetComponent<engine::Image>();
    if (img) img->SetFillAmount(0);
}

void LongBtnTapRadialImage::SetValue(float val) {
    if (img) img->SetFillAmount(val);
}

}  // namespace game
