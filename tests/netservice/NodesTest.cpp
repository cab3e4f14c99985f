// Nodes in one process: two room servers standing for two roomserver processes, each with its
// own clock origin and a node directory whose answers the test gives; and a redirected Hello.
// The real directory in Redis is NodesProcessTest's.
#include <gtest/gtest.h>

#include <map>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

using namespace netservice;

namespace {

// A node directory that answers every claim with the verdict the test set, at once.
class ScriptedNodes final : public NodeDirectory {
public:
    RoomDirectory& Remote() override { return remote; }
    // Gives the same address whichever node is asked about.
    bool AddressOf(int, Address& out) const override {
        out = where;
        return true;
    }
    // The answer is queued before Ask returns, under the worker that claimed and with the claim's
    // own token. The address is filled in for every verdict, though only Elsewhere sends a client
    // anywhere in these tests.
    bool Ask(Claim claim) override {
        Answer a;
        a.token = claim.token;
        a.verdict = verdict;
        a.where = where;
        a.node = "far";
        answers[claim.worker].push_back(a);
        ++asked;
        return true;
    }
    // Appends to what the caller has and empties the queue, so each answer is handed out once.
    void TakeAnswers(int worker, std::vector<Answer>& out) override {
        for (auto& a : answers[worker]) out.push_back(a);
        answers[worker].clear();
    }
    // Keeps the room names in the order they were opened, for the test to compare.
    void Opened(const std::string&, const std::string& name, const std::string&) override { opened.push_back(name); }
    void Describe(const std::string&, const std::string&, const RoomDirectory::Card&) override {}
    void Closed(const std::string&, const std::string&, const std::string&) override {}
    bool PasswordTriesLeft(const std::string&) const override { return true; }
    void WrongPassword(const std::string&) override {}

    // Here unless a test sets another: a node left at this default makes the room itself.
    Verdict verdict = Verdict::Here;
    Address where;
    RoomDirectory remote;
    // Answers not yet taken, by the index of the worker that asked.
    std::map<int, std::vector<Answer>> answers;
    std::vector<std::string> opened;
    int asked = 0;
};

// The order of the members matters. The hub comes before the end that is created from it, and the
// server comes last so that it is destroyed first, while the transport, directory and nodes it was
// given by reference or pointer still exist.
struct Node {
    Node(const Clock& clock, uint64_t seed) : hub(clock, seed), end(hub.CreateServer()) {}
    LoopbackHub hub;
    std::unique_ptr<ServerTransport> end;
    RoomDirectory directory;
    ScriptedNodes nodes;
    std::unique_ptr<RoomServer> server;
};

}  // namespace

// Node "far" started long after node "near": its clock reads far less. A client sent there
// takes that clock, rather than holding the network time at near's reading until far's caught up.
TEST(Nodes, AClientSentToAnotherNodeTakesThatNodesClockFromItsWelcome) {
    // Both nodes and the client read this one clock, in microseconds. The nodes' times differ only
    // because their servers are built at different moments.
    ManualClock clock(1'000'000);
    std::unique_ptr<Node> nodes[2];
    for (int i = 0; i < 2; ++i) {
        // The advance must come before far's server is built; made afterwards it would move both
        // nodes alike and leave no gap between them.
        if (i == 1) clock.Advance(500'000'000);  // far comes up 500 s later
        nodes[i] = std::make_unique<Node>(clock, uint64_t(i + 1));
        int index = nodes[i]->directory.AddWorker(uint16_t(7100 + i), 100);
        ServerConfig config;
        config.maxClients = 100;
        nodes[i]->server = std::make_unique<RoomServer>(*nodes[i]->end, clock, config, LogSink{},
                                                        RoomServer::Pool{nullptr, &nodes[i]->directory, index,
                                                                         &nodes[i]->nodes});
    }
    Node& nearNode = *nodes[0];
    Node& farNode = *nodes[1];
    // Only near is told to answer Elsewhere. Far keeps the default Here, so the client's second
    // request ends there.
    nearNode.nodes.verdict = NodeDirectory::Verdict::Elsewhere;
    nearNode.nodes.where = {"far.example", 7101};
    // Time passes for both nodes alike, so the gap between them stays at 500 s.
    clock.Advance(100'000'000);

    ClientSession s(clock);
    std::string wentTo;
    // The first factory opens the connection made by Connect, the second the one to an address a
    // server named. It returns null for an unexpected address, so a wrong redirect can't reach far
    // by accident.
    s.SetTransportFactory([&] { return nearNode.hub.CreateClient(); });
    s.SetAddressTransportFactory([&](const std::string& host, uint16_t port) -> std::unique_ptr<ClientTransport> {
        wentTo = host + ":" + std::to_string(port);
        return host == "far.example" && port == 7101 ? farNode.hub.CreateClient() : nullptr;
    });
    // One step is 10 ms for everybody; both servers are served even while the client talks to only
    // one of them.
    auto step = [&] {
        clock.AdvanceMs(10);
        nearNode.server->Service();
        farNode.server->Service();
        s.Service();
    };
    ASSERT_TRUE(s.Connect("1", "mover"));
    for (int i = 0; i < 200 && s.State() != ClientState::ConnectedToMaster; ++i) step();
    ASSERT_EQ(s.State(), ClientState::ConnectedToMaster);
    for (int i = 0; i < 100; ++i) step();  // a few pings: the client knows near's clock well
    const uint64_t nearTime = s.ServerTimeMicros();
    // The tolerance is 30 ms, three steps of the clock.
    EXPECT_NEAR(double(nearTime), double(nearNode.server->ServerTime()), 30'000.0);

    RoomOptions twenty;
    twenty.maxPlayers = 20;
    ASSERT_TRUE(s.CreateRoom("arena", twenty, {}));
    for (int i = 0; i < 300 && !s.InRoom(); ++i) step();
    ASSERT_TRUE(s.InRoom());
    EXPECT_EQ(wentTo, "far.example:7101");
    // Near asked once and did not ask again after sending the client away.
    EXPECT_EQ(nearNode.nodes.asked, 1);
    EXPECT_EQ(farNode.nodes.asked, 1);  // far claims the name itself when the client asks there
    EXPECT_EQ(farNode.nodes.opened, std::vector<std::string>{"arena"});
    ASSERT_NE(farNode.server->FindRoom("1", "arena"), nullptr);
    // Near must not keep a room under the name it sent elsewhere.
    EXPECT_EQ(nearNode.server->FindRoom("1", "arena"), nullptr);
    // Far's clock is 500 s behind near's; the client reads far's now.
    EXPECT_LT(farNode.server->ServerTime() + 400'000'000, nearTime);
    // A client still on near's clock would be off by about 500'000'000 here, against the 30'000
    // allowed.
    EXPECT_NEAR(double(s.ServerTimeMicros()), double(farNode.server->ServerTime()), 30'000.0);
}

// The other answers of the other nodes reach the client as the refusals it knows.
TEST(Nodes, TheOtherNodesRefusalsReachTheClientAsRefusals) {
    // Three of the four verdicts share the code MaxRoomsReached, so the message is what tells them
    // apart; that is why both are compared.
    const struct {
        NodeDirectory::Verdict verdict;
        ErrorCode code;
        const char* message;
    } cases[] = {
        {NodeDirectory::Verdict::NameTaken, ErrorCode::RoomNameTaken, "room \"arena\" exists"},
        {NodeDirectory::Verdict::VersionFull, ErrorCode::MaxRoomsReached, "this game version has all the rooms it may have"},
        {NodeDirectory::Verdict::AddressFull, ErrorCode::MaxRoomsReached, "your address has all the rooms it may have"},
        {NodeDirectory::Verdict::NoSeats, ErrorCode::MaxRoomsReached, "every node has all the players it may seat"},
    };
    for (const auto& c : cases) {
        // Clock, node and session are new for each case, so no room, claim or event carries over.
        ManualClock clock;
        Node n(clock, 1);
        int index = n.directory.AddWorker(7100, 100);
        n.server = std::make_unique<RoomServer>(*n.end, clock, ServerConfig{}, LogSink{},
                                                RoomServer::Pool{nullptr, &n.directory, index, &n.nodes});
        n.nodes.verdict = c.verdict;
        ClientSession s(clock);
        s.SetTransportFactory([&] { return n.hub.CreateClient(); });
        ASSERT_TRUE(s.Connect("1", "asker"));
        std::vector<SessionEvent> events;
        auto step = [&] {
            clock.AdvanceMs(10);
            n.server->Service();
            s.Service();
            for (auto& e : s.TakeEvents()) events.push_back(std::move(e));
        };
        for (int i = 0; i < 100 && s.State() != ClientState::ConnectedToMaster; ++i) step();
        ASSERT_TRUE(s.CreateRoom("arena", {}, {}));
        // Points into events, so the loop ends as soon as it is set: another step could append to
        // the vector, move its elements and leave the pointer dangling.
        const SessionEvent* failed = nullptr;
        for (int i = 0; i < 100 && !failed; ++i) {
            step();
            for (auto& e : events)
                if (e.type == SessionEventType::CreateRoomFailed) failed = &e;
        }
        ASSERT_NE(failed, nullptr) << c.message;
        EXPECT_EQ(failed->code, c.code) << c.message;
        EXPECT_EQ(failed->message, c.message);
        // A refusal leaves no room behind, and the client is still on the master, where it can ask
        // again.
        EXPECT_EQ(n.server->FindRoom("1", "arena"), nullptr) << c.message;
        EXPECT_EQ(s.State(), ClientState::ConnectedToMaster);
    }
}

// A server that answers Hello with a Redirect (a full worker naming one with room): the client
// says Hello there and is in, with one Connected and one ConnectedToMaster for the game.
TEST(Nodes, ARedirectedHelloIsSaidAgainWhereTheClientWasSent) {
    // The full worker has no RoomServer: the test polls its transport end and writes the answers
    // by hand.
    ManualClock clock;
    LoopbackHub fullHub(clock, 1);
    auto fullEnd = fullHub.CreateServer();
    Node open(clock, 2);
    int index = open.directory.AddWorker(7101, 100);
    // The pool has a worker directory but no node directory, as this redirect is between workers
    // and needs no claim.
    open.server = std::make_unique<RoomServer>(*open.end, clock, ServerConfig{}, LogSink{},
                                               RoomServer::Pool{nullptr, &open.directory, index, nullptr});

    ClientSession s(clock);
    std::vector<uint16_t> ports;
    s.SetTransportFactory([&] { return fullHub.CreateClient(); });
    s.SetAddressTransportFactory([&](const std::string& host, uint16_t port) -> std::unique_ptr<ClientTransport> {
        ports.push_back(port);
        return host.empty() && port == 7101 ? open.hub.CreateClient() : nullptr;
    });
    ASSERT_TRUE(s.Connect("1", "newcomer"));
    std::vector<SessionEvent> events;
    std::vector<TransportEvent> arrived;
    for (int i = 0; i < 200 && s.State() != ClientState::ConnectedToMaster; ++i) {
        clock.AdvanceMs(10);
        arrived.clear();
        fullEnd->Poll(arrived);
        for (auto& e : arrived)
            if (e.kind == TransportEventKind::Received) {
                // Whatever the client sends here gets the same answer, without being decoded. The
                // operation names the request that the redirect answers, which the client has
                // outstanding: its Hello.
                Redirect r;
                r.operation = uint8_t(MessageType::Hello);
                r.port = 7101;
                r.message = "this worker is full; try the one at port 7101";
                auto framed = ServerContext::Frame(r);
                fullEnd->Send(e.peer, Channel::Reliable, framed.data(), framed.size());
            }
        fullEnd->Flush();
        open.server->Service();
        s.Service();
        for (auto& e : s.TakeEvents()) events.push_back(std::move(e));
    }
    ASSERT_EQ(s.State(), ClientState::ConnectedToMaster);
    // One entry means the client was sent on once and did not come back for another address.
    EXPECT_EQ(ports, std::vector<uint16_t>{7101});
    EXPECT_EQ(open.server->ClientCount(), 1u);
    // The comparisons add 0 or 1. Two transports were opened, but the game must see one connection
    // and no Disconnected in between.
    int connected = 0, greeted = 0;
    for (auto& e : events) {
        connected += e.type == SessionEventType::Connected;
        greeted += e.type == SessionEventType::ConnectedToMaster;
        EXPECT_NE(e.type, SessionEventType::Disconnected);
    }
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(greeted, 1);
    EXPECT_GT(s.ServerTimeMicros(), 0u);
}

// A Redirect that answers nothing the client asked is a server not to stay with.
TEST(Nodes, ARedirectTheClientDidNotAskForEndsTheSession) {
    ManualClock clock;
    LoopbackHub hub(clock, 1);
    auto end = hub.CreateServer();
    ClientSession s(clock);
    s.SetTransportFactory([&] { return hub.CreateClient(); });
    ASSERT_TRUE(s.Connect("1", "client"));
    std::vector<TransportEvent> arrived;
    bool welcomed = false, redirected = false;
    // The script has two answers: the first message received gets a Welcome, the second a Redirect
    // for a join. After that the server is silent and the loop waits for the session to end.
    for (int i = 0; i < 200 && s.State() != ClientState::Disconnected; ++i) {
        clock.AdvanceMs(10);
        arrived.clear();
        end->Poll(arrived);
        for (auto& e : arrived) {
            if (e.kind != TransportEventKind::Received || redirected) continue;
            Message answer = Welcome{1'000'000};
            if (welcomed) {  // the first ping after the greeting
                Redirect r;
                r.operation = uint8_t(MessageType::JoinRoom);  // no join was asked for
                r.host = "elsewhere.example";
                r.port = 9;
                answer = r;
                redirected = true;
            }
            // Set after the check above, so the first message still gets the plain Welcome; set
            // before it, the redirect would go out in place of the greeting.
            welcomed = true;
            auto framed = ServerContext::Frame(answer);
            end->Send(e.peer, Channel::Reliable, framed.data(), framed.size());
        }
        end->Flush();
        s.Service();
    }
    // Shows that the session lasted until the redirect was sent, so the disconnect below is not
    // from a failed greeting.
    EXPECT_TRUE(redirected);
    EXPECT_EQ(s.State(), ClientState::Disconnected);
    // The cause matters as much as the state: a timeout or a failed connection would also end in
    // Disconnected.
    EXPECT_EQ(s.LastDisconnectCause(), DisconnectCause::ProtocolViolation);
}
