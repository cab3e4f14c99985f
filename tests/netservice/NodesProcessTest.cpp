// Three roomserver nodes sharing one real Redis on loopback: names, limits and random joins
// across nodes, a node killed with -9, Redis stopped and started again under them. The test
// starts redis-server itself on a free port (the package is in tools/debian-packages.txt).
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

// A child process with its stdin ours to write and its stdout and stderr read line by line.
struct Child {
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string pending;
    std::vector<std::string> lines;
    size_t seen = 0;  // WaitFor looks only at lines after the last one it returned

    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            dup2(fromChild[1], 2);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in = toChild[1];
        out = fromChild[0];
        fcntl(out, F_SETFL, O_NONBLOCK);
        return pid > 0;
    }
    void Drain(int ms) {
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0) {
            pending.append(buf, size_t(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                lines.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
        }
    }
    void Say(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(in, l.data(), l.size()), ssize_t(l.size()));
    }
    // The next line (after the last one found) containing `part`; "" if none came in time.
    std::string WaitFor(const std::string& part, double seconds) {
        const auto until = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
        for (;;) {
            for (size_t i = seen; i < lines.size(); ++i)
                if (lines[i].find(part) != std::string::npos) {
                    seen = i + 1;
                    return lines[i];
                }
            if (Clock::now() >= until) return {};
            Drain(20);
        }
    }
    bool Said(const std::string& part) {
        Drain(0);
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    void Kill(int sig) {
        if (pid <= 0) return;
        kill(pid, sig);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    int Stop(int seconds) {
        if (pid <= 0) return -1;
        kill(pid, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            Drain(20);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        Kill(SIGKILL);
        return -1;
    }
    ~Child() {
        Kill(SIGKILL);
        if (in >= 0) close(in);
        if (out >= 0) close(out);
    }
};

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

uint16_t FreeTcpPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

std::string After(const std::string& line, const std::string& marker) {
    auto at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

// One Redis on a private loopback port with protected mode on and one user per node, and the
// nodes that share it.
class Nodes : public testing::Test {
protected:
    static constexpr int kNodes = 3;

    void SetUp() override {
        if (!OnPath("redis-server"))
            GTEST_SKIP() << "redis-server is not installed (tools/install-deps.sh installs it from tools/debian-packages.txt)";
        redisPort = FreeTcpPort();
        ASSERT_NE(redisPort, 0);
        ASSERT_NO_FATAL_FAILURE(StartRedis());
    }

    void StartRedis() {
        redis = std::make_unique<Child>();
        std::vector<std::string> args{"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1",
                                      "--protected-mode", "yes", "--save", "", "--appendonly", "no",
                                      "--loglevel", "notice", "--user", "default", "off"};
        for (int i = 1; i <= kNodes; ++i)
            for (const std::string& a : std::vector<std::string>{"--user", "node" + std::to_string(i), "on",
                                                                 ">secret" + std::to_string(i), "~ns:*", "&*",
                                                                 "+@all", "-@dangerous"})
                args.push_back(a);
        ASSERT_TRUE(redis->Start(args));
        ASSERT_FALSE(redis->WaitFor("Ready to accept connections", 10).empty()) << redis->All();
    }

    // Node i (1-based) with the given further flags; returns its port.
    uint16_t StartNode(int i, const std::vector<std::string>& extra = {}) {
        auto& n = node[i];
        n = std::make_unique<Child>();
        std::vector<std::string> args{ROOMSERVER_PATH, "--port", "0", "--workers", "1", "--log", "info",
                                      "--redis", "127.0.0.1:" + std::to_string(redisPort),
                                      "--node-name", "node" + std::to_string(i), "--redis-user",
                                      "node" + std::to_string(i), "--public-address", "127.0.0.1"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(n->Start(args, {"ROOMSERVER_REDIS_PASSWORD=secret" + std::to_string(i)}));
        const std::string listening = n->WaitFor("listening on 127.0.0.1:", 10);
        EXPECT_FALSE(listening.empty()) << n->All();
        EXPECT_FALSE(n->WaitFor("nodes: in the directory", 10).empty()) << n->All();
        port[i] = uint16_t(std::atoi(After(listening, "127.0.0.1:").c_str()));
        return port[i];
    }
    void StartNodes(const std::vector<std::string>& extra = {}) {
        for (int i = 1; i <= kNodes; ++i) StartNode(i, extra);
        // Each node has looked at the others once it has seen them all registered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }

    std::unique_ptr<Child> Client(int nodeIndex, const std::string& name) {
        auto c = std::make_unique<Child>();
        EXPECT_TRUE(c->Start({NODECLIENT_PATH, "--port", std::to_string(port[nodeIndex]), "--name", name}));
        EXPECT_FALSE(c->WaitFor("connected", 10).empty()) << name << ": " << c->All();
        return c;
    }

    uint16_t redisPort = 0;
    std::unique_ptr<Child> redis;
    std::unique_ptr<Child> node[kNodes + 1];
    uint16_t port[kNodes + 1] = {};
};

}  // namespace

TEST_F(Nodes, AcrossThreeNodesANameIsOnceARandomJoinFindsTheRoomAndEveryLobbyListsIt) {
    ASSERT_NO_FATAL_FAILURE(StartNodes({"--rooms-per-address", "2"}));
    auto a = Client(1, "A");
    a->Say("create alpha 1 10");
    ASSERT_NE(a->WaitFor("joined room=alpha players=1", 10), "") << a->All();

    // The name is node 1's over every node.
    auto c = Client(2, "C");
    c->Say("create alpha 1 10");
    EXPECT_NE(c->WaitFor("failed CreateRoom code=room name taken", 10), "") << c->All();

    // A quick team fight on node 3 is sent to node 1 and joins A's room there.
    auto b = Client(3, "B");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // node 3 has looked at the others since
    b->Say("random 1 10");
    EXPECT_NE(b->WaitFor("log JoinRandomRoom: sent to 127.0.0.1 port " + std::to_string(port[1]), 10), "") << b->All();
    EXPECT_NE(b->WaitFor("joined room=alpha players=2", 10), "") << b->All();
    EXPECT_NE(a->WaitFor("players 2", 10), "") << a->All();
    // A quick fight of another mode finds nothing to join anywhere.
    auto z = Client(3, "Z");
    z->Say("random 4 10");
    EXPECT_NE(z->WaitFor("failed JoinRandomRoom code=no matching room", 10), "") << z->All();

    // A browser on node 2 lists the room with its two players.
    auto l = Client(2, "L");
    l->Say("lobby");
    EXPECT_NE(l->WaitFor("alpha=2/10", 10), "") << l->All();

    // Rooms per address count over the nodes: the loopback address has alpha, then beta.
    auto d = Client(2, "D");
    d->Say("create beta 1 10");
    ASSERT_NE(d->WaitFor("joined room=beta", 10), "") << d->All();
    EXPECT_NE(l->WaitFor("beta=1/10", 10), "") << l->All();
    auto e = Client(3, "E");
    e->Say("create gamma 1 10");
    EXPECT_NE(e->WaitFor("failed CreateRoom code=too many rooms: your address has all the rooms it may have", 10), "")
        << e->All();

    // A join by name on node 3 goes to the node that hosts the room.
    auto f = Client(3, "F");
    f->Say("join beta");
    EXPECT_NE(f->WaitFor("log JoinRoom: sent to 127.0.0.1 port " + std::to_string(port[2]), 10), "") << f->All();
    EXPECT_NE(f->WaitFor("joined room=beta players=2", 10), "") << f->All();
}

TEST_F(Nodes, NewRoomsGoToTheLeastLoadedNodeAndTheVersionsRoomLimitCountsEveryNode) {
    ASSERT_NO_FATAL_FAILURE(StartNodes({"--max-rooms", "3"}));
    std::vector<std::unique_ptr<Child>> creators;
    std::vector<uint16_t> placedOn;
    for (int i = 0; i < 3; ++i) {
        creators.push_back(Client(1, "creator" + std::to_string(i)));
        Child& c = *creators.back();
        c.Say("create room" + std::to_string(i) + " 1 10");
        ASSERT_NE(c.WaitFor("joined room=room" + std::to_string(i), 10), "") << c.All();
        const std::string moved = After(c.lines.size() ? c.All() : "", "sent to 127.0.0.1 port ");
        placedOn.push_back(moved.empty() ? port[1] : uint16_t(std::atoi(moved.c_str())));
    }
    // The first on the asking node (all equal), each next on a node with fewer promised seats.
    EXPECT_EQ(placedOn[0], port[1]);
    EXPECT_NE(placedOn[1], port[1]);
    EXPECT_NE(placedOn[2], port[1]);
    EXPECT_NE(placedOn[1], placedOn[2]);
    auto last = Client(2, "last");
    last->Say("create room3 1 10");
    EXPECT_NE(last->WaitFor("failed CreateRoom code=too many rooms: this game version has all the rooms it may have", 10), "")
        << last->All();
}

TEST_F(Nodes, ANodeKilledLeavesEveryLobbyWithinItsTimeToLiveAndItsClientsAreTold) {
    ASSERT_NO_FATAL_FAILURE(StartNodes());
    auto a = Client(1, "A");
    a->Say("create alpha 1 10");
    ASSERT_NE(a->WaitFor("joined room=alpha", 10), "");
    auto l = Client(2, "L");
    l->Say("lobby");
    ASSERT_NE(l->WaitFor("alpha=1/10", 10), "") << l->All();

    const auto killed = Clock::now();
    node[1]->Kill(SIGKILL);
    // The time to live (5 s) and a lobby update (1 s) and a look at the nodes (1 s), with room
    // for a busy machine.
    std::string gone;
    for (auto until = killed + std::chrono::seconds(12); gone.empty() && Clock::now() < until;) {
        std::string line = l->WaitFor("lobby", 1);
        if (!line.empty() && line.find("alpha=") == std::string::npos) gone = line;
    }
    const double goneAfter = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_FALSE(gone.empty()) << l->All();
    EXPECT_GT(goneAfter, 2.0) << "gone before its time to live could have run out";
    const std::string told = a->WaitFor("disconnected cause=", 17);
    const double toldAfter = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_NE(told, "") << a->All();
    EXPECT_NE(told.find("disconnected cause=timeout: the server stopped answering"), std::string::npos) << told;
    std::printf("[ lobby without the room after %.1f s; its creator told after %.1f s: %s ]\n", goneAfter, toldAfter,
                told.c_str());
    // The dead node's name is free again.
    auto c = Client(3, "C");
    c->Say("create alpha 1 10");
    EXPECT_NE(c->WaitFor("joined room=alpha", 10), "") << c->All();
}

TEST_F(Nodes, RedisGoneEachNodeServesItsOwnRoomsAndRejoinsWhenItIsBack) {
    ASSERT_NO_FATAL_FAILURE(StartNodes());
    auto a = Client(1, "A");
    a->Say("create alpha 1 10");
    ASSERT_NE(a->WaitFor("joined room=alpha", 10), "");
    auto l = Client(3, "L");
    l->Say("lobby");
    ASSERT_NE(l->WaitFor("alpha=1/10", 10), "") << l->All();

    redis->Kill(SIGKILL);  // nothing kept: it starts again empty
    for (int i = 1; i <= kNodes; ++i)
        EXPECT_NE(node[i]->WaitFor("is out of reach", 10), "") << "node " << i << ": " << node[i]->All();
    // Node 3 lists only its own rooms now.
    std::string alone;
    for (auto until = Clock::now() + std::chrono::seconds(5); alone.empty() && Clock::now() < until;) {
        std::string line = l->WaitFor("lobby", 1);
        if (!line.empty() && line.find("alpha=") == std::string::npos) alone = line;
    }
    EXPECT_NE(alone, "") << l->All();
    // Each node goes on alone: node 1's room takes a joiner, and node 2 makes a room of the same name.
    auto b = Client(1, "B");
    b->Say("join alpha");
    EXPECT_NE(b->WaitFor("joined room=alpha players=2", 10), "") << b->All();
    auto c = Client(2, "C");
    c->Say("create alpha 1 10");
    EXPECT_NE(c->WaitFor("joined room=alpha players=1", 10), "") << c->All();

    ASSERT_NO_FATAL_FAILURE(StartRedis());
    for (int i = 1; i <= kNodes; ++i)
        EXPECT_NE(node[i]->WaitFor("nodes: in the directory", 10), "") << "node " << i << ": " << node[i]->All();
    // The name claimed twice meanwhile: one node keeps it in the directory, the other says why it
    // lists its room to its own lobby only.
    std::string twice;
    for (auto until = Clock::now() + std::chrono::seconds(5); twice.empty() && Clock::now() < until;) {
        for (int i : {1, 2})
            if (node[i]->Said("made while Redis was out of reach")) twice = "node" + std::to_string(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(twice, "") << node[1]->All() << node[2]->All();
    // Node 3's lobby has the room again, republished into the empty Redis, with the players of
    // the one that kept the name.
    const std::string back = l->WaitFor(twice == "node2" ? "alpha=2/10" : "alpha=1/10", 10);
    EXPECT_NE(back, "") << l->All();
    // Nothing a client held was lost.
    for (Child* held : {a.get(), b.get(), c.get()}) EXPECT_FALSE(held->Said("disconnected")) << held->All();
}
