// Several room workers behind one gatekeeper and one room directory, each on its own in-process
// network standing for its port: rooms go to the least-loaded worker, clients follow them there.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

using namespace netservice;

namespace {

struct Client {
    std::unique_ptr<ClientSession> session;
    std::vector<SessionEvent> events;
    ClientSession* operator->() { return session.get(); }
    const SessionEvent* Last(SessionEventType t) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == t) return &*it;
        return nullptr;
    }
};

class Pool {
public:
    // `players`: what each worker's host holds; `silentPort`: a port whose worker never answers.
    Pool(int workers, size_t players, size_t maxRooms = 1000) : clock(1'000'000) {
        config.maxClients = players;
        config.maxRooms = maxRooms;
        gateConfig.maxClients = players * size_t(workers);
        gateConfig.addressSeatShare = 1;  // every client here comes from one address
        gate = std::make_unique<Gatekeeper>(gateConfig);
        for (int i = 0; i < workers; ++i) {
            auto w = std::make_unique<Worker>(clock, uint64_t(i + 1));
            uint16_t port = uint16_t(7000 + i);
            int index = directory.AddWorker(port, players);
            w->server = std::make_unique<RoomServer>(*w->end, clock, config, LogSink{},
                                                     RoomServer::Pool{gate.get(), &directory, index});
            byPort[port] = w.get();
            workers_.push_back(std::move(w));
        }
    }

    Client& Connect(const std::string& nick, uint16_t port = 7000) {
        Client& out = Start(nick, port);
        EXPECT_TRUE(RunUntil([&] { return out->State() == ClientState::ConnectedToMaster; })) << nick;
        return out;
    }
    Client& Start(const std::string& nick, uint16_t port) {
        auto c = std::make_unique<Client>();
        c->session = std::make_unique<ClientSession>(clock);
        c->session->SetTransportFactory([this, port] { return byPort.at(port)->hub.CreateClient(); });
        c->session->SetAddressTransportFactory([this](const std::string&, uint16_t p) -> std::unique_ptr<ClientTransport> {
            if (p == kSilentPort) return silent.CreateClient();
            auto it = byPort.find(p);
            return it == byPort.end() ? nullptr : it->second->hub.CreateClient();
        });
        EXPECT_TRUE(c->session->Connect("1", nick));
        clients.push_back(std::move(c));
        return *clients.back();
    }

    void Step() {
        clock.AdvanceMs(10);
        for (auto& w : workers_) w->server->Service();
        for (auto& c : clients) {
            c->session->Service();
            for (auto& e : c->session->TakeEvents()) c->events.push_back(std::move(e));
        }
    }
    bool RunUntil(const std::function<bool()>& done, double maxMs = 20'000) {
        for (double t = 0; t < maxMs; t += 10) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The worker (by index) whose server hosts that room, -1 if none.
    int Host(const std::string& room) const {
        for (size_t i = 0; i < workers_.size(); ++i)
            if (workers_[i]->server->FindRoom("1", room)) return int(i);
        return -1;
    }
    RoomServer& Server(int i) { return *workers_[size_t(i)]->server; }

    static constexpr uint16_t kSilentPort = 7999;
    ManualClock clock;
    ServerConfig config, gateConfig;
    std::unique_ptr<Gatekeeper> gate;
    RoomDirectory directory;
    // A worker's port that takes connections and never answers them: nobody services its end.
    LoopbackHub silent{clock, 99};
    std::unique_ptr<ServerTransport> silentEnd = silent.CreateServer();

private:
    struct Worker {
        Worker(const Clock& clock, uint64_t seed) : hub(clock, seed), end(hub.CreateServer()) {}
        LoopbackHub hub;
        std::unique_ptr<ServerTransport> end;
        std::unique_ptr<RoomServer> server;
    };
    std::vector<std::unique_ptr<Worker>> workers_;
    std::map<uint16_t, Worker*> byPort;
    std::vector<std::unique_ptr<Client>> clients;
};

RoomOptions Seats(uint8_t n) {
    RoomOptions o;
    o.maxPlayers = n;
    return o;
}

// The player count the lobby shows for that room; -1 when the list does not have it.
int Listed(Client& c, const std::string& room) {
    for (const auto& l : c->LobbyRooms())
        if (l.name == room) return l.playerCount;
    return -1;
}

Client& Host(Pool& pool, const std::string& nick, uint16_t port, const std::string& room, RoomOptions options,
             Table properties = {}, const std::string& password = "") {
    Client& c = pool.Connect(nick, port);
    EXPECT_TRUE(c->CreateRoom(room, options, properties, password));
    EXPECT_TRUE(pool.RunUntil([&] { return c->InRoom(); })) << room;
    return c;
}

}  // namespace

TEST(Workers, NewRoomsGoToTheLeastLoadedWorkerAndAJoinerFollowsTheRoomThere) {
    Pool pool(3, 100);
    std::vector<Client*> creators;
    for (int i = 0; i < 3; ++i) {
        Client& c = pool.Connect("creator" + std::to_string(i));
        ASSERT_TRUE(c->CreateRoom("room" + std::to_string(i), Seats(20), {}));
        ASSERT_TRUE(pool.RunUntil([&] { return c->InRoom(); })) << i;
        creators.push_back(&c);
    }
    // Everyone came in at worker 0's port; each room went where the fewest seats were promised.
    EXPECT_EQ(pool.Host("room0"), 0);
    EXPECT_EQ(pool.Host("room1"), 1);
    EXPECT_EQ(pool.Host("room2"), 2);
    EXPECT_EQ(pool.Server(0).ClientCount(), 1u);  // the two who moved on are gone from the front worker

    Client& late = pool.Connect("joiner");
    ASSERT_TRUE(late->JoinRoom("room2"));
    ASSERT_TRUE(pool.RunUntil([&] { return late->InRoom() && (*creators[2])->Room()->players.size() == 2; }));
    EXPECT_EQ(late->Room()->name, "room2");
    EXPECT_EQ(pool.Server(2).FindRoom("1", "room2")->PlayerCount(), 2u);
    // The one network time of the service goes on through the move.
    EXPECT_NEAR(double(late->ServerTimeMicros()), double(creators[2]->session->ServerTimeMicros()), 30'000);

    // The room's name is the service's: another worker refuses it.
    Client& copycat = pool.Connect("copycat", 7001);
    ASSERT_TRUE(copycat->CreateRoom("room2", Seats(20), {}));
    ASSERT_TRUE(pool.RunUntil([&] { return copycat.Last(SessionEventType::CreateRoomFailed) != nullptr; }));
    EXPECT_EQ(copycat.Last(SessionEventType::CreateRoomFailed)->code, ErrorCode::RoomNameTaken);

    // Join-random from a worker with no room sends the client to one with a free seat.
    Client& random = pool.Connect("random", 7000);
    ASSERT_TRUE((*creators[0])->LeaveRoom());
    ASSERT_TRUE(pool.RunUntil([&] { return pool.Host("room0") < 0; }));
    ASSERT_TRUE(random->JoinRandomRoom({}, 0));
    ASSERT_TRUE(pool.RunUntil([&] { return random->InRoom(); }));
    EXPECT_NE(pool.Host(random->Room()->name), 0);
}

TEST(Workers, AWorkerWhoseSeatsArePromisedTakesNoNewRoomButItsRoomsGetTheirLateJoiners) {
    Pool pool(2, 40);  // two rooms of 20 fill a worker's promise
    for (int i = 0; i < 4; ++i) {
        Client& c = pool.Connect("creator" + std::to_string(i));
        ASSERT_TRUE(c->CreateRoom("room" + std::to_string(i), Seats(20), {}));
        ASSERT_TRUE(pool.RunUntil([&] { return c->InRoom(); })) << i;
    }
    EXPECT_EQ(pool.directory.SeatsPromised(0), 40u);
    EXPECT_EQ(pool.directory.SeatsPromised(1), 40u);
    Client& extra = pool.Connect("extra");
    ASSERT_TRUE(extra->CreateRoom("room4", Seats(20), {}));
    ASSERT_TRUE(pool.RunUntil([&] { return extra.Last(SessionEventType::CreateRoomFailed) != nullptr; }));
    EXPECT_EQ(extra.Last(SessionEventType::CreateRoomFailed)->code, ErrorCode::MaxRoomsReached);

    // The full worker's room fills up to its last seat, whichever port the joiners came in at.
    const int host = pool.Host("room1");
    std::vector<Client*> joiners;
    for (int i = 0; i < 19; ++i) {
        Client& j = pool.Connect("late" + std::to_string(i), uint16_t(7000 + (i % 2)));
        ASSERT_TRUE(j->JoinRoom("room1"));
        joiners.push_back(&j);
    }
    ASSERT_TRUE(pool.RunUntil([&] {
        for (auto* j : joiners)
            if (!j->session->InRoom()) return false;
        return true;
    }));
    EXPECT_EQ(pool.Server(host).FindRoom("1", "room1")->PlayerCount(), 20u);
}

TEST(Workers, AClientWhoseRoomsWorkerDoesNotAnswerIsToldAndLetGo) {
    Pool pool(1, 100);
    pool.directory.AddWorker(Pool::kSilentPort, 100);
    Client& first = pool.Connect("first");
    ASSERT_TRUE(first->CreateRoom("here", Seats(20), {}));  // worker 0 now has the more promised seats
    ASSERT_TRUE(pool.RunUntil([&] { return first->InRoom(); }));

    Client& c = pool.Connect("mover");
    ASSERT_TRUE(c->CreateRoom("there", Seats(20), {}));
    ASSERT_TRUE(pool.RunUntil([&] { return c->State() == ClientState::Disconnected; }, 30'000));
    const SessionEvent* failed = c.Last(SessionEventType::CreateRoomFailed);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->code, ErrorCode::OnAnotherWorker);
    EXPECT_NE(failed->message.find("port 7999 does not answer"), std::string::npos) << failed->message;
    EXPECT_EQ(c->LastDisconnectCause(), DisconnectCause::ConnectFailed);
    // Once the placement times out, the name is free again.
    pool.clock.AdvanceMs(20'000);
    EXPECT_EQ(pool.directory.Find("1", "there", pool.clock.NowMicros()), -1);
    EXPECT_EQ(pool.directory.SeatsPromised(1), 0u);
}

TEST(Workers, TheGatekeepersPlayerBoundHoldsAcrossWorkers) {
    Pool pool(2, 100);
    pool.gateConfig.maxClients = 3;  // the service's bound, across both workers
    pool.Connect("a", 7000);
    pool.Connect("b", 7001);
    pool.Connect("c", 7000);
    Client& d = pool.Start("d", 7001);
    ASSERT_TRUE(pool.RunUntil([&] { return d->State() == ClientState::Disconnected; }));
    EXPECT_EQ(d->LastDisconnectCause(), DisconnectCause::ServerFull);
    EXPECT_EQ(pool.gate->Count(Stage::Player), 3u);
}

// Workers call the gatekeeper and the directory from their own threads at once: every count
// they keep must come back to nothing when everything that came has gone.
TEST(Workers, TheSharedGatekeeperAndDirectoryKeepTheirCountsUnderThreadsAtOnce) {
    ServerConfig config;
    Gatekeeper gate(config);
    RoomDirectory directory;
    for (int i = 0; i < 4; ++i) directory.AddWorker(uint16_t(7000 + i), 1'000'000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5000; ++i) {
                const std::string address = "10.0.0." + std::to_string(i % 7);
                gate.Enter(address, Stage::Newcomer);
                gate.RoomCreated(address, 0);
                const std::string room = "r" + std::to_string(t) + "-" + std::to_string(i);
                auto placed = directory.Place("1", room, 20, t, 0);
                if (placed.worker >= 0) directory.Opened("1", room, placed.worker, 20, 0);
                RoomDirectory::Card card;
                card.listed = card.randomJoinable = true;
                card.listing.name = room;
                card.properties = {{"md", Value(uint8_t(i % 3))}};
                directory.Describe("1", room, card);
                std::vector<RoomListing> seen;
                directory.ListingChangesElsewhere("1", t, 0, seen);
                directory.RandomElsewhere("1", t, {{"md", Value(uint8_t(1))}}, 0);
                gate.Leave(address, Stage::Newcomer);
                gate.RoomRemoved(address, 0);
                directory.Closed("1", room);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(gate.Count(Stage::Newcomer), 0u);
    EXPECT_EQ(gate.AddressesKnown(), 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(directory.SeatsPromised(i), 0u);
        EXPECT_EQ(directory.RoomsOn(i), 0u);
    }
    EXPECT_EQ(directory.RoomsOf("1"), 0u);
    EXPECT_EQ(directory.RandomElsewhere("1", -1, {}, 0), -1);
    std::vector<RoomListing> listed;
    directory.ListedElsewhere("1", -1, listed);
    EXPECT_TRUE(listed.empty());
}

TEST(Workers, TheLobbyOfEveryWorkerListsTheRoomsOfAllOfThem) {
    Pool pool(2, 100);
    Client& a = Host(pool, "a", 7000, "alpha", Seats(20));
    Host(pool, "b", 7001, "beta", Seats(20));
    Client& hidden = Host(pool, "h", 7001, "hidden", Seats(20));
    ASSERT_TRUE(hidden->SetRoomSettings(kRoomVisible, 0, true, false));
    ASSERT_EQ(pool.Host("alpha"), 0);
    ASSERT_EQ(pool.Host("beta"), 1);
    ASSERT_EQ(pool.Host("hidden"), 1);

    Client& watcher = pool.Connect("watcher", 7001);
    ASSERT_TRUE(pool.RunUntil([&] { return !pool.Server(1).FindRoom("1", "hidden")->Listed(); }));
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(pool.RunUntil([&] { return Listed(watcher, "alpha") == 1 && Listed(watcher, "beta") == 1; }));
    EXPECT_EQ(Listed(watcher, "hidden"), -1);

    // Changes on the other worker reach this lobby: a new room, a joiner, a room that closes.
    Host(pool, "c", 7001, "gamma", Seats(20));
    ASSERT_EQ(pool.Host("gamma"), 0);
    Client& d = pool.Connect("d", 7001);
    ASSERT_TRUE(d->JoinRoom("gamma"));
    ASSERT_TRUE(pool.RunUntil([&] { return Listed(watcher, "gamma") == 2; }));
    ASSERT_TRUE(a->LeaveRoom());
    ASSERT_TRUE(pool.RunUntil([&] { return Listed(watcher, "alpha") == -1; }));
    EXPECT_EQ(Listed(watcher, "beta"), 1);
    EXPECT_EQ(Listed(watcher, "gamma"), 2);
    // A name that closes and is taken again within one lobby update shows as the new room.
    Client& e = Host(pool, "e", 7000, "delta", Seats(20));
    ASSERT_TRUE(pool.RunUntil([&] { return Listed(watcher, "delta") == 1; }));
    ASSERT_NE(pool.Host("delta"), 1);
    ASSERT_TRUE(e->LeaveRoom());
    ASSERT_TRUE(pool.RunUntil([&] { return pool.Host("delta") < 0; }));
    Host(pool, "f", 7000, "delta", Seats(20));
    Client& g = pool.Connect("g", 7000);
    ASSERT_TRUE(g->JoinRoom("delta"));
    ASSERT_TRUE(pool.RunUntil([&] { return Listed(watcher, "delta") == 2; }));
    pool.RunUntil([] { return false; }, 3'000);
    EXPECT_EQ(Listed(watcher, "delta"), 2);

    // A lobby on the other worker sees this worker's rooms as well.
    Client& other = pool.Connect("other", 7000);
    ASSERT_TRUE(other->JoinLobby());
    ASSERT_TRUE(pool.RunUntil([&] { return Listed(other, "beta") == 1 && Listed(other, "gamma") == 2; }));
    EXPECT_EQ(Listed(other, "alpha"), -1);
    EXPECT_EQ(Listed(other, "hidden"), -1);
}

TEST(Workers, AVersionsRoomLimitCountsTheRoomsOfEveryWorker) {
    Pool pool(2, 100, 2);
    Client& a = Host(pool, "a", 7000, "one", Seats(20));
    Host(pool, "b", 7001, "two", Seats(20));
    ASSERT_NE(pool.Host("one"), pool.Host("two"));  // one room on each: neither worker alone is full
    for (uint16_t port : {7000, 7001}) {
        Client& late = pool.Connect("late" + std::to_string(port), port);
        ASSERT_TRUE(late->CreateRoom("three" + std::to_string(port), Seats(20), {}));
        ASSERT_TRUE(pool.RunUntil([&] { return late.Last(SessionEventType::CreateRoomFailed) != nullptr; }));
        EXPECT_EQ(late.Last(SessionEventType::CreateRoomFailed)->code, ErrorCode::MaxRoomsReached) << port;
    }
    // A room that closes gives its place back, whichever worker it was on.
    ASSERT_TRUE(a->LeaveRoom());
    ASSERT_TRUE(pool.RunUntil([&] { return pool.Host("one") < 0; }));
    Host(pool, "c", 7001, "four", Seats(20));
    EXPECT_GE(pool.Host("four"), 0);
}

TEST(Workers, JoinRandomMovesOnlyToAWorkerWithARoomThatFitsTheWishes) {
    Pool pool(3, 100);
    auto Mode = [](uint8_t m) { return Table{{"md", Value(m)}}; };
    Host(pool, "a", 7000, "deathmatch", Seats(20), Mode(1));
    Client& b = Host(pool, "b", 7001, "teams", Seats(20), Mode(2));
    Host(pool, "c", 7002, "locked", Seats(20), Mode(3), "pw");
    Host(pool, "d", 7002, "full", Seats(1), Mode(4));
    ASSERT_EQ(pool.Host("deathmatch"), 0);
    ASSERT_EQ(pool.Host("teams"), 1);
    ASSERT_EQ(pool.Host("locked"), 2);

    struct Case {
        const char* nick;
        Table wishes;
        uint8_t maxPlayers;
        const char* room;  // nullptr: no room fits, the client stays where it came in
    };
    const Case cases[] = {
        {"teamplayer", Mode(2), 0, "teams"},
        {"sized", Mode(2), 20, "teams"},
        {"wrongsize", Mode(2), 10, nullptr},
        {"nomode", Mode(7), 0, nullptr},
        {"nopassword", Mode(3), 0, nullptr},
        {"noseat", Mode(4), 0, nullptr},
    };
    for (const Case& k : cases) {
        const size_t before = pool.Server(0).ClientCount() + pool.Server(1).ClientCount();
        Client& j = pool.Connect(k.nick, 7002);
        ASSERT_TRUE(j->JoinRandomRoom(k.wishes, k.maxPlayers));
        ASSERT_TRUE(pool.RunUntil([&] { return j->InRoom() || j.Last(SessionEventType::JoinRandomFailed); })) << k.nick;
        if (k.room) {
            ASSERT_TRUE(j->InRoom()) << k.nick;
            EXPECT_EQ(j->Room()->name, k.room) << k.nick;
            ASSERT_TRUE(j->LeaveRoom());
            ASSERT_TRUE(pool.RunUntil([&] { return !j->InRoom(); }));
        } else {
            EXPECT_EQ(j.Last(SessionEventType::JoinRandomFailed)->code, ErrorCode::NoMatchingRoom) << k.nick;
            EXPECT_EQ(pool.Server(0).ClientCount() + pool.Server(1).ClientCount(), before) << k.nick << " was sent away";
        }
    }

    // What a random join looks at follows the room's properties as they change.
    ASSERT_TRUE(b->SetRoomProperties(Mode(5)));
    pool.RunUntil([] { return false; }, 200);
    Client& after = pool.Connect("after", 7002);
    ASSERT_TRUE(after->JoinRandomRoom(Mode(2), 0));
    ASSERT_TRUE(pool.RunUntil([&] { return after.Last(SessionEventType::JoinRandomFailed) != nullptr; }));
    ASSERT_TRUE(after->JoinRandomRoom(Mode(5), 0));
    ASSERT_TRUE(pool.RunUntil([&] { return after->InRoom(); }));
    EXPECT_EQ(after->Room()->name, "teams");
}
