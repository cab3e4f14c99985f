// A billboard for world-space bars: it turns with the main camera.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

class HPBar : public engine::Behaviour {
    ENGINE_COMPONENT(HPBar, engine::Behaviour)

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::RectTransform> HPLine;
    engine::Ref<engine::Text> teamName;
    engine::Ref<engine::Image> teamIcon;
    engine::Ref<CharacterMotor> characterMotor;
    float initWidth = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
