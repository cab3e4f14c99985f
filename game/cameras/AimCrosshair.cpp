/*
 * Keeps one crosshair per world reachable through instance, from Awake until OnDestroy, and tints
 * its image. ScreenPoint is static, so cameras can ask for the aim point even when no crosshair
 * exists.
 */
#include "game/cameras/AimCrosshair.h"

#include "engine/platform/device/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_REGISTER(AimCrosshair) {
    t.Field("image", &AimCrosshair::image);
    t.Field("normalColor", &AimCrosshair::normalColor);
    t.Field("highlightColor", &AimCrosshair::highlightColor);
}

void AimCrosshair::Awake() {
    instance = this;
    if (!image) image = GetComponent<engine::Image>();
    if (image) image->color = normalColor;
}

void AimCrosshair::OnDestroy() {
    // A later crosshair may have taken the slot; it must not be cleared by the old one going away.
    if (instance.get() == this) instance = nullptr;
}

void AimCrosshair::Highlight(bool on) {
    highlighted_ = on;
    if (image) image->color = on ? highlightColor : normalColor;
}

engine::Vector2 AimCrosshair::ScreenPoint() {
    // A crosshair that is hidden or not laid out yet has no usable rectangle, so the screen's
    // centre is used.
    if (AimCrosshair* c = instance)
        if (auto* rect = c->GetComponent<engine::RectTransform>();
            rect && rect->laidOut() && c->gameObject()->activeInHierarchy())
            return rect->screenRect().center();
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
}

}  // namespace game
