// The game itself, headless, in an offline deathmatch with three bots: the player, who owns the
// guard, calls it with two taps on the match screen's bodyguard picker. A bot that shoots him from
// close by becomes the guard's enemy, and the bots' shots take the guard's hit points.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferencesStore.h"
#include "support/TempFolder.h"
#include "support/XvfbRun.h"

namespace {

TEST(GuardRun, TheGuardCalledFromThePickerTakesTheBotThatHurtThePlayer) {
    testsupport::TempFolder folder("guard_run");
    {
        auto store = engine::PreferencesStore::Open(folder.root());
        store->SetInt("Currency", 0);
        store->SetInt("PlayerExp", 1);
        store->SetInt("IsFirstLaunch", 1);
        store->SetString("PlayerName", "Keeper");
        store->SetInt("Guard_", 1);
        store->Save();
    }
    // The picker's button, then the first guard of its list (pixels from the bottom-left of 1280x720).
    const std::string script = "phone\n"
                               "at 4.0 touch down 0 96 430\nat 4.1 touch up 0 96 430\n"
                               "at 4.6 touch down 0 96 372\nat 4.7 touch up 0 96 372\n";
    const testsupport::GameRun run = testsupport::RunGame(
        GAME_PATH, "guard_run", {"--offline", "--map", "Farm", "--bots", "3", "--seconds", "30"}, script, nullptr,
        folder.root());
    ASSERT_TRUE(run.report.is_object()) << run.log;
    EXPECT_EQ(run.report["bodyguardPicker"], nlohmann::json::array({"Guard"}));
    const auto& guards = run.report["bodyguards"];
    ASSERT_EQ(guards.size(), 1u) << run.report.dump(1).substr(0, 2000);
    const auto& g = guards[0];
    EXPECT_NE(g.value("owner", "").find("Keeper"), std::string::npos) << g.dump();
    ASSERT_TRUE(g["enemy"].is_string()) << g.dump();
    EXPECT_NE(g.value("enemy", "").find("Bot"), std::string::npos) << g.dump();
    EXPECT_LT(g.value("hitPoints", 300.0f), 300.0f) << "shots took its hit points";
}

}  // namespace
