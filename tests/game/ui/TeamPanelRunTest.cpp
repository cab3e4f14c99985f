// The game itself, headless, in an offline team fight with five bots and the team panel waiting
// for the player: the panel lists the bots (the room's members) while he chooses, and its
// automatic join takes the smaller side, which evens the teams. Checked on the run's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

testsupport::GameRun RunOffline(const std::string& name, int seconds) {
    return testsupport::RunGame(GAME_PATH, name,
                                {"--offline", "--map", "Farm", "--team", "choose", "--bots", "5", "--seconds",
                                 std::to_string(seconds)},
                                "");
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(TeamPanelRun, TheBotsAreListedWhileThePlayerChoosesAndTheAutomaticJoinEvensTheSides) {
    const testsupport::GameRun choosing = RunOffline("team_panel_choosing", 3);
    ASSERT_TRUE(choosing.report.is_object()) << choosing.log;
    EXPECT_TRUE(choosing.report["ourPlayer"].is_null()) << "still choosing";
    const auto& screen = choosing.report["matchScreen"];
    ASSERT_TRUE(screen.is_object());
    EXPECT_TRUE(screen.value("teamPanel", false));
    std::map<std::string, std::vector<std::string>> bots;
    for (const auto& b : choosing.report["bots"]) bots[b.value("team", "")].push_back(b.value("name", ""));
    ASSERT_EQ(bots["TeamA"].size() + bots["TeamB"].size(), 5u) << choosing.report["bots"].dump(1);
    const auto& rows = screen["teamPanelRows"];
    ASSERT_TRUE(rows.is_object()) << screen.dump(1);
    EXPECT_EQ(Sorted(rows["TeamA"].get<std::vector<std::string>>()), Sorted(bots["TeamA"]));
    EXPECT_EQ(Sorted(rows["TeamB"].get<std::vector<std::string>>()), Sorted(bots["TeamB"]));

    // 12 s of countdown and 1.3 s on: he joins the smaller side.
    const testsupport::GameRun joined = RunOffline("team_panel_joined", 16);
    ASSERT_TRUE(joined.report.is_object()) << joined.log;
    ASSERT_TRUE(joined.report["ourPlayer"].is_object()) << joined.log;
    std::map<std::string, int> sides;
    sides[joined.report["ourPlayer"].value("team", "")] += 1;
    for (const auto& b : joined.report["bots"]) sides[b.value("team", "")] += 1;
    EXPECT_EQ(sides["TeamA"], 3);
    EXPECT_EQ(sides["TeamB"], 3);
    EXPECT_FALSE(joined.report["matchScreen"].value("teamPanel", true));
}

}  // namespace
