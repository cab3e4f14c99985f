// The rating prompt of the main menu: every `askingLauchPeriod`-th start of the main menu it
// asks the player to rate the game in his platform's store, until he says Never.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace game {

class ReviewGameWidget : public engine::Behaviour {
    ENGINE_COMPONENT(ReviewGameWidget, engine::Behaviour)

    static constexpr const char* LaunchesKey = "MenuLaunchesCount";
    static constexpr const char* NeverKey = "NeverAskRate";

    engine::Ref<engine::GameObject> window;
    int askingLauchPeriod = 5;

    // For the run's report: prompts shown and store pages opened in this process.
    static inline engine::WorldLocal<int> shownCount{0};
    static inline engine::WorldLocal<int> openedCount{0};

    // Before the first frame: counts this start of the main menu and asks when it is due.
    void Start() override;

    void OnBtnYes();
    void OnBtnLater();
    void OnBtnNever();

    static int MenuLaunchesCount();
    static void SetMenuLaunchesCount(int v);
    static int NeverAskRate();
    static void SetNeverAskRate(int v);
    // This platform's store page: the iPhone's on iOS, the Android one elsewhere.
    static std::string StorePage();
    bool windowShown() const { return window && window->activeSelf(); }
};

}  // namespace game
