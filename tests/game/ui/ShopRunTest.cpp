// The game itself through the shop: a profile with 500 coins buys the Blaster (300) from the
// menu, applies it and starts an offline match holding it; and the shop drawn under a virtual X
// server, once with the character and his gun and once with the guard on the preview stage.
// Each picture's run report is checked first (which screen, what stands on the stage), then
// the pixels of the stage, and each picture's checks must reject the other picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferencesStore.h"
#include "support/TempFolder.h"
#include "support/XvfbRun.h"

namespace {

// A profile of a player with `coins` and `exp`, past his first launch.
std::string Profile(testsupport::TempFolder& folder, int coins, int exp) {
    const std::string dir = folder.root();
    auto store = engine::PreferencesStore::Open(dir);
    store->SetInt("Currency", coins);
    store->SetInt("PlayerExp", exp);
    store->SetInt("IsFirstLaunch", 1);
    store->SetString("PlayerName", "Buyer");
    store->Save();
    return dir;
}

TEST(ShopRun, FiveHundredCoinsBuyTheBlasterWhichTheMatchHandsOut) {
    testsupport::TempFolder folder("shop_run");
    const std::string profile = Profile(folder, 500, 1);
    const testsupport::GameRun run = testsupport::RunGame(
        GAME_PATH, "shop_buy_blaster", {"--autoplay", "offline", "--buy", "Blaster", "--bots", "0", "--seconds", "25"}, "",
        nullptr, profile);
    ASSERT_TRUE(run.report.is_object()) << run.log;
    const auto& p = run.report["profile"];
    EXPECT_EQ(p.value("coins", -1), 200) << p.dump();
    const auto owned = p["owned"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(owned.begin(), owned.end(), "Blaster"), owned.end()) << p.dump();
    EXPECT_NE(std::find(owned.begin(), owned.end(), "Rifle"), owned.end()) << "the Rifle is free: " << p.dump();
    EXPECT_EQ(p["applied"], nlohmann::json::array({"Ranger", "Blaster"}));
    ASSERT_TRUE(run.report["ourPlayer"].is_object()) << run.log;
    EXPECT_EQ(run.report["ourPlayer"].value("gun", ""), "Blaster");

    // With 200 coins left the Minigun (500) cannot be paid: nothing changes.
    const testsupport::GameRun again = testsupport::RunGame(
        GAME_PATH, "shop_short", {"--autoplay", "shop", "--buy", "Minigun", "--frames", "240"}, "", nullptr, profile);
    ASSERT_TRUE(again.report.is_object()) << again.log;
    EXPECT_EQ(again.report["profile"].value("coins", -1), 200);
    EXPECT_EQ(again.report["shop"].value("selected", ""), "Minigun");
    EXPECT_TRUE(again.report["shop"].value("buyShown", false));
    EXPECT_EQ(again.report["profile"]["applied"], nlohmann::json::array({"Ranger", "Blaster"}));
}

// Pixels of the stage's middle (where the preview stands, clear of the panels) by kind.
struct StageColours {
    int green = 0;   // the Ranger's fatigues
    int black = 0;   // the guard's suit
    int lit = 0;     // anything but the backdrop
    int backdrop = 0;  // the stage's backdrop as it is with nothing over the screen
};
StageColours Stage(const engine::Image& img) {
    StageColours c;
    for (int y = 190; y < 460; ++y)
        for (int x = 600; x < 860; ++x) {
            const std::uint8_t* p = img.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            if (g > r + 12 && g > b + 12 && g > 50) ++c.green;
            if (r < 28 && g < 28 && b < 32) ++c.black;
            const int fromBackdrop = std::abs(r - 0x1C) + std::abs(g - 0x22) + std::abs(b - 0x30);
            if (fromBackdrop > 40) ++c.lit;
            if (fromBackdrop < 20) ++c.backdrop;
        }
    return c;
}
// A figure on a clear stage: a panel over it would darken the backdrop.
bool LooksLikeTheCharacter(const StageColours& c) { return c.green > 1500 && c.lit > 4000 && c.backdrop > 20000; }
bool LooksLikeTheGuard(const StageColours& c) { return c.black > 3000 && c.green < 300 && c.backdrop > 20000; }

TEST(ShopRun, TheStageShowsTheCharacterWithHisGunOrTheGuard) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempFolder folder("shop_pictures");
    const testsupport::XvfbScreen screen{1280, 720};
    testsupport::TempFolder other("shop_pictures");
    // Level 2 (40 experience): the guard is for sale.
    const testsupport::GameRun gun = testsupport::RunGame(GAME_PATH, "shop_character_gun",
                                                          {"--autoplay", "shop", "--buy", "Blaster", "--frames", "220"}, "",
                                                          &screen, Profile(folder, 500, 40));
    const testsupport::GameRun guard = testsupport::RunGame(GAME_PATH, "shop_guard",
                                                            {"--autoplay", "shop", "--buy", "Guard", "--frames", "260"}, "",
                                                            &screen, Profile(other, 500, 40));

    ASSERT_TRUE(gun.report.is_object()) << gun.log;
    EXPECT_EQ(gun.report.value("screen", ""), "ShopScreen");
    const auto& s1 = gun.report["shop"];
    EXPECT_EQ(s1.value("character", ""), "Ranger");
    EXPECT_TRUE(s1.value("characterShown", false));
    EXPECT_EQ(s1.value("gun", ""), "Blaster");
    EXPECT_TRUE(s1["bodyguard"].is_null());

    ASSERT_TRUE(guard.report.is_object()) << guard.log;
    EXPECT_EQ(guard.report.value("screen", ""), "ShopScreen");
    const auto& s2 = guard.report["shop"];
    EXPECT_EQ(s2.value("mode", ""), "Bodyguards");
    EXPECT_EQ(s2.value("bodyguard", ""), "Guard");
    EXPECT_FALSE(s2.value("characterShown", true));
    EXPECT_EQ(guard.report["profile"].value("coins", -1), 250);
    EXPECT_TRUE(s2.value("applyShown", false)) << "bought";

    ASSERT_GT(gun.image.width, 0) << gun.log;
    ASSERT_GT(guard.image.width, 0) << guard.log;
    const StageColours withGun = Stage(gun.image), withGuard = Stage(guard.image);
    EXPECT_TRUE(LooksLikeTheCharacter(withGun)) << withGun.green << " green, " << withGun.lit << " lit";
    EXPECT_TRUE(LooksLikeTheGuard(withGuard)) << withGuard.black << " black, " << withGuard.green << " green";
    // Each check rejects the other picture.
    EXPECT_FALSE(LooksLikeTheCharacter(withGuard));
    EXPECT_FALSE(LooksLikeTheGuard(withGun));
    // And a stage under the coins-short panel is no clear picture of either.
    testsupport::TempFolder poor("shop_pictures");
    const testsupport::GameRun covered = testsupport::RunGame(
        GAME_PATH, "shop_guard_short", {"--autoplay", "shop", "--buy", "Guard", "--frames", "260"}, "", &screen, Profile(poor, 100, 40));
    ASSERT_GT(covered.image.width, 0) << covered.log;
    EXPECT_FALSE(LooksLikeTheGuard(Stage(covered.image)));
}

}  // namespace
