// The game client plays a whole capture-the-flag match headless on Dust2 with seven shooter
// bots and our idle player: the bots capture flags, none of them stands stuck, and the final
// table names the winner the captures give, or a draw.
#include <gtest/gtest.h>

#include <string>

#include "support/XvfbRun.h"

namespace {

TEST(CaptureFlagRun, SevenBotsCaptureFlagsInAWholeMatchAndTheTableNamesTheWinner) {
    // Past the end of the first 225 s match (the room's clock starts at 10 s).
    const testsupport::GameRun run = testsupport::RunGame(
        GAME_PATH, "ctf_dust2",
        {"--offline", "--mode", "CaptureFlag", "--map", "Dust2", "--team", "A", "--bots", "7", "--seed", "5", "--fixed-step", "--seconds", "238"},
        "");
    ASSERT_EQ(run.rc, 0) << run.log;
    const nlohmann::json& r = run.report;
    ASSERT_TRUE(r.is_object()) << run.log;
    EXPECT_EQ(r["scene"], "Dust2");
    ASSERT_EQ(r["bots"].size(), 7u);
    for (const auto& b : r["bots"]) {
        EXPECT_NE(b["team"], "None") << b.dump();
        EXPECT_LE(b["longestStuckSeconds"].get<double>(), 10.0) << b.dump();
    }
    EXPECT_LE(r["longestStuckSeconds"].get<double>(), 10.0);
    ASSERT_EQ(r["flags"].size(), 2u);

    const nlohmann::json& table = r["lastFinalTable"];
    ASSERT_TRUE(table.is_object()) << "no match ended";
    EXPECT_EQ(table["mode"], "CaptureFlag");
    const int a = table["captures"]["TeamA"], b = table["captures"]["TeamB"];
    EXPECT_GE(a + b, 1) << "no bot captured a flag";
    EXPECT_EQ(table["winner"], a > b ? "TeamA" : b > a ? "TeamB" : "Draw");
    // Our player's reward: the winners' or everyone else's.
    const bool won = table["winner"] == "TeamA";
    EXPECT_EQ(table["reward"]["coins"], won ? 7 : 3);
    EXPECT_EQ(table["reward"]["exp"], won ? 14 : 6);
}

}  // namespace
