// One row of the match's list of the players in the room: name and score.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class PlayersRowItem : public engine::Behaviour {
    ENGINE_COMPONENT(PlayersRowItem, engine::Behaviour)

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> score;
    engine::Color highlightColor{1, 0.85f, 0.3f, 0.55f};

    // The name as the player typed it: no markup of his is drawn.
    void SetPlayerName(const std::string& name);
    void SetScore(int value);
    void HighlightAsSelf();
};

}  // namespace game
