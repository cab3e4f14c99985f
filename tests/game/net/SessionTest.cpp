// The session controller with several game worlds on the in-process room service.
#include <gtest/gtest.h>

#include <regex>

#include "SessionWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomSeeds.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/net/RoomProps.h"

using namespace game;
using netservice::ClientState;
using netservice::Value;
using sessiontest::SessionPeer;
using sessiontest::SessionWorlds;

namespace {

// Gives each test its own scene folder, server and clock. The helpers run controller calls inside
// a peer's world through worlds.In, then advance simulated time with RunUntil until the network
// and the scene have caught up. An ASSERT in a helper returns from that helper, not from the test
// that called it.
class SessionTest : public ::testing::Test {
protected:
    // The scenes are written before any test body calls Add, since a new world starts by loading
    // MainMenu from this folder.
    SessionTest() : worlds(assets.root()) { sessiontest::WriteSessionScenes(assets); }

    // The instance is looked up inside the peer's world because each world has its own controller.
    // The returned pointer is used from inside that world as well.
    MultiplayerController* Mc(SessionPeer& p) {
        return worlds.In(p, [] { return MultiplayerController::instance.get(); });
    }
    // Connects as the team-fight button does, up to the lobby.
    void ToLobby(SessionPeer& p, GameMode mode = GameMode::TeamFight) {
        // The mode is set on every call, so a call without one puts the peer back to TeamFight
        // whatever it played before.
        worlds.In(p, [&] {
            MultiplayerController::gameType = mode;
            Mc(p)->ConnectToNetwork();
        });
        ASSERT_TRUE(worlds.RunUntil([&] { return p.net->insideLobby(); }));
    }
    // Checks the network and the scene separately, so a peer that has joined but still shows the
    // menu does not count as being in the map.
    bool InMap(SessionPeer& p, const std::string& map) {
        return p.net->inRoom() && p.world->activeSceneName() == map;
    }
    // Waits for Farm, so it suits peers that kept the default map. A test that selects another map
    // has to create or join its room by itself.
    void CreateAndEnter(SessionPeer& p, const std::string& name, int limit, const std::string& password,
                        GameMode mode = GameMode::TeamFight) {
        ToLobby(p, mode);
        worlds.In(p, [&] { Mc(p)->CreateRoom(name, limit, password); });
        ASSERT_TRUE(worlds.RunUntil([&] { return InMap(p, "Farm"); })) << name;
    }
    // The way back through the match's menu button; the menu disconnects.
    void BackToMenu(SessionPeer& p) {
        // The menu scene is up before the disconnect has finished, so the wait covers both. A
        // following ToLobby then starts from a fully closed connection.
        worlds.In(p, [] { GameController::instance->GoToMainMenu(); });
        ASSERT_TRUE(worlds.RunUntil([&] {
            return p.world->activeSceneName() == "MainMenu" && p.net->connectionState() == ClientState::Disconnected;
        }));
    }
    static std::string Text(const Value* v) { return v && v->Get<std::string>() ? *v->Get<std::string>() : "<none>"; }

    // Must stay above worlds: members are constructed in declaration order and worlds takes its
    // root path from here. Destruction runs in reverse, so the worlds go before their folder.
    sessiontest::TestAssets assets;
    SessionWorlds worlds;
};

TEST_F(SessionTest, AnEmptyRoomNameBecomesGameAndANumberThatStaysForLater) {
    SessionPeer& a = worlds.Add("Ann");
    ToLobby(a);
    // No room name has been set at this point, so the controller has to generate one.
    worlds.In(a, [&] { Mc(a)->CreateRoomWithSelectedParams(false); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    const std::string name = a.net->room()->name;
    // The match object refers into name, which therefore has to outlive it. Group 1 holds the
    // digits: "Game42" gives 42.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, std::regex("Game([0-9]+)"))) << name;
    EXPECT_GE(std::stoi(m[1]), 1);
    EXPECT_LE(std::stoi(m[1]), 9998);
    // The generated name is written back to the field. That does not fix it for the next room: a
    // later test shows that another creation draws a new one.
    EXPECT_EQ(Mc(a)->newGameRoomName, name);
    for (const char* line : {"Connecting... 1", "JoinedLobby", "CreateRoomWithSelectedParams"})
        EXPECT_TRUE(a.Logged(line)) << line;
    EXPECT_TRUE(a.Logged("JoinedRoom " + name));

    // Both start outside the expected range, so the first draw replaces them whatever it is.
    int low = 10000, high = 0;
    worlds.In(a, [&] {
        // With 9998 possible numbers, 300000 draws hit each about 30 times on average, which is
        // where the e^-30 comes from. That makes it reasonable to demand both exact ends below.
        for (int i = 0; i < 300000; ++i) {  // misses an end of 1..9998 with odds of about e^-30
            // Skips the four characters of "Game", leaving the number.
            const int n = std::stoi(Mc(a)->GenerateRoomName().substr(4));
            low = std::min(low, n);
            high = std::max(high, n);
        }
    });
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9998);
}

TEST_F(SessionTest, PlayerLimitsOutsideOneToTwentyCreateThirteenPlayerRooms) {
    // Pairs of asked and resulting limit. 1 and 20 are the accepted ends and 0 and 21 their
    // nearest neighbours outside. A value out of range is not clamped to the closer end: 25 gives
    // 13, not 20.
    const std::pair<int, int> cases[] = {{25, 13}, {0, 13}, {20, 20}, {1, 1}, {21, 13}, {-4, 13}};
    SessionPeer& a = worlds.Add("Ann");
    for (auto [asked, made] : cases) {
        CreateAndEnter(a, "Limit" + std::to_string(asked), asked, "");
        EXPECT_EQ(a.net->room()->MaxPlayers(), made) << asked;
        EXPECT_EQ(Mc(a)->MAX_PLAYER_COUNT, asked) << "the field itself is not changed";
        // The same peer creates the next room, so it has to leave this one and disconnect first.
        BackToMenu(a);
    }
}

TEST_F(SessionTest, ThePasswordGoesToTheServerOnlyAndServesOneRoom) {
    SessionPeer& a = worlds.Add("Ann");
    SessionPeer& b = worlds.Add("Bob");
    CreateAndEnter(a, "Private", 10, "secret");
    EXPECT_TRUE(a.net->room()->hasPassword);
    // The room property carries a fixed mark in place of the password, so other players can see
    // that the room is private without learning the word.
    EXPECT_EQ(Text(a.net->room()->Property(RoomProps::Password)), RoomProps::PrivateMark);
    // Creating the room uses up the stored password. If it stayed, the next room made from the
    // selected parameters would be locked too, which the end of this test checks.
    EXPECT_TRUE(Mc(a)->password.empty());

    int joinFailures = 0;
    ToLobby(b);
    worlds.In(b, [&] { Mc(b)->NetworkJoinRoomFailed.Subscribe([&] { ++joinFailures; }); });
    // The room list arrives some time after the lobby is entered, and front() needs at least one
    // entry.
    ASSERT_TRUE(worlds.RunUntil([&] { return !b.net->GetRoomList().empty(); }));
    const netservice::RoomListing& listing = b.net->GetRoomList().front();
    EXPECT_TRUE(listing.hasPassword);
    // Goes through every listed property rather than just the password one, so the word cannot
    // show up under another key.
    for (const auto& [key, value] : listing.properties) EXPECT_NE(value.ToString(), "secret") << key;

    // A wrong password raises the join failure and leaves Bob out of the room. The second attempt
    // follows without reconnecting.
    worlds.In(b, [&] { Mc(b)->JoinRandomRoomWithThisName("Private", "wrong"); });
    ASSERT_TRUE(worlds.RunUntil([&] { return joinFailures == 1; }));
    EXPECT_FALSE(b.net->inRoom());
    worlds.In(b, [&] { Mc(b)->JoinRandomRoomWithThisName("Private", "secret"); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Farm"); }));
    EXPECT_EQ(b.net->room()->name, "Private");

    BackToMenu(a);
    ToLobby(a);
    worlds.In(a, [&] {
        // The name is typed but no password is given, so a lock on this room could come only from
        // the earlier one.
        Mc(a)->newGameRoomName = "Open";
        Mc(a)->CreateRoomWithSelectedParams(false);
    });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    EXPECT_FALSE(a.net->room()->hasPassword);
    EXPECT_EQ(Text(a.net->room()->Property(RoomProps::Password)), "");
}

// The two waiting rooms each fail one condition: Locked has the right mode but a password, Flags
// has no password but the wrong mode.
TEST_F(SessionTest, ARandomTeamFightSkipsPrivateRoomsAndOtherModesAndElseCreatesItsOwn) {
    SessionPeer& locked = worlds.Add("Locked");
    SessionPeer& flags = worlds.Add("Flags");
    SessionPeer& c = worlds.Add("Cid");
    SessionPeer& d = worlds.Add("Dan");
    CreateAndEnter(locked, "Locked", 10, "pw");
    CreateAndEnter(flags, "Flags", 10, "", GameMode::CaptureFlag);

    // Both existing rooms play on Farm, so arriving in Dust2 already shows that Cid got a room of
    // his own.
    worlds.In(c, [&] { Mc(c)->selectedMapID = MapID::Dust2; });
    ToLobby(c);
    worlds.In(c, [&] { Mc(c)->JoinRandomTeamFight(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(c, "Dust2"); }));
    const netservice::ClientRoom* room = c.net->room();
    EXPECT_NE(room->name, "Locked");
    EXPECT_NE(room->name, "Flags");
    EXPECT_TRUE(c.net->isMasterClient());
    EXPECT_EQ(room->PlayerCount(), 1u);
    EXPECT_EQ(RoomProps::ReadByte(room->Property(RoomProps::Mode)), int(GameMode::TeamFight));
    EXPECT_EQ(RoomProps::ReadByte(room->Property(RoomProps::Map)), int(MapID::Dust2));
    // The failed random join is the step that leads to creating a room.
    EXPECT_TRUE(c.Logged("JoinRandom failed"));

    // The next team fighter finds the room that fits.
    ToLobby(d);
    worlds.In(d, [&] { Mc(d)->JoinRandomTeamFight(); });
    // Dan never selected a map, so he reaches Dust2 through the property of the room he joined.
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(d, "Dust2"); }));
    EXPECT_EQ(d.net->room()->name, room->name);
    EXPECT_FALSE(d.net->isMasterClient());
}

TEST_F(SessionTest, JoiningARoomTakesTheRoomsMode) {
    SessionPeer& a = worlds.Add("Ann");
    SessionPeer& b = worlds.Add("Bob");
    CreateAndEnter(a, "Flags", 10, "", GameMode::CaptureFlag);
    // Bob asks for PvP on purpose. JoinRandomRoom, unlike JoinRandomTeamFight, still takes him
    // into the flag room, and his own setting must then give way to the room's.
    ToLobby(b, GameMode::PvP);
    worlds.In(b, [&] { Mc(b)->JoinRandomRoom(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Farm"); }));
    EXPECT_EQ(worlds.In(b, [] { return MultiplayerController::gameType.get(); }), GameMode::CaptureFlag);
}

TEST_F(SessionTest, ConnectingWhileInTheLobbyOnlyRejoinsIt) {
    SessionPeer& a = worlds.Add("Ann");
    int connected = 0, lobbies = 0;
    worlds.In(a, [&] {
        MultiplayerController::NetworkConnected->Subscribe([&] { ++connected; });
        MultiplayerController::JoinedToLobby->Subscribe([&] { ++lobbies; });
    });
    ToLobby(a);
    // ToLobby watches the network state, not this signal, so the first count is awaited before the
    // second connect.
    ASSERT_TRUE(worlds.RunUntil([&] { return lobbies == 1; }));
    worlds.In(a, [&] { Mc(a)->ConnectToNetwork(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return lobbies == 2; }));
    // Half a second more gives a late duplicate signal or a second connection time to show up in
    // the counts below.
    worlds.Run(0.5f);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(worlds.server.ClientCount(), 1u);
    EXPECT_EQ(a.net->connectionState(), ClientState::InLobby);
    EXPECT_EQ(std::count_if(a.log.begin(), a.log.end(),
                            [](const std::string& l) { return l.find("Connecting... ") != std::string::npos; }),
              1);
}

// On a service that bounds no room size (ours refuses such a limit).
TEST_F(SessionTest, APlayerLimitOutsideOneToTwentyClosesTheRoomOnce) {
    netservice::ServerConfig unbounded;
    // The largest value a byte can hold, so the server accepts the limits 25 and 0 that this test
    // sets directly.
    unbounded.maxRoomSize = 255;
    for (int limit : {25, 0}) {
        // Each limit gets a fresh server and fresh peers on the same scenes, so the closed room of
        // the first round cannot affect the second.
        SessionWorlds w(assets.root(), unbounded);
        SessionPeer& a = w.Add("Ann");
        SessionPeer& b = w.Add("Bob");
        SessionPeer& c = w.Add("Cid");
        // Repeats the steps of the fixture's helpers because those drive the fixture's own worlds,
        // not w.
        auto enter = [&](SessionPeer& p, bool create) {
            w.In(p, [&] {
                MultiplayerController::gameType = GameMode::TeamFight;
                MultiplayerController::instance->ConnectToNetwork();
            });
            ASSERT_TRUE(w.RunUntil([&] { return p.net->insideLobby(); }));
            w.In(p, [&] {
                if (create) MultiplayerController::instance->CreateRoom(std::string("Guarded"), 10, std::string());
                else MultiplayerController::instance->JoinRandomRoomWithThisName("Guarded");
            });
            ASSERT_TRUE(w.RunUntil([&] { return p.net->inRoom() && p.world->activeSceneName() == "Farm"; }));
        };
        enter(a, true);
        enter(b, false);
        int openChanges = 0;
        // The settings argument is a set of bits. Testing the open bit leaves out the change of
        // the player limit itself, which arrives through the same signal.
        a.net->roomPropertiesChanged.Subscribe([&](const netservice::Table&, std::uint8_t settings) {
            openChanges += (settings & netservice::kRoomOpen) != 0;
        });
        // Goes straight to the network, since CreateRoom on the controller would have turned such
        // a limit into 13.
        w.In(a, [&] { a.net->SetRoomMaxPlayers(static_cast<std::uint8_t>(limit)); });
        ASSERT_TRUE(w.RunUntil([&] { return !a.net->room()->IsOpen() && !b.net->room()->IsOpen(); })) << limit;
        w.Run(0.5f);
        EXPECT_EQ(openChanges, 1) << "only the master closes, once";
        EXPECT_FALSE(b.Logged("refused")) << "the other peer does not try";

        // Opened again while too big: closed again.
        if (limit > 20) {
            // Reopening raises the count from 1 to 2, and the controller's closing it again makes
            // it 3.
            w.In(a, [&] { a.net->SetRoomOpen(true); });
            w.Run(0.5f);
            EXPECT_FALSE(a.net->room()->IsOpen());
            EXPECT_EQ(openChanges, 3);
        }

        int failures = 0;
        w.In(c, [&] {
            MultiplayerController::instance->NetworkJoinRoomFailed.Subscribe([&] { ++failures; });
            MultiplayerController::instance->ConnectToNetwork();
        });
        ASSERT_TRUE(w.RunUntil([&] { return c.net->insideLobby(); }));
        w.In(c, [&] { MultiplayerController::instance->JoinRandomRoomWithThisName("Guarded"); });
        ASSERT_TRUE(w.RunUntil([&] { return failures == 1; })) << limit;
        EXPECT_FALSE(c.net->inRoom());
    }
}

TEST_F(SessionTest, ALostConnectionInAMatchGoesBackToTheMenuOnce) {
    SessionPeer& a = worlds.Add("Ann");
    CreateAndEnter(a, "Doomed", 10, "");
    MultiplayerController* controller = Mc(a);
    // The world began in the menu, so the test compares against a count taken now instead of
    // expecting exactly one.
    const int menusBefore = a.ScenesNamed("MainMenu");
    worlds.server.Shutdown();
    ASSERT_TRUE(worlds.RunUntil([&] { return a.world->activeSceneName() == "MainMenu"; }));
    // Runs on after the menu appears, so that a second return to it would be counted.
    worlds.Run(2);
    EXPECT_EQ(a.ScenesNamed("MainMenu"), menusBefore + 1);
    EXPECT_EQ(a.net->connectionState(), ClientState::Disconnected);
    // The controller of the first scene lives on; the one the menu brought along is gone.
    EXPECT_EQ(Mc(a), controller);
    EXPECT_EQ(worlds.In(a, [] { return engine::FindObjectsOfType<MultiplayerController>(true).size(); }), 1u);
}

TEST_F(SessionTest, LeavingTheMatchThroughTheMenuChangesScenesOnce) {
    SessionPeer& a = worlds.Add("Ann");
    SessionPeer& b = worlds.Add("Bob");
    CreateAndEnter(a, "Short", 10, "");
    ToLobby(b);
    worlds.In(b, [&] { Mc(b)->JoinRandomTeamFight(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Farm"); }));
    const int menusBefore = a.ScenesNamed("MainMenu");
    BackToMenu(a);
    worlds.Run(2);
    EXPECT_EQ(a.ScenesNamed("MainMenu"), menusBefore + 1);
    EXPECT_EQ(a.net->connectionState(), ClientState::Disconnected);
    EXPECT_EQ(worlds.In(a, [] { return MultiplayerController::playerSelectedTeamID.get(); }), TeamID::None);
    // Bob learns of the departure some time after Ann's side has finished, so his player count is
    // awaited. Being alone, he must now be the master, still in the map.
    ASSERT_TRUE(worlds.RunUntil([&] { return b.net->room() && b.net->room()->PlayerCount() == 1; }));
    EXPECT_TRUE(b.net->isMasterClient());
    EXPECT_EQ(b.world->activeSceneName(), "Farm");
}

TEST_F(SessionTest, PlayersOfDifferentVersionsNeverMeet) {
    SessionPeer& a = worlds.Add("Ann");
    SessionPeer& b = worlds.Add("Bob");
    CreateAndEnter(a, "OldTimers", 10, "");
    // Set before connecting, because the version is handed over with the connection.
    worlds.In(b, [&] { Mc(b)->networkGameVersion = 2; });
    ToLobby(b);
    EXPECT_EQ(b.net->gameVersion(), "2");
    worlds.In(b, [&] { Mc(b)->JoinRandomTeamFight(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Farm"); }));
    EXPECT_NE(b.net->room()->name, "OldTimers");
    // The server looks rooms up by version and name together, so Bob's room exists under "2" and
    // not under "1".
    EXPECT_TRUE(worlds.server.FindRoom("2", b.net->room()->name));
    EXPECT_FALSE(worlds.server.FindRoom("1", b.net->room()->name));
}

TEST_F(SessionTest, AConnectionThatCannotStartOrNeverAnswersRaisesConnectionFailed) {
    SessionPeer& noTransport = worlds.Add("Nobody", false);
    SessionPeer& unanswered = worlds.Add("Waiting");
    int failedA = 0, failedB = 0;
    worlds.In(noTransport, [&] { Mc(noTransport)->ConnectionFailed.Subscribe([&] { ++failedA; }); });
    worlds.In(unanswered, [&] { Mc(unanswered)->ConnectionFailed.Subscribe([&] { ++failedB; }); });
    worlds.In(noTransport, [&] { Mc(noTransport)->ConnectToNetwork(); });
    // Checked without advancing the clock: with no transport the failure is raised during the call
    // itself.
    EXPECT_EQ(failedA, 1);
    // Unlike the first peer, this one has a transport and can start connecting, but nothing
    // answers it.
    worlds.serverRunning = false;
    worlds.In(unanswered, [&] { Mc(unanswered)->ConnectToNetwork(); });
    // Must be longer than the time the client waits for an answer. The count of exactly one also
    // rules out repeated failure signals.
    worlds.Run(12);
    EXPECT_EQ(failedB, 1);
    EXPECT_EQ(unanswered.net->connectionState(), ClientState::Disconnected);
}

TEST_F(SessionTest, ARoomWithAnUnknownMapOrModeIsLeftWithAMessage) {
    struct Case {
        const char* room;
        netservice::Table properties;
        const char* message;
    };
    // A missing map is reported just like an unknown one, while map 0 is known but has nothing to
    // load, hence its own message.
    const Case cases[] = {
        {"NoSuchMap", {{"md", Value(std::uint8_t(1))}, {"mp", Value(std::uint8_t(200))}}, "unknown map"},
        {"NoScene", {{"md", Value(std::uint8_t(1))}, {"mp", Value(std::uint8_t(0))}}, "has no scene"},
        {"NoMap", {{"md", Value(std::uint8_t(1))}}, "unknown map"},
        {"NoSuchMode", {{"md", Value(std::uint8_t(99))}, {"mp", Value(std::uint8_t(12))}}, "unknown game mode"},
    };
    // A bare client session hosts these rooms because it can publish arbitrary properties, without
    // the controller's choices in between. It shares the worlds' clock and connects with version
    // "1", so Ann can find its rooms.
    netservice::ClientSession host(worlds.clock);
    host.SetTransportFactory([this] { return worlds.hub.CreateClient(); });
    worlds.plainSessions.push_back(&host);
    ASSERT_TRUE(host.Connect("1", "Host"));
    ASSERT_TRUE(worlds.RunUntil([&] { return host.State() == ClientState::ConnectedToMaster; }));
    SessionPeer& a = worlds.Add("Ann");
    int failures = 0;
    worlds.In(a, [&] { Mc(a)->NetworkJoinRoomFailed.Subscribe([&] { ++failures; }); });
    ToLobby(a);
    for (const Case& c : cases) {
        // The host has to leave its previous room before it can create the next. In the first
        // round there is none.
        if (host.InRoom()) {
            host.LeaveRoom();
            ASSERT_TRUE(worlds.RunUntil([&] { return host.State() == ClientState::ConnectedToMaster; }));
        }
        ASSERT_TRUE(host.CreateRoom(c.room, {}, c.properties));
        ASSERT_TRUE(worlds.RunUntil([&] { return host.InRoom(); }));
        const int before = failures;
        // Two cases expect the same "unknown map" text, so the log is emptied to keep an earlier
        // message from passing for this one.
        a.log.clear();
        worlds.In(a, [&] { Mc(a)->JoinRandomRoomWithThisName(c.room); });
        ASSERT_TRUE(worlds.RunUntil([&] { return failures == before + 1; })) << c.room;
        // The failure signal may come before the room is left. Ann has to be back in the lobby
        // before the next round can send her into another room.
        ASSERT_TRUE(worlds.RunUntil([&] { return !a.net->inRoom() && a.net->connectionState() == ClientState::InLobby; }));
        EXPECT_TRUE(a.Logged(c.message)) << c.room;
        EXPECT_EQ(a.world->activeSceneName(), "MainMenu") << c.room;
    }
    // The list holds a pointer to the local host, and worlds outlives this function, so the entry
    // is removed before host is destroyed.
    worlds.plainSessions.clear();
}

TEST_F(SessionTest, EachCreationGetsAFreshNameATakenOneIsRetriedOnceButATypedOneFails) {
    // Two devices whose random sources start alike draw the same room names in turn.
    auto seeded = [] { engine::RandomSeeds::Fix(*engine::World::Current(), 77); };
    SessionPeer& twin = worlds.Add("Twin", true, seeded);
    SessionPeer& a = worlds.Add("Ann", true, seeded);
    SessionPeer& c = worlds.Add("Cid");
    ToLobby(twin);
    worlds.In(twin, [&] { Mc(twin)->CreateRoomWithSelectedParams(false); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(twin, "Farm"); }));
    // Since Ann shares the seed, this is also the first name she will draw.
    const std::string generated = twin.net->room()->name;

    // Ann's first generated name is the twin's room: one more try with a new one.
    ToLobby(a);
    worlds.In(a, [&] { Mc(a)->CreateRoomWithSelectedParams(false); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    const std::string retried = a.net->room()->name;
    EXPECT_NE(retried, generated);
    EXPECT_TRUE(std::regex_match(retried, std::regex("Game[0-9]+")));
    EXPECT_TRUE(a.Logged("room name taken"));
    // Her next room gets a name of its own, not the last one again.
    BackToMenu(a);
    ToLobby(a);
    worlds.In(a, [&] { Mc(a)->CreateRoomWithSelectedParams(false); });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    EXPECT_NE(a.net->room()->name, retried);
    EXPECT_NE(a.net->room()->name, generated);

    int failures = 0;
    ToLobby(c);
    worlds.In(c, [&] {
        Mc(c)->NetworkCreateRoomFailed.Subscribe([&] { ++failures; });
        // The name is given explicitly, so a clash is reported to the player instead of being
        // replaced by a generated one.
        Mc(c)->CreateRoom(generated, 10, std::string());
    });
    ASSERT_TRUE(worlds.RunUntil([&] { return failures == 1; }));
    // Leaves time for a hidden retry, which would show as a second failure or as a joined room.
    worlds.Run(0.5f);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(c.net->inRoom());
}

TEST_F(SessionTest, OfflineModePlaysALocalRoomAndTheNextOnlineConnectLeavesIt) {
    // Created without a transport, so whatever works here cannot depend on the server.
    SessionPeer& a = worlds.Add("Solo", false);
    auto playOffline = [&] {
        worlds.In(a, [&] {
            MultiplayerController::gameType = GameMode::TeamFight;
            // Offline mode has to be on before the room is created, as that is what makes the
            // creation local.
            Mc(a)->StartOfflineMode();
            Mc(a)->CreateRoomWithSelectedParams(false);
        });
        ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
        EXPECT_TRUE(a.net->offlineMode());
        EXPECT_TRUE(a.net->isMasterClient());
    };
    playOffline();
    EXPECT_EQ(worlds.server.ClientCount(), 0u);
    // Straight from the menu (still disconnecting) into the next offline game.
    worlds.In(a, [] { GameController::instance->GoToMainMenu(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return a.world->activeSceneName() == "MainMenu"; }));
    worlds.Step();  // the menu is up: it has started to disconnect
    EXPECT_EQ(a.net->connectionState(), ClientState::Disconnecting);
    // Starts while the state is still Disconnecting, so the unfinished disconnect must not stop or
    // end the new local game.
    playOffline();
    BackToMenu(a);

    int failed = 0;
    worlds.In(a, [&] {
        Mc(a)->ConnectionFailed.Subscribe([&] { ++failed; });
        // Leaving offline mode and failing for lack of a transport both happen within this call,
        // so the checks follow without running the clock.
        Mc(a)->ConnectToNetwork();
    });
    EXPECT_FALSE(a.net->offlineMode());
    EXPECT_EQ(failed, 1) << "this world has no online transport";
}

}  // namespace
