/*
 * Registers canvases with their world's UI event system while they are enabled, and works out the
 * scale from reference units to screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

ENGINE_REGISTER(Canvas) {
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1);
    t.Field("constantScaleFactor", &Canvas::constantScaleFactor).Range(0.01, 100);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("pixelPerfect", &Canvas::pixelPerfect);
}

// The search starts at the parent, so the canvas does not find itself.
bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

void Canvas::OnEnable() { UiEventSystem::Of(world()).RegisterCanvas(this); }
void Canvas::OnDisable() { UiEventSystem::Of(world()).UnregisterCanvas(this); }

float Canvas::ComputeScaleFactor(Vector2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    // Sizes of zero or less have no usable ratio or logarithm, so the scale stays 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blend in log space, so a screen twice as wide and half as high keeps the scale at 1.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // For 2560 x 720 against 1280 x 720 at match 0.5, the logs are 1 and 0, giving 2^0.5, about
    // 1.41.
    return std::pow(2.0f, logW + (logH - logW) * matchWidthOrHeight);
}

}  // namespace engine
