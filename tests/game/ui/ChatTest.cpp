// The in-match chat and the kick window across three peers on the in-process room service:
// typed lines through the chat button and the keyboard, joins and departures, the sender
// check, the escaping of names and texts, and the master's kick with the service's ban.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/GeneralUtils.h"
#include "engine/core/Time.h"
#include "engine/platform/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterMotor.h"
#include "game/data/DataModel.h"
#include "game/data/StorageController.h"
#include "game/match/ChatController.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/KickOutWindow.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using gametest::GamePeer;
using gametest::GameWorlds;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

// The chat lines a peer's game window shows, markup removed.
std::vector<std::string> Shown(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] {
        std::vector<std::string> out;
        if (GameWindow* gw = GameWindow::instance)
            for (auto& slot : gw->chatLines)
                if (slot && !slot->text.empty() && slot->transform()->parent()->gameObject()->activeInHierarchy())
                    out.push_back(engine::StripRichText(slot->text));
        return out;
    });
}
// The markup of the shown line whose plain text is `plain`; empty when none.
std::string MarkupOf(GameWorlds& w, GamePeer& p, const std::string& plain) {
    return w.In(p, [&] {
        if (GameWindow* gw = GameWindow::instance)
            for (auto& slot : gw->chatLines)
                if (slot && engine::StripRichText(slot->text) == plain) return slot->text;
        return std::string{};
    });
}
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
int CountEnding(const std::vector<std::string>& lines, const std::string& end) {
    int n = 0;
    for (const auto& l : lines) n += l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0;
    return n;
}

// A press a finger could make on `o`'s button: it must be shown and nothing may cover it.
bool PressObject(GameWorlds& w, GamePeer& p, engine::GameObject* o) {
    const bool pressed = w.In(p, [&] {
        if (!o || !o->activeInHierarchy()) return false;
        engine::UiEventSystem& ui = engine::UiEventSystem::Of(*p.world);
        ui.SetScreenSize({float(engine::Screen::width()), float(engine::Screen::height())});
        ui.LayoutAll();
        const engine::Vector2 at = engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>());
        const engine::UiRaycastHit hit = ui.Raycast(at);
        if (!hit || hit.gameObject->GetComponentInParent<engine::Button>() != o->GetComponent<engine::Button>())
            return false;
        engine::ScriptedPointer(ui).Click(at);
        return true;
    });
    w.Run(0.1f);
    return pressed;
}
// The same for the object at `path` under the match screen.
bool Press(GameWorlds& w, GamePeer& p, const std::string& path) {
    engine::GameObject* o = w.In(p, [&]() -> engine::GameObject* {
        engine::GameObject* screen = engine::GameObject::Find("MatchScreen");
        engine::Transform* t = screen ? screen->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    });
    return PressObject(w, p, o);
}
// The kick window's row of `name` on `p`.
engine::GameObject* RowOf(GameWorlds& w, GamePeer& p, const std::string& name) {
    return w.In(p, [&]() -> engine::GameObject* {
        for (auto& r : KickOutWindow::instance->rows)
            if (r && r->playerNameText->text == name) return r->gameObject();
        return nullptr;
    });
}
// The chat button, then the text typed and Return, as on a phone's keyboard.
void Say(GameWorlds& w, GamePeer& p, const std::string& text) {
    ASSERT_TRUE(Press(w, p, "MainUI/ChatButton"));
    ASSERT_TRUE(w.In(p, [] { return GameWindow::instance->isTypingChat(); }));
    w.In(p, [&] {
        engine::UiEventSystem& ui = engine::UiEventSystem::Of(*p.world);
        ui.SubmitText(text);
        ui.SubmitKey(engine::UiKey::Return);
    });
    w.Run(0.3f);
}

// Whether `line` comes to be shown on every peer of `who`, however late the link brings it.
bool Reaches(GameWorlds& w, std::initializer_list<GamePeer*> who, const std::string& line) {
    return w.RunUntil([&] {
        for (GamePeer* p : who)
            if (!Has(Shown(w, *p), line)) return false;
        return true;
    }, 3.0f);
}

// The profile's name, which the match gives the room service as the player's nickname.
GamePeer& Named(GameWorlds& w, GamePeer& p, const std::string& name) {
    w.In(p, [&] { StorageController::SetPlayerName(name); });
    return p;
}

struct ThreePeers : ::testing::Test {
    GameWorlds w;
    GamePeer& a = Named(w, w.AddPeer("Ann"), "Ann");
    GamePeer& b = Named(w, w.AddPeer("Bob"), "Bob");
    GamePeer& c = Named(w, w.AddPeer("Cat"), "Cat");

    void Enter(GameMode mode, TeamID ta = TeamID::None, TeamID tb = TeamID::None, TeamID tc = TeamID::None) {
        for (auto [p, team] : {std::pair<GamePeer*, TeamID>{&a, ta}, {&b, tb}, {&c, tc}}) {
            w.EnterMatch(*p, "R", MapID::Farm, mode);
            if (team != TeamID::None) w.In(*p, [team = team] { MultiplayerController::JoinToTeam(team); });
        }
        ASSERT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : {&a, &b, &c})
                for (GamePeer* q : {&a, &b, &c})
                    if (!Ours(w, *p) || (p != q && !CopyOf(w, *q, Ours(w, *p)))) return false;
            return true;
        }));
        w.Run(0.5f);
    }
    std::string Hex(GamePeer& p, TeamID team) {
        return w.In(p, [team] { return engine::GeneralUtils::ColorToHex(GameController::instance->GetTeamColor(team)); });
    }
};

// Ann types "hello"; Bob (her side) sees her name in the team A colour, Cat (the other side)
// in the team B colour, each as GetTeamColor gives it on that peer; she sees her own line too.
TEST_F(ThreePeers, ATypedLineReachesEveryPeerInTheColourOfTheSendersTeamThere) {
    Enter(GameMode::TeamFight, TeamID::TeamA, TeamID::TeamA, TeamID::TeamB);
    for (GamePeer* p : {&a, &b, &c})
        for (const char* who : {"Ann", "Bob", "Cat"}) EXPECT_TRUE(Has(Shown(w, *p), std::string(who) + " joined game"));
    Say(w, a, "hello");
    EXPECT_TRUE(Reaches(w, {&a, &b, &c}, "Ann : hello"));
    const std::string onBob = MarkupOf(w, b, "Ann : hello"), onCat = MarkupOf(w, c, "Ann : hello");
    EXPECT_EQ(onBob, "<b><color=#" + Hex(b, TeamID::TeamA) + ">Ann</color></b> : hello");
    EXPECT_EQ(onCat, "<b><color=#" + Hex(c, TeamID::TeamA) + ">Ann</color></b> : hello");
    // The two peers see Ann's side in different colours: their own side is always team A's.
    const std::string teamA = w.In(b, [] { return engine::GeneralUtils::ColorToHex(DataModel::instance->teamA_Color); });
    const std::string teamB = w.In(c, [] { return engine::GeneralUtils::ColorToHex(DataModel::instance->teamB_Color); });
    EXPECT_EQ(Hex(b, TeamID::TeamA), teamA);
    EXPECT_EQ(Hex(c, TeamID::TeamA), teamB);
    EXPECT_NE(teamA, teamB);
    EXPECT_FALSE(w.In(a, [] { return GameWindow::instance->isTypingChat(); }));
}

// Bob's peer sends "AddMessageR" on Ann's character's view: no peer shows it; markup typed in
// a message shows as text; an empty message shows nothing.
TEST_F(ThreePeers, AForgedLineIsDroppedEverywhereAndTypedMarkupShowsAsText) {
    Enter(GameMode::PvP);
    CharacterMotor* annOnBob = CopyOf(w, b, Ours(w, a));
    ASSERT_NE(annOnBob, nullptr);
    w.In(b, [&] { annOnBob->photonView()->RPC("AddMessageR", netservice::RpcTarget::All, std::string("I am Ann")); });
    w.Run(0.5f);
    for (GamePeer* p : {&a, &b, &c}) EXPECT_FALSE(Has(Shown(w, *p), "Ann : I am Ann")) << p->net->nickname();
    // The same text from its owner goes through: the check is on the sender alone.
    Say(w, a, "I am Ann");
    EXPECT_TRUE(Reaches(w, {&a, &b, &c}, "Ann : I am Ann"));

    Say(w, b, "<color=#FF0000>red</color>");
    EXPECT_TRUE(Reaches(w, {&a, &b, &c}, "Bob : <color=#FF0000>red</color>"));
    const std::size_t before = Shown(w, c).size();
    Say(w, c, "");
    EXPECT_EQ(Shown(w, c).size(), before);
}

// Each line keeps its 30 s; a sixth pushes out the oldest.
TEST_F(ThreePeers, LinesLastThirtySecondsAndASixthPushesOutTheOldest) {
    Enter(GameMode::PvP);
    w.Run(30.5f);  // the three join lines are gone
    EXPECT_TRUE(Shown(w, b).empty());
    for (int i = 1; i <= 6; ++i) Say(w, a, "line " + std::to_string(i));
    const std::vector<std::string> five = Shown(w, b);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.front(), "Ann : line 2");
    EXPECT_EQ(five.back(), "Ann : line 6");
    const float left = w.In(b, [] { return GameController::instance->ChatMessages.front().time; });
    w.Run(left - 0.2f);
    EXPECT_EQ(Shown(w, b).size(), 5u);
    w.Run(0.4f);
    EXPECT_EQ(Shown(w, b).size(), 4u);
}

// A player who goes: " has left game!" on the others' screens, in his colour there.
TEST_F(ThreePeers, AGoneCharacterLeavesALineOnTheOtherPeersOnly) {
    Enter(GameMode::PvP);
    w.In(c, [] { GameController::instance->GoToMainMenu(); });
    ASSERT_TRUE(w.RunUntil([&] { return Has(Shown(w, a), "Cat has left game!"); }, 5));
    w.Run(0.5f);
    for (GamePeer* p : {&a, &b}) {
        const std::vector<std::string> lines = Shown(w, *p);
        EXPECT_TRUE(Has(lines, "Cat has left game!")) << p->net->nickname();
        EXPECT_EQ(CountEnding(lines, " has left game!"), 1) << p->net->nickname();
    }
    // Ann going: Bob reads it.
    w.In(a, [] { GameController::instance->GoToMainMenu(); });
    ASSERT_TRUE(w.RunUntil([&] { return Has(Shown(w, b), "Ann has left game!"); }, 5));
}

// The typing limit keeps "name : text" within 45 characters, and a received line is cut to
// 45 characters whatever its sender's game allowed.
struct Limits : ::testing::TestWithParam<std::pair<std::string, std::size_t>> {};
TEST_P(Limits, TheFieldTakesFortyFourCharactersLessTheName) {
    EXPECT_EQ(ChatController::TypingLimit(GetParam().first), GetParam().second);
}
INSTANTIATE_TEST_SUITE_P(Names, Limits,
                         ::testing::Values(std::pair<std::string, std::size_t>{"Abcdefghij", 34},
                                           std::pair<std::string, std::size_t>{"Ann", 41},
                                           std::pair<std::string, std::size_t>{"Ж", 43},
                                           std::pair<std::string, std::size_t>{std::string(60, 'x'), 1}));

TEST_F(ThreePeers, ATenLetterNameTypesThirtyFourCharactersAndALongerForgedLineIsCut) {
    Named(w, a, "Abcdefghij");
    Enter(GameMode::PvP);
    Say(w, a, std::string(50, 'y'));
    EXPECT_TRUE(Reaches(w, {&b}, "Abcdefghij : " + std::string(34, 'y')));
    // Bob's own view, an owner's call of 80 characters and a line break: 45 kept, no break.
    CharacterMotor* bob = Ours(w, b);
    w.In(b, [&] {
        bob->photonView()->RPC("AddMessageR", netservice::RpcTarget::All, std::string(40, 'z') + "\n" + std::string(40, 'z'));
    });
    w.Run(0.5f);
    EXPECT_TRUE(Has(Shown(w, c), "Bob : " + std::string(45, 'z')));
}

// A name with markup shows as typed in the join line and in a typed line.
TEST(ChatNames, MarkupInANameShowsAsText) {
    GameWorlds w;
    GamePeer& a = Named(w, w.AddPeer("Eve"), "<b>Eve</b>");
    GamePeer& b = Named(w, w.AddPeer("Bob"), "Bob");
    ASSERT_TRUE(gametest::peers::MeetInMatch(w, a, b));
    w.Run(0.5f);
    Say(w, a, "hi");
    const std::vector<std::string> lines = Shown(w, b);
    EXPECT_TRUE(Has(lines, "<b>Eve</b> joined game")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "<b>Eve</b> : hi")) << ::testing::PrintToString(lines);
}

// Bob is not the master: his kick window's rows do nothing, his "KickPlayer" is dropped and
// the service refuses his removal. Ann (the master) kicks Cat by the row: Cat is out, back in
// the menu with the reason, and the service refuses his return to that room.
TEST_F(ThreePeers, OnlyTheMasterKicksAndTheKickedCannotComeBack) {
    Enter(GameMode::PvP);
    ASSERT_TRUE(a.net->isMasterClient());
    CharacterMotor* catOnBob = CopyOf(w, b, Ours(w, c));
    ASSERT_NE(catOnBob, nullptr);
    const int catView = catOnBob->ViewId();

    ASSERT_TRUE(Press(w, b, "MainUI/PauseButton"));
    ASSERT_TRUE(Press(w, b, "PausePanel/Card/KickButton"));
    ASSERT_TRUE(w.In(b, [] { return KickOutWindow::instance->shown(); }));
    std::vector<std::string> rows = w.In(b, [] {
        std::vector<std::string> names;
        for (auto& r : KickOutWindow::instance->rows) names.push_back(r->playerNameText->text);
        return names;
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"Ann", "Cat"}));
    ASSERT_TRUE(PressObject(w, b, RowOf(w, b, "Cat")));
    w.In(b, [&] {
        KickOutWindow::instance->gameObject()->GetComponent<netservice::NetworkView>()->RPC(
            "KickPlayer", netservice::RpcTarget::All, catView);
        b.net->RemovePlayer(c.net->localActor());
    });
    w.Run(2.0f);
    EXPECT_TRUE(c.net->inRoom());
    EXPECT_EQ(c.world->activeSceneName(), "Farm");
    EXPECT_FALSE(w.In(c, [] { return KickOutWindow::instance->kickedMeAlert->activeSelf(); }));

    // The master's press on Cat's row.
    ASSERT_TRUE(Press(w, a, "MainUI/PauseButton"));
    ASSERT_TRUE(Press(w, a, "PausePanel/Card/KickButton"));
    ASSERT_TRUE(PressObject(w, a, RowOf(w, a, "Cat")));
    ASSERT_TRUE(w.RunUntil([&] { return !c.net->inRoom() && c.world->activeSceneName() == "MainMenu"; }, 5));
    EXPECT_EQ(w.In(c, [] { return KickOutWindow::lastLeaveReason.get(); }), "RemovedByMaster");
    EXPECT_TRUE(b.net->inRoom());
    ASSERT_TRUE(w.RunUntil([&] { return Has(Shown(w, b), "Cat has left game!"); }, 3));

    // His return under his name, on a new connection, is refused with the reason; another name gets in.
    auto tryJoin = [&](const std::string& nick) {
        GamePeer& p = w.AddBarePeer(nick);
        std::string refusal;
        p.net->joinRoomFailed.Subscribe([&refusal](netservice::ErrorCode, const std::string& why) { refusal = why; });
        p.net->JoinRoom("R");
        w.RunUntil([&] { return !refusal.empty() || p.net->inRoom(); }, 3);
        return p.net->inRoom() ? std::string("joined") : refusal;
    };
    EXPECT_EQ(tryJoin("Cat"), "removed from this room by its master");
    EXPECT_EQ(tryJoin("Dan"), "joined");
}

}  // namespace
