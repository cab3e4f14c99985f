// The free-coins screen, reached from the shop: its watch button asks for a rewarded video, and
// only a video watched to the end pays `rewardCoins`; one that cannot be shown says so.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseScreen.h"

namespace engine {
class Text;
}

namespace game {

class FreeMoneyScreen : public BaseScreen {
    ENGINE_COMPONENT(FreeMoneyScreen, BaseScreen)

    static constexpr float ResultSeconds = 1.2f;

    int rewardCoins = 5;
    engine::Ref<engine::GameObject> mainWindow, RewardWindow, FailedLoadWindow;
    engine::Ref<engine::Text> balanceLabel, rewardLabel, rewardLabelSuccess;

    // Before the first frame, a frame later: the subscriptions and the labels.
    void Start() override;
    void OnDestroy() override;

    void OnWatchVideoBtnClick();
    void ShowMainWindow();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoFailedToLoad();
    void UpdateBalance(int balance);

    // Coins this screen granted in this process (the run's report).
    static inline engine::WorldLocal<int> coinsGranted{0};

private:
    engine::Routine SubscribeNextFrame();
    engine::Routine BackToMain(engine::GameObject* shown);
    void Show(engine::GameObject* o, bool on);
};

}  // namespace game
