// One row of the deathmatch's final table: rank, name, kills and reward.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class FinalTableRow : public engine::Behaviour {
    ENGINE_COMPONENT(FinalTableRow, engine::Behaviour)
    engine::Ref<engine::Text> orderLabel, nameLabel, fragsLabel, rewardLabel;
    engine::Ref<engine::Image> icon;
    engine::Color highlightColor = engine::Color{1.0f, 0.85f, 0.3f, 0.6f};
};

}  // namespace game
