// The match clock, the kill credit with its counters, the team scores and the final tables,
// on peers of the real game on the in-process room service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesStore.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/match/ArenaScript.h"
#include "game/data/LocalStore.h"
#include "game/data/StorageKeys.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/TeamFightFinalTable.h"
#include "game/ui/match/FragsText.h"
#include "engine/ui/Text.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

GameController* Controller(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] { return GameController::instance.get(); });
}

// Every peer in the match with its character and the others' copies.
void Meet(GameWorlds& w, std::vector<GamePeer*> peers, GameMode mode, std::vector<TeamID> teams = {}) {
    ASSERT_TRUE(gametest::peers::MeetInMatch(w, peers, mode, teams));
}

// The copy on `on` of `whose` character.
CharacterMotor* CopyOf(GameWorlds& w, GamePeer& on, GamePeer& whose) {
    return gametest::peers::CopyOf(w, on, Controller(w, whose)->OurPlayer->ViewId());
}

struct ClockStep {
    double t;
    int index;
    double remaining;
    int finished;  // matches ended so far
};
struct ClockCase {
    const char* name;
    GameMode mode;
    std::vector<ClockStep> steps;
    int interstitials;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class MatchClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(MatchClock, BoundariesOfTheSharedClock) {
    const ClockCase& c = GetParam();
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    Meet(w, {&a}, c.mode);
    w.In(a, [&] {
        GameController* gc = GameController::instance;
        int ended = 0, ads = 0;
        GameController::MatchFinidhed->Subscribe([&] { ++ended; });
        GameController::InterstitialRequested->Subscribe([&] { ++ads; });
        gc->gameStartTime = 1000;
        gc->prevMatchIndex = -1;
        for (const ClockStep& s : c.steps) {
            gc->CheckMatchEndTimeAt(s.t);
            SCOPED_TRACE(s.t);
            EXPECT_EQ(gc->matchIndex, s.index);
            EXPECT_NEAR(gc->TimeUntilTheEndOfLevel, s.remaining, 1e-3);
            EXPECT_EQ(ended, s.finished);
            EXPECT_EQ(gc->matchesFinished, s.finished);
        }
        EXPECT_EQ(ads, c.interstitials);
        EXPECT_EQ(gc->OurPlayer->isPaused, ended > 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchClock,
    ::testing::Values(
        // The one interstitial of a deathmatch is the final table's.
        ClockCase{"NearTheFirstEnd", GameMode::PvP, {{1224.9, 0, 0.1, 0}, {1225.0, 1, 225, 1}, {1300, 1, 150, 1}}, 1},
        // Joining mid-match: the first end is the next common boundary.
        ClockCase{"JoinedAt1500", GameMode::PvP, {{1500, 2, 175, 0}, {1674.9, 2, 0.1, 0}, {1675, 3, 225, 1}}, 1},
        // A clock not yet in sync reads 0: the start of match 0, no end.
        ClockCase{"ClockNotInSync", GameMode::PvP, {{0, 0, 225, 0}, {999.5, 0, 225, 0}, {1000.5, 0, 224.5, 0}}, 0},
        ClockCase{"SandboxOnlyAsksForAds", GameMode::Sandbox,
                  {{1100, 0, 125, 0}, {1225, 1, 225, 0}, {1450, 2, 225, 0}, {1500, 2, 175, 0}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Credit as the death sequence gives it, on the killer's peer: lastKillerId and myDamagers are set,
// then PlayerCrashed is raised on every peer.
void Die(GameWorlds& w, std::vector<GamePeer*> peers, GamePeer& victim, GamePeer* killer,
         std::vector<GamePeer*> damagers = {}) {
    const int killerId = killer ? Controller(w, *killer)->OurPlayer->ViewId() : 0;
    std::vector<int> damagerIds;
    for (GamePeer* d : damagers) damagerIds.push_back(Controller(w, *d)->OurPlayer->ViewId());
    for (GamePeer* p : peers) {
        CharacterMotor* v = p == &victim ? Controller(w, *p)->OurPlayer.get() : CopyOf(w, *p, victim);
        ASSERT_NE(v, nullptr);
        w.In(*p, [&] {
            CharacterDamage* d = v->GetComponent<CharacterDamage>();
            d->lastKillerId = killerId;
            for (int id : damagerIds)
                if (std::find(d->myDamagers.begin(), d->myDamagers.end(), id) == d->myDamagers.end())
                    d->myDamagers.push_back(id);
            CharacterEvents::PlayerCrashed->Raise(v);
        });
    }
}

struct Counters {
    int kills, assists, deaths, score;
};
Counters Of(const CharacterMotor* m) {
    return {m->fragsCount(), m->playerInfo.killAssistsCount, m->playerInfo.deathCount, m->score()};
}
void ExpectCounters(const CharacterMotor* m, Counters c) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->fragsCount(), c.kills);
    EXPECT_EQ(m->playerInfo.killAssistsCount, c.assists);
    EXPECT_EQ(m->playerInfo.deathCount, c.deaths);
    EXPECT_EQ(m->score(), c.score);
}

TEST(KillCredit, KillsRevengesAssistsAndZoneDeathsOnEveryPeer) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    std::vector<GamePeer*> all{&a, &b, &c};
    Meet(w, all, GameMode::PvP);
    w.Run(0.5f);  // the master's greetings to the newcomers are through
    int annKills = 0, annRevenges = 0, cidAssists = 0, bobDeaths = 0;
    w.In(a, [&] {
        GameController::PlayerMakeKill->Subscribe([&] { ++annKills; });
        GameController::PlayerMakeRevenge->Subscribe([&] { ++annRevenges; });
    });
    w.In(c, [&] { GameController::PlayerMakeKillAssist->Subscribe([&] { ++cidAssists; }); });
    w.In(b, [&] { GameController::PlayerKilled->Subscribe([&] { ++bobDeaths; }); });
    int teamPairs = 0;
    for (GamePeer* p : all) w.In(*p, [&] { GameController::TeamScoresChanged->Subscribe([&] { ++teamPairs; }); });

    // Bob kills Ann; Ann takes revenge (12, a kill); Ann kills him again (10). Cid hurt Bob
    // in his first life: an assist at his second death too.
    Die(w, all, a, &b);
    Die(w, all, b, &a, {&c});
    w.Run(0.3f);
    CharacterMotor* ann = Controller(w, a)->OurPlayer.get();
    ExpectCounters(ann, {1, 0, 1, 12});
    EXPECT_EQ(ann->lastKillerId(), -1);
    Die(w, all, b, &a);
    w.Run(0.3f);
    ExpectCounters(ann, {2, 0, 1, 22});
    ExpectCounters(Controller(w, c)->OurPlayer.get(), {0, 2, 0, 6});
    ExpectCounters(Controller(w, b)->OurPlayer.get(), {1, 0, 2, 10});
    // A damage zone (attacker 0): nobody is credited, Bob still counts a death.
    Die(w, all, b, nullptr);
    w.Run(0.3f);
    ExpectCounters(Controller(w, b)->OurPlayer.get(), {1, 0, 3, 10});
    EXPECT_EQ(annKills, 1);
    EXPECT_EQ(annRevenges, 1);
    EXPECT_EQ(cidAssists, 2);
    EXPECT_EQ(bobDeaths, 3);
    ExpectCounters(ann, {2, 0, 1, 22});
    // The other peers see each owner's counters ("SynsPropsR").
    for (GamePeer* p : {&b, &c}) ExpectCounters(CopyOf(w, *p, a), {2, 0, 1, 22});
    ExpectCounters(CopyOf(w, a, c), {0, 2, 0, 6});
    ExpectCounters(CopyOf(w, c, b), {1, 0, 3, 10});
    // Deathmatch: team scores stay 0:0 and no pair was sent.
    EXPECT_EQ(teamPairs, 0);
    for (GamePeer* p : all) {
        EXPECT_EQ(Controller(w, *p)->teamScores.TeamAScore, 0);
        EXPECT_EQ(Controller(w, *p)->teamScores.TeamBScore, 0);
    }
}

TEST(KillCredit, CountersOnlyFromTheirOwner) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    Meet(w, {&a, &b}, GameMode::PvP);
    CharacterMotor* annOnBob = CopyOf(w, b, a);
    w.In(b, [&] {
        annOnBob->photonView()->RPC("SynsPropsR", netservice::RpcTarget::Others, std::uint8_t(9), std::uint8_t(9),
                                    std::uint8_t(9), std::uint8_t(9));
    });
    w.Run(0.3f);
    ExpectCounters(Controller(w, a)->OurPlayer.get(), {0, 0, 0, 0});
    // Counters beyond a byte travel clamped.
    w.In(a, [&] {
        CharacterMotor* me = GameController::instance->OurPlayer.get();
        me->GetComponent<CharacterCounters>()->score = 300;
        me->GetComponent<CharacterCounters>()->SynsProps();
    });
    w.Run(0.3f);
    EXPECT_EQ(annOnBob->score(), 255);
}

TEST(TeamScores, SharedPairsResetAfterTheMatchAndSentToNewcomers) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    Meet(w, {&a, &b}, GameMode::TeamFight, {TeamID::TeamA, TeamID::TeamB});
    Die(w, {&a, &b}, b, &a);
    w.Run(0.3f);
    for (GamePeer* p : {&a, &b}) {
        EXPECT_EQ(Controller(w, *p)->teamScores.TeamAScore, 10);
        EXPECT_EQ(Controller(w, *p)->teamScores.TeamBScore, 0);
        EXPECT_EQ(Controller(w, *p)->GetTeamScore(TeamID::TeamA), 10);
        EXPECT_EQ(Controller(w, *p)->GetTeamScore(TeamID::None), -1);
    }
    EXPECT_EQ(w.In(a, [] { return GameController::instance->MyTeamScore(); }), 10);
    EXPECT_EQ(w.In(b, [] { return GameController::instance->MyTeamScore(); }), 0);
    EXPECT_EQ(w.In(b, [] { return GameController::instance->OtherTeamScore(); }), 10);
    // A newcomer hears the pair from the master.
    GamePeer& c = w.AddPeer("Cid");
    w.EnterMatch(c, "R", MapID::Farm, GameMode::TeamFight);
    w.Run(0.1f);
    w.In(c, [] { MultiplayerController::JoinToTeam(TeamID::TeamB); });
    ASSERT_TRUE(w.RunUntil([&] {
        GameController* gc = Controller(w, c);
        return gc && gc->OurPlayer && gc->OtherPlayers.size() == 2 && gc->teamScores.TeamAScore == 10;
    }));
    // The new master sends the pair when Ann, the master, leaves: Cid's stray local pair is replaced.
    w.Run(0.3f);
    w.In(c, [] { GameController::instance->teamScores = {77, 77}; });
    a.net->LeaveRoom();
    ASSERT_TRUE(w.RunUntil([&] { return b.net->isMasterClient(); }));
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, c)->teamScores.TeamAScore == 10; }, 2));
    EXPECT_EQ(Controller(w, c)->teamScores.TeamBScore, 0);
}

// The master keeps the pair: members' points reach it as reports, a member's own pair or a
// made-up report changes nothing anywhere, and a new master goes on from its pair.
TEST(TeamScores, DecidedByTheMasterFromTheMembersReports) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    std::vector<GamePeer*> all{&a, &b, &c};
    Meet(w, all, GameMode::TeamFight, {TeamID::TeamA, TeamID::TeamB, TeamID::TeamA});
    w.Run(0.5f);
    ASSERT_TRUE(a.net->isMasterClient());
    auto expectPair = [&](int teamA, int teamB) {
        for (GamePeer* p : all) {
            EXPECT_EQ(Controller(w, *p)->teamScores.TeamAScore, teamA);
            EXPECT_EQ(Controller(w, *p)->teamScores.TeamBScore, teamB);
        }
    };
    Die(w, all, c, &b);  // Bob (team B, no master) kills Cid
    w.Run(0.3f);
    expectPair(0, 10);
    // Bob's own pair, and points no kill gives, are refused.
    w.In(b, [] {
        auto* view = GameController::instance->GetComponent<netservice::NetworkView>();
        view->RPC("SyncTeamScoreR", netservice::RpcTarget::All, std::int16_t(-1000), std::int16_t(30000));
        view->RPC("AddTeamScoreR", netservice::RpcTarget::MasterClient, std::uint8_t(200));
    });
    w.Run(0.3f);
    expectPair(0, 10);
    Die(w, all, b, &c);  // Cid (team A) takes revenge on Bob: his 12 count for his team
    w.Run(0.3f);
    expectPair(12, 10);
    // Ann leaves; Bob, now the master, goes on from the pair and adds his own points himself.
    a.net->LeaveRoom();
    ASSERT_TRUE(w.RunUntil([&] { return b.net->isMasterClient(); }));
    Die(w, {&b, &c}, c, &b);  // Bob's revenge
    w.Run(0.3f);
    for (GamePeer* p : {&b, &c}) {
        EXPECT_EQ(Controller(w, *p)->teamScores.TeamAScore, 12);
        EXPECT_EQ(Controller(w, *p)->teamScores.TeamBScore, 22);
    }
}

// Matches of a few seconds on every peer, set before the match scene starts.
void ShortMatches(GameWorlds& w, std::vector<GamePeer*> peers, double seconds) {
    for (GamePeer* p : peers) w.In(*p, [&] { GameController::gameConfigData->levelDuration = seconds; });
}

struct MatchEnd {
    int index;
    double time;
};

// Three peers play short matches: each ends every match within a frame of the others in
// network time, parks its character, shows the table with the same ranking and plays again.
TEST(MatchEnd, ThreePeersEndTogetherShowOneRankingAndPlayAgain) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    std::vector<GamePeer*> all{&a, &b, &c};
    ShortMatches(w, all, 8);
    std::map<GamePeer*, std::vector<MatchEnd>> ends;
    for (GamePeer* p : all)
        w.In(*p, [&, p] {
            GameController::MatchFinidhed->Subscribe([&, p] {
                ends[p].push_back({GameController::instance->matchIndex, p->net->time()});
            });
        });
    Meet(w, all, GameMode::PvP);
    // Wait for a match that began with all three in it.
    const int startIndex = Controller(w, a)->matchIndex;
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : all)
            if (Controller(w, *p)->matchIndex <= startIndex) return false;
        return true;
    }, 10));
    for (GamePeer* p : all) w.In(*p, [] { GameController::instance->OnClickPlayAgain(); });
    w.Run(0.1f);
    // Bob kills Cid twice and Ann once: Bob, Ann, Cid.
    Die(w, all, c, &b);
    Die(w, all, c, &b);
    Die(w, all, a, &b);
    Die(w, all, c, &a);
    const int playIndex = Controller(w, a)->matchIndex;
    for (int round = 0; round < 2; ++round) {
        const int ending = playIndex + round + 1;
        ASSERT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : all)
                if (ends[p].empty() || ends[p].back().index != ending) return false;
            return true;
        }, 10)) << "match " << ending;
        double first = 1e300, last = -1e300;
        for (GamePeer* p : all) {
            first = std::min(first, ends[p].back().time);
            last = std::max(last, ends[p].back().time);
        }
        EXPECT_LE(last - first, 1.0 / 60 + 1e-6) << "match " << ending;
        std::vector<int> ranking;
        for (GamePeer* p : all)
            w.In(*p, [&] {
                GameController* gc = GameController::instance;
                CharacterMotor* me = gc->OurPlayer.get();
                EXPECT_TRUE(me->isPaused);
                const engine::Vector3 hidden = ArenaScript::instance->GetHiddedRespawnPoint()->position();
                EXPECT_LT((me->transform()->position() - hidden).magnitude(), 0.5f);
                const auto& table = FinalTable::lastShown.get();
                ASSERT_TRUE(table.has_value());
                EXPECT_EQ(table->matchesFinished, gc->matchesFinished);
                std::vector<int> ids;
                for (const auto& e : table->ranking) ids.push_back(e.viewId);
                if (ranking.empty()) ranking = ids;
                EXPECT_EQ(ids, ranking);
                EXPECT_EQ(ids.size(), 3u);
            });
        if (round == 0) {
            // Bob first, then Ann.
            EXPECT_EQ(ranking[0], Controller(w, b)->OurPlayer->ViewId());
            EXPECT_EQ(ranking[1], Controller(w, a)->OurPlayer->ViewId());
        }
        w.Run(0.5f);
        for (GamePeer* p : all) w.In(*p, [] { GameController::instance->OnClickPlayAgain(); });
        // The copies hear of the fresh counters from their owners.
        auto cleared = [](const CharacterMotor* m) {
            return m->fragsCount() == 0 && m->playerInfo.deathCount == 0 && m->score() == 0;
        };
        EXPECT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : all)
                for (auto& o : Controller(w, *p)->OtherPlayers)
                    if (!cleared(o.get())) return false;
            return true;
        }, 3.0f));
        w.Run(0.3f);
        for (GamePeer* p : all)
            w.In(*p, [&] {
                GameController* gc = GameController::instance;
                CharacterMotor* me = gc->OurPlayer.get();
                EXPECT_FALSE(me->isPaused);
                EXPECT_GT((me->transform()->position() - ArenaScript::instance->GetHiddedRespawnPoint()->position()).magnitude(), 10.0f);
                ExpectCounters(me, {0, 0, 0, 0});
                for (auto& o : gc->OtherPlayers) ExpectCounters(o.get(), {0, 0, 0, 0});
            });
    }
}

TEST(MatchEnd, TeamTablesReadTheEndScoreAndTheMasterResetsIt) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    ShortMatches(w, {&a, &b}, 8);
    Meet(w, {&a, &b}, GameMode::TeamFight, {TeamID::TeamA, TeamID::TeamB});
    const int startIndex = Controller(w, a)->matchIndex;
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, a)->matchIndex > startIndex; }, 10));
    w.Run(0.9f);  // past the master's reset of the last match
    Die(w, {&a, &b}, b, &a);
    const int playing = Controller(w, a)->matchesFinished;
    ASSERT_TRUE(w.RunUntil([&] {
        return Controller(w, a)->matchesFinished > playing && Controller(w, b)->matchesFinished > playing;
    }, 10));
    for (GamePeer* p : {&a, &b})
        w.In(*p, [&] {
            const auto& table = FinalTable::lastShown.get();
            ASSERT_TRUE(table.has_value());
            EXPECT_EQ(table->mode, GameMode::TeamFight);
            ASSERT_TRUE(table->winner.has_value());
            EXPECT_EQ(*table->winner, TeamID::TeamA);
        });
    ASSERT_TRUE(w.RunUntil([&] {
        return Controller(w, a)->teamScores.TeamAScore == 0 && Controller(w, b)->teamScores.TeamAScore == 0;
    }, 2));
    EXPECT_EQ(Controller(w, b)->finalTeamScores.TeamAScore, 10);
    // Shown again after the reset: still the end's score and winner.
    w.In(b, [&] {
        auto* table = engine::FindObjectsOfType<TeamFightFinalTable>(true).at(0);
        table->ShowTable();
        EXPECT_EQ(FinalTable::lastShown.get()->winner, TeamID::TeamA);
        EXPECT_EQ(table->teamAScoreText->text, "10");
        EXPECT_EQ(table->teamBScoreText->text, "0");
        EXPECT_FALSE(table->winLabel->activeSelf());  // Bob is on team B
        EXPECT_TRUE(table->defeatLabel->activeSelf());
    });
}

}  // namespace
