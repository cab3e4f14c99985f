// The game client run headless offline for longer than one match: its report shows the
// ended match and its final table, and the reward it shows is in the profile on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int rc = -1;
    std::string output;
    nlohmann::json report;
};

RunResult Play(const fs::path& dir, double seconds) {
    RunResult r;
    const std::string cmd = "'" + std::string(GAME_PATH) + "' --headless --offline --map Farm --seconds " +
                            std::to_string(seconds) + " --profile '" + (dir / "profile").string() + "' --report '" +
                            (dir / "report.json").string() + "' --log warning > '" + (dir / "out.txt").string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out.txt");
    std::stringstream text;
    text << out.rdbuf();
    r.output = text.str();
    std::ifstream report(dir / "report.json");
    if (report) r.report = nlohmann::json::parse(report, nullptr, false);
    return r;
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
    RunResult first = Play(dir, 5);
    ASSERT_EQ(first.rc, 0) << first.output;
    ASSERT_TRUE(first.report.is_object()) << first.output;
    EXPECT_EQ(first.report["match"]["matchesFinished"], 0);
    EXPECT_TRUE(first.report["lastFinalTable"].is_null());
    const Balance before = ReadProfile(dir);
    ASSERT_GE(before.coins, 0);

    RunResult r = Play(dir, 240);
    ASSERT_EQ(r.rc, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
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
