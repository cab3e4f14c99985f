// The game client run headless offline for longer than one match: its report shows the
// ended match and its final table, and the reward it shows is in the profile on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferencesStore.h"
#include "support/XvfbRun.h"

namespace {

namespace fs = std::filesystem;

// A headless offline run on Farm whose profile, in `dir`, outlives it.
testsupport::GameRun Play(const fs::path& dir, double seconds) {
    return testsupport::RunGame(GAME_PATH, "offline-match",
                                {"--offline", "--map", "Farm", "--seconds", std::to_string(seconds)}, "", nullptr,
                                (dir / "profile").string());
}

struct Balance {
    int coins, exp;
};
Balance ReadProfile(const fs::path& dir) {
    auto store = engine::PreferencesStore::Open((dir / "profile").string());
    if (!store) return {-1, -1};
    return {store->GetInt("Currency", -1), store->GetInt("PlayerExp", -1)};
}

TEST(OfflineMatch, A240SecondRunEndsOneMatchAndPaysItsTable) {
    const fs::path dir = fs::temp_directory_path() / ("offline-match-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A first short run sets up the profile's first balance; no match ends in it.
    testsupport::GameRun first = Play(dir, 5);
    ASSERT_EQ(first.rc, 0) << first.log;
    ASSERT_TRUE(first.report.is_object()) << first.log;
    EXPECT_EQ(first.report["match"]["matchesFinished"], 0);
    EXPECT_TRUE(first.report["lastFinalTable"].is_null());
    const Balance before = ReadProfile(dir);
    ASSERT_GE(before.coins, 0);

    testsupport::GameRun r = Play(dir, 240);
    ASSERT_EQ(r.rc, 0) << r.log;
    ASSERT_TRUE(r.report.is_object()) << r.log;
    const auto& match = r.report["match"];
    EXPECT_EQ(match["matchesFinished"], 1) << r.report.dump(2);
    EXPECT_EQ(match["matchIndex"], 1);
    // 240 s after a start near 0: about 15 s into the second match.
    EXPECT_NEAR(match["remainingTime"].get<double>(), 225 - 15, 2.0);
    const auto& table = r.report["lastFinalTable"];
    ASSERT_TRUE(table.is_object()) << r.report.dump(2);
    EXPECT_EQ(table["mode"], "PvP");
    EXPECT_TRUE(table["shown"].get<bool>());  // nobody pressed play again
    ASSERT_EQ(table["ranking"].size(), 1u);
    EXPECT_TRUE(table["ranking"][0]["isMine"].get<bool>());
    EXPECT_EQ(table["rank"], 1);
    const int coins = table["reward"]["coins"], exp = table["reward"]["exp"];
    EXPECT_EQ(coins, 1);  // no kills: 1 coin and 1 point
    EXPECT_EQ(exp, 1);
    EXPECT_TRUE(table["reward"]["paid"].get<bool>());
    const auto& me = r.report["ourPlayer"];
    EXPECT_EQ(me["kills"], 0);
    EXPECT_EQ(me["deaths"], 0);
    EXPECT_EQ(me["assists"], 0);
    EXPECT_EQ(me["score"], 0);
    const Balance after = ReadProfile(dir);
    EXPECT_EQ(after.coins - before.coins, coins);
    EXPECT_EQ(after.exp - before.exp, exp);
    fs::remove_all(dir);
}

}  // namespace
