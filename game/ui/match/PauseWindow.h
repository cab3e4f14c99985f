// The match's pause window: back to the menu, resume, and in the sandbox the save panel.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace game {

class PauseWindow : public engine::Behaviour {
    ENGINE_COMPONENT(PauseWindow, engine::Behaviour)

    static inline engine::WorldLocal<PauseWindow*> instance{nullptr};

    engine::Ref<engine::GameObject> saveGamePanel;
    // Shown in the sandbox only: opens the save panel.
    engine::Ref<engine::GameObject> saveGameButton;
    bool isOpened = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { isOpened = false; }
    void OnDestroy() override;

    void OnLoadMenu();
    void OnResume();
    void ShowSaveGamePanel(bool show);
    void OpenSaveGamePanel() { ShowSaveGamePanel(true); }
};

}  // namespace game
