// The mode buttons of the game type screen: each one tells the screen its mode and shows only
// its own highlight. A mode this build does not play has no button shown.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/data/GameEnums.h"

namespace engine {
class Button;
}

namespace game {

class GameModeSelectionMenu : public engine::Behaviour {
    ENGINE_COMPONENT(GameModeSelectionMenu, engine::Behaviour)

    // One callback, replaced by whoever registers next (the screen, when shown).
    std::function<void(GameMode)> OnGameModeSelected;
    engine::Ref<engine::GameObject> deathmatchSelect;
    engine::Ref<engine::GameObject> TeamFightSelect;
    engine::Ref<engine::GameObject> SandboxSelect;
    engine::Ref<engine::GameObject> CaptureFlagSelect;
    engine::Ref<engine::GameObject> ZombieSurvivalSelect;  // survival is offered here too
    // The buttons, hidden for the modes that are not built, and pressed by --autoplay.
    engine::Ref<engine::Button> deathmatchButton;
    engine::Ref<engine::Button> teamFightButton;
    engine::Ref<engine::Button> sandboxButton;
    engine::Ref<engine::Button> captureFlagButton;
    engine::Ref<engine::Button> zombieSurvivalButton;

    // When created: the buttons of modes this build does not play are hidden.
    void Awake() override;
    // Before the first frame: team fight.
    void Start() override;

    void DeathmatchSelected();
    void TeamfightSelected();
    void SandboxSelected();
    void CaptureFlagSelected();
    void ZombieSurvivalSelected();
    // Only the highlight, no callback: the screen shows the mode it already has.
    void ShowSelected(GameMode mode);
    GameMode selectedMode() const { return selected_; }
    engine::Button* ButtonOf(GameMode mode) const;

private:
    void Choose(GameMode mode);
    GameMode selected_ = GameMode::TeamFight;
};

}  // namespace game
