// The shared network clock, and a long run over a bad link: delay, jitter, loss, duplicates.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

using namespace nettest;

TEST(NetworkTime, PeersAgreeWithinFiveMillisecondsOnLoopback) {
    const LinkConditions links[] = {{0, 0, 0, 0}, {20, 0, 0, 0}, {35, 8, 0.05, 0}};
    for (const auto& link : links) {
        ServiceHarness h(link);
        Peer& a = h.Connect("A");
        h.Run(700, 7);
        Peer& b = h.Connect("B");
        h.Run(3000, 7);
        EXPECT_GE(a->RoundTripMs(), 2 * link.delayMs - 1);
        double ta = a->NetworkTime(), tb = b->NetworkTime(), ts = double(h.server.ServerTime()) / 1e6;
        EXPECT_NEAR(ta, tb, 0.005) << "delay " << link.delayMs << " jitter " << link.jitterMs;
        EXPECT_NEAR(ta, ts, 0.005);
        // It never runs backwards, whatever the next sample says.
        double prev = a->NetworkTime();
        for (int i = 0; i < 300; ++i) {
            h.Step(3);
            double now = a->NetworkTime();
            EXPECT_GE(now, prev);
            prev = now;
        }
    }
}

TEST(NetworkTime, IsZeroUntilTheServerHasAnswered) {
    ServiceHarness h(LinkConditions{50, 0, 0, 0});
    auto s = std::make_unique<ClientSession>(h.clock);
    s->SetTransportFactory([&] { return h.hub.CreateClient(); });
    ASSERT_TRUE(s->Connect("1", "A"));
    EXPECT_EQ(s->NetworkTime(), 0.0);
    for (int i = 0; i < 30; ++i) {
        h.clock.AdvanceMs(10);
        h.server.Service();
        s->Service();
    }
    EXPECT_GT(s->NetworkTime(), 0.0);
}

// A mean network with a simulated clock: every reliable call arrives once and in order,
// streams only move forward, and what is kept in memory stays bounded.
TEST(Soak, ReliableCallsSurviveLossDuplicatesAndReordering) {
    LinkConditions bad{40, 30, 0.25, 0.1};
    ServiceHarness h(bad, {}, 12345);
    Peer& a = h.Connect("A");
    Peer& b = h.Connect("B");
    h.Create(a, "R");
    h.Join(b, "R");
    int32_t v = a->AllocateViewIds(1, false).front();
    a->SendInstantiate(Instantiate{{v}, "Soldier", {}, {}, 0, {}, false});

    size_t maxInFlight = 0;
    int sent = 0;
    for (int tick = 0; tick < 3000; ++tick) {  // 30 s at 10 ms
        if (tick % 3 == 0) a->SendRpc(v, "Seq", RpcTarget::Others, {Value(int32_t(sent++))});
        if (tick % 12 == 0) a->SendStream(v, {1}, {Value(int16_t(tick))});
        h.Step(10);
        maxInFlight = std::max(maxInFlight, h.hub.InFlight());
    }
    h.Run(5000);

    std::vector<int32_t> seen;
    for (auto* e : b.All(SessionEventType::Rpc)) seen.push_back(e->rpc.args[0].GetOr<int32_t>(-1));
    ASSERT_EQ(seen.size(), size_t(sent));
    for (int i = 0; i < sent; ++i) ASSERT_EQ(seen[i], i) << "call " << i;

    int last = -1, streams = 0;
    for (auto* e : b.All(SessionEventType::Stream)) {
        int value = e->stream.values[0].GetOr<int16_t>(-1);
        EXPECT_GT(value, last);
        last = value;
        ++streams;
    }
    EXPECT_GT(streams, 100);   // about three in four of 250 get through
    EXPECT_LT(streams, 250);
    EXPECT_LT(maxInFlight, 2000u);
    EXPECT_LT(h.hub.InFlight(), 50u);  // drained once the traffic stops
    EXPECT_TRUE(a->InRoom());
    EXPECT_TRUE(b->InRoom());
    EXPECT_EQ(h.server.FindRoom("1", "R")->Cache().Count(), 1u);  // just the instantiation
}

namespace {
// Which of Ann's 400 numbered streamed packets reach the server over one seeded bad link,
// while Bob, on the same hub, says nothing, or streams and calls every tick before or after her.
std::vector<int> AnnsArrivals(int bobTalks) {
    ManualClock clock;
    LoopbackHub hub(clock, 99);
    hub.SetConditions({30, 20, 0.2, 0.1});
    auto server = hub.CreateServer();
    auto ann = hub.CreateClient();
    auto bob = hub.CreateClient();
    std::vector<TransportEvent> events;
    PeerId annPeer = 0;
    ann->Connect();
    for (int i = 0; i < 100 && !annPeer; ++i) {
        clock.AdvanceMs(10);
        events.clear();
        server->Poll(events);
        for (auto& e : events)
            if (e.kind == TransportEventKind::Connected) annPeer = e.peer;
        events.clear();
        ann->Poll(events);
    }
    bob->Connect();
    std::vector<int> got;
    const uint8_t filler[3] = {1, 2, 3};
    for (int i = 0; i < 400; ++i) {
        if (bobTalks == 1) bob->Send(Channel::Unreliable, filler, 3), bob->Send(Channel::Reliable, filler, 3);
        const uint8_t n[2] = {uint8_t(i & 0xff), uint8_t(i >> 8)};
        ann->Send(Channel::Unreliable, n, 2);
        if (bobTalks == 2) bob->Send(Channel::Reliable, filler, 3), bob->Send(Channel::Unreliable, filler, 3);
        clock.AdvanceMs(10);
        events.clear();
        server->Poll(events);
        for (auto& e : events)
            if (e.kind == TransportEventKind::Received && e.peer == annPeer && e.data.size() == 2)
                got.push_back(e.data[0] | e.data[1] << 8);
        if (bobTalks) server->Send(annPeer + 1, Channel::Reliable, filler, 3);
        events.clear();
        ann->Poll(events);
        events.clear();
        bob->Poll(events);
    }
    return got;
}
}  // namespace

// What one link suffers is drawn from its own seed and each packet's identity, so a failure on
// the lossy test link repeats whatever the other peers send and in which order they step.
TEST(Soak, ALinksLossesDoNotDependOnTheOtherLinksTraffic) {
    const std::vector<int> alone = AnnsArrivals(0);
    EXPECT_GT(alone.size(), 250u);
    EXPECT_LT(alone.size(), 350u);  // the loss is there
    EXPECT_EQ(AnnsArrivals(1), alone);
    EXPECT_EQ(AnnsArrivals(2), alone);
}
