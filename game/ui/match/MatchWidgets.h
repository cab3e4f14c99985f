// The small widgets of the match screen: the pause window, the respawn flash and the list of
// the players in the room.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/tween/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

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

// The white flash when our character comes back: up to 0.75 alpha over 0.6 s, held, then
// faded out of sight so the next flash starts from nothing.
class RespawnFadePanel : public engine::Behaviour {
    ENGINE_COMPONENT(RespawnFadePanel, engine::Behaviour)

    static constexpr float FlashAlpha = 0.75f;
    static constexpr float FadeInSeconds = 0.6f;
    static constexpr float HoldSeconds = 0.9f;
    static constexpr float FadeOutSeconds = 0.3f;

    engine::Ref<engine::Image> fadeImg;
    engine::TweenHandle _tweener;

    void Show();

private:
    engine::Routine ShowRoutine();
};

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

class PlayersListWidget : public engine::Behaviour {
    ENGINE_COMPONENT(PlayersListWidget, engine::Behaviour)

    engine::Ref<engine::Transform> totalListContainer, myteamListContainer, enemyListContainer;
    std::vector<engine::Ref<engine::GameObject>> rows;
    engine::Ref<engine::GameObject> playerListRowItem;

    // Every player sorted by kills: under "my team" and "enemies" in a team fight (by the local
    // player's own team), in one list otherwise.
    void ShowPlayersList();
    void Close();
    // Each frame while shown: the rows again after a score, a counter or a player changed, so
    // they add up to the team scores shown beside them.
    void Update() override;

private:
    void FillRows();
    bool subscribed_ = false;
    bool stale_ = false;
};

}  // namespace game
