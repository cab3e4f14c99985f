// The game client plays a survival on the graveyard headless: the first wave comes from the
// zombie spawn points and walks the navigation mesh to the player; the report names them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/XvfbRun.h"

namespace {

nlohmann::json PlaySurvival(double seconds) {
    const testsupport::GameRun run = testsupport::RunGame(
        GAME_PATH, "survival", {"--offline", "--map", "RuinedCity", "--fixed-step", "--seconds", std::to_string(seconds)}, "");
    EXPECT_EQ(run.rc, 0) << run.log;
    return run.report;
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    return std::sqrt(s);
}

TEST(SurvivalRun, TheFirstWaveWalksToThePlayer) {
    // Early: the wave has come and is on its way; later: it stands round the player.
    const nlohmann::json early = PlaySurvival(4);
    ASSERT_TRUE(early.is_object());
    ASSERT_EQ(early["scene"], "RuinedCity");
    const nlohmann::json& our = early["ourPlayer"];
    ASSERT_TRUE(our.is_object());
    EXPECT_EQ(early["survival"]["wave"], 0);
    ASSERT_EQ(early["survival"]["zombies"].size(), 3u);
    double earlyMean = 0;
    for (const auto& z : early["survival"]["zombies"]) {
        EXPECT_EQ(z["target"], our["viewId"]);
        EXPECT_TRUE(z["onNavMesh"].get<bool>());
        earlyMean += Distance(z["position"], our["position"]) / 3;
    }
    const nlohmann::json late = PlaySurvival(20);
    ASSERT_TRUE(late.is_object());
    ASSERT_EQ(late["survival"]["zombies"].size(), 3u);
    for (const auto& z : late["survival"]["zombies"]) {
        EXPECT_LT(Distance(z["position"], late["ourPlayer"]["position"]), 2.0) << z.dump();
        EXPECT_TRUE(z["attacking"].get<bool>());
        EXPECT_FALSE(z["dead"].get<bool>());
    }
    EXPECT_GT(earlyMean, 4.0);
    EXPECT_LT(late["survival"]["longestStuckSeconds"].get<double>(), 2.0);
}

}  // namespace
