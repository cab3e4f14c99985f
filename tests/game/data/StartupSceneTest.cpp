/*
 * Loads the real main menu scene on a test device and checks what start-up leaves behind: starting
 * coins and experience, default choices, the menu in place of the loading window, and the
 * analytics file. A load alone does not finish the set-up; the tests step the world afterwards so
 * that it can run. The same path is then repeated across a device restart and across scene reloads
 * to show that first-run grants are not given twice. The last tests cover development builds and
 * the weapon pictures.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "DataTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/analytics/Analytics.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Text.h"
#include "game/data/DataModel.h"
#include "game/data/GunInfoMB.h"
#include "game/data/LoadingScene.h"
#include "game/data/LocalStore.h"
#include "game/data/StorageController.h"

using namespace game;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Reads the file anew at each call, one event per line. A file that cannot be opened gives an
// empty list, so a count check fails instead of the helper.
std::vector<std::string> AnalyticsLines(const std::filesystem::path& profile) {
    std::ifstream in(profile / engine::Analytics::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Uses EXPECT and returns the result because GoogleTest's ASSERT macros only work in functions
// returning void; callers wrap the call in ASSERT_TRUE to stop there.
bool LoadMainMenu(engine::World& w) {
    std::string error;
    const bool ok = w.LoadSceneNow("MainMenu", &error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

template <class T>
std::size_t CountOf() {
    return engine::FindObjectsOfType<T>(true).size();
}

TEST(StartupScene, FreshDeviceAfterTheFirstFrame) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    ASSERT_TRUE(LoadMainMenu(device.world()));
    EXPECT_EQ(LocalStore::currencyBalance(), -1);  // the coin holder has not started yet
    EXPECT_TRUE(GameObject::Find("LoadingScene/LoadingWindow"));
    // Raised by hand before the first step, while the loading window still exists to show it;
    // after that step no LoadingScene is left.
    DataModel::LoagingProgress->Raise(42);
    EXPECT_EQ(engine::FindObjectOfType<LoadingScene>()->persent->text, "42%");

    // A single frame has to complete the whole first-run set-up checked below.
    device.world().Step(0.02f);
    EXPECT_EQ(LocalStore::currencyBalance(), 10);
    EXPECT_EQ(DataModel::PlayerExp(), 1);
    ASSERT_TRUE(DataModel::instance);
    EXPECT_EQ(StorageController::SelectedPlayer(), DataModel::instance->FirstPlayerId());
    EXPECT_EQ(PlayerPrefs::GetString("SelectedPlayer"), DataModel::instance->FirstPlayerId());
    EXPECT_FALSE(StorageController::IsFirstLaunch());
    EXPECT_EQ(StorageController::IsVibroAllowed(), 1);
    EXPECT_EQ(StorageController::SelectedArenaId(), "Location1");
    EXPECT_TRUE(LocalStore::initialized);
    // The catalogue is ready: the menu is shown and the loading window is gone.
    EXPECT_TRUE(GameObject::Find("MenuCanvas"));
    EXPECT_EQ(CountOf<LoadingScene>(), 0u);
    const auto lines = AnalyticsLines(device.profileDir());
    ASSERT_EQ(lines.size(), 1u);
    // The event carries the balance after the starting grant, 10, not the -1 read before the first
    // frame.
    EXPECT_NE(lines[0].find(R"("event":"Currency","params":{"Currency":10})"), std::string::npos) << lines[0];
}

TEST(StartupScene, TheFirstRunSetUpHappensOncePerDevice) {
    datatest::DeviceWorld device;
    {
        engine::WorldScope scope(device.world());
        ASSERT_TRUE(LoadMainMenu(device.world()));
        device.world().Step(0.02f);
        ASSERT_TRUE(LocalStore::TakeMoney(4));
        // The last character is chosen because set-up picks the first, so a repeated set-up would
        // be noticed as long as the catalogue holds more than one.
        StorageController::SetSelectedPlayer(DataModel::instance->Players.back()->name);
    }
    // The first scope has ended with its block, and a new one is taken from the device after the
    // restart. Only the profile carries over: 10 - 4 must read 6, where a second grant would show
    // a different sum.
    device.Restart();
    engine::WorldScope scope(device.world());
    ASSERT_TRUE(LoadMainMenu(device.world()));
    device.world().Step(0.02f);
    EXPECT_EQ(LocalStore::currencyBalance(), 6);
    EXPECT_EQ(DataModel::PlayerExp(), 1);
    EXPECT_EQ(StorageController::SelectedPlayer(), DataModel::instance->Players.back()->name);
    EXPECT_EQ(AnalyticsLines(device.profileDir()).size(), 2u);
}

// The parameter is the number of times the menu is loaded again after its first start.
class Reloads : public ::testing::TestWithParam<int> {};

TEST_P(Reloads, KeepOneOfEachAndShowTheMenuAtOnce) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    ASSERT_TRUE(LoadMainMenu(device.world()));
    device.world().Step(0.02f);
    // Plain pointers to the first objects, kept to check later that the same ones survive and were
    // not replaced by equal copies.
    DataModel* catalogue = DataModel::instance;
    StorageController* store = StorageController::instance;
    ASSERT_TRUE(catalogue && store);
    int readyAgain = 0;
    // Subscribed after the first start, so the counter sees reloads only and must stay 0.
    DataModel::TemplatesLoaded->Subscribe([&] { ++readyAgain; });
    ASSERT_TRUE(LocalStore::TakeMoney(3));

    for (int i = 0; i < GetParam(); ++i) {
        ASSERT_TRUE(LoadMainMenu(device.world()));
        // Checked before stepping: a reload must not show the loading window even for the moment
        // in which the first load does.
        EXPECT_FALSE(GameObject::Find("LoadingScene/LoadingWindow")) << "reload " << i;
        device.world().Step(0.02f);
        device.world().Step(0.02f);
    }
    EXPECT_EQ(CountOf<DataModel>(), 1u);
    EXPECT_EQ(CountOf<StorageController>(), 1u);
    EXPECT_EQ(CountOf<LocalStore>(), 1u);
    EXPECT_EQ(DataModel::instance.get(), catalogue);
    EXPECT_EQ(StorageController::instance.get(), store);
    // LocalStore is held to less than the other two: the instance must be the one object found,
    // not necessarily the one from the first load.
    EXPECT_EQ(LocalStore::instance.get(), engine::FindObjectOfType<LocalStore>(true));
    EXPECT_EQ(readyAgain, 0);
    EXPECT_TRUE(GameObject::Find("MenuCanvas"));
    EXPECT_EQ(CountOf<LoadingScene>(), 0u);
    // 10 - 3 = 7 after any number of reloads; a repeated starting grant would raise it.
    EXPECT_EQ(LocalStore::currencyBalance(), 7);
    EXPECT_EQ(DataModel::PlayerExp(), 1);
    EXPECT_EQ(AnalyticsLines(device.profileDir()).size(), 1u + GetParam());  // "Currency" at every menu start
}

INSTANTIATE_TEST_SUITE_P(Count, Reloads, ::testing::Values(1, 3));

TEST(StartupScene, DevelopmentBuildsGrantCoinsAndExperienceAtEveryStart) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    GameObject* storeObject = GameObject::Create("StorageController");
    // Inactive while the component is added, so the development flag is already set when the
    // object is activated.
    storeObject->SetActive(false);
    storeObject->AddComponent<StorageController>()->isDevelopmentBuild = true;
    storeObject->SetActive(true);
    GameObject::Create("LocalStore")->AddComponent<LocalStore>();
    device.world().Step(0.02f);
    EXPECT_EQ(LocalStore::currencyBalance(), 10 + 9999);
    EXPECT_EQ(DataModel::PlayerExp(), 1 + 4000);
    // A second LocalStore plays the part of another start. The 9999 is added again but the
    // starting 10 is not, which gives 10 + 2 * 9999 = 20008.
    GameObject::Create("LocalStore")->AddComponent<LocalStore>();
    device.world().Step(0.02f);
    EXPECT_EQ(LocalStore::currencyBalance(), 10 + 2 * 9999);
}

// A carried weapon shows its picture on the weapon button; one added without a picture would
// fall back to its name, so every gun with a model must have one drawn.
TEST(StartupScene, EveryCarriedWeaponHasAPicture) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    ASSERT_TRUE(LoadMainMenu(device.world()));
    device.world().Step(0.02f);
    ASSERT_TRUE(DataModel::instance);
    const std::filesystem::path assets = datatest::GameAssets();
    int carried = 0;
    for (const auto& mb : DataModel::instance->gunInfos) {
        ASSERT_TRUE(mb);
        const GunInfo& info = mb->gunInfo;
        // Guns without a model file are not carried and need no picture, so they are passed over
        // before counting.
        if (!std::filesystem::exists(assets / "templates" / "Guns" / (info.gunId + ".json"))) continue;
        ++carried;
        SCOPED_TRACE(info.gunId);
        ASSERT_FALSE(info.gunIcon.empty());
        engine::Image picture;
        std::string error;
        ASSERT_TRUE(engine::PngFile::Read((assets / info.gunIcon.id).string(), picture, error)) << error;
        int opaque = 0;
        // Counts pixels whose fourth channel, alpha, is above 200. For a 100 by 100 picture the
        // count must be over 500 and under 9000, which rejects both a blank image and a solid
        // block.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) opaque += picture.At(x, y)[3] > 200 ? 1 : 0;
        EXPECT_GT(opaque, picture.width * picture.height / 20) << "the picture is (nearly) empty";
        EXPECT_LT(opaque, picture.width * picture.height * 9 / 10) << "a picture, not a filled box";
    }
    // Keeps the test from passing on nothing: if the template path stopped matching, every gun
    // would be skipped and no picture checked.
    EXPECT_GE(carried, 9);
}

}  // namespace
