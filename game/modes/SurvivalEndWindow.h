// The end of a survival run: the player's score, the stored best and the coins earned.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

class SurvivalEndWindow : public engine::Behaviour {
    ENGINE_COMPONENT(SurvivalEndWindow, engine::Behaviour)

    engine::Ref<engine::Text> currentScore;
    engine::Ref<engine::Text> bestScore;
    engine::Ref<engine::Text> rewardLabel;

    struct Texts {
        std::string current, best, reward;
        int score = 0;       // what is offered to the store as the new best
        int rewardCoins = 0;
    };
    // The labels for a run's score against the stored best.
    static Texts Describe(float survivalScore, int storedBest);

    // Fills the labels once per run, keeps a new best and credits the reward with it.
    void Show(float survivalScore);
    bool shown() const { return shown_; }
    // Another run in the same room: the window closes and the score starts again.
    void OnPlayAgain();
    void OnMenuBtn();

private:
    bool shown_ = false;
};

}  // namespace game
