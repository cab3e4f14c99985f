/*
 * Checks how experience turns into a level and how awards are added up and stored. Each test opens
 * its own device world, so totals start from a fresh profile, and the scope must be open before
 * experience is read or written.
 */
#include <gtest/gtest.h>

#include <climits>

#include "DataTestSupport.h"
#include "game/data/DataModel.h"
#include "game/data/StatisticsManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StorageKeys.h"

using namespace game;

namespace {

// maxExp is the total at which the level ends, not the amount still missing.
struct LevelCase {
    int exp;
    int level;
    int maxExp;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "exp " << c.exp; }

class Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, FollowTheDefaultTable) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    auto* catalogue = engine::GameObject::Create("DataModel")->AddComponent<DataModel>();
    StorageKeys::PlayerExp.Set(GetParam().exp);
    EXPECT_EQ(catalogue->PlayerLevelIndex(), GetParam().level);
    EXPECT_EQ(catalogue->CurrentLevelMaxExp(), GetParam().maxExp);
}

// Reaching a level's maximum moves on to the next: 29 is level 1 and 30 is level 2. The last level
// has no successor, so 400 and 5000 both stay at level 8.
INSTANTIATE_TEST_SUITE_P(Table, Levels,
                         ::testing::Values(LevelCase{0, 1, 30}, LevelCase{29, 1, 30}, LevelCase{30, 2, 60},
                                           LevelCase{309, 7, 310}, LevelCase{310, 8, 400}, LevelCase{399, 8, 400},
                                           LevelCase{400, 8, 400}, LevelCase{5000, 8, 400}));

// Levels count from 1, which leaves 0 free to mean that there is none.
TEST(Levels, AnEmptyTableHasNoLevel) {
    EXPECT_EQ(DataModel::LevelIndexFor(100, {}), 0);
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    auto* catalogue = engine::GameObject::Create("DataModel")->AddComponent<DataModel>();
    catalogue->playerExpLevels.clear();
    EXPECT_EQ(catalogue->CurrentLevelMaxExp(), 0);
}

TEST(Experience, AwardsAddUpInTheProfileAndAnnounceThemselves) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    int announced = 0;
    StatisticsManager::ExpChanged->Subscribe([&] { ++announced; });
    EXPECT_EQ(DataModel::PlayerExp(), 0);
    StatisticsManager::AddExp(25);
    StatisticsManager::AddExp(10);
    EXPECT_EQ(DataModel::PlayerExp(), 35);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerExp"), 35);
    EXPECT_EQ(announced, 2);
}

// A plain sum of INT_MAX - 5 and 100 would overflow a signed int, so the total has to be capped.
TEST(Experience, TotalStopsAtTheLargestNumber) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    StorageKeys::PlayerExp.Set(INT_MAX - 5);
    DataModel::AddExp(100);
    EXPECT_EQ(DataModel::PlayerExp(), INT_MAX);
}

}  // namespace
