// The game client run headless, fixed-step, and read through its report's "lives": a scripted
// player who fires half his magazine, throws a grenade, is killed by a bot and presses Continue
// comes back full; in a long match every bot comes back with full grenades; a new player's
// first matches bring easy bots, and nobody shoots him within five seconds of a spawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/XvfbRun.h"

namespace {

// The killer window's Continue (its centre, 130 px below the screen's on a 1280x720 screen, from
// the bottom-left), pressed every half second from `from` on; where no window is up the press
// lands on the look area and turns nothing.
std::string ContinueAfterEachDeath(double from, double until) {
    std::string s;
    for (double t = from; t < until; t += 0.5)
        s += "at " + std::to_string(t) + " touch down 3 640 230\nat " + std::to_string(t + 0.1) + " touch up 3 640 230\n";
    return s;
}

testsupport::GameRun Play(const std::string& name, const std::string& map, double seconds, int seed,
                          const std::string& script, const std::string& profile = {}) {
    return testsupport::RunGame(GAME_PATH, name,
                                {"--offline", "--map", map, "--bots", "5", "--fixed-step", "--seed", std::to_string(seed),
                                 "--seconds", std::to_string(seconds)},
                                script, nullptr, profile);
}

// Six presses of the pistol's shoot button, then the grenade button.
const std::string FireAndThrow =
    "phone\n"
    "at 0.6 touch down 1 1110 250\nat 0.75 touch up 1 1110 250\n"
    "at 1.2 touch down 1 1110 250\nat 1.35 touch up 1 1110 250\n"
    "at 1.8 touch down 1 1110 250\nat 1.95 touch up 1 1110 250\n"
    "at 2.4 touch down 1 1110 250\nat 2.55 touch up 1 1110 250\n"
    "at 3.0 touch down 1 1110 250\nat 3.15 touch up 1 1110 250\n"
    "at 3.6 touch down 1 1110 250\nat 3.75 touch up 1 1110 250\n"
    "at 4.5 touch down 2 950 90\nat 4.65 touch up 2 950 90\n";
constexpr int Seed = 2;  // our player is killed by a bot within the first minute

TEST(LivesRun, KilledByABotAfterFiringAndThrowingHeComesBackWithAFullMagazineAndGrenades) {
    const std::string script = FireAndThrow + ContinueAfterEachDeath(6, 60);
    // Six seconds in: half the magazine and a grenade are gone, and he lives.
    const testsupport::GameRun early = Play("lives_early", "Farm", 6, Seed, script);
    ASSERT_EQ(early.rc, 0) << early.log;
    const nlohmann::json& before = early.report["ourPlayer"];
    ASSERT_TRUE(before.is_object()) << early.log;
    const int fullMagazine = before["maxAmmo"].get<int>(), fullGrenades = before["maxGrenades"].get<int>();
    ASSERT_EQ(before["gun"], "Pistol");
    EXPECT_EQ(before["ammo"].get<int>(), fullMagazine / 2);
    EXPECT_EQ(before["grenades"].get<int>(), fullGrenades - 1);
    ASSERT_EQ(before["lives"].size(), 1u);

    const testsupport::GameRun run = Play("lives", "Farm", 60, Seed, script);
    ASSERT_EQ(run.rc, 0) << run.log;
    const nlohmann::json& us = run.report["ourPlayer"];
    const nlohmann::json& lives = us["lives"];
    ASSERT_GE(lives.size(), 2u) << "the seed no longer gets our player killed: " << us.dump();
    const nlohmann::json& first = lives[0];
    ASSERT_TRUE(first["killer"].is_string()) << first.dump();
    EXPECT_EQ(first["killer"].get<std::string>().rfind("Bot ", 0), 0u) << first.dump();
    EXPECT_GT(first["diedAt"].get<double>(), 4.65) << "killed before he threw";
    EXPECT_EQ(first["grenadesAtDeath"].get<int>(), fullGrenades - 1);
    // Continue opens four seconds after the death.
    EXPECT_GE(lives[1]["spawnedAt"].get<double>() - first["diedAt"].get<double>(), 4.0);
    for (std::size_t i = 1; i < lives.size(); ++i) {
        EXPECT_EQ(lives[i]["ammoAtSpawn"].get<int>(), fullMagazine) << lives[i].dump();
        EXPECT_EQ(lives[i]["grenadesAtSpawn"].get<int>(), fullGrenades) << lives[i].dump();
    }
    EXPECT_EQ(us["ammo"].get<int>(), fullMagazine);
    EXPECT_EQ(us["grenades"].get<int>(), fullGrenades);
}

TEST(LivesRun, InALongMatchEveryBotComesBackWithFullGrenades) {
    const testsupport::GameRun run = Play("lives_long", "Farm", 500, 1, "");
    ASSERT_EQ(run.rc, 0) << run.log;
    ASSERT_EQ(run.report["bots"].size(), 5u);
    int respawns = 0, thrown = 0;
    for (const auto& b : run.report["bots"]) {
        const int full = b["maxGrenades"].get<int>();
        ASSERT_GT(full, 0);
        const auto& lives = b["lives"];
        for (std::size_t i = 0; i < lives.size(); ++i) {
            EXPECT_EQ(lives[i]["grenadesAtSpawn"].get<int>(), full) << b["name"] << " life " << i;
            if (i > 0) ++respawns;
            if (lives[i]["grenadesAtDeath"].is_number()) thrown += full - lives[i]["grenadesAtDeath"].get<int>();
        }
    }
    EXPECT_GT(respawns, 20);
    EXPECT_GT(thrown, 10) << "the bots hardly threw: the refill was not tried";
}

// A new profile: its first three offline matches bring easy bots only, the fourth the usual mix.
TEST(LivesRun, ANewPlayersFirstThreeOfflineMatchesBringEasyBots) {
    testsupport::TempFolder profile;
    for (int match = 1; match <= 4; ++match) {
        const testsupport::GameRun run =
            Play("lives_levels" + std::to_string(match), "Farm", 1, 1, "", (profile.path / "profile").string());
        ASSERT_EQ(run.rc, 0) << run.log;
        std::vector<int> levels;
        for (const auto& b : run.report["bots"]) levels.push_back(b["level"].get<int>());
        const std::vector<int> expected = match <= 3 ? std::vector<int>{0, 0, 0, 0, 0} : std::vector<int>{0, 1, 2, 0, 1};
        EXPECT_EQ(levels, expected) << "match " << match;
    }
}

// A new player who only ever presses Continue lives at least five seconds after every spawn.
class SpawnRun : public ::testing::TestWithParam<const char*> {};

TEST_P(SpawnRun, ANewPlayerIsNotKilledWithinFiveSecondsOfASpawn) {
    const testsupport::GameRun run = Play(std::string("spawns_") + GetParam(), GetParam(), 120, 1,
                                          "phone\n" + ContinueAfterEachDeath(1, 120));
    ASSERT_EQ(run.rc, 0) << run.log;
    const nlohmann::json& lives = run.report["ourPlayer"]["lives"];
    ASSERT_FALSE(lives.empty()) << run.log;
    for (const auto& l : lives)
        if (l["diedAt"].is_number())
            EXPECT_GE(l["diedAt"].get<double>() - l["spawnedAt"].get<double>(), 5.0) << l.dump();
}

INSTANTIATE_TEST_SUITE_P(Maps, SpawnRun, ::testing::Values("Farm", "Dust2", "SmallTown", "House"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
