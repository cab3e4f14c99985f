// Three roomserver nodes sharing one real Redis on loopback: names, limits and random joins
// across nodes, a node killed with -9, Redis stopped and started again under them. The test
// starts redis-server itself on a free port (the package is in tools/debian-packages.txt).
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/NodeCluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::After;
using testsupport::Child;

// Three nodes on one Redis; clients are net_nodeclient processes entering through any node.
class Nodes : public testing::Test {
protected:
    static constexpr int kNodes = testsupport::NodeCluster::kNodes;

    void SetUp() override {
        if (!testsupport::NodeCluster::RedisInstalled()) GTEST_SKIP() << testsupport::NodeCluster::kMissing;
    }
    void StartNodes(const std::vector<std::string>& extra = {}) { cluster.StartAll(extra); }
    void StartRedis() { cluster.StartRedis(); }

    std::unique_ptr<Child> Client(int nodeIndex, const std::string& name) {
        auto c = std::make_unique<Child>();
        EXPECT_TRUE(c->Start({NODECLIENT_PATH, "--port", std::to_string(port[nodeIndex]), "--name", name}));
        EXPECT_FALSE(c->WaitFor("connected", 10).empty()) << name << ": " << c->All();
        return c;
    }

    testsupport::NodeCluster cluster{ROOMSERVER_PATH};
    std::unique_ptr<Child> (&node)[kNodes + 1] = cluster.node;
    uint16_t (&port)[kNodes + 1] = cluster.port;
    std::unique_ptr<Child>& redis = cluster.redis;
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

    // A quick team fight on node 3 is sent to node 1 and joins A's room there, once node 3 has
    // read node 1's card (its lobby lists the room).
    auto l3 = Client(3, "L3");
    l3->Say("lobby");
    ASSERT_NE(l3->WaitFor("alpha=1/10", 10), "") << l3->All();
    auto b = Client(3, "B");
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
    // Node 2 has published it (its address count goes in the same batch): node 3 lists it.
    ASSERT_NE(l3->WaitFor("beta=1/10", 10), "") << l3->All();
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

// Wrong passwords count over every node: an address that guessed at rooms on three nodes has one
// budget (10 a minute), not one per node. Each node's own gatekeeper saw at most four of them.
TEST_F(Nodes, WrongPasswordsCountOverEveryNode) {
    ASSERT_NO_FATAL_FAILURE(StartNodes());
    std::vector<std::unique_ptr<Child>> owners;
    // Four password rooms on each node: made in turn through each node, each lands on the asker
    // (all nodes equally loaded at each turn).
    for (int round = 0; round < 4; ++round)
        for (int n = 1; n <= kNodes; ++n) {
            const std::string room = "p" + std::to_string(n) + char('a' + round);
            owners.push_back(Client(n, "owner-" + room));
            owners.back()->Say("create " + room + " 1 10 secret");
            ASSERT_NE(owners.back()->WaitFor("joined room=" + room, 10), "") << owners.back()->All();
            EXPECT_FALSE(owners.back()->Said("sent to")) << room << " was placed on another node";
        }
    auto g = Client(1, "guesser");
    auto guess = [&](const std::string& room) {
        g->Say("join " + room + " wrong");
        return g->WaitFor("failed JoinRoom", 15);
    };
    // Four at node 1's rooms, four at node 2's, two at node 3's: ten wrong passwords.
    const char* rounds[][4] = {{"p1a", "p1b", "p1c", "p1d"}, {"p2a", "p2b", "p2c", "p2d"}, {"p3a", "p3b", nullptr, nullptr}};
    for (auto& round : rounds) {
        for (const char* room : round)
            if (room) EXPECT_NE(guess(room).find("code=wrong password: wrong password"), std::string::npos) << g->All();
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));  // the counts go round with the heartbeats
    }
    // The eleventh, at node 3's third room and then at node 1's: refused before the password is read.
    const std::string refusal = "code=wrong password: too many wrong passwords from your address; wait a minute";
    EXPECT_NE(guess("p3c").find(refusal), std::string::npos) << g->All();
    EXPECT_NE(guess("p1a").find(refusal), std::string::npos) << g->All();
}
