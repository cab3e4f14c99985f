// The real thing: roomserver on a free loopback port and headless clients over ENet, honest
// and not.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/SteadyClock.h"
#include "netservice/transport/EnetClientTransport.h"
#include "netservice/transport/EnetLibrary.h"

namespace {

pid_t Spawn(const std::vector<std::string>& args, int* stdoutFd = nullptr, const std::string& stderrPath = {}) {
    int fds[2] = {-1, -1};
    if (stdoutFd && pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (!stderrPath.empty()) {
            int fd = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 2);
        }
        if (stdoutFd) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (stdoutFd) {
        close(fds[1]);
        *stdoutFd = fds[0];
    }
    return pid;
}

// The exit status, or -1 if it did not end in time (then it is killed).
int WaitFor(pid_t pid, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// The room server on a free loopback port, its stdout on `out` (its stderr to `stderrPath` if
// given); `port` is the one it listens on.
void StartServer(const std::string& logLevel, pid_t& server, int& out, uint16_t& port,
                 const std::string& stderrPath = {}) {
    server = Spawn({ROOMSERVER_PATH, "--port", "0", "--log", logLevel}, &out, stderrPath);
    ASSERT_GT(server, 0);
    const std::string line = ReadLine(out);
    const auto colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << "server said: " << line;
    ASSERT_NE(line.find("listening on 127.0.0.1"), std::string::npos) << line;
    port = uint16_t(std::stoi(line.substr(colon + 1)));
}

}  // namespace

TEST(Process, RoomServerAndThreeClientsOverEnet) {
    int out = -1;
    pid_t server = -1;
    uint16_t port = 0;
    ASSERT_NO_FATAL_FAILURE(StartServer("warning", server, out, port));

    std::vector<pid_t> clients;
    const char* roles[] = {"create", "join", "join"};
    for (int i = 0; i < 3; ++i)
        clients.push_back(Spawn({TESTCLIENT_PATH, "--port", std::to_string(port), "--room", "proc-room", "--role",
                                 roles[i], "--name", "client" + std::to_string(i), "--peers", "3"}));
    for (pid_t c : clients) EXPECT_EQ(WaitFor(c, 40), 0);

    kill(server, SIGTERM);
    EXPECT_EQ(WaitFor(server, 10), 0) << "roomserver stops cleanly on SIGTERM";
    close(out);
}

// Two workers, two rooms at once: the second room is placed on the other worker, and its
// creator and joiner follow it to that worker's port over ENet.
TEST(Process, RoomsSpreadOverTwoWorkersAndTheirPlayersFollowThem) {
    int out = -1;
    const std::string logPath = testing::TempDir() + "roomserver-workers.log";
    pid_t server = Spawn({ROOMSERVER_PATH, "--port", "0", "--workers", "2", "--log", "info"}, &out, logPath);
    ASSERT_GT(server, 0);
    std::string line = ReadLine(out);
    auto colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << "server said: " << line;
    std::string port = line.substr(colon + 1);
    EXPECT_NE(ReadLine(out).find("worker 1 on port"), std::string::npos);

    std::vector<pid_t> clients;
    const char* plan[][2] = {{"room-a", "create"}, {"room-b", "create"}, {"room-a", "join"}, {"room-b", "join"}};
    for (int i = 0; i < 4; ++i)
        clients.push_back(Spawn({TESTCLIENT_PATH, "--port", port, "--room", plan[i][0], "--role", plan[i][1], "--name",
                                 "client" + std::to_string(i), "--peers", "2"}));
    for (pid_t c : clients) EXPECT_EQ(WaitFor(c, 40), 0);
    kill(server, SIGTERM);
    EXPECT_EQ(WaitFor(server, 10), 0);
    close(out);

    std::ifstream in(logPath);
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    for (const char* worker : {"worker 0 stats: ", "worker 1 stats: "}) {
        auto at = text.find(worker);
        ASSERT_NE(at, std::string::npos) << text.substr(0, 2000);
        std::string stats = text.substr(at, text.find('\n', at) - at);
        EXPECT_NE(stats.find("; joins 2;"), std::string::npos) << "each worker seated one room of two: " << stats;
    }
}

TEST(Process, RoomServerStopsOnSigintAndRefusesBadArguments) {
    int out = -1;
    pid_t server = Spawn({ROOMSERVER_PATH, "--port", "0", "--log", "off"}, &out);
    ASSERT_GT(server, 0);
    EXPECT_NE(ReadLine(out).find("listening"), std::string::npos);
    kill(server, SIGINT);
    EXPECT_EQ(WaitFor(server, 10), 0);
    close(out);
    pid_t bad = Spawn({ROOMSERVER_PATH, "--max-rooms", "none"});
    EXPECT_EQ(WaitFor(bad, 10), 2);
}

// Two UDP sockets on other loopback addresses: one opens ENet handshakes by the thousand and
// never finishes them, the other finishes every handshake it can and never says Hello.
// Meanwhile two honest clients must still meet in a room and exchange calls and streams.
TEST(Process, HonestClientsGetInDuringAHandshakeFlood) {
    int out = -1;
    const std::string logPath = testing::TempDir() + "roomserver-flood.log";
    pid_t server = -1;
    uint16_t port = 0;
    ASSERT_NO_FATAL_FAILURE(StartServer("info", server, out, port, logPath));

    ASSERT_TRUE(netservice::EnsureEnetInitialized());
    constexpr size_t kFloodPeers = 4000;
    auto host = [&](const char* ip) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, ip);
        return enet_host_create(&local, kFloodPeers, netservice::kEnetChannels, 0, 0);
    };
    ENetHost* halfOpen = host("127.0.0.2");
    ENetHost* silent = host("127.0.0.3");
    ASSERT_NE(halfOpen, nullptr);
    ASSERT_NE(silent, nullptr);
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = port;
    auto refill = [&](ENetHost* h) {
        while (enet_host_connect(h, &target, netservice::kEnetChannels, 0)) {}
        enet_host_flush(h);
    };
    auto answer = [](ENetHost* h) {
        ENetEvent ev;
        while (enet_host_service(h, &ev, 0) > 0)
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    };
    refill(halfOpen);  // the first wave lands before anyone honest tries
    refill(silent);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::vector<pid_t> clients;
    const char* roles[] = {"create", "join"};
    for (int i = 0; i < 2; ++i)
        clients.push_back(Spawn({TESTCLIENT_PATH, "--port", std::to_string(port), "--room", "calm", "--role", roles[i],
                                 "--name", "honest" + std::to_string(i), "--peers", "2"}));
    // Keep it up for a few seconds: the half-open socket drops its slots and opens them all
    // again; the silent one keeps answering and opens a new connection for each one lost.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
        if (round % 10 == 0) {
            for (size_t i = 0; i < halfOpen->peerCount; ++i) enet_peer_reset(&halfOpen->peers[i]);
            refill(halfOpen);
        }
        answer(silent);
        for (size_t i = 0; i < silent->peerCount; ++i)
            if (silent->peers[i].state == ENET_PEER_STATE_DISCONNECTED) enet_host_connect(silent, &target, 2, 0);
        enet_host_flush(silent);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    for (pid_t c : clients) EXPECT_EQ(WaitFor(c, 40), 0);
    enet_host_destroy(halfOpen);
    enet_host_destroy(silent);

    kill(server, SIGTERM);
    EXPECT_EQ(WaitFor(server, 10), 0);
    close(out);
    // The flood shows in the counters the server logs when it stops.
    std::ifstream in(logPath);
    std::stringstream log;
    log << in.rdbuf();
    std::string text = log.str();
    auto stats = text.find("stats: ");
    ASSERT_NE(stats, std::string::npos) << text.substr(0, 2000);
    std::string statsLine = text.substr(stats, text.find('\n', stats) - stats);
    auto dropped = statsLine.find("handshakes dropped ");
    ASSERT_NE(dropped, std::string::npos) << statsLine;
    EXPECT_GT(std::stoul(statsLine.substr(dropped + 19)), 1000u) << statsLine;
    EXPECT_NE(statsLine.find("server full: "), std::string::npos) << "silent newcomers pushed out: " << statsLine;
    EXPECT_LT(text.size(), 64u * 1024) << "the log was flooded too";
}

// Greeted connections that only ping, from eight other addresses and more than the host has
// slots for, make way: an honest player from 127.0.0.1 gets into a room every time.
TEST(Process, GreetedIdleConnectionsMakeWayForAnHonestPlayer) {
    using namespace netservice;
    int out = -1;
    const std::string logPath = testing::TempDir() + "roomserver-idle.log";
    pid_t server = Spawn({ROOMSERVER_PATH, "--port", "0", "--log", "info", "--max-clients", "100", "--newcomer-slots",
                          "300", "--idle-slots", "20", "--workers", "1"},
                         &out, logPath);
    ASSERT_GT(server, 0);
    const std::string line = ReadLine(out);
    ASSERT_NE(line.rfind(':'), std::string::npos) << line;
    const uint16_t port = uint16_t(std::stoi(line.substr(line.rfind(':') + 1)));
    ASSERT_TRUE(EnsureEnetInitialized());

    struct Idler {
        ENetHost* host;
        std::chrono::steady_clock::time_point lastPing;
    };
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = port;
    std::vector<Idler> idlers;
    for (int a = 1; a <= 8; ++a) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, ("127.0.5." + std::to_string(a)).c_str());
        ENetHost* h = enet_host_create(&local, 30, kEnetChannels, 0, 0);
        ASSERT_NE(h, nullptr);
        idlers.push_back({h, std::chrono::steady_clock::now()});
    }
    auto send = [](ENetPeer* p, const Message& m) {
        std::vector<uint8_t> b;
        PacketCodec::Append(b, m);
        enet_peer_send(p, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    };
    auto pump = [&] {
        for (Idler& i : idlers) {
            ENetEvent ev;
            while (enet_host_service(i.host, &ev, 0) > 0) {
                if (ev.type == ENET_EVENT_TYPE_CONNECT) send(ev.peer, Hello{kProtocolVersion, "proc-test", "idle"});
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            }
            const bool ping = std::chrono::steady_clock::now() - i.lastPing > std::chrono::seconds(2);
            if (ping) i.lastPing = std::chrono::steady_clock::now();
            for (size_t k = 0; k < i.host->peerCount; ++k) {
                ENetPeer* p = &i.host->peers[k];
                if (p->state == ENET_PEER_STATE_DISCONNECTED) enet_host_connect(i.host, &target, kEnetChannels, 0);
                else if (ping && p->state == ENET_PEER_STATE_CONNECTED) send(p, Ping{1});
            }
            enet_host_flush(i.host);
        }
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SteadyClock clock;
    int in = 0;
    for (int i = 0; i < 5; ++i) {
        ClientSession s(clock);
        s.SetTransportFactory([port] { return std::make_unique<EnetClientTransport>("127.0.0.1", port); });
        ASSERT_TRUE(s.Connect("proc-test", "honest"));
        const auto start = std::chrono::steady_clock::now();
        bool asked = false, joined = false;
        while (!joined && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            s.Service();
            for (auto& e : s.TakeEvents()) {
                if (e.type == SessionEventType::ConnectedToMaster && !asked) asked = s.CreateRoom("honest" + std::to_string(i), {}, {});
                joined = joined || e.type == SessionEventType::JoinedRoom;
            }
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        in += joined;
    }
    EXPECT_EQ(in, 5);
    for (Idler& i : idlers) enet_host_destroy(i.host);
    kill(server, SIGTERM);
    EXPECT_EQ(WaitFor(server, 10), 0);
    close(out);
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    const std::string all = text.str();
    const auto stats = all.rfind("stats: ");
    ASSERT_NE(stats, std::string::npos);
    const std::string statsLine = all.substr(stats, all.find('\n', stats) - stats);
    const auto cut = statsLine.find("cut to make way ");
    ASSERT_NE(cut, std::string::npos) << statsLine;
    EXPECT_GT(std::stoul(statsLine.substr(cut + 16)), 100u) << statsLine;
}

// A client given every worker's port enters through the next one when the first does not
// answer (a full host drops connects silently): here the first is a socket nobody answers on.
TEST(Process, AClientEntersThroughTheNextPortWhenTheFirstDoesNotAnswer) {
    using namespace netservice;
    int out = -1;
    pid_t server = -1;
    uint16_t port = 0;
    ASSERT_NO_FATAL_FAILURE(StartServer("warning", server, out, port));
    ASSERT_TRUE(EnsureEnetInitialized());
    ENetAddress local{};
    enet_address_set_host_ip(&local, "127.0.0.1");
    local.port = 0;
    ENetHost* deaf = enet_host_create(&local, 1, kEnetChannels, 0, 0);  // never serviced
    ASSERT_NE(deaf, nullptr);
    const uint16_t deafPort = deaf->address.port;
    SteadyClock clock;
    ClientSession s(clock);
    s.SetTransportFactory([&] { return std::make_unique<EnetClientTransport>("127.0.0.1", deafPort, std::vector<uint16_t>{port}); });
    ASSERT_TRUE(s.Connect("proc-test", "entering"));
    const auto start = std::chrono::steady_clock::now();
    while (s.State() != ClientState::ConnectedToMaster && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
        s.Service();
        s.TakeEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(s.State(), ClientState::ConnectedToMaster);
    enet_host_destroy(deaf);
    kill(server, SIGTERM);
    EXPECT_EQ(WaitFor(server, 10), 0);
    close(out);
}

// A reader that services its connection once a second falls ever further behind a sender
// that is within its rate limits; the server lets the reader go and the sender carries on.
TEST(Process, AReaderThatFallsBehindIsLetGo) {
    using namespace netservice;
    int out = -1;
    pid_t server = -1;
    uint16_t port = 0;
    ASSERT_NO_FATAL_FAILURE(StartServer("warning", server, out, port));

    SteadyClock clock;
    auto session = [&](const char* name) {
        auto s = std::make_unique<ClientSession>(clock);
        s->SetTransportFactory([port] { return std::make_unique<EnetClientTransport>("127.0.0.1", port); });
        EXPECT_TRUE(s->Connect("proc-test", name));
        return s;
    };
    auto sender = session("sender"), reader = session("reader");
    bool created = false, joined = false, readerLeft = false, senderCut = false;
    int32_t view = 0;
    const std::string payload(1800, 'p');
    uint64_t start = clock.NowMicros(), lastRead = 0, lastCall = 0;
    while (clock.NowMicros() - start < 30'000'000 && !readerLeft && !senderCut) {
        uint64_t now = clock.NowMicros();
        sender->Service();
        for (auto& e : sender->TakeEvents()) {
            if (e.type == SessionEventType::ConnectedToMaster && !created) created = sender->CreateRoom("busy", {}, {});
            if (e.type == SessionEventType::JoinedRoom) {
                view = sender->AllocateViewIds(1, false).front();
                sender->SendInstantiate(Instantiate{{view}, "X", {}, {}, 0, {}, false});
            }
            if (e.type == SessionEventType::PlayerLeft) readerLeft = true;
            if (e.type == SessionEventType::Disconnected) senderCut = true;
        }
        // The reader joins, then looks at its connection once a second.
        if (!joined || now - lastRead >= 1'000'000) {
            lastRead = now;
            reader->Service();
            for (auto& e : reader->TakeEvents()) {
                if (e.type == SessionEventType::ConnectedToMaster) reader->JoinRoom("busy");
                if (e.type == SessionEventType::JoinedRoom) joined = true;
                if (e.type == SessionEventType::JoinRoomFailed) reader->JoinRoom("busy");
            }
        }
        if (joined && view != 0 && now - lastCall >= 20'000) {  // 90 KB/s: within the sender's limits
            lastCall = now;
            sender->SendRpc(view, "Big", RpcTarget::Others, {Value(payload)});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(joined);
    EXPECT_TRUE(readerLeft) << "the server kept queueing for a reader that cannot keep up";
    EXPECT_FALSE(senderCut);
    EXPECT_TRUE(sender->InRoom());

    kill(server, SIGTERM);
    EXPECT_EQ(WaitFor(server, 10), 0);
    close(out);
}
