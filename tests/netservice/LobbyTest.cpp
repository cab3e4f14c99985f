// Lobby and room entry across several sessions on the in-process service.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

using namespace nettest;

namespace {

// lobbyKeys names the room properties that a lobby listing may show. Left empty, it names none.
RoomOptions Options(uint8_t maxPlayers, std::vector<std::string> lobbyKeys = {}) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.lobbyKeys = std::move(lobbyKeys);
    return o;
}

// Null means the room is not in this peer's list, which the tests use as a result in its own
// right. They look the room up again after running the service instead of keeping an old pointer.
const RoomListing* Listed(Peer& p, const std::string& name) {
    for (const auto& r : p->LobbyRooms())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

TEST(Lobby, CreatorIsMasterAndASecondPeerJoinsByName) {
    ServiceHarness h;
    Peer& a = h.Connect("Ann");
    Peer& b = h.Connect("Bob");
    h.Create(a, "Arena", Options(20));
    EXPECT_EQ(a.Count(SessionEventType::CreatedRoom), 1u);
    EXPECT_TRUE(a->IsMasterClient());
    h.Join(b, "Arena");
    EXPECT_FALSE(b->IsMasterClient());
    EXPECT_EQ(b->Room()->master, a->LocalActor());
    // Bob being in the room does not mean Ann has been told yet. Her notice is a separate event,
    // so the test waits for it before comparing the two player lists.
    ASSERT_TRUE(h.RunUntil([&] { return a.Count(SessionEventType::PlayerEntered) == 1; }));
    EXPECT_EQ(a.Last(SessionEventType::PlayerEntered)->actor, b->LocalActor());
    EXPECT_EQ(a->Room()->players.at(b->LocalActor()), "Bob");
    EXPECT_EQ(b->Room()->players.at(a->LocalActor()), "Ann");
}

TEST(Lobby, ATakenNameFailsToCreate) {
    ServiceHarness h;
    Peer& a = h.Connect("Ann");
    Peer& b = h.Connect("Bob");
    h.Create(a, "Arena");
    // True here only says the request went out. The taken name is reported later through
    // CreateRoomFailed, and Bob stays connected so he can ask again.
    ASSERT_TRUE(b->CreateRoom("Arena", {}, {}));
    ASSERT_TRUE(h.RunUntil([&] { return b.Count(SessionEventType::CreateRoomFailed) == 1; }));
    EXPECT_EQ(b.Last(SessionEventType::CreateRoomFailed)->code, ErrorCode::RoomNameTaken);
    EXPECT_EQ(b->State(), ClientState::ConnectedToMaster);
}

TEST(Lobby, JoinByNameFailsForEachReason) {
    struct Case {
        const char* what;
        // Runs after the two-place room exists and turns it into one that refuses the late peer
        // for the reason under test.
        std::function<void(ServiceHarness&, Peer& master)> setUp;
        std::string room, password;
        ErrorCode expected;
    };
    // The first row leaves the room alone and asks for a name nobody created. In the second,
    // Filler takes the last of two places. In the third, the master closes a room that still has a
    // free place.
    const Case cases[] = {
        {"gone", [](ServiceHarness&, Peer&) {}, "Nowhere", "", ErrorCode::RoomNotFound},
        {"full", [](ServiceHarness& h, Peer&) { h.Join(h.Connect("Filler"), "Arena"); }, "Arena", "", ErrorCode::RoomFull},
        {"closed", [](ServiceHarness&, Peer& m) { m->SetRoomSettings(kRoomOpen, 0, false, true); }, "Arena", "",
         ErrorCode::RoomClosed},
    };
    for (const auto& c : cases) {
        ServiceHarness h;
        Peer& master = h.Connect("Ann");
        h.Create(master, "Arena", Options(2));
        c.setUp(h, master);
        // Closing the room is a request that nothing waits for, so the service runs a little to
        // let it take effect before the late peer asks.
        h.Run(50);
        Peer& late = h.Connect("Late");
        ASSERT_TRUE(late->JoinRoom(c.room, c.password));
        ASSERT_TRUE(h.RunUntil([&] { return late.Count(SessionEventType::JoinRoomFailed) == 1; })) << c.what;
        EXPECT_EQ(late.Last(SessionEventType::JoinRoomFailed)->code, c.expected) << c.what;
        EXPECT_FALSE(late->InRoom()) << c.what;
    }
}

TEST(Lobby, WrongPasswordRefusedRightOneAdmittedAndNeverSent) {
    ServiceHarness h;
    Peer& a = h.Connect("Ann");
    h.Create(a, "Den", Options(4), {{"md", Value(uint8_t(1))}}, "s3cret");
    Peer& watcher = h.ConnectToLobby("Wat");
    Peer& b = h.Connect("Bob");
    // An empty password, one with a different case and one with a trailing space must all fail, so
    // the comparison is exact, with no trimming or case folding.
    for (std::string wrong : {"", "S3cret", "s3cret "}) {
        ASSERT_TRUE(b->JoinRoom("Den", wrong));
        // Each refusal must leave Bob back at ConnectedToMaster before the next try. The count
        // after the loop confirms one failure event per try.
        ASSERT_TRUE(h.RunUntil([&] { return b->State() == ClientState::ConnectedToMaster; }));
    }
    EXPECT_EQ(b.Count(SessionEventType::JoinRoomFailed), 3u);
    EXPECT_EQ(b.Last(SessionEventType::JoinRoomFailed)->code, ErrorCode::WrongPassword);
    h.Join(b, "Den", "s3cret");
    EXPECT_TRUE(b->Room()->hasPassword);
    // The lobby knows there is a password, never what it is.
    const RoomListing* listing = Listed(watcher, "Den");
    ASSERT_NE(listing, nullptr);
    EXPECT_TRUE(listing->hasPassword);
    EXPECT_TRUE(b->Room()->properties.empty() || !b->Room()->properties.count("ps"));
    EXPECT_TRUE(b.ReceivedText("Ann"));  // the sniffer does see what the server sends
    // The owner who set the password, the guest who typed it and the lobby watcher are all
    // checked, so the server does not echo it even to those who know it.
    for (Peer* p : {&a, &b, &watcher}) EXPECT_FALSE(p->ReceivedText("s3cret"));
}

TEST(Lobby, WrongPasswordsRunOutOfTries) {
    ServerConfig config;
    config.passwordTriesPerMinute = 3;
    ServiceHarness h({}, config);
    Peer& a = h.Connect("Ann");
    h.Create(a, "Den", {}, {}, "1234");
    Peer& b = h.Connect("Bob");
    // The tries are "0" to "3", none of them the password. With a limit of three, the fourth is
    // already over it.
    for (int i = 0; i < 4; ++i) {
        b->JoinRoom("Den", std::to_string(i));
        ASSERT_TRUE(h.RunUntil([&] { return b->State() == ClientState::ConnectedToMaster; }));
    }
    // Even the right password waits once the tries are spent.
    b->JoinRoom("Den", "1234");
    ASSERT_TRUE(h.RunUntil([&] { return b->State() == ClientState::ConnectedToMaster; }));
    EXPECT_FALSE(b->InRoom());
    // Three tries a minute is one every 20 s, so 25 s of simulated time is enough to earn one
    // more.
    h.Run(25'000, 100);
    h.Join(b, "Den", "1234");
}

TEST(Lobby, JoinRandomHonoursExpectedPropertiesAndLimitAndSkipsPrivateRooms) {
    ServiceHarness h;
    Peer& p1 = h.Connect("P1");
    Peer& p2 = h.Connect("P2");
    Peer& p3 = h.Connect("P3");
    Peer& p4 = h.Connect("P4");
    // Each of the first three rooms misses on one point for a request of md 1 and 10 players: this
    // one has a password, OtherMode has md 2 and Bigger has 13 places. Only Fits remains, so the
    // result does not depend on search order.
    h.Create(p1, "Private", Options(10), {{"md", Value(uint8_t(1))}}, "pw");
    h.Create(p2, "OtherMode", Options(10), {{"md", Value(uint8_t(2))}});
    h.Create(p3, "Bigger", Options(13), {{"md", Value(uint8_t(1))}});
    h.Create(p4, "Fits", Options(10), {{"md", Value(uint8_t(1))}, {"ps", Value("")}});

    Peer& seeker = h.Connect("Seek");
    ASSERT_TRUE(seeker->JoinRandomRoom({{"md", Value(uint8_t(1))}}, 10));
    ASSERT_TRUE(h.RunUntil([&] { return seeker->InRoom(); }));
    EXPECT_EQ(seeker->Room()->name, "Fits");

    // Nothing fits: a refusal, not a wrong room.
    Peer& picky = h.Connect("Picky");
    // No room carries md 9, so the property alone rules out every candidate.
    ASSERT_TRUE(picky->JoinRandomRoom({{"md", Value(uint8_t(9))}}, 0));
    ASSERT_TRUE(h.RunUntil([&] { return picky.Count(SessionEventType::JoinRandomFailed) == 1; }));
    EXPECT_EQ(picky.Last(SessionEventType::JoinRandomFailed)->code, ErrorCode::NoMatchingRoom);
    // A full room is not offered either.
    RoomOptions two = Options(2);
    Peer& q1 = h.Connect("Q1");
    h.Create(q1, "Pair", two, {{"md", Value(uint8_t(5))}});
    Peer& q2 = h.Connect("Q2");
    // Q2 gets in and fills the second place. Q3 then sends the same request and fails, which
    // leaves the full room as the only difference between them.
    ASSERT_TRUE(q2->JoinRandomRoom({{"md", Value(uint8_t(5))}}, 2));
    ASSERT_TRUE(h.RunUntil([&] { return q2->InRoom(); }));
    Peer& q3 = h.Connect("Q3");
    ASSERT_TRUE(q3->JoinRandomRoom({{"md", Value(uint8_t(5))}}, 2));
    ASSERT_TRUE(h.RunUntil([&] { return q3.Count(SessionEventType::JoinRandomFailed) == 1; }));
}

TEST(Lobby, LobbyVisiblePropertiesReachALobbyMemberWithoutJoining) {
    ServiceHarness h;
    Peer& watcher = h.ConnectToLobby("Wat");
    Peer& a = h.Connect("Ann");
    // Only md and mp are named as lobby keys. The third property is set on the room as well but
    // must stay out of the listing.
    h.Create(a, "Arena", Options(12, {"md", "mp"}), {{"md", Value(uint8_t(3))}, {"mp", Value(uint8_t(7))}, {"secret", Value(1)}});
    // List updates are throttled to about one a second, so these waits allow 3000 ms.
    ASSERT_TRUE(h.RunUntil([&] { return Listed(watcher, "Arena") != nullptr; }, 3000));
    const RoomListing* l = Listed(watcher, "Arena");
    EXPECT_EQ(l->properties.count("md"), 1u);
    EXPECT_EQ(l->properties.count("mp"), 1u);
    EXPECT_EQ(l->properties.count("secret"), 0u);
    EXPECT_EQ(l->maxPlayers, 12);
    EXPECT_EQ(l->playerCount, 1);
    EXPECT_FALSE(l->hasPassword);

    a->SetRoomProperties({{"mp", Value(uint8_t(8))}});
    // Waiting for the value itself, not just for an update event, keeps an earlier listing with mp
    // 7 from passing. The null check comes first because the room may not be listed.
    ASSERT_TRUE(h.RunUntil([&] {
        const RoomListing* x = Listed(watcher, "Arena");
        return x && x->properties.at("mp") == Value(uint8_t(8));
    }, 3000));

    // A room that goes away is reported with player limit 0 and leaves the list.
    a->LeaveRoom();
    ASSERT_TRUE(h.RunUntil([&] { return Listed(watcher, "Arena") == nullptr; }, 3000));
    // The room is already gone from LobbyRooms, so its removal can only be read from the event
    // that reported it.
    const SessionEvent* last = watcher.Last(SessionEventType::RoomListUpdated);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->rooms.size(), 1u);
    EXPECT_TRUE(last->rooms[0].removed);
    EXPECT_EQ(last->rooms[0].maxPlayers, 0);
}

TEST(Lobby, ListUpdatesAreThrottledToAboutOneASecond) {
    ServiceHarness h;
    Peer& watcher = h.ConnectToLobby("Wat");
    Peer& a = h.Connect("Ann");
    h.Create(a, "Arena", Options(12, {"n"}));
    // Drops updates already received, so that the count below covers the property changes.
    watcher.ClearEvents();
    for (int i = 0; i < 100; ++i) {  // 100 changes over 2 s
        a->SetRoomProperties({{"n", Value(int32_t(i))}});
        h.Run(20);
    }
    // Runs past the last change by more than one throttle interval, so the final update has time
    // to go out.
    h.Run(1100);
    size_t updates = watcher.Count(SessionEventType::RoomListUpdated);
    // The loop and the extra run last 3.1 s together, so one update a second gives about three.
    // The bounds of 2 and 4 allow for where the first one falls.
    EXPECT_GE(updates, 2u);
    EXPECT_LE(updates, 4u);
    // Throttling may skip values in between but must not lose the last one, which is 99.
    EXPECT_EQ(Listed(watcher, "Arena")->properties.at("n"), Value(int32_t(99)));
}

TEST(Lobby, DifferentVersionsNeverSeeEachOthersRooms) {
    ServiceHarness h;
    Peer& old = h.Connect("Old", "1");
    Peer& neu = h.ConnectToLobby("New", "2");
    h.Create(old, "Arena");
    // This watcher is the control. It shares the creator's version and does see the room, so the
    // empty result for the other version is due to separation and not to a listing that is still
    // on its way.
    Peer& oldWatcher = h.ConnectToLobby("OldW", "1");
    h.Run(1500);
    EXPECT_EQ(Listed(neu, "Arena"), nullptr);
    EXPECT_NE(Listed(oldWatcher, "Arena"), nullptr);
    ASSERT_TRUE(neu->JoinRoom("Arena"));
    ASSERT_TRUE(h.RunUntil([&] { return neu.Count(SessionEventType::JoinRoomFailed) == 1; }));
    EXPECT_EQ(neu.Last(SessionEventType::JoinRoomFailed)->code, ErrorCode::RoomNotFound);
    // An empty filter asks for no particular property, so the failure comes from the version and
    // not from a mismatch.
    ASSERT_TRUE(neu->JoinRandomRoom({}, 0));
    ASSERT_TRUE(h.RunUntil([&] { return neu.Count(SessionEventType::JoinRandomFailed) == 1; }));
    // The same name is free in the other version.
    Peer& neu2 = h.Connect("New2", "2");
    h.Create(neu2, "Arena");
}

TEST(Lobby, ClosedAndHiddenRoomsLeaveTheList) {
    ServiceHarness h;
    Peer& watcher = h.ConnectToLobby("Wat");
    Peer& a = h.Connect("Ann");
    h.Create(a, "Arena");
    ASSERT_TRUE(h.RunUntil([&] { return Listed(watcher, "Arena") != nullptr; }, 3000));
    // The first argument picks the setting to change. Closing passes false as the third argument,
    // hiding passes false as the fourth.
    a->SetRoomSettings(kRoomOpen, 0, false, true);
    ASSERT_TRUE(h.RunUntil([&] { return Listed(watcher, "Arena") == nullptr; }, 3000));
    // Reopening brings the same room back, so closing only took it off the list and did not end
    // it.
    a->SetRoomSettings(kRoomOpen, 0, true, true);
    ASSERT_TRUE(h.RunUntil([&] { return Listed(watcher, "Arena") != nullptr; }, 3000));
    a->SetRoomSettings(kRoomVisible, 0, true, false);
    ASSERT_TRUE(h.RunUntil([&] { return Listed(watcher, "Arena") == nullptr; }, 3000));
}
