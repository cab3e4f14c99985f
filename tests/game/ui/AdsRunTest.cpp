// The game itself through the advertising: the shop's free-coins video watched to its end pays
// 5 coins into the report's balance and one closed early pays nothing; the first final table of
// an offline deathmatch brings an interstitial, and the menu's shop button pressed within 190 s
// of its end shows none. And pictures under a virtual X server of the free-coins screen, the
// consent window and the level bar: each picture's report first (which screen, what is up,
// where), then its pixels, and a picture that the same checks must reject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferencesStore.h"
#include "support/TempFolder.h"
#include "support/XvfbRun.h"

namespace {

// A profile past its first launch with 100 coins and `exp`; `consent` 0 leaves the question open.
std::string Profile(testsupport::TempFolder& folder, int consent, int exp = 1) {
    const std::string dir = folder.root();
    auto store = engine::PreferencesStore::Open(dir);
    store->SetInt("Currency", 100);
    store->SetInt("PlayerExp", exp);
    store->SetInt("IsFirstLaunch", 1);
    store->SetString("PlayerName", "Watcher");
    if (consent != 0) store->SetInt("AdsGDPRConsent", consent);
    store->Save();
    return dir;
}

TEST(AdsRun, TheFreeCoinsVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* watch;
        int coins, completed, skipped;
    };
    for (const Case c : {Case{"full", 105, 1, 0}, Case{"close", 100, 0, 1}}) {
        SCOPED_TRACE(c.watch);
        testsupport::TempFolder folder("ads_run");
        const testsupport::GameRun run = testsupport::RunGame(
            GAME_PATH, std::string("free_coins_") + c.watch, {"--autoplay", "freecoins", "--watch", c.watch, "--seconds", "16"},
            "", nullptr, Profile(folder, 1));
        ASSERT_TRUE(run.report.is_object()) << run.log;
        EXPECT_EQ(run.report.value("screen", ""), "FreeMoneyScreen");
        EXPECT_EQ(run.report["profile"].value("coins", -1), c.coins);
        const auto& ads = run.report["ads"];
        EXPECT_EQ(ads.value("shown", -1), 1) << ads.dump();
        EXPECT_EQ(ads.value("completed", -1), c.completed);
        EXPECT_EQ(ads.value("skipped", -1), c.skipped);
        EXPECT_TRUE(ads["showing"].is_null());
        EXPECT_EQ(run.report["freeMoney"].value("balance", ""), std::to_string(c.coins));
    }
}

TEST(AdsRun, TheFirstFinalTableBringsAnInterstitialAndTheNextMenuClickNone) {
    testsupport::TempFolder folder("ads_run");
    const testsupport::GameRun run = testsupport::RunGame(
        GAME_PATH, "interstitial_after_table",
        {"--autoplay", "offline", "--mode", "PvP", "--map", "Farm", "--bots", "0", "--after-table", "shop", "--seconds", "245"}, "",
        nullptr, Profile(folder, 1));
    ASSERT_TRUE(run.report.is_object()) << run.log;
    ASSERT_TRUE(run.report["lastFinalTable"].is_object()) << run.log;
    const auto& ads = run.report["ads"];
    // One interstitial, at the table (past 225 s), watched to its end.
    EXPECT_EQ(ads.value("shown", -1), 1) << ads.dump();
    EXPECT_EQ(ads.value("completed", -1), 1);
    EXPECT_GT(ads.value("lastShownTime", 0.0), 225.0);
    // Then the menu's shop button, within 190 s of its end: asked for, refused by the pause.
    EXPECT_EQ(run.report.value("screen", ""), "ShopScreen");
    EXPECT_EQ(ads.value("asked", -1), 2);
    EXPECT_EQ(ads.value("paused", -1), 1);
    EXPECT_GT(ads.value("pauseLeft", 0.0), 0.0);
    EXPECT_TRUE(ads["showing"].is_null());
}

// ---- pictures ----

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};
Box BoxOf(const nlohmann::json& rect) {
    if (!rect.is_array() || rect.size() != 4) return {};
    return {rect[0].get<int>(), rect[1].get<int>(), rect[2].get<int>(), rect[3].get<int>()};
}
bool Near(const std::uint8_t* p, int r, int g, int b, int tolerance = 24) {
    return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < tolerance;
}
// The share of a box's pixels near a colour.
double Share(const engine::Image& img, const Box& b, int r, int g, int bl) {
    long hits = 0, all = 0;
    for (int y = b.y; y < b.y + b.h && y < img.height; ++y)
        for (int x = b.x; x < b.x + b.w && x < img.width; ++x, ++all)
            if (Near(img.At(x, y), r, g, bl)) ++hits;
    return all ? static_cast<double>(hits) / all : 0;
}

// The free-coins window: mostly the panel, its coin and its green watch button.
bool LooksLikeTheFreeCoinsWindow(const engine::Image& img, const Box& window) {
    return Share(img, window, 0x2A, 0x31, 0x42) > 0.5 && Share(img, window, 0xE8, 0xA3, 0x17) > 0.02 &&
           Share(img, window, 0x4E, 0x9A, 0x3E) > 0.05;
}

TEST(AdsRun, PictureOfTheFreeCoinsScreen) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const testsupport::XvfbScreen screen{1280, 720};
    testsupport::TempFolder a("ads_pictures"), b("ads_pictures");
    const testsupport::GameRun shown = testsupport::RunGame(GAME_PATH, "free_coins_screen",
                                                            {"--autoplay", "freecoins", "--frames", "150"}, "", &screen,
                                                            Profile(a, 1));
    // The same screen with the video running over it.
    const testsupport::GameRun covered = testsupport::RunGame(
        GAME_PATH, "free_coins_video", {"--autoplay", "freecoins", "--watch", "full", "--frames", "260"}, "", &screen, Profile(b, 1));
    ASSERT_TRUE(shown.report.is_object()) << shown.log;
    EXPECT_EQ(shown.report.value("screen", ""), "FreeMoneyScreen");
    const auto& f = shown.report["freeMoney"];
    EXPECT_TRUE(f.value("mainWindow", false));
    EXPECT_FALSE(f.value("rewardWindow", true));
    EXPECT_EQ(f.value("balance", ""), "100");
    EXPECT_TRUE(shown.report["ads"]["showing"].is_null());
    const Box window = BoxOf(f["rect"]);
    ASSERT_GT(window.w, 300) << f.dump();
    ASSERT_TRUE(covered.report.is_object()) << covered.log;
    EXPECT_EQ(covered.report["ads"].value("showing", ""), "Rewarded_Android");

    ASSERT_GT(shown.image.width, 0) << shown.log;
    ASSERT_GT(covered.image.width, 0) << covered.log;
    EXPECT_TRUE(LooksLikeTheFreeCoinsWindow(shown.image, window));
    EXPECT_FALSE(LooksLikeTheFreeCoinsWindow(covered.image, window)) << "the advertisement's poster is over it";
}

// The consent window: its panel with the green Yes and grey No, over a darkened menu.
bool LooksLikeTheConsentWindow(const engine::Image& img, const Box& window) {
    return Share(img, window, 0x2A, 0x31, 0x42) > 0.5 && Share(img, window, 0x4E, 0x9A, 0x3E) > 0.03 &&
           Share(img, window, 0x5A, 0x62, 0x70) > 0.03;
}

TEST(AdsRun, PictureOfTheConsentWindow) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const testsupport::XvfbScreen screen{1280, 720};
    testsupport::TempFolder a("ads_pictures"), b("ads_pictures");
    const testsupport::GameRun asked = testsupport::RunGame(GAME_PATH, "consent_window", {"--frames", "90"}, "", &screen, Profile(a, 0));
    const testsupport::GameRun answered =
        testsupport::RunGame(GAME_PATH, "consent_answered", {"--frames", "90"}, "", &screen, Profile(b, 1));
    ASSERT_TRUE(asked.report.is_object()) << asked.log;
    EXPECT_EQ(asked.report.value("screen", ""), "MainMenuScreen");
    const auto& c = asked.report["adConsent"];
    EXPECT_TRUE(c.value("shown", false)) << c.dump();
    EXPECT_EQ(c.value("answer", -9), 0);
    EXPECT_FALSE(asked.report["ads"].value("initialized", true)) << "not started before the answer";
    const Box window = BoxOf(c["rect"]);
    ASSERT_GT(window.w, 300) << c.dump();
    ASSERT_TRUE(answered.report.is_object()) << answered.log;
    EXPECT_FALSE(answered.report["adConsent"].value("shown", true));

    ASSERT_GT(asked.image.width, 0) << asked.log;
    ASSERT_GT(answered.image.width, 0) << answered.log;
    EXPECT_TRUE(LooksLikeTheConsentWindow(asked.image, window));
    EXPECT_FALSE(LooksLikeTheConsentWindow(answered.image, window)) << "an answered profile is not asked";
}

// The share of the bar's box that is its green fill.
double BarFill(const engine::Image& img, const Box& bar) { return Share(img, bar, 0x4E, 0x9A, 0x3E); }

TEST(AdsRun, PictureOfTheLevelBar) {
    if (!testsupport::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const testsupport::XvfbScreen screen{1280, 720};
    testsupport::TempFolder a("ads_pictures"), b("ads_pictures");
    // 36 of level 2's 60: the bar 60 % full; 1 of 30: hardly begun.
    const testsupport::GameRun level2 = testsupport::RunGame(GAME_PATH, "level_bar_60", {"--frames", "90"}, "", &screen, Profile(a, 1, 36));
    const testsupport::GameRun level1 = testsupport::RunGame(GAME_PATH, "level_bar_3", {"--frames", "90"}, "", &screen, Profile(b, 1, 1));
    ASSERT_TRUE(level2.report.is_object()) << level2.log;
    const auto& l = level2.report["levelWidget"];
    EXPECT_TRUE(l.value("shown", false)) << l.dump();
    EXPECT_EQ(l.value("label", ""), "2");
    EXPECT_EQ(l.value("levelMaxExp", 0), 60);
    EXPECT_NEAR(l.value("barX", 0.0), -0.4 * l.value("barWidth", 0.0), 0.01);
    const Box bar = BoxOf(l["barRect"]);
    ASSERT_GT(bar.w, 100) << l.dump();
    ASSERT_TRUE(level1.report.is_object()) << level1.log;
    EXPECT_EQ(level1.report["levelWidget"].value("label", ""), "1");

    ASSERT_GT(level2.image.width, 0) << level2.log;
    ASSERT_GT(level1.image.width, 0) << level1.log;
    auto sixtyPercent = [&](const engine::Image& img) { return std::abs(BarFill(img, bar) - 0.6) < 0.06; };
    EXPECT_TRUE(sixtyPercent(level2.image)) << BarFill(level2.image, bar);
    EXPECT_FALSE(sixtyPercent(level1.image)) << BarFill(level1.image, bar);
}

}  // namespace
