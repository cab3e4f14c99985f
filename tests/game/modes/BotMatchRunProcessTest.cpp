// The game client plays a two-minute offline deathmatch headless on each map of the catalogue
// with five shooter bots: the report lists them with the players, they kill and die among
// themselves, and no bot's agent went more than ten seconds without progress on its path; two
// runs of one seed give the same bots.
#include <gtest/gtest.h>

#include <string>

#include "support/XvfbRun.h"

namespace {

testsupport::GameRun Play(const std::string& map, const std::string& seconds) {
    return testsupport::RunGame(GAME_PATH, "bots_" + map,
                                {"--offline", "--map", map, "--bots", "5", "--fixed-step", "--seconds", seconds}, "");
}

class BotMatchRun : public ::testing::TestWithParam<const char*> {};

TEST_P(BotMatchRun, FiveBotsKillAndDieAndNoneStandsStuck) {
    const std::string map = GetParam();
    const testsupport::GameRun run = Play(map, "120");
    ASSERT_EQ(run.rc, 0) << run.log;
    const nlohmann::json& r = run.report;
    ASSERT_TRUE(r.is_object()) << run.log;
    ASSERT_EQ(r["scene"], map);
    ASSERT_EQ(r["bots"].size(), 5u);
    // The bots are among the other players, with their own names, and only the master's.
    int botsAmongPlayers = 0;
    for (const auto& p : r["otherPlayers"]) botsAmongPlayers += p["isBot"].get<bool>();
    EXPECT_EQ(botsAmongPlayers, 5);
    EXPECT_FALSE(r["ourPlayer"]["isBot"].get<bool>());
    int kills = 0, deaths = 0;
    for (const auto& b : r["bots"]) {
        EXPECT_TRUE(b["owned"].get<bool>());
        EXPECT_EQ(b["name"].get<std::string>().rfind("Bot ", 0), 0u) << b.dump();
        EXPECT_LE(b["longestStuckSeconds"].get<double>(), 10.0) << b.dump();
        kills += b["kills"].get<int>();
        deaths += b["deaths"].get<int>();
    }
    EXPECT_GT(kills, 5) << "the bots hardly fought";
    EXPECT_GT(deaths, 5);
    // Every death has a killer among the bots and our player, unless the world took it.
    const int ourKills = r["ourPlayer"]["kills"].get<int>();
    EXPECT_LE(kills + ourKills, deaths + r["ourPlayer"]["deaths"].get<int>());
    EXPECT_LE(r["longestStuckSeconds"].get<double>(), 10.0);
    // No killer window for a bot's death: only our player's opens one.
    if (r["ourPlayer"]["hitPoints"].get<double>() > 0) EXPECT_FALSE(r["killerWindow"].get<bool>());
}

// A fixed-step run is the same run every time, bots and all.
TEST(BotMatchRun, TwoRunsOfOneSeedGiveTheSameBots) {
    const testsupport::GameRun a = Play("Farm", "40"), b = Play("Farm", "40");
    ASSERT_EQ(a.rc, 0) << a.log;
    ASSERT_EQ(b.rc, 0) << b.log;
    ASSERT_EQ(a.report["bots"].size(), 5u);
    EXPECT_EQ(a.report["bots"], b.report["bots"]);
}

INSTANTIATE_TEST_SUITE_P(Maps, BotMatchRun, ::testing::Values("Farm", "Dust2", "SmallTown", "House"));

}  // namespace
