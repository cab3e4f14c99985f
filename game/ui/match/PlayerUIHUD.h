// One marker over another player or a vehicle he drives: the name and a health line in the
// team's colour.
#pragma once
#include "engine/core/Behaviour.h"
#include "game/data/GameEnums.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

class PlayerUIHUD : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerUIHUD, engine::Behaviour)

    int id = 0;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> hpLine;
    engine::Ref<CharacterMotor> player;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Transform> target;

    void Awake() override;
    void SetPlayerName(const std::string& name);
    void SetTeam(TeamID team);
    // The health line slides left by the part that is lost (0 to 1 kept).
    void UpdateHP_K(float k);
    void ShowHPLine(bool show);
};

}  // namespace game
