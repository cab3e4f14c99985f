// Base of everything the canvas draws: a colour and whether it catches pointer raycasts.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
    ENGINE_COMPONENT(Graphic, Behaviour)

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Multipliers set by widgets (button tints, toggle checkmarks), not saved in data.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float canvasAlpha() const { return canvasAlpha_; }
    void SetCanvasAlpha(float a) { canvasAlpha_ = a; }
    // Colour to draw with before canvas-group alpha.
    Color drawColor() const {
        Color c = color * tint_;
        c.a *= canvasAlpha_;
        return c;
    }

private:
    Color tint_ = Color::white();
    float canvasAlpha_ = 1;
};

}  // namespace engine
