// Hostile clients against the room service: each attack runs while an honest room elsewhere
// keeps exchanging calls and pings, and an honest newcomer still gets in.
#include <gtest/gtest.h>

#include <cstdio>

#include "RawClient.h"
#include "ServiceHarness.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/transport/EnetClientTransport.h"
#include "netservice/transport/EnetServerTransport.h"

using namespace nettest;

namespace {

// Two players in a room of their own: A calls B every step and both ping as usual. Nothing
// an attacker does elsewhere may stop that.
struct Bystanders {
    ServiceHarness& h;
    Peer& a;
    Peer& b;
    int32_t view = 0;
    size_t sent = 0;
    size_t pongsA = 0, pongsB = 0;

    explicit Bystanders(ServiceHarness& h)
        : h(h), a(h.Connect("CalmA", "1", {}, "calm-a")), b(h.Connect("CalmB", "1", {}, "calm-b")) {
        RoomOptions hidden;
        hidden.isVisible = false;  // out of join-random's way
        h.Create(a, "Calm", hidden);
        h.Join(b, "Calm");
        view = a->AllocateViewIds(1, false).front();
        a->SendInstantiate(Instantiate{{view}, "X", {}, {}, 0, {}, false});
        EXPECT_TRUE(h.RunUntil([&] { return b.Count(SessionEventType::Instantiated) == 1; }));
        pongsA = *a.pongs;
        pongsB = *b.pongs;
    }
    void Call() {
        if (a->InRoom()) a->SendRpc(view, "Tick", RpcTarget::Others, {Value(int32_t(sent++))});
    }
    size_t Received() const {
        size_t n = 0;
        for (auto* e : b.All(SessionEventType::Rpc)) n += e->rpc.method == "Tick" ? 1 : 0;
        return n;
    }
    // Every call arrived, and both kept getting pongs (one ping a second) and stayed in; and
    // someone new, from an address of its own, still gets into their room.
    void ExpectUndisturbed(double seconds, bool newcomerToo = true) {
        if (newcomerToo) {
            Peer& n = h.Connect("Newcomer", "1", {}, "newcomer-" + std::to_string(h.peers.size()));
            EXPECT_EQ(n->State(), ClientState::ConnectedToMaster);
            h.Join(n, "Calm");
        }
        Call();
        EXPECT_TRUE(h.RunUntil([&] { return Received() == sent; }, 1000)) << Received() << " of " << sent;
        EXPECT_GT(sent, 0u);
        EXPECT_TRUE(a->InRoom());
        EXPECT_TRUE(b->InRoom());
        EXPECT_EQ(a.Count(SessionEventType::Disconnected) + b.Count(SessionEventType::Disconnected), 0u);
        EXPECT_GE(*a.pongs - pongsA + 1, size_t(seconds));
        EXPECT_GE(*b.pongs - pongsB + 1, size_t(seconds));
    }
};

// Steps `ms` of simulated time, the bystanders calling every step and `each` run too.
void Attack(ServiceHarness& h, Bystanders& calm, double ms, const std::function<void()>& each = {}) {
    for (double t = 0; t < ms; t += 20) {
        calm.Call();
        if (each) each();
        h.Step(20);
    }
}

std::string FailureText(const Peer& p, SessionEventType t) {
    const SessionEvent* e = p.Last(t);
    return e ? e->message : std::string();
}

}  // namespace

TEST(Hostile, ConnectionsThatNeverSayHelloAreCappedPerAddressAndTimedOut) {
    ServerConfig config;
    config.newcomersPerAddress = 8;
    config.newcomerSlots = 20;
    ServiceHarness h({}, config);
    Bystanders calm(h);

    // From one address: more than its share; the oldest beyond it are let go at once.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 30; ++i) silent.push_back(std::make_unique<RawClient>(h, "flood"));
    auto pumpAll = [&] {
        for (auto& s : silent) s->Pump();
    };
    Attack(h, calm, 200, pumpAll);
    size_t refused = 0;
    for (auto& s : silent)
        if (s->Goodbye()) {
            EXPECT_EQ(s->Goodbye()->cause, DisconnectCause::ServerFull);
            EXPECT_NE(s->Goodbye()->message.find("your address"), std::string::npos) << s->Goodbye()->message;
            ++refused;
        }
    EXPECT_EQ(refused, 22u);
    EXPECT_EQ(h.server.Gate().Count(Stage::Newcomer), 8u);

    // Honest newcomers get in while they wait, even one behind the same address, and the
    // rest are let go after the deadline.
    Peer& honest = h.Connect("Honest", "1", {}, "honest");
    EXPECT_EQ(honest->State(), ClientState::ConnectedToMaster);
    Peer& neighbour = h.Connect("Neighbour", "1", {}, "flood");
    EXPECT_EQ(neighbour->State(), ClientState::ConnectedToMaster);
    Attack(h, calm, double(config.helloTimeoutMicros) / 1000 + 200, pumpAll);
    for (auto& s : silent) {
        ASSERT_TRUE(s->Goodbye());
        if (s->Goodbye()->cause == DisconnectCause::Timeout) EXPECT_EQ(s->Goodbye()->message, "no hello");
    }
    EXPECT_EQ(h.server.Gate().Count(Stage::Newcomer), 0u);
    calm.ExpectUndisturbed(3);
}

// Greeted connections that only ping hold no room: per address and in all they are bounded,
// the oldest of the address holding the most making way, so an honest player still gets in
// and into a room every time.
TEST(Hostile, GreetedIdleConnectionsAreBoundedAndTheHonestStillGetIn) {
    ServerConfig config;
    config.roomlessSlots = 20;
    config.roomlessPerAddress = 8;
    ServiceHarness h({}, config);
    Bystanders calm(h);
    std::vector<Peer*> idle;
    for (int a = 0; a < 8; ++a)
        for (int i = 0; i < 10; ++i) idle.push_back(&h.StartConnect("Idle", "1", "idler-" + std::to_string(a)));
    Attack(h, calm, 2000);
    size_t held = 0, cutAsIdle = 0;
    for (Peer* p : idle) {
        if ((*p)->State() == ClientState::ConnectedToMaster) ++held;
        else if (FailureText(*p, SessionEventType::Disconnected).find("idle connections") != std::string::npos) ++cutAsIdle;
    }
    EXPECT_LE(held, config.roomlessSlots);
    EXPECT_GE(cutAsIdle, idle.size() - config.roomlessSlots);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // The flood goes on: a fresh idle connection from each address every round.
        for (int a = 0; a < 8; ++a) h.StartConnect("Idle", "1", "idler-" + std::to_string(a));
        Peer& honest = h.Connect("Honest" + std::to_string(round), "1", {}, "honest-" + std::to_string(round));
        ASSERT_EQ(honest->State(), ClientState::ConnectedToMaster);
        h.Join(honest, "Calm");
        EXPECT_TRUE(honest->InRoom());
    }
    EXPECT_NE(h.server.StatsLine().find("cut to make way"), std::string::npos);
    calm.ExpectUndisturbed(0, false);
}

TEST(Hostile, AFloodOfNewcomersNeverTakesAPlayersSlot) {
    ServerConfig config;
    config.maxClients = 4;
    config.newcomerSlots = 6;
    ServiceHarness h({}, config);
    Bystanders calm(h);
    Peer& waiting = h.Connect("Waiting", "1", {}, "waiting");

    // Many addresses, each well within its own share, fill the newcomers' slots.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 10; ++i) silent.push_back(std::make_unique<RawClient>(h, "bot-" + std::to_string(i)));
    Attack(h, calm, 200, [&] {
        for (auto& s : silent) s->Pump();
    });
    size_t busy = 0;
    for (auto& s : silent)
        if (s->Goodbye() && s->Goodbye()->message.find("busy") != std::string::npos) ++busy;
    EXPECT_EQ(busy, 4u);
    // The newcomers' pool is full of silent ones, but an honest newcomer pushes the oldest
    // out; and the players' pool is untouched: one more player still fits.
    Peer& last = h.Connect("Fourth", "1", {}, "fourth");
    EXPECT_EQ(last->State(), ClientState::ConnectedToMaster);
    EXPECT_EQ(h.server.Gate().Count(Stage::Player), 4u);
    // ...and a fifth is told the server is full, at its Hello.
    Peer& fifth = h.StartConnect("Fifth", "1", "fifth");
    ASSERT_TRUE(h.RunUntil([&] { return fifth->State() == ClientState::Disconnected; }));
    EXPECT_EQ(fifth->LastDisconnectCause(), DisconnectCause::ServerFull);
    EXPECT_EQ(waiting->State(), ClientState::ConnectedToMaster);
    calm.ExpectUndisturbed(0, false);  // every player's slot is taken by now
}

TEST(Hostile, AReaderThatFallsBehindLosesStreamsThenIsCutAndNobodyElseNotices) {
    ServiceHarness h;
    Bystanders calm(h);
    Peer& sender = h.ConnectAndCreate("Sender", "Busy");
    std::vector<Peer*> readers;
    for (int i = 0; i < 4; ++i) readers.push_back(&h.ConnectAndJoin("Reader" + std::to_string(i), "Busy"));
    Peer& awake = h.ConnectAndJoin("Awake", "Busy");
    int32_t v = sender->AllocateViewIds(1, false).front();
    sender->SendInstantiate(Instantiate{{v}, "X", {}, {}, 0, {}, false});
    ASSERT_TRUE(h.RunUntil([&] { return awake.Count(SessionEventType::Instantiated) == 1; }));
    for (Peer* r : readers) h.frozen.push_back(r);  // their apps hang: they read nothing

    // A 1.8 KB call every 20 ms is within the sender's rate limits.
    const std::string payload(1800, 'x');
    Attack(h, calm, 12'000, [&] {
        if (!sender->InRoom()) return;
        sender->SendRpc(v, "Big", RpcTarget::Others, {Value(payload)});
        sender->SendStream(v, {1}, {Value(1.0f)});
    });
    EXPECT_TRUE(sender->InRoom());
    EXPECT_TRUE(awake->InRoom());
    EXPECT_EQ(h.server.FindRoom("1", "Busy")->PlayerCount(), 2u);  // the four were let go
    EXPECT_EQ(h.server.Stats().backlogCuts, 4u);
    EXPECT_GT(h.server.Stats().queueDrops, 0u);
    // The awake reader got every call.
    size_t big = 0;
    for (auto* e : awake.All(SessionEventType::Rpc)) big += e->rpc.method == "Big" ? 1 : 0;
    EXPECT_GE(big, 550u);
    calm.ExpectUndisturbed(12);
    Peer& newcomer = h.ConnectAndJoin("Newcomer", "Busy");
    EXPECT_TRUE(newcomer->InRoom());
}

TEST(Hostile, PropertyWritesAreCheckedWholeBeforeTheyApply) {
    auto keys = [](int from, int to) {
        Table t;
        for (int i = from; i < to; ++i) t["k" + std::to_string(i)] = Value(int32_t(i));
        return t;
    };
    struct Case {
        const char* what;
        Table prior;  // written by the master first, accepted
        bool byMaster;
        Table write;
        const char* refusal;
    };
    const Case cases[] = {
        {"more keys than a table holds", keys(0, 300), true, keys(300, 513), "too many room properties"},
        {"more than a member's share", {}, false, Table{{"big", Value(std::string(3000, 'b'))}}, "your share"},
        {"more than the room holds", Table{{"a", Value(std::string(4000, 'a'))}}, true,
         Table{{"b", Value(std::string(4000, 'b'))}, {"c", Value(std::string(1000, 'c'))}}, "too large"},
    };
    for (const auto& c : cases) {
        ServiceHarness h;
        Bystanders calm(h);
        Peer& master = h.ConnectAndCreate("Master", "R");
        Peer& member = h.ConnectAndJoin("Member", "R");
        if (!c.prior.empty()) {
            ASSERT_TRUE(master->SetRoomProperties(c.prior)) << c.what;
            ASSERT_TRUE(h.RunUntil([&] { return member.Count(SessionEventType::RoomPropertiesChanged) == 1; })) << c.what;
        }
        Peer& writer = c.byMaster ? master : member;
        ASSERT_TRUE(writer->SetRoomProperties(c.write)) << c.what;
        Attack(h, calm, 300);
        const SessionEvent* failed = writer.Last(SessionEventType::OperationFailed);
        ASSERT_TRUE(failed) << c.what;
        EXPECT_EQ(failed->code, ErrorCode::InvalidArgument) << c.what;
        EXPECT_NE(failed->message.find(c.refusal), std::string::npos) << c.what << ": " << failed->message;
        EXPECT_EQ(h.server.FindRoom("1", "R")->Properties(), c.prior) << c.what;
        EXPECT_EQ(member.Count(SessionEventType::RoomPropertiesChanged), c.prior.empty() ? 0u : 1u) << c.what;
        // The room stays joinable, and the newcomer sees what the others see.
        Peer& later = h.ConnectAndJoin("Later", "R");
        EXPECT_TRUE(later->InRoom()) << c.what;
        calm.ExpectUndisturbed(0);
    }
}

TEST(Hostile, AWriteWhoseBroadcastCannotBeSentIsRefusedAndNothingChanges) {
    ServerConfig config;
    config.maxRoomPropertyBytes = 64 * 1024;  // so that only the broadcast is the limit
    ServiceHarness h({}, config);
    Peer& master = h.ConnectAndCreate("Master", "R");
    RawClient raw(h, "raw");
    ASSERT_TRUE(raw.WaitConnected(h));
    raw.Send(Hello{kProtocolVersion, "1", "Raw"});
    raw.Send(JoinRoom{"R", ""});
    ASSERT_TRUE(h.RunUntil([&] { raw.Pump(); return raw.Count<JoinedRoom>() == 1; }));
    // The largest write that still encodes as a request...
    SetRoomProperties write;
    size_t n = 1000;
    auto fits = [&](size_t len) {
        write.properties = {{"a", Value(std::string(3500, 'a'))},
                            {"b", Value(std::string(3500, 'b'))},
                            {"c", Value(std::string(3500, 'c'))},
                            {"d", Value(std::string(3500, 'd'))},
                            {"v", Value(std::string(len, 'v'))}};
        std::vector<uint8_t> b;
        return PacketCodec::Append(b, Message(write));
    };
    while (fits(n + 1)) ++n;
    ASSERT_TRUE(fits(n));
    // ...makes a broadcast that does not.
    RoomPropertiesChanged echo;
    echo.sender = 2;
    echo.properties = write.properties;
    std::vector<uint8_t> probe;
    ASSERT_FALSE(PacketCodec::Append(probe, Message(echo)));

    raw.Send(write);
    ASSERT_TRUE(h.RunUntil([&] { raw.Pump(); return raw.LastRefusal() != nullptr; }));
    EXPECT_EQ(raw.LastRefusal()->code, ErrorCode::InvalidArgument);
    EXPECT_TRUE(h.server.FindRoom("1", "R")->Properties().empty());
    EXPECT_EQ(master.Count(SessionEventType::RoomPropertiesChanged), 0u);
}

TEST(Hostile, AMemberCannotFillTheRoomsCache) {
    ServiceHarness h;
    Bystanders calm(h);
    Peer& master = h.ConnectAndCreate("Master", "R");
    Peer& member = h.ConnectAndJoin("Member", "R");
    Peer& other = h.ConnectAndJoin("Other", "R");
    const std::string blob(4000, 'z');
    auto ids = member->AllocateViewIds(200, false);
    for (int i = 0; i < 200; ++i) {
        member->SendInstantiate(Instantiate{{ids[i]}, "X", {}, {}, 0, {Value(blob)}, false});
        calm.Call();
        h.Step(20);
    }
    Attack(h, calm, 200);
    const SessionEvent* full = member.Last(SessionEventType::OperationFailed);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->code, ErrorCode::CacheFull);
    EXPECT_LE(h.server.FindRoom("1", "R")->Cache().BytesOf(2), 256u * 1024 / 4);
    // The others can still instantiate.
    for (Peer* p : {&master, &other}) {
        int32_t v = (*p)->AllocateViewIds(1, false).front();
        (*p)->SendInstantiate(Instantiate{{v}, "X", {}, {}, 0, {Value(blob)}, false});
    }
    Attack(h, calm, 200);
    EXPECT_EQ(master.Count(SessionEventType::OperationFailed), 0u);
    EXPECT_EQ(other.Count(SessionEventType::OperationFailed), 0u);
    calm.ExpectUndisturbed(0);
}

// Past its last number a room gives left members' numbers again, once they have been free for
// the wait and nothing of theirs is left; until then a newcomer is told to come back (join-random
// goes elsewhere), and the master that follows is the member who has been in longest.
TEST(Hostile, ARoomGivesLeftPlayersNumbersAgainAfterTheWaitAndNeverCloses) {
    ServerConfig config;
    config.maxActorNumber = 4;
    config.actorReuseWaitMicros = 60'000'000;
    ServiceHarness h({}, config);
    Bystanders calm(h);
    Peer& keeper = h.Connect("Keeper");
    RoomOptions keep;
    keep.cleanupCacheOnLeave = false;  // what a leaver made stays in the room
    h.Create(keeper, "Old", keep);
    Peer& looper = h.Connect("Looper");
    auto visit = [&](bool leaveSomething) {
        h.Join(looper, "Old");
        if (leaveSomething) {
            int32_t v = looper->AllocateViewIds(1, false).front();
            looper->SendInstantiate(Instantiate{{v}, "X", {}, {}, 0, {}, false});
            h.Run(100);
        }
        ASSERT_TRUE(looper->LeaveRoom());
        ASSERT_TRUE(h.RunUntil([&] { return !looper->InRoom() && looper->State() == ClientState::ConnectedToMaster; }));
    };
    visit(true);   // 2, whose object stays
    visit(false);  // 3
    Peer& old = h.Connect("Old-timer", "1", {}, "old-timer");
    h.Join(old, "Old");  // 4, the last
    EXPECT_EQ(old->Room()->localActor, 4);
    ASSERT_TRUE(looper->JoinRoom("Old", ""));
    ASSERT_TRUE(h.RunUntil([&] { return looper.Count(SessionEventType::JoinRoomFailed) == 1; }));
    EXPECT_EQ(looper.Last(SessionEventType::JoinRoomFailed)->code, ErrorCode::RoomFull);
    EXPECT_NE(FailureText(looper, SessionEventType::JoinRoomFailed).find("player number"), std::string::npos);

    // Join-random prefers the oldest room, but not one that cannot take anyone now.
    Peer& host = h.ConnectAndCreate("Host", "New");
    ASSERT_TRUE(looper->JoinRandomRoom({}, 0));
    ASSERT_TRUE(h.RunUntil([&] { return looper->InRoom(); }));
    EXPECT_EQ(h.server.FindRoom("1", "New")->PlayerCount(), 2u);
    EXPECT_TRUE(host->InRoom());

    // After the wait a newcomer gets 3 again (2 still has its object), and when the keeper
    // leaves the old-timer (4) is master, not the lower-numbered newcomer.
    Attack(h, calm, 61'000);
    Peer& later = h.Connect("Later", "1", {}, "later");
    h.Join(later, "Old");
    ASSERT_TRUE(later->InRoom());
    EXPECT_EQ(later->Room()->localActor, 3);
    ASSERT_TRUE(keeper->LeaveRoom());
    ASSERT_TRUE(h.RunUntil([&] { return later->Room()->master != 1; }));
    EXPECT_EQ(later->Room()->master, 4);
    EXPECT_EQ(old->Room()->master, 4);
    calm.ExpectUndisturbed(0);
}

// A join-and-leave loop on a public room from one address runs into its joins a second; the
// room takes everyone else all along.
TEST(Hostile, AJoinAndLeaveLoopIsHeldToItsAddressesJoinsASecond) {
    ServiceHarness h;
    Bystanders calm(h);
    Peer& host = h.ConnectAndCreate("Host", "Pub");
    Peer& looper = h.Connect("Looper", "1", {}, "looper");
    int joined = 0, refused = 0;
    const uint64_t start = h.clock.NowMicros();
    while (h.clock.NowMicros() - start < 120'000'000) {
        const size_t failures = looper.Count(SessionEventType::JoinRoomFailed);
        ASSERT_TRUE(looper->JoinRoom("Pub", ""));
        ASSERT_TRUE(h.RunUntil([&] { return looper->InRoom() || looper.Count(SessionEventType::JoinRoomFailed) > failures; }));
        if (looper->InRoom()) {
            ++joined;
            ASSERT_TRUE(looper->LeaveRoom());
            ASSERT_TRUE(h.RunUntil([&] { return looper->State() == ClientState::ConnectedToMaster; }));
        } else {
            ++refused;
            EXPECT_NE(FailureText(looper, SessionEventType::JoinRoomFailed).find("your address"), std::string::npos);
        }
        calm.Call();
    }
    // Ten at once, then two a second: about 250 numbers in two minutes.
    EXPECT_LE(joined, 260);
    EXPECT_GT(refused, 0);
    Peer& friendly = h.Connect("Friend", "1", {}, "friend");
    h.Join(friendly, "Pub");
    EXPECT_TRUE(friendly->InRoom());
    EXPECT_TRUE(host->InRoom());
}

TEST(Hostile, EveryJoinEndsInJoinedRoomOrARefusalEvenWhenTheRoomIsTooBigToDescribe) {
    ServerConfig config;
    config.maxRoomSize = 255;  // a service that lets rooms grow past what one message describes
    ServiceHarness h({}, config);
    Peer& host = h.Connect(std::string(60, 'h'));
    RoomOptions crowd;
    crowd.maxPlayers = 255;
    h.Create(host, "Crowd", crowd);
    // Each member's long name makes the room's description grow until it no longer fits.
    size_t joined = 1, refused = 0;
    for (int i = 0; i < 260 && refused == 0; ++i) {
        Peer& p = h.Connect(std::string(56, 'n') + std::to_string(1000 + i));
        ASSERT_TRUE(p->JoinRoom("Crowd", ""));
        ASSERT_TRUE(h.RunUntil([&] {
            return p->InRoom() || p.Count(SessionEventType::JoinRoomFailed) == 1;
        }, 2000)) << "join " << i << " got no answer";
        if (p->InRoom()) ++joined;
        else {
            ++refused;
            EXPECT_EQ(p.Last(SessionEventType::JoinRoomFailed)->code, ErrorCode::RoomFull);
        }
    }
    EXPECT_EQ(refused, 1u);
    EXPECT_EQ(h.server.FindRoom("1", "Crowd")->PlayerCount(), joined);
    EXPECT_GT(joined, 100u);
}

TEST(Hostile, WrongGuessesAtARoomAreAnsweredEverLaterButTheRightPasswordAtOnce) {
    ServiceHarness h;
    Bystanders calm(h);
    Peer& owner = h.Connect("Owner");
    h.Create(owner, "Vault", {}, {}, "731");
    std::vector<uint64_t> delays;
    for (int i = 0; i < 4; ++i) {
        Peer& g = h.Connect("Guesser" + std::to_string(i), "1", {}, "guesser-" + std::to_string(i));
        uint64_t sentAt = h.clock.NowMicros();
        ASSERT_TRUE(g->JoinRoom("Vault", std::to_string(100 + i)));
        ASSERT_TRUE(h.RunUntil([&] { calm.Call(); return g.Count(SessionEventType::JoinRoomFailed) == 1; }, 20'000, 20));
        EXPECT_EQ(g.Last(SessionEventType::JoinRoomFailed)->code, ErrorCode::WrongPassword);
        delays.push_back(h.clock.NowMicros() - sentAt);
    }
    for (size_t i = 1; i < delays.size(); ++i) EXPECT_GT(delays[i], delays[i - 1] + 100'000) << i;
    EXPECT_GE(delays[0], 250'000u);
    // Asking again before the answer came is refused without a look at the password.
    RawClient eager(h, "eager");
    ASSERT_TRUE(eager.WaitConnected(h));
    eager.Send(Hello{kProtocolVersion, "1", "Eager"});
    eager.Send(JoinRoom{"Vault", "1"});
    eager.Send(JoinRoom{"Vault", "731"});
    ASSERT_TRUE(h.RunUntil([&] { eager.Pump(); return eager.Count<OperationFailed>() == 2; }, 20'000));
    EXPECT_EQ(eager.Count<JoinedRoom>(), 0u);
    // The room's guesses are slow now, but the right password goes in at once.
    Peer& friendly = h.Connect("Friend", "1", {}, "friend");
    ASSERT_TRUE(friendly->JoinRoom("Vault", "731"));
    EXPECT_TRUE(h.RunUntil([&] { return friendly->InRoom(); }, 100));
    calm.ExpectUndisturbed(double(delays.back()) / 1e6);
}

// 64 addresses guess a three-digit password in turn for ten minutes: the room's budget of
// wrong answers a minute, shared by all of them, keeps them out; past it the right password is
// refused too until the minute is over, then it goes in.
TEST(Hostile, ARoomsWrongPasswordsShareOneBudgetOverEveryAddress) {
    ServiceHarness h;
    Bystanders calm(h);
    Peer& owner = h.Connect("Owner");
    h.Create(owner, "Vault", {}, {}, "731");
    std::vector<Peer*> guessers;
    std::vector<size_t> answered;
    for (int i = 0; i < 64; ++i) {
        guessers.push_back(&h.Connect("G" + std::to_string(i), "1", {}, "guesser-" + std::to_string(i)));
        answered.push_back(0);
    }
    // 000, 001, ...: the password is reached at the 732nd answer read. A guess refused unread
    // is sent again.
    int next = 0;
    std::vector<int> mine(guessers.size(), -1);
    auto guess = [&](size_t i, bool again) {
        if (!again) mine[i] = next++;
        char pw[4];
        std::snprintf(pw, sizeof pw, "%03d", mine[i] % 1000);
        EXPECT_TRUE((*guessers[i])->JoinRoom("Vault", pw));
    };
    for (size_t i = 0; i < guessers.size(); ++i) guess(i, false);
    bool shutSeen = false;
    for (double t = 0; t < 10 * 60'000; t += 50) {
        h.Step(50);
        calm.Call();
        for (size_t i = 0; i < guessers.size(); ++i) {
            Peer& g = *guessers[i];
            ASSERT_FALSE(g->InRoom()) << "got in after " << next << " guesses";
            if (g.Count(SessionEventType::JoinRoomFailed) == answered[i]) continue;
            answered[i] = g.Count(SessionEventType::JoinRoomFailed);
            const std::string why = FailureText(g, SessionEventType::JoinRoomFailed);
            const bool unread = why.find("wait a minute") != std::string::npos;
            shutSeen = shutSeen || why.find("for this room") != std::string::npos;
            if (g->State() == ClientState::ConnectedToMaster) guess(i, unread);
        }
    }
    EXPECT_TRUE(shutSeen);
    EXPECT_LT(next, 731);
    // Shut now: the right password waits for the end of the minute like every other.
    Peer& friendly = h.Connect("Friend", "1", {}, "friend");
    for (Peer* g : guessers) (*g)->Disconnect();
    ASSERT_TRUE(friendly->JoinRoom("Vault", "731"));
    ASSERT_TRUE(h.RunUntil([&] { return friendly->InRoom() || friendly.Count(SessionEventType::JoinRoomFailed) > 0; }, 1000));
    if (!friendly->InRoom()) {
        EXPECT_NE(FailureText(friendly, SessionEventType::JoinRoomFailed).find("for this room"), std::string::npos);
        Attack(h, calm, 61'000);
        ASSERT_TRUE(friendly->JoinRoom("Vault", "731"));
        EXPECT_TRUE(h.RunUntil([&] { return friendly->InRoom(); }, 1000));
    }
    calm.ExpectUndisturbed(0, false);
}

// A guesser's wrong passwords are counted against its address: past the budget its joins of a
// password room are refused unread, the right password too (or the refusal would tell). A
// neighbour behind the same carrier address who guessed nothing goes in at once.
TEST(Hostile, AnAddressesWrongPasswordsStopItsGuesserButNotItsNeighbours) {
    ServerConfig config;
    config.passwordTriesPerMinute = 10;
    config.roomWrongPasswordsPerMinute = 1000;  // the address's budget alone
    config.wrongPasswordDelayMicros = 10'000;
    config.maxWrongPasswordDelayMicros = 20'000;
    ServiceHarness h({}, config);
    Bystanders calm(h);
    Peer& owner = h.Connect("Owner");
    h.Create(owner, "Vault", {}, {}, "731");

    Peer& g = h.Connect("Guesser", "1", {}, "carrier");
    std::string lastRefusal;
    for (int i = 0; i < 12; ++i) {
        size_t before = g.Count(SessionEventType::JoinRoomFailed);
        ASSERT_TRUE(g->JoinRoom("Vault", std::to_string(100 + i)));
        ASSERT_TRUE(h.RunUntil([&] { calm.Call(); return g.Count(SessionEventType::JoinRoomFailed) > before; }));
        lastRefusal = FailureText(g, SessionEventType::JoinRoomFailed);
    }
    EXPECT_NE(lastRefusal.find("your address"), std::string::npos) << lastRefusal;
    ASSERT_TRUE(g->JoinRoom("Vault", "731"));
    ASSERT_TRUE(h.RunUntil([&] { return g.Count(SessionEventType::JoinRoomFailed) == 13; }));
    EXPECT_FALSE(g->InRoom());
    Peer& neighbour = h.Connect("Neighbour", "1", {}, "carrier");
    ASSERT_TRUE(neighbour->JoinRoom("Vault", "731"));
    EXPECT_TRUE(h.RunUntil([&] { return neighbour->InRoom(); }, 100));
    // A minute later the guesser may try again.
    h.Run(60'000, 100);
    ASSERT_TRUE(g->JoinRoom("Vault", "731"));
    EXPECT_TRUE(h.RunUntil([&] { return g->InRoom(); }, 100));
    calm.ExpectUndisturbed(60);
}

TEST(Hostile, RoomsArePerAddressAndPerGameVersion) {
    ServerConfig config;
    config.maxRoomsPerAddress = 3;
    config.maxRooms = 5;
    ServiceHarness h({}, config);
    Bystanders calm(h);  // one room, from its own address
    auto create = [&](const std::string& address, const std::string& version, const std::string& room) {
        Peer& p = h.Connect("P", version, {}, address);
        EXPECT_TRUE(p->CreateRoom(room, {}, {}, ""));
        EXPECT_TRUE(h.RunUntil([&] { return p->InRoom() || p.Count(SessionEventType::CreateRoomFailed) > 0; }));
        return p->InRoom() ? std::string() : FailureText(p, SessionEventType::CreateRoomFailed);
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(create("one-host", "1", "R" + std::to_string(i)), "");
    EXPECT_NE(create("one-host", "1", "R3").find("your address"), std::string::npos);
    EXPECT_EQ(create("other", "1", "S0"), "");
    // Version 1 has five rooms now (Calm, R0-R2, S0): full for everyone of that version only.
    EXPECT_NE(create("third", "1", "T0").find("game version"), std::string::npos);
    EXPECT_EQ(create("third", "2", "T0"), "");
    calm.ExpectUndisturbed(0);
}

// A room's limit lies in 1..maxRoomSize whenever it is set, and one address's rooms promise
// at most its share of the seats: rooms "with no limit" from a few addresses leave room
// creation working for everyone else.
TEST(Hostile, RoomSizesAreBoundedAndOneAddressHoldsOnlyItsShareOfTheSeats) {
    ServerConfig config;
    config.maxClients = 400;  // a share of 5%: 20 seats an address
    ServiceHarness h({}, config);
    Bystanders calm(h);
    auto create = [&](const std::string& address, const std::string& room, uint8_t maxPlayers) {
        Peer& p = h.Connect("P", "1", {}, address);
        RoomOptions o;
        o.maxPlayers = maxPlayers;
        EXPECT_TRUE(p->CreateRoom(room, o, {}, ""));
        EXPECT_TRUE(h.RunUntil([&] { return p->InRoom() || p.Count(SessionEventType::CreateRoomFailed) > 0; }));
        return &p;
    };
    const struct {
        uint8_t asked;
        int limit;  // 0: refused
    } sizes[] = {{0, 13}, {1, 1}, {20, 20}, {21, 0}, {255, 0}};
    int n = 0;
    for (const auto& k : sizes) {
        SCOPED_TRACE(int(k.asked));
        Peer* p = create("sizes-" + std::to_string(n), "Z" + std::to_string(n), k.asked);
        ++n;
        if (k.limit == 0) {
            EXPECT_NE(FailureText(*p, SessionEventType::CreateRoomFailed).find("1 to 20 players"), std::string::npos);
            continue;
        }
        ASSERT_TRUE((*p)->InRoom());
        EXPECT_EQ(h.server.FindRoom("1", "Z" + std::to_string(n - 1))->Options().maxPlayers, k.limit);
    }
    // Later changes too: none, past the size, or past the creator's share are refused.
    Peer* small = create("changer", "C", 10);
    ASSERT_TRUE((*small)->InRoom());
    for (uint8_t to : {0, 21, 21}) {
        ASSERT_TRUE((*small)->SetRoomSettings(kRoomMaxPlayers, to, true, true));
        Attack(h, calm, 100);
    }
    create("changer", "C2", 10);
    ASSERT_TRUE((*small)->SetRoomSettings(kRoomMaxPlayers, 11, true, true));  // 21 seats: past the share
    Attack(h, calm, 100);
    EXPECT_EQ(h.server.FindRoom("1", "C")->Options().maxPlayers, 10);
    EXPECT_EQ(small->Count(SessionEventType::OperationFailed), 4u);
    ASSERT_TRUE((*small)->SetRoomSettings(kRoomMaxPlayers, 4, true, true));
    Attack(h, calm, 100);
    EXPECT_EQ(h.server.FindRoom("1", "C")->Options().maxPlayers, 4);

    // Seven addresses ask for rooms with no limit until refused: each gets one (13 of its 20).
    int made = 0;
    for (int a = 0; a < 7; ++a)
        for (int r = 0; r < 4; ++r) {
            Peer* p = create("greedy-" + std::to_string(a), "G" + std::to_string(a) + "-" + std::to_string(r), 0);
            if ((*p)->InRoom()) ++made;
            else EXPECT_NE(FailureText(*p, SessionEventType::CreateRoomFailed).find("seats"), std::string::npos);
        }
    EXPECT_EQ(made, 7);
    EXPECT_NE(h.server.StatsLine().find("seat share 22"), std::string::npos) << h.server.StatsLine();
    EXPECT_TRUE((*create("honest", "Mine", 0))->InRoom());
    calm.ExpectUndisturbed(0);
}

TEST(Hostile, NamesWithControlOrDirectionCharactersAreRefused) {
    struct Case {
        const char* what;
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"plain", "Ada", true},
        {"accents and other scripts", "Zo\xC3\xAB \xE6\x9D\xB1\xE4\xBA\xAC", true},
        {"a terminal escape", "\x1B[31mred", false},
        {"a bell", "ding\x07", false},
        {"a C1 control", "a\xC2\x9B" "2J", false},
        {"a right-to-left override", "abc\xE2\x80\xAEgpj.exe", false},
        {"a direction isolate", "x\xE2\x81\xA6y", false},
        {"a newline", "two\nlines", false},
    };
    for (const auto& c : cases) {
        ServiceHarness h;
        // At Hello.
        Peer& p = h.StartConnect(c.name, "1", "p");
        ASSERT_TRUE(h.RunUntil([&] {
            return p->State() == ClientState::ConnectedToMaster || p->State() == ClientState::Disconnected;
        })) << c.what;
        EXPECT_EQ(p->State() == ClientState::ConnectedToMaster, c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(p->LastDisconnectCause(), DisconnectCause::ProtocolViolation) << c.what;
            EXPECT_NE(p->LastDisconnectMessage().find("nickname"), std::string::npos) << c.what;
        }
        // As a room name and a later nickname.
        Peer& q = h.Connect("Quinn");
        ASSERT_TRUE(q->CreateRoom(c.name, {}, {}, ""));
        ASSERT_TRUE(h.RunUntil([&] { return q->InRoom() || q.Count(SessionEventType::CreateRoomFailed) == 1; })) << c.what;
        EXPECT_EQ(q->InRoom(), c.ok) << c.what;
        if (!c.ok) EXPECT_NE(FailureText(q, SessionEventType::CreateRoomFailed).find("room name"), std::string::npos);
        if (!q->InRoom()) h.Create(q, "Fine");
        ASSERT_TRUE(q->SetNickname(c.name));
        h.Run(100);
        EXPECT_EQ(q.Count(SessionEventType::OperationFailed) == 0, c.ok) << c.what;
    }
}

TEST(Hostile, TheCountersGoToTheLogEveryMinute) {
    ServerConfig config;
    config.statsLogMicros = 60'000'000;
    std::vector<std::string> lines;
    ServiceHarness h({}, config, 7, [&](LogLevel, const std::string& line) { lines.push_back(line); });
    h.ConnectAndCreate("A", "R");
    Peer& b = h.Connect("B");
    ASSERT_TRUE(b->CreateRoom("R", {}, {}, ""));  // refused: the name is taken
    h.Run(61'000, 100);
    size_t stats = 0;
    for (auto& l : lines)
        if (l.rfind("stats:", 0) == 0) {
            ++stats;
            EXPECT_NE(l.find("players 2"), std::string::npos) << l;
            EXPECT_NE(l.find("room name taken: 1"), std::string::npos) << l;
        }
    EXPECT_EQ(stats, 1u);
}

// The ENet end counts what a peer has not yet acknowledged: that is what the server bounds.
TEST(EnetTransport, BacklogIsWhatThePeerHasNotAcknowledged) {
    EnetServerTransport server("127.0.0.1", 0, 8);
    ASSERT_TRUE(server.Listening()) << server.Error();
    EnetClientTransport client("127.0.0.1", server.Port());
    ASSERT_TRUE(client.Connect());
    std::vector<TransportEvent> serverEvents, clientEvents;
    PeerId peer = 0;
    bool clientUp = false;
    for (int i = 0; i < 2000 && (peer == 0 || !clientUp); ++i) {  // bounded: loopback answers in microseconds
        server.Wait(1);
        serverEvents.clear();
        server.Poll(serverEvents);
        for (auto& e : serverEvents)
            if (e.kind == TransportEventKind::Connected) {
                peer = e.peer;
                EXPECT_EQ(e.address, "127.0.0.1");
            }
        clientEvents.clear();
        client.Poll(clientEvents);
        for (auto& e : clientEvents) clientUp = clientUp || e.kind == TransportEventKind::Connected;
    }
    ASSERT_NE(peer, 0u);
    EXPECT_EQ(server.Backlog(peer), 0u);
    // The client stops reading: everything sent stays in the backlog.
    std::vector<uint8_t> chunk(1000, 7);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(server.Send(peer, Channel::Reliable, chunk.data(), chunk.size()));
    server.Flush();
    EXPECT_EQ(server.Backlog(peer), 50'000u);
    // It reads again: the acknowledgements bring the backlog back to nothing.
    for (int i = 0; i < 2000 && server.Backlog(peer) > 0; ++i) {
        clientEvents.clear();
        client.Poll(clientEvents);
        client.Flush();
        server.Wait(1);
        serverEvents.clear();
        server.Poll(serverEvents);
    }
    EXPECT_EQ(server.Backlog(peer), 0u);
    // Cut at once: the slot is free and nothing is counted for it any more.
    for (int i = 0; i < 10; ++i) server.Send(peer, Channel::Reliable, chunk.data(), chunk.size());
    server.DisconnectNow(peer);
    EXPECT_EQ(server.Backlog(peer), 0u);
}
