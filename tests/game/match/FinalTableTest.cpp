// The final tables at the end of a match: ranking, win or defeat or draw, and the reward that
// reaches the profile on disk at once.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterMotor.h"
#include "game/data/LocalStore.h"
#include "game/data/StorageKeys.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/FinalTableRow.h"
#include "game/ui/match/TeamFightFinalTable.h"
#include "game/ui/match/TeamPlayerRowFinal.h"
#include "game/ui/match/FragsText.h"
#include "game/ui/match/FragsWidget.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace game;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// Null until the peer's scene has made its controller, so callers that poll during entry test the
// result first. The static instance is read inside In because each peer has its own.
GameController* Controller(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] { return GameController::instance.get(); });
}

// A snapshot of the saved totals. The tests compare two of them, since the totals themselves also
// hold what earlier matches paid.
struct Profile {
    int coins, exp, wins;
};
// The getters are static and answer for the peer whose world is entered, so the read has to run
// inside In.
Profile Read(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] {
        return Profile{LocalStore::currencyBalance(), StorageKeys::PlayerExp.Get(), StorageKeys::WinsCount.Get()};
    });
}

// One match and what our player should get from it. The length of kills also sets the number of
// peers, at most three because the test has three names to give.
struct TableCase {
    const char* name;
    GameMode mode;
    std::vector<int> kills;             // ours first, then the others'
    int teamAScore = 0, teamBScore = 0;  // team fight: we are team A, the others team B
    std::vector<int> winRewards{}, defeatRewards{};
    // Expected.
    int rank;
    // What this one match adds to the profile, not the totals after it. The table must show the
    // same coins and exp.
    int coins, exp, wins;
    // Empty in a deathmatch, which has no winning team; a drawn team fight holds TeamID::None
    // instead.
    std::optional<TeamID> winner;
};
// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class FinalTables : public ::testing::TestWithParam<TableCase> {};

// Plays one match through to set up the peers, puts the case's numbers into the next one, lets it
// run out, then compares the table, the profile, the file on disk and a second showing.
TEST_P(FinalTables, RankAndPayOnce) {
    const TableCase& c = GetParam();
    GameWorlds w;
    std::vector<GamePeer*> peers;
    const char* names[] = {"Ann", "Bob", "Cid"};
    for (std::size_t i = 0; i < c.kills.size(); ++i) peers.push_back(&w.AddPeer(names[i]));
    // Set before anybody enters, so that the match starts with it. The test sits through the end
    // of two matches, and a short level keeps that quick.
    for (GamePeer* p : peers) w.In(*p, [] { GameController::gameConfigData->levelDuration = 6; });
    for (GamePeer* p : peers) w.EnterMatch(*p, "R", MapID::Farm, c.mode);
    // In a team fight the sides are picked before the wait below, which needs every peer to have
    // its own character.
    if (c.mode == GameMode::TeamFight) {
        w.Run(0.1f);
        for (std::size_t i = 0; i < peers.size(); ++i)
            w.In(*peers[i], [&] { MultiplayerController::JoinToTeam(i == 0 ? TeamID::TeamA : TeamID::TeamB); });
    }
    // Every peer must have its own character and a copy of each other one: with three peers, two
    // entries in OtherPlayers. A kill count set earlier could miss a peer that has no copy yet.
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : peers) {
            GameController* gc = Controller(w, *p);
            if (!gc || !gc->OurPlayer || gc->OtherPlayers.size() != peers.size() - 1) return false;
        }
        return true;
    }));
    GamePeer& me = *peers[0];
    // The second player's name is markup: the tables draw it as its letters.
    const std::string markup = "<size=500><color=#FF000000>Bob</color></size>";
    // Only our copy of Bob is renamed, as only our tables are inspected. A case with one player
    // has nobody to rename.
    if (peers.size() > 1) {
        CharacterMotor* bobOnMe = gametest::peers::CopyOf(w, me, Controller(w, *peers[1])->OurPlayer.get());
        // After his own nickname has come, which would write over it.
        const std::string bobsName = peers[1]->net->nickname();
        ASSERT_TRUE(w.RunUntil([&] { return bobOnMe->playerInfo.name == bobsName; }, 3.0f)) << bobOnMe->playerInfo.name;
        w.In(me, [&] { bobOnMe->playerInfo.name = markup; });
    }
    // A fresh match, then the kills and scores of the case.
    const int started = Controller(w, me)->matchIndex;
    // Waits out the match in which the peers gathered, so the case's numbers go into one that has
    // just begun and has its time ahead of it.
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, me)->matchIndex > started; }));
    for (GamePeer* p : peers) w.In(*p, [] { GameController::instance->OnClickPlayAgain(); });
    w.Run(1.0f);  // past the master's reset of the team scores
    for (std::size_t i = 0; i < peers.size(); ++i)
        w.In(*peers[i], [&] {
            // Each peer sets the kills of its own character and sends them out; our table then
            // ranks the others by what reached our copies.
            CharacterMotor* m = GameController::instance->OurPlayer.get();
            m->GetComponent<CharacterCounters>()->fragsCount = c.kills[i];
            m->GetComponent<CharacterCounters>()->SynsProps();
        });
    w.In(me, [&] {
        GameController* gc = GameController::instance;
        gc->teamScores = {c.teamAScore, c.teamBScore};
        gc->SyncTeamScore();
        // The lists are replaced on our peer alone, because only our payment is checked. An empty
        // list in the case leaves the table's own rewards in place.
        for (auto* t : engine::FindObjectsOfType<TeamFightFinalTable>(true)) {
            if (!c.winRewards.empty()) t->winRewards = c.winRewards;
            if (!c.defeatRewards.empty()) t->defeatRewards = c.defeatRewards;
        }
    });
    // Read after the first match has ended, so anything that match paid is already in the baseline
    // and does not count towards the case.
    const Profile before = Read(w, me);
    // The count may already include the earlier match, so the wait is for it to grow, not for a
    // fixed number.
    const int playing = Controller(w, me)->matchesFinished;
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, me)->matchesFinished > playing; }));
    w.In(me, [&] {
        const auto& table = FinalTable::lastShown.get();
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(table->mode, c.mode);
        EXPECT_EQ(table->rank, c.rank);
        EXPECT_EQ(table->coins, c.coins);
        EXPECT_EQ(table->exp, c.exp);
        EXPECT_EQ(table->winner, c.winner);
        EXPECT_TRUE(table->paid);
        ASSERT_EQ(table->ranking.size(), peers.size());
        // Kills must not rise down the ranking; equal neighbours are allowed.
        for (std::size_t i = 1; i < table->ranking.size(); ++i)
            EXPECT_GE(table->ranking[i - 1].kills, table->ranking[i].kills);
    });
    const Profile after = Read(w, me);
    // The table's figures were checked above; these differences show that the same amounts really
    // reached the profile, and once.
    EXPECT_EQ(after.coins - before.coins, c.coins);
    EXPECT_EQ(after.exp - before.exp, c.exp);
    EXPECT_EQ(after.wins - before.wins, c.wins);
    // On disk already: a crash now keeps the reward.
    std::string notice;
    // A second store opened on the profile's directory sees what was written there, not the values
    // the running game holds in memory. The default of -1 makes a missing key fail, since the
    // expected totals are not negative.
    auto store = engine::PreferencesStore::Open(me.profile->root(), &notice);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(StorageKeys::Currency.key, -1), after.coins);
    EXPECT_EQ(store->GetInt(StorageKeys::PlayerExp.key, -1), after.exp);
    w.In(me, [&] {
        // Collects the name labels of both kinds of table, so the same check serves the deathmatch
        // and the team fight.
        std::vector<engine::Text*> shown;
        for (auto* r : engine::FindObjectsOfType<FinalTableRow>(true)) shown.push_back(r->nameLabel.get());
        for (auto* r : engine::FindObjectsOfType<TeamPlayerRowFinal>(true)) shown.push_back(r->playerName.get());
        int bobs = 0;
        for (engine::Text* t : shown) {
            // The rows' template carries no name of its own.
            if (!t || t->gameObject()->isDestroyed() || t->text.empty()) continue;
            // Had the tags taken effect, the parse would give "Bob" in a changed size and colour.
            // One run in the default style whose text equals the whole markup proves that the tags
            // are drawn as letters.
            const auto runs = engine::ParseRichText(t->text, {});
            ASSERT_EQ(runs.size(), 1u) << t->text;
            EXPECT_EQ(runs[0].style, engine::TextStyle{}) << t->text;
            bobs += runs[0].text == markup;
        }
        // Bob has exactly one row on our tables, and none when we play alone.
        EXPECT_EQ(bobs, c.kills.size() > 1 ? 1 : 0);
    });
    // Shown again for the same ended match: nothing more is paid.
    w.In(me, [&] {
        // The deathmatch table is shown again by switching its object off and on, the team table
        // by calling ShowTable directly. Both replace lastShown, whose paid flag must now be
        // false.
        if (c.mode == GameMode::PvP) {
            auto* t = engine::FindObjectsOfType<FinalTable>(true).at(0);
            t->gameObject()->SetActive(false);
            t->gameObject()->SetActive(true);
        } else {
            engine::FindObjectsOfType<TeamFightFinalTable>(true).at(0)->ShowTable();
        }
        EXPECT_FALSE(FinalTable::lastShown.get()->paid);
    });
    EXPECT_EQ(Read(w, me).coins, after.coins);
}

// Deathmatch pays one more than the kills in coins and exp: 5 kills give 6. A team fight pays by
// rank from the winners' or the losers' list, with no exp or win counted. Rank runs over both
// teams: in TeamDrawAtNil our 0 kills stand behind the opponent's 1, so we are second and get the
// 3 from {5, 3}.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinalTables,
    ::testing::Values(
        // Alone with no kill: first, one win, still 1 coin and 1 point.
        TableCase{"DeathmatchNoKills", GameMode::PvP, {0}, 0, 0, {}, {}, 1, 1, 1, 1, std::nullopt},
        TableCase{"DeathmatchFirstByKills", GameMode::PvP, {5, 2}, 0, 0, {}, {}, 1, 6, 6, 1, std::nullopt},
        TableCase{"DeathmatchSecond", GameMode::PvP, {1, 4}, 0, 0, {}, {}, 2, 2, 2, 0, std::nullopt},
        TableCase{"TeamWin", GameMode::TeamFight, {3, 1}, 30, 10, {25, 15}, {5, 3}, 1, 25, 0, 0, TeamID::TeamA},
        TableCase{"TeamDefeat", GameMode::TeamFight, {3, 1}, 10, 30, {25, 15}, {5, 3}, 1, 5, 0, 0, TeamID::TeamB},
        // Level scores are a draw, paid as a defeat.
        TableCase{"TeamDrawWithPoints", GameMode::TeamFight, {3, 1}, 30, 30, {25, 15}, {5, 3}, 1, 5, 0, 0,
                  TeamID::None},
        TableCase{"TeamDrawAtNil", GameMode::TeamFight, {0, 1}, 0, 0, {25, 15}, {5, 3}, 2, 3, 0, 0, TeamID::None},
        // Third of three with a reward list of two: nothing.
        TableCase{"RankBeyondTheList", GameMode::TeamFight, {0, 1, 2}, 30, 10, {25, 15}, {5, 3}, 3, 0, 0, 0,
                  TeamID::TeamA}),
    [](const auto& info) { return std::string(info.param.name); });

// RewardAt takes an index from zero, so rank 1 reads entry 0. An index before or past the list
// gives 0 instead of reading outside it.
TEST(FinalTableRules, WinnerAndRewardByRank) {
    EXPECT_EQ(TeamFightFinalTable::WinnerOf(3, 3), TeamID::None);
    EXPECT_EQ(TeamFightFinalTable::WinnerOf(0, 0), TeamID::None);
    EXPECT_EQ(TeamFightFinalTable::WinnerOf(4, 3), TeamID::TeamA);
    EXPECT_EQ(TeamFightFinalTable::WinnerOf(0, 1), TeamID::TeamB);
    const std::vector<int> rewards{9, 4};
    EXPECT_EQ(TeamFightFinalTable::RewardAt(rewards, 0), 9);
    EXPECT_EQ(TeamFightFinalTable::RewardAt(rewards, 1), 4);
    EXPECT_EQ(TeamFightFinalTable::RewardAt(rewards, 2), 0);
    EXPECT_EQ(TeamFightFinalTable::RewardAt(rewards, -1), 0);
    EXPECT_EQ(FinalTable::GetRewardByFrag(0), 1);
}

struct ClockText {
    double seconds;
    const char* shown;  // the label after it, starting from "--:--"
};
void PrintTo(const ClockText& c, std::ostream* os) { *os << c.seconds; }
class FragsClock : public ::testing::TestWithParam<ClockText> {};

// The label starts with the placeholder because LevelTime writes into it only for a time it can
// show; a negative time or NaN leaves the old text standing.
TEST_P(FragsClock, MinutesAndSeconds) {
    std::string label = "--:--";
    FragsText::LevelTime(GetParam().seconds, label);
    EXPECT_EQ(label, GetParam().shown) << GetParam().seconds;
}

// Fractions are cut, not rounded: 59.4 gives 59. 3725 s is 62 min 5 s, and 62 less a full hour
// leaves 02:05. Cases are named by index because a gtest name cannot hold a point or a minus sign.
INSTANTIATE_TEST_SUITE_P(Cases, FragsClock,
                         ::testing::Values(ClockText{59.4, "00:59"}, ClockText{0.5, "00:00"}, ClockText{225, "03:45"},
                                           ClockText{-1.5, "--:--"}, ClockText{-60.2, "--:--"},
                                           // Sandbox counts up; whole hours are dropped.
                                           ClockText{3725, "02:05"}, ClockText{4505, "15:05"},
                                           ClockText{std::nan(""), "--:--"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The widget on the match screen: the match's time left, or in the sandbox the time since the
// scene began.
TEST(FragsWidgetClock, CountsDownInAMatchAndUpInTheSandbox) {
    // Each mode gets fresh worlds, so the second pass inherits no scene time or match from the
    // first.
    for (GameMode mode : {GameMode::PvP, GameMode::Sandbox}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GameWorlds w;
        GamePeer& a = w.AddPeer("Ann");
        w.EnterMatch(a, "R", MapID::Farm, mode);
        ASSERT_TRUE(w.RunUntil([&] { return Controller(w, a) && Controller(w, a)->OurPlayer && Controller(w, a)->isJoinedRoom; }));
        w.Run(2.5f);
        w.In(a, [&] {
            auto widgets = engine::FindObjectsOfType<FragsWidget>();
            ASSERT_EQ(widgets.size(), 1u);
            engine::Text* label = widgets[0]->timeLabel.get();
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->gameObject()->activeInHierarchy());
            // The two modes read different clocks: the sandbox one grows from the loading of the
            // scene, the match one shrinks towards the end.
            const double seconds = mode == GameMode::Sandbox ? engine::Time::timeSinceLevelLoad()
                                                             : GameController::instance->TimeUntilTheEndOfLevel;
            // Written at most 0.2 s ago.
            std::string now, before;
            FragsText::LevelTime(seconds, now);
            // The label may be up to 0.2 s old, and the older time is smaller when counting up but
            // larger when counting down. With 2.95 s left now ("00:02"), a label written at 3.1 s
            // still says "00:03", which is what 3.15 gives.
            FragsText::LevelTime(mode == GameMode::Sandbox ? seconds - 0.2 : seconds + 0.2, before);
            EXPECT_TRUE(label->text == now || label->text == before) << label->text << " for " << seconds;
        });
    }
}

// The table holds two-digit strings looked up by number, up to and including "60". Wave turns an
// index from zero into the number shown, so 4 reads "5".
TEST(FragsText, TableAndWave) {
    const auto& t = FragsText::TimeStrings();
    EXPECT_EQ(t.front(), "00");
    EXPECT_EQ(t[7], "07");
    EXPECT_EQ(t.back(), "60");
    EXPECT_EQ(FragsText::Wave(0), "1");
    EXPECT_EQ(FragsText::Wave(4), "5");
}

}  // namespace
