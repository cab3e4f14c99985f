// The top of the match screen: our hit points, the match clock once it runs and the score
// (both teams' in the team modes, the wave in a survival, our kills otherwise).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class FragsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(FragsWidget, engine::Behaviour)

    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Text> myScoreLabel, otherScoreLabel;  // team modes: ours first
    engine::Ref<engine::GameObject> teamScores;
    engine::Ref<engine::Text> fragsLabel;  // the other modes: our kills
    engine::Ref<engine::Text> hpLabel;
    engine::Ref<engine::Image> hpFill;
    engine::Ref<engine::GameObject> hpGroup;

    // When created: the hit-point bar fills from the left.
    void Awake() override;
    // Each frame: clock and hit points.
    void Update() override;
    // The scores, after a team-score or player-statistics change.
    void UpdateFragsCount();
    // Capture the flag: our team's flags first, the other team's second.
    void UpdateCaptuedFlagsCount(int score1, int score2);
    // The clock as MM:SS; run by the frame tick every 0.2 s.
    void UpdateLevelTime();

    static constexpr float ClockRefresh = 0.2f;
    float _updTime = -1.0f;
    int wave_ = -1;  // the survival's current wave (from 0), -1 before the first
};

}  // namespace game
