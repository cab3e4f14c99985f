// Base of everything drawn: switches for shadows and the visibility the last frame found.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Transform.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Behaviour {
    ENGINE_COMPONENT(Renderer, Behaviour)

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    bool castShadows() const { return shadowCastingMode != ShadowCastingMode::Off; }
    void SetCastShadows(bool on) { shadowCastingMode = on ? ShadowCastingMode::On : ShadowCastingMode::Off; }
    // Seen by some camera in the last drawn frame.
    bool isVisible() const { return visible_; }
    // World-space box around what is drawn.
    virtual Bounds bounds() const { return Bounds(transform()->position(), Vector3::zero()); }

    void MarkVisible(bool v) { visible_ = v; }

private:
    bool visible_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ShadowCastingMode, {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}})
