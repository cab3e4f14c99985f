// The match screen in the real map scene, with other players on the in-process room service:
// the team panel (listing, full teams, countdown, automatic join, one-player rooms) and the
// player list. The other players are bare peers whose characters come over the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/ui/RichText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/modes/ShooterBots.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PlayersRowItem.h"
#include "game/ui/match/PlayersListWidget.h"
#include "game/ui/match/TeamSelectionPanel.h"
#include "game/ui/match/TeamJoiningPlayerRow.h"
#include "netservice/client/NetworkTemplates.h"

using namespace game;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// The fixture fills a room and then hands the test a peer that enters it. Room brings in the bare
// peers first, notes the moment the team choice is requested in openedAt, and SinceOpened turns
// that into a clock which the tests wait on. The helpers run their code through In for a given
// peer, because statics such as GameWindow::instance and the game time are read in that peer's
// world. Panel and Names then give the checks direct access to the panel and its rows.
class MatchScreenTest : public ::testing::Test {
protected:
    // `teamA` and `teamB` other players already in a room of `limit` players, with their
    // characters; then our peer enters in `mode`.
    GamePeer& Room(int limit, int teamA, int teamB, GameMode mode = GameMode::TeamFight) {
        // Team A comes first: Room(10, 2, 1) gives Bot0 and Bot1 to team A and Bot2 to team B.
        for (int i = 0; i < teamA + teamB; ++i) {
            const TeamID team = i < teamA ? TeamID::TeamA : TeamID::TeamB;
            GamePeer& p = w.AddBarePeer("Bot" + std::to_string(i));
            // A bare peer has no match controller to list the game's network templates.
            w.In(p, [] {
                netservice::NetworkTemplates::Register("Ranger", {netservice::NetworkCreator::AnyPlayer, 1, "character"});
            });
            w.EnterMatch(p, "R", MapID::Farm, mode, static_cast<std::uint8_t>(limit));
            w.In(p, [&] {
                // The team travels as one byte of instantiation data, so our peer learns it from
                // the network. The characters stand one unit apart along x.
                p.net->Instantiate("Ranger", {float(i), 0.1f, 0}, engine::Quaternion::identity(), 0,
                                   {netservice::Value(static_cast<std::uint8_t>(team))});
            });
            w.Step();
        }
        GamePeer& me = w.AddPeer("Me");
        // Subscribed before our peer enters, so that a request raised while entering is not
        // missed. In a mode without teams nothing is raised and openedAt keeps its negative start
        // value.
        w.In(me, [&] {
            GameController::TeamJoiningRequested->Subscribe([this] { openedAt = engine::Time::time(); });
        });
        // The room name is the one the bare peers used, so we land among them. Tests fetch the
        // panel as soon as Room returns, so the game window has to exist by then.
        w.EnterMatch(me, "R", MapID::Farm, mode, static_cast<std::uint8_t>(limit));
        return me;
    }
    // Null while the peer has no game window, which lets a test poll this until the panel exists.
    TeamSelectionPanel* Panel(GamePeer& p) {
        return w.In(p, [] {
            GameWindow* gw = GameWindow::instance;
            return gw ? gw->teamSelectionPanel.get() : nullptr;
        });
    }
    // Game time since the panel was asked for.
    float SinceOpened(GamePeer& p) {
        // The value is -1 before the request, so a wait for "at least one second" cannot end early
        // on a panel that was not asked for yet.
        return w.In(p, [&] { return openedAt < 0 ? -1.0f : engine::Time::time() - openedAt; });
    }
    // Stays None until a join, by hand or automatic, has picked a side; the tests use that change
    // as the moment of joining.
    TeamID Chosen(GamePeer& p) {
        return w.In(p, [] { return MultiplayerController::playerSelectedTeamID.get(); });
    }
    // Looks at the whole chain of parents, so a button that is on under a hidden panel counts as
    // hidden. An empty reference counts as hidden too.
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // The panel lists again while it is open, and a destroyed row can still be among the children,
    // so such rows are skipped. Children without a row component are passed over.
    std::vector<std::string> Names(engine::RectTransform* list) {
        std::vector<std::string> out;
        for (engine::Transform* t : list->transform()->children())
            if (!t->gameObject()->isDestroyed())
                if (auto* row = t->GetComponent<TeamJoiningPlayerRow>())
                    out.push_back(engine::StripRichText(row->playerName->text));  // as drawn
        return out;
    }

    GameWorlds w;
    // Game time of the latest request; negative means there was none.
    float openedAt = -1;
};

// One room and what the panel should show for it. For each team the join button and the full sign
// exclude each other, so one of the two flags is true.
struct FullCase {
    int limit, teamA, teamB;
    bool joinA, fullA, joinB, fullB;
    // GoogleTest finds this by argument lookup and prints, for example, 13:6/5 in place of the raw
    // bytes of the struct.
    friend void PrintTo(const FullCase& c, std::ostream* os) { *os << c.limit << ":" << c.teamA << "/" << c.teamB; }
};

class TeamPanelLimits : public MatchScreenTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(TeamPanelLimits, ATeamAtHalfTheRoomShowsFullAndNoJoinButton) {
    const FullCase c = GetParam();
    GamePeer& me = Room(c.limit, c.teamA, c.teamB);
    TeamSelectionPanel* panel = Panel(me);
    ASSERT_TRUE(panel);
    // The one-player test below puts the end of the listing wait between 0.85 and 0.95 seconds, so
    // after one second the rows are there, long before the automatic join at 13.3.
    ASSERT_TRUE(w.RunUntil([&] { return SinceOpened(me) >= 1.0f; }));
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->teamA_count, c.teamA);
    EXPECT_EQ(panel->teamB_count, c.teamB);
    EXPECT_EQ(Shown(panel->SelectTeamA_Btn), c.joinA);
    EXPECT_EQ(Shown(panel->FullTeamA_Btn), c.fullA);
    EXPECT_EQ(Shown(panel->SelectTeamB_Btn), c.joinB);
    EXPECT_EQ(Shown(panel->FullTeamB_Btn), c.fullB);
    // The counters checked above and the rows are separate results: a listing that left stale rows
    // behind would pass the first and fail here.
    EXPECT_EQ(Names(panel->TeamAPlayersScrollContent.get()).size(), size_t(c.teamA));
    EXPECT_EQ(Names(panel->TeamBPlayersScrollContent.get()).size(), size_t(c.teamB));
    // The play interface waits behind the panel.
    EXPECT_FALSE(w.In(me, [] { return GameWindow::instance->MainUI->activeSelf(); }));
    // The list grows with its rows; what the viewport cannot hold scrolls.
    w.In(me, [&] {
        auto& events = engine::UiEventSystem::Of(*me.world);
        // The size has to be set before the layout runs, since the rectangles read below come out
        // of that layout.
        events.SetScreenSize({1280, 720});
        events.LayoutAll();
        engine::RectTransform* content = panel->TeamAPlayersScrollContent.get();
        // Rows are 32 high with gaps of 4 between them: five players need 5 * 32 + 4 * 4 = 176,
        // nine need 320.
        const float rowsHeight = c.teamA * 32.0f + (c.teamA - 1) * 4.0f;
        // Half a unit of slack absorbs rounding in the layout.
        EXPECT_GE(content->rect().height + 0.5f, rowsHeight);
        // The scroll view sits on the parent of the content and has to point back at this same
        // list, or dragging would move something else.
        auto* scroll = content->transform()->parent()->GetComponent<engine::ScrollRect>();
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->content.get(), content);
    });
}

// Half the room, rounded down, is the limit of a team: 5 of 10, 6 of 13, 10 of 20. The two rooms
// of 13 mirror each other, so each side is seen full once, and 9 of 20 lies one below the limit
// beside an empty team.
INSTANTIATE_TEST_SUITE_P(Rooms, TeamPanelLimits,
                         ::testing::Values(FullCase{10, 5, 3, false, true, true, false},
                                           FullCase{13, 6, 5, false, true, true, false},
                                           FullCase{13, 5, 6, true, false, false, true},
                                           FullCase{20, 9, 0, true, false, true, false}),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores, so the
                             // printed form 13:6/5 cannot serve here; this gives Room13_A6_B5.
                             const FullCase& c = info.param;
                             return "Room" + std::to_string(c.limit) + "_A" + std::to_string(c.teamA) + "_B" +
                                    std::to_string(c.teamB);
                         });

TEST_F(MatchScreenTest, TheRowsShowTheNamesAsTypedAndPressingJoinPlacesUsInThatTeam) {
    GamePeer& me = Room(10, 1, 1);
    // Early enough that the panel has not made its first listing, so the new name set below is the
    // one its rows are built from.
    ASSERT_TRUE(w.RunUntil([&] { return SinceOpened(me) >= 0.2f; }));
    // A name with markup in it is a name, not markup.
    w.In(me, [&] {
        for (auto& c : GameController::instance->OtherPlayers)
            if (c->myTeam == TeamID::TeamA) c->playerInfo.name = "<b>Boss</b>";
    });
    ASSERT_TRUE(w.RunUntil([&] { return SinceOpened(me) >= 1.0f; }));
    TeamSelectionPanel* panel = Panel(me);
    const auto a = Names(panel->TeamAPlayersScrollContent.get());
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], "<b>Boss</b>");
    w.In(me, [&] {
        for (engine::Transform* t : panel->TeamAPlayersScrollContent->transform()->children())
            if (auto* row = t->GetComponent<TeamJoiningPlayerRow>()) {
                // Stripping alone would not show how the row is drawn. A single run that is not
                // bold proves that the tags are kept as plain characters.
                const auto runs = engine::ParseRichText(row->playerName->text, {});
                ASSERT_EQ(runs.size(), 1u);
                EXPECT_FALSE(runs[0].style.bold);
            }
    });
    w.In(me, [&] { panel->JoinToTeam_B(); });
    // Checked without stepping the worlds: the join itself closes the panel and shows the play
    // interface, while our character may take longer and is waited for below.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(w.In(me, [] { return GameWindow::instance->MainUI->activeSelf(); }));
    ASSERT_TRUE(w.RunUntil([&] { return w.In(me, [] { return GameController::instance->OurPlayer.get(); }); }));
    EXPECT_EQ(w.In(me, [] { return GameController::instance->OurPlayer->myTeam; }), TeamID::TeamB);
}

// The master's bot is a member of the room too; a player who joins a team after the first
// listing appears on the open panel (it lists again while open).
TEST_F(MatchScreenTest, TheOpenPanelListsTheBotsAndThePlayersWhoJoinLater) {
    GamePeer& ann = w.AddPeer("Ann");
    w.EnterMatch(ann, "R", MapID::Farm, GameMode::TeamFight, 10);
    // Ann skips the panel by choosing directly, and her character must exist before the bot is
    // spawned and the next peer enters.
    w.In(ann, [] { MultiplayerController::JoinToTeam(TeamID::TeamA); });
    ASSERT_TRUE(w.RunUntil([&] { return w.In(ann, [] { return GameController::instance->OurPlayer.get(); }); }));
    ASSERT_TRUE(w.In(ann, [] { return ShooterBots::Spawn(0, TeamID::TeamB) != nullptr; }));
    GamePeer& me = w.AddPeer("Me");
    w.EnterMatch(me, "R", MapID::Farm, GameMode::TeamFight, 10);
    TeamSelectionPanel* panel = nullptr;
    // The window may not exist at first, so the condition fetches the pointer anew on each try and
    // leaves it in panel for the rest of the test.
    ASSERT_TRUE(w.RunUntil([&] { return (panel = Panel(me)) && panel->gameObject()->activeSelf(); }));
    w.Run(1.5f);
    // Names are read from each player's own character instead of being assumed equal to the name
    // the peer was added with.
    auto nameOn = [&](GamePeer& p) { return w.In(p, [] { return GameController::instance->OurPlayer->playerInfo.name; }); };
    const std::string annName = nameOn(ann);
    EXPECT_EQ(Names(panel->TeamAPlayersScrollContent.get()), std::vector<std::string>{annName});
    EXPECT_EQ(Names(panel->TeamBPlayersScrollContent.get()), std::vector<std::string>{ShooterBots::NameOf(0)});
    EXPECT_EQ(panel->teamB_count, 1);

    // Cat comes in while the panel is open and takes team A.
    GamePeer& cat = w.AddPeer("Cat");
    w.EnterMatch(cat, "R", MapID::Farm, GameMode::TeamFight, 10);
    w.In(cat, [] { MultiplayerController::JoinToTeam(TeamID::TeamA); });
    ASSERT_TRUE(w.RunUntil([&] { return w.In(cat, [] { return GameController::instance->OurPlayer.get(); }); }));
    // Gives the open panel time to list again. Together with the 1.5 seconds above this stays far
    // from the automatic join, which would close the panel.
    w.Run(1.0f);
    const std::string catName = nameOn(cat);
    ASSERT_TRUE(panel->gameObject()->activeSelf()) << "still choosing";
    std::vector<std::string> a = Names(panel->TeamAPlayersScrollContent.get());
    // The order of rows within a team is no part of this check, so both sides are sorted.
    std::sort(a.begin(), a.end());
    std::vector<std::string> want{annName, catName};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(a, want);
    EXPECT_EQ(panel->teamA_count, 2);
    // The automatic join evens the sides: team B.
    ASSERT_TRUE(w.RunUntil([&] { return w.In(me, [] { return GameController::instance->OurPlayer.get(); }); }, 15));
    // Ann and Cat make two against the one bot, so the bot counts when the smaller side is picked.
    EXPECT_EQ(w.In(me, [] { return GameController::instance->OurPlayer->myTeam; }), TeamID::TeamB);
}

TEST_F(MatchScreenTest, TheCountdownRunsDownThenJoinsTheSmallerTeamAfterThirteenPointThreeSeconds) {
    GamePeer& me = Room(10, 2, 1);
    TeamSelectionPanel* panel = Panel(me);
    std::vector<std::string> shown;
    bool busyBeforeJoin = false;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // Polled again and again until a team is chosen; the checks below therefore cover the
            // time before the join.
            if (Chosen(me) != TeamID::None) return true;
            const std::string& t = panel->timer->text;
            // Keeps each text once, when it changes, because the same second is seen on many
            // polls. Empty text from before the countdown is left out.
            if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
            busyBeforeJoin = busyBeforeJoin || Shown(panel->loading);
            // Fails while still waiting if the join is late, so the cause shows before the 20
            // second limit runs out.
            EXPECT_LT(SinceOpened(me), 13.3f + 0.05f);
            return false;
        },
        20));
    EXPECT_NEAR(SinceOpened(me), 13.3f, 0.05f);
    EXPECT_TRUE(busyBeforeJoin);
    // Twelve numbers from "11" to "00" and then the joining text, thirteen entries in all. A
    // skipped or repeated second changes the list.
    std::vector<std::string> expected;
    // The seconds part of the time left: the last second reads "00".
    for (int s = 11; s >= 0; --s) expected.push_back((s < 10 ? "0" : "") + std::to_string(s));
    expected.push_back("Joining random...");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Chosen(me), TeamID::TeamB) << "team B has fewer players";
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    ASSERT_TRUE(w.RunUntil([&] { return w.In(me, [] { return GameController::instance->OurPlayer.get(); }); }));
}

TEST_F(MatchScreenTest, WithEqualTeamsTheAutomaticJoinTakesEitherTeam) {
    GamePeer& me = Room(10, 2, 2);
    ASSERT_TRUE(w.RunUntil([&] { return Chosen(me) != TeamID::None; }, 20));
    EXPECT_NEAR(SinceOpened(me), 13.3f, 0.05f);
    // The coin is random here, so either side is right; the rule test below fixes the coin to
    // check both outcomes.
    EXPECT_TRUE(Chosen(me) == TeamID::TeamA || Chosen(me) == TeamID::TeamB);
}

TEST(TeamPanelRule, TheAutomaticTeamIsTheSmallerOneAndACoinForEqualTeams) {
    // With unequal teams the coin has no say: the smaller team wins with 0.0 as well as with 1.0.
    // At a tie a coin above one half gives team A and exactly one half gives team B.
    EXPECT_EQ(TeamSelectionPanel::AutomaticTeam(1, 2, 0.0f), TeamID::TeamA);
    EXPECT_EQ(TeamSelectionPanel::AutomaticTeam(3, 2, 1.0f), TeamID::TeamB);
    EXPECT_EQ(TeamSelectionPanel::AutomaticTeam(2, 2, 0.51f), TeamID::TeamA);
    EXPECT_EQ(TeamSelectionPanel::AutomaticTeam(2, 2, 0.5f), TeamID::TeamB);
    EXPECT_EQ(TeamSelectionPanel::TeamLimit(13), 6);
    // Fractions are cut off, not rounded, so 11.99 reads "11" and the last hundredth still reads
    // "00". The joining text appears at zero.
    EXPECT_EQ(TeamSelectionPanel::TimerText(11.99f), "11");
    EXPECT_EQ(TeamSelectionPanel::TimerText(0.01f), "00");
    EXPECT_EQ(TeamSelectionPanel::TimerText(0.0f), "Joining random...");
}

TEST_F(MatchScreenTest, AOnePlayerRoomJoinsTeamAJustAfterTheListingWait) {
    GamePeer& me = Room(1, 0, 0);
    // This wait and the next one enclose the join within a tenth of a second: nothing chosen at
    // 0.85, team A by 0.95, with no 13.3 second countdown.
    ASSERT_TRUE(w.RunUntil([&] { return SinceOpened(me) >= 0.85f; }));
    EXPECT_EQ(Chosen(me), TeamID::None);
    ASSERT_TRUE(w.RunUntil([&] { return SinceOpened(me) >= 0.95f; }));
    EXPECT_EQ(Chosen(me), TeamID::TeamA);
    EXPECT_FALSE(Panel(me)->gameObject()->activeSelf());
}

TEST_F(MatchScreenTest, ModesWithoutTeamsOpenNoPanelAndPlayAtOnce) {
    GamePeer& me = Room(10, 0, 1, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return w.In(me, [] { return GameController::instance->OurPlayer.get(); }); }));
    // Still at its start value, so the team choice was not even requested.
    EXPECT_LT(openedAt, 0);
    EXPECT_FALSE(Panel(me)->gameObject()->activeSelf());
    EXPECT_TRUE(w.In(me, [] { return GameWindow::instance->MainUI->activeSelf(); }));
}

// The player list: by kills, and in a team fight "my team" is the local player's team.
struct ListCase {
    GameMode mode;
    TeamID ourTeam;
    // Expected names from top to bottom. Lists that the mode does not use are expected to be
    // empty.
    std::vector<std::string> mine, enemies, all;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << int(c.mode) << "/" << int(c.ourTeam); }
};

class PlayersList : public MatchScreenTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PlayersList, RowsGoUnderTheirListsSortedByKills) {
    const ListCase c = GetParam();
    GamePeer& me = Room(10, 2, 1, c.mode);
    // A deathmatch opens no panel and puts us into play by itself; in a team fight our character
    // needs a team first.
    if (c.mode == GameMode::TeamFight) {
        ASSERT_TRUE(w.RunUntil([&] { return SinceOpened(me) >= 1.0f; }));
        w.In(me, [&] { MultiplayerController::JoinToTeam(c.ourTeam); });
    }
    // The three others arrive over the network. Labelling them before all are there would leave
    // one without its name and kills.
    ASSERT_TRUE(w.RunUntil([&] {
        return w.In(me, [] {
            GameController* gc = GameController::instance;
            return gc->OurPlayer && gc->OtherPlayers.size() == 3;
        });
    }));
    w.In(me, [&] {
        GameController* gc = GameController::instance;
        // Names and kills: the bots of team A "A1" (1 kill) and "A2" (4), of team B "B1" (2); we have 3.
        int a = 0;
        for (auto& p : gc->OtherPlayers) {
            // The counter moves just for team A players, because the right side of && is skipped
            // for the others. The first one met becomes A1 and the second A2, whatever order they
            // arrived in.
            const bool first = p->myTeam == TeamID::TeamA && a++ == 0;
            p->playerInfo.name = p->myTeam == TeamID::TeamB ? "B1" : first ? "A1" : "A2";
            p->GetComponent<CharacterCounters>()->fragsCount = p->myTeam == TeamID::TeamB ? 2 : first ? 1 : 4;
        }
        gc->OurPlayer->playerInfo.name = "Me";
        gc->OurPlayer->GetComponent<CharacterCounters>()->fragsCount = 3;
        auto* list = GameWindow::instance->transform()->Find("PlayersList")->GetComponent<PlayersListWidget>();
        ASSERT_TRUE(list);
        list->ShowPlayersList();
        list->ShowPlayersList();  // a second showing replaces the first rows
    });
    w.Step();
    w.In(me, [&] {
        auto* list = GameWindow::instance->transform()->Find("PlayersList")->GetComponent<PlayersListWidget>();
        // Rows destroyed by the second showing may still hang under the container, so they are
        // filtered out before comparing.
        auto names = [](engine::Transform* container) {
            std::vector<std::string> out;
            for (engine::Transform* t : container->children())
                if (!t->gameObject()->isDestroyed()) out.push_back(t->GetComponent<PlayersRowItem>()->playerName->text);
            return out;
        };
        EXPECT_EQ(names(list->myteamListContainer.get()), c.mine);
        EXPECT_EQ(names(list->enemyListContainer.get()), c.enemies);
        EXPECT_EQ(names(list->totalListContainer.get()), c.all);
        // Three others and ourselves: four rows after two showings, not eight.
        EXPECT_EQ(list->rows.size(), 4u);
        const bool teams = c.mode == GameMode::TeamFight;
        // The mode switches the panel two levels above each container, so the team lists and the
        // common list are not shown together.
        EXPECT_EQ(list->myteamListContainer->parent()->parent()->gameObject()->activeSelf(), teams);
        EXPECT_EQ(list->totalListContainer->parent()->parent()->gameObject()->activeSelf(), !teams);
    });
}

// The kills are A2 4, Me 3, B1 2 and A1 1. In a deathmatch that is the order of the one common
// list; in a team fight the same order is split by side, so as team A we stand between A2 and A1,
// and as team B above B1.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlayersList,
    ::testing::Values(ListCase{GameMode::PvP, TeamID::None, {}, {}, {"A2", "Me", "B1", "A1"}},
                      ListCase{GameMode::TeamFight, TeamID::TeamA, {"A2", "Me", "A1"}, {"B1"}, {}},
                      // A team-B player sees team B as his own.
                      ListCase{GameMode::TeamFight, TeamID::TeamB, {"Me", "B1"}, {"A2", "A1"}, {}}),
    [](const auto& info) {
        // Gives DeathMatch-style suffixes from mode and side, such as TeamFightAsTeamB; without a
        // side the second part is empty, which keeps the three names distinct.
        return std::string(info.param.mode == GameMode::PvP ? "Deathmatch" : "TeamFight") +
               (info.param.ourTeam == TeamID::TeamB ? "AsTeamB" : info.param.ourTeam == TeamID::TeamA ? "AsTeamA" : "");
    });

}  // namespace
