// Ours (the design leaves it empty): the daily reward on the main menu. Once per calendar day
// (the device's local date) its Take button pays `rewardCoins`; until the next day it says
// when to come back.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Text;
}

namespace game {

class DaillyRewardWidget : public engine::Behaviour {
    ENGINE_COMPONENT(DaillyRewardWidget, engine::Behaviour)

    static constexpr const char* LastDayKey = "DailyRewardDay";  // int: the day taken, as yyyymmdd

    int rewardCoins = 10;
    engine::Ref<engine::GameObject> takeButton;  // while today's reward waits
    engine::Ref<engine::GameObject> takenLabel;  // once it was taken
    engine::Ref<engine::Text> rewardLabel;

    // Today as yyyymmdd; tests set their own calendar.
    static inline engine::WorldLocal<std::function<int()>> today{};
    // Rewards taken in this process (the run's report).
    static inline engine::WorldLocal<int> takenCount{0};

    // Before the first frame and whenever shown: which of the two it shows.
    void OnEnable() override;
    void OnTakeBtn();

    static int Today();
    static int LastDay();
    static bool Available();

private:
    void Refresh();
};

}  // namespace game
