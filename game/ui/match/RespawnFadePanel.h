// The match screen's white flash when our character comes back.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/platform/tween/Tween.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

// The white flash when our character comes back: up to 0.75 alpha over 0.6 s, held, then
// faded out of sight so the next flash starts from nothing.
class RespawnFadePanel : public engine::Behaviour {
    ENGINE_COMPONENT(RespawnFadePanel, engine::Behaviour)

    static constexpr float FlashAlpha = 0.75f;
    static constexpr float FadeInSeconds = 0.6f;
    static constexpr float HoldSeconds = 0.9f;
    static constexpr float FadeOutSeconds = 0.3f;

    engine::Ref<engine::Image> fadeImg;
    engine::TweenHandle _tweener;

    void Show();

private:
    engine::Routine ShowRoutine();
};

}  // namespace game
