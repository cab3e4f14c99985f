// The crosshair of the match screen as the cameras see it: the screen point their aim rays
// go through, and the highlight over an enemy.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Image;
}

namespace game {

class AimCrosshair : public engine::Behaviour {
    ENGINE_COMPONENT(AimCrosshair, engine::Behaviour)

    static inline engine::WorldLocal<AimCrosshair*> instance{nullptr};

    engine::Ref<engine::Image> image;
    engine::Color normalColor = engine::Color::white();
    engine::Color highlightColor{1, 0.2f, 0.2f, 1};

    // When created: the instance; the image of its own object unless one is set.
    void Awake() override;
    void OnDestroy() override;
    void Highlight(bool on);
    bool highlighted() const { return highlighted_; }

    // The crosshair's centre on the screen; the screen's centre while there is none laid out.
    static engine::Vector2 ScreenPoint();

private:
    bool highlighted_ = false;
};

}  // namespace game
