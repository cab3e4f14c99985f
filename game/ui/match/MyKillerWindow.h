// The killer window our player sees after dying: who did it, a countdown, then Continue.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

class MyKillerWindow : public engine::Behaviour {
    ENGINE_COMPONENT(MyKillerWindow, engine::Behaviour)

    static inline engine::WorldLocal<MyKillerWindow*> instance{nullptr};
    static constexpr int CountdownFrom = 4;

    engine::Ref<engine::GameObject> myWindow;
    engine::Ref<engine::Text> killerName;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Text> counterText;
    // Hidden while the window is up, beside the game window's main interface (none in the match scene).
    engine::Ref<engine::GameObject> mainUI;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPlayerKilled(CharacterMotor* player);
    void OnContinueClick();
    void OnMatchFinished();

    bool IsShown() const;

private:
    engine::Routine Subscribe();
    engine::Routine Countdown();
    engine::Routine ShowAfterSurvivalEnd(engine::Ref<CharacterMotor> player);
    void Open(CharacterMotor* player);
    engine::RoutineHandle waitForSurvivalEnd_;
    void ShowMainUI(bool show);
    engine::RoutineHandle countdown_;
};

}  // namespace game
