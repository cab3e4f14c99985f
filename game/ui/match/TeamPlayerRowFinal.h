// One player's row in the team fight's final table: name, kills, assists, deaths and score.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class TeamPlayerRowFinal : public engine::Behaviour {
    ENGINE_COMPONENT(TeamPlayerRowFinal, engine::Behaviour)
    engine::Ref<engine::Image> playerIcon, background;
    engine::Ref<engine::Text> playerName, kills, killAssists, deaths, score;
    engine::Color highlightColor = engine::Color{1.0f, 0.85f, 0.3f, 0.6f};

    void SetName(const std::string& v);
    void SetKills(int v);
    void SetKillAssists(int v);
    void SetDeaths(int v);
    void SetScore(int v);
    void HighlightAsSelf();
};

}  // namespace game
