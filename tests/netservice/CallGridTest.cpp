// Calls on the room's grid: what a member sends on the reliable channel waits for the room's
// next call instant, the same instants for every member whatever its own clock, and leaves
// with the state due then; leaving first sends what waits; a step of 0 sends at once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "NetTestComponents.h"
#include "WorldsHarness.h"
#include "netservice/client/NetworkTemplates.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/SendGrid.h"

using namespace nettest;
using namespace netservice;

namespace {

// What one flush of the client's transport carried: one datagram over ENet, which packs
// everything queued for a peer into one when it flushes.
struct Sent {
    double serverTime = 0;  // seconds of the room clock (the server's, not the client's guess)
    std::vector<MessageType> types;
    bool Has(MessageType t) const { return std::find(types.begin(), types.end(), t) != types.end(); }
};

class RecordingTransport final : public ClientTransport {
public:
    RecordingTransport(std::unique_ptr<ClientTransport> inner, const RoomServer& server, std::vector<Sent>& log)
        : inner(std::move(inner)), server(server), log(log) {}
    bool Connect() override { return inner->Connect(); }
    void Poll(std::vector<TransportEvent>& out) override { inner->Poll(out); }
    bool Send(Channel channel, const uint8_t* data, size_t size) override {
        std::vector<Message> ms;
        DecodeError error;
        EXPECT_TRUE(PacketCodec::Decode(data, size, {Direction::ToServer, channel}, ms, error)) << error.reason;
        for (auto& m : ms) open.types.push_back(TypeOf(m));
        return inner->Send(channel, data, size);
    }
    void Disconnect() override { inner->Disconnect(); }
    void Flush() override {
        if (!open.types.empty()) {
            open.serverTime = double(server.ServerTime()) / 1e6;
            log.push_back(std::move(open));
            open = {};
        }
        inner->Flush();
    }

private:
    std::unique_ptr<ClientTransport> inner;
    const RoomServer& server;
    std::vector<Sent>& log;
    Sent open;
};

struct Member {
    Peer2* peer = nullptr;
    std::vector<Sent> sent;
    engine::GameObject* soldier = nullptr;
    NetworkView* view() const { return soldier->GetComponent<NetworkView>(); }
};

class CallGrid : public ::testing::Test {
protected:
    // A world whose own clock reads `skewMicros` ahead, connected through a recording transport.
    Member& Join(const std::string& name, const std::string& room, int64_t skewMicros = 0, double step = -1,
                 RoomOptions options = {}) {
        testsupport::WorldSetup setup;
        setup.assetRoot = NET_TEST_ASSETS;
        setup.nickname = name;
        setup.profile = false;
        setup.clockSkewMicros = skewMicros;
        auto& m = *members.emplace_back(std::make_unique<Member>());
        m.peer = &h.Add(setup);
        Network& net = *m.peer->net;
        if (step >= 0) net.callStep = step;
        h.In(*m.peer, [&] {
            NetworkTemplates::Register("NetSoldier", {NetworkCreator::AnyPlayer, 4, ""});
            return 0;
        });
        net.SetTransportFactory([this, &m] { return std::make_unique<RecordingTransport>(h.hub.CreateClient(), h.server, m.sent); });
        EXPECT_TRUE(net.ConnectUsingSettings("1"));
        EXPECT_TRUE(h.RunUntil([&] { return net.connectionState() == ClientState::ConnectedToMaster; }));
        if (h.server.FindRoom("1", room)) net.JoinRoom(room);
        else net.CreateRoom(room, options);
        EXPECT_TRUE(h.RunUntil([&] { return net.inRoom(); })) << name;
        m.soldier = h.In(*m.peer, [&] { return net.Instantiate("NetSoldier", {}, {}); });
        EXPECT_NE(m.soldier, nullptr);
        return m;
    }

    // Every member calls once in every frame for `seconds`; frames of the harness's 60 a second.
    void CallEveryFrame(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            for (auto& m : members)
                h.In(*m->peer, [&] { return m->view()->RPC("Ping", RpcTarget::Others); });
            h.Step();
        }
    }

    static std::vector<Sent> Carrying(const std::vector<Sent>& sent, MessageType type) {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.Has(type)) out.push_back(s);
        return out;
    }

    WorldsHarness h{LinkConditions{25, 0, 0, 0}};
    std::vector<std::unique_ptr<Member>> members;
};

constexpr double kFrame = 1.0 / 60;
const double kStep = 1.0 / CallRate(kDefaultStreamRate, kDefaultCallStepSeconds);

// Seconds after the last call instant of `room` at server time `t`.
double SinceInstant(double t, const std::string& room) {
    const double rate = CallRate(kDefaultStreamRate, kDefaultCallStepSeconds);
    const int64_t slot = CallSlot(t, rate, kDefaultStreamRate, StreamPhase(room));
    return t - CallSlotStart(slot, rate, kDefaultStreamRate, StreamPhase(room));
}

}  // namespace

TEST_F(CallGrid, TheStepCutsTheStreamPeriodIntoWholeSteps) {
    EXPECT_NEAR(kStep, 0.03125, 1e-9);  // 125 ms / 4
    EXPECT_NEAR(1.0 / CallRate(8, 0.06), 0.0625, 1e-9);    // 2.08 steps round to 2
    EXPECT_NEAR(1.0 / CallRate(8, 0.0625), 0.0625, 1e-9);
    EXPECT_NEAR(1.0 / CallRate(30, 0.03125), 1.0 / 30, 1e-9);  // at least one step to a period
    EXPECT_EQ(CallRate(8, 0), 0);
}

// Members whose clocks read seconds apart send their calls on the same instants of the room
// clock: each call datagram leaves within a frame after an instant of the room's grid, each
// member uses an instant once, and all members use the same instants.
TEST_F(CallGrid, CallsOfMembersWithSkewedClocksLeaveOnTheSameInstants) {
    const int64_t skews[] = {0, 3'700'000, -1'210'000, 86'400'000'000};
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        h.Run(0.13f * float(i));
        Join(names[i], "R", skews[i]);
    }
    h.Run(1.5f);  // every clock synced
    for (auto& m : members) m->sent.clear();
    CallEveryFrame(2.0);

    std::vector<std::set<long>> slots;
    for (auto& m : members) {
        const std::vector<Sent> calls = Carrying(m->sent, MessageType::Rpc);
        ASSERT_GE(calls.size(), 55u) << m->peer->net->nickname();  // 64 instants in 2 s, less the edges
        std::set<long> used;
        for (const Sent& s : calls) {
            EXPECT_LT(SinceInstant(s.serverTime, "R"), kFrame + 0.002) << m->peer->net->nickname() << " at " << s.serverTime;
            const long slot = std::lround((s.serverTime - SinceInstant(s.serverTime, "R")) / kStep);
            EXPECT_TRUE(used.insert(slot).second) << "two call datagrams in one step";
        }
        slots.push_back(used);
    }
    for (size_t i = 1; i < slots.size(); ++i) {
        std::vector<long> common;
        std::set_intersection(slots[0].begin(), slots[0].end(), slots[i].begin(), slots[i].end(), std::back_inserter(common));
        EXPECT_GE(common.size() + 2, slots[0].size()) << names[i];
    }
}

// A call made in the frame before a stream instant waits for it and leaves with the state.
TEST_F(CallGrid, ACallAndAStateDueTogetherLeaveInOneDatagram) {
    Member& a = Join("A", "R");
    Join("B", "R");
    h.Run(1.5f);
    a.sent.clear();
    int calls = 0;
    for (double t = 0; t < 2.0; t += kFrame) {
        const double now = double(h.server.ServerTime()) / 1e6 + kFrame;  // this frame's time
        const double period = 1.0 / kDefaultStreamRate;
        const double toStream = period - std::fmod(now - StreamPhase("R") * period + 10 * period, period);
        if (toStream > 0.002 && toStream < kFrame - 0.002) {
            ++calls;
            h.In(*a.peer, [&] { return a.view()->RPC("Ping", RpcTarget::Others); });
        }
        h.Step();
    }
    ASSERT_GE(calls, 8);
    const std::vector<Sent> withCall = Carrying(a.sent, MessageType::Rpc);
    EXPECT_GE(withCall.size() + 1, size_t(calls));
    for (const Sent& s : withCall) EXPECT_TRUE(s.Has(MessageType::StreamUpdate)) << "call alone at " << s.serverTime;
}

// What waits goes in the order it was made, and before the leave (or the goodbye) that ends it.
TEST_F(CallGrid, AHeldQueueKeepsItsOrderAndIsFlushedBeforeLeaving) {
    for (bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "disconnect" : "leave room");
        RoomOptions keep;  // the leaver's object stays, so its copy can be read afterwards
        keep.cleanupCacheOnLeave = false;
        const std::string room = disconnect ? "S" : "R";
        Member& a = Join(disconnect ? "A2" : "A", room, 0, -1, keep);
        Member& b = Join(disconnect ? "B2" : "B", room, 0, -1, keep);
        ASSERT_TRUE(h.RunUntil([&] { return b.peer->net->FindView(a.view()->ViewId()) != nullptr; }));
        h.Run(1.0f);
        auto* copy = b.peer->net->FindView(a.view()->ViewId())->GetComponent<NetTestPlayer>();
        copy->calls.clear();
        a.sent.clear();
        // Just after an instant, so everything below would wait a whole step.
        ASSERT_TRUE(h.RunUntil([&] { return SinceInstant(double(h.server.ServerTime()) / 1e6 + kFrame, room) < kFrame; }, 1));
        h.In(*a.peer, [&] {
            NetworkView* v = a.view();
            v->RPC("UpdateHP", RpcTarget::Others, uint8_t(40));
            a.peer->net->SetRoomProperties({{"k", Value(int32_t(1))}});
            v->RPC("DamageRPC", RpcTarget::Others, uint8_t(5), int32_t(0));
            v->RPC("UpdateHP", RpcTarget::Others, uint8_t(35));
            EXPECT_EQ(a.peer->net->session().HeldMessages(), 4u);
            if (disconnect) a.peer->net->Disconnect();
            else a.peer->net->LeaveRoom();
            return 0;
        });
        const int32_t actorA = a.peer->net->localActor();
        h.Run(0.5f);
        EXPECT_EQ(copy->calls, (std::vector<std::string>{"UpdateHP:" + std::to_string(actorA), "DamageRPC:" + std::to_string(actorA),
                                                         "UpdateHP:" + std::to_string(actorA)}));
        EXPECT_EQ(copy->hp, 35);
        ASSERT_FALSE(a.sent.empty());
        const std::vector<MessageType> want = {MessageType::Rpc, MessageType::SetRoomProperties, MessageType::Rpc, MessageType::Rpc};
        std::vector<MessageType> first(a.sent.front().types.begin(), a.sent.front().types.begin() + std::min<size_t>(4, a.sent.front().types.size()));
        EXPECT_EQ(first, want);
        if (!disconnect) {
            EXPECT_TRUE(a.sent.front().Has(MessageType::LeaveRoom));
        }
        EXPECT_EQ(a.peer->net->refusedCalls(), 0u);
    }
}

// With a step of 0 each call leaves in the frame it was made; offline nothing is held either.
TEST_F(CallGrid, StepZeroSendsAtOnce) {
    Member& a = Join("A", "R", 0, 0.0);
    Join("B", "R");
    h.Run(1.5f);
    a.sent.clear();
    for (int i = 0; i < 30; ++i) {
        h.In(*a.peer, [&] {
            a.view()->RPC("Ping", RpcTarget::Others);
            EXPECT_EQ(a.peer->net->session().HeldMessages(), 0u);
            return 0;
        });
        h.Step();
    }
    EXPECT_EQ(Carrying(a.sent, MessageType::Rpc).size(), 30u);

    testsupport::WorldSetup setup;
    setup.assetRoot = NET_TEST_ASSETS;
    setup.profile = false;
    setup.online = false;
    Peer2& alone = h.Add(setup);
    h.In(alone, [&] {
        NetworkTemplates::Register("NetSoldier", {NetworkCreator::AnyPlayer, 4, ""});
        EXPECT_TRUE(alone.net->SetOfflineMode(true));
        return 0;
    });
    ASSERT_TRUE(h.RunUntil([&] { return alone.net->connectionState() == ClientState::ConnectedToMaster; }));
    alone.net->CreateRoom("solo", RoomOptions{});
    ASSERT_TRUE(h.RunUntil([&] { return alone.net->inRoom(); }));
    h.Run(0.5f);
    h.In(alone, [&] {
        engine::GameObject* o = alone.net->Instantiate("NetSoldier", {}, {});
        EXPECT_NE(o, nullptr);
        if (o) o->GetComponent<NetworkView>()->RPC("Ping", RpcTarget::Others);
        EXPECT_EQ(alone.net->session().HeldMessages(), 0u);
        return 0;
    });
}
