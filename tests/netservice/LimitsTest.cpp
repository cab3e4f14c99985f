// The server's hygiene: the version first, bounded sizes and rates with a reason given,
// timeouts both ways.
#include <gtest/gtest.h>

#include "RawClient.h"
#include "ServiceHarness.h"
#include "netservice/protocol/PacketCodec.h"

using namespace nettest;

// Two raw clients break the opening exchange in different ways: one sends CreateRoom without a
// Hello, the other a Hello whose protocol number is one too high. Each must be dropped with its
// own cause.
TEST(Limits, HelloComesFirstAndItsProtocolMustMatch) {
    ServiceHarness h;
    RawClient early(h);
    EXPECT_TRUE(early.WaitConnected(h));
    early.Send(CreateRoom{"R", "", {}, {}});
    EXPECT_TRUE(early.CutOffFor(h, DisconnectCause::ProtocolViolation));
    // The cut-off alone would not prove the request was ignored. A count of zero shows that no
    // room was made before the sender was dropped.
    EXPECT_EQ(h.server.RoomCount(), 0u);

    RawClient future(h);
    EXPECT_TRUE(future.WaitConnected(h));
    future.Send(Hello{uint16_t(kProtocolVersion + 1), "1", "Zed"});
    EXPECT_TRUE(future.CutOffFor(h, DisconnectCause::ProtocolMismatch));
}

TEST(Limits, MalformedAndOversizedPacketsCutTheSenderOffWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Channel channel;
        DisconnectCause cause;
    };
    // One byte past the limit is the smallest size that must be refused. The expected cause is the
    // size, not the meaningless zeros inside.
    std::vector<uint8_t> bigStream(kMaxUnreliablePacket + 1, 0);
    std::vector<uint8_t> bigReliable = {uint8_t(MessageType::Rpc), 0x81, 0x80, 0x01};
    // The padding alone is one byte longer than kMaxReliablePayload, so the message is too large
    // even if its first four bytes are not counted.
    bigReliable.resize(bigReliable.size() + kMaxReliablePayload + 1);
    const Case cases[] = {
        {"garbage", {0xFF, 0x01, 0x02}, Channel::Reliable, DisconnectCause::ProtocolViolation},
        {"a server message", {uint8_t(MessageType::Welcome), 8, 0, 0, 0, 0, 0, 0, 0, 0}, Channel::Reliable,
         DisconnectCause::ProtocolViolation},
        {"a datagram over the stream limit", bigStream, Channel::Unreliable, DisconnectCause::MessageTooLarge},
        {"a message over the reliable limit", bigReliable, Channel::Reliable, DisconnectCause::MessageTooLarge},
    };
    for (const auto& c : cases) {
        // A fresh service for each case keeps the expected counts of two players and one departure
        // independent of the cases before it.
        ServiceHarness h;
        Peer& a = h.Connect("A");
        h.Create(a, "R");
        RawClient raw(h);
        EXPECT_TRUE(raw.WaitConnected(h));
        raw.Send(Hello{kProtocolVersion, "1", "Raw"});
        raw.Send(JoinRoom{"R", ""});
        // Pumping inside the predicate keeps the raw client moving while the harness runs. Two
        // players prove that its Hello and JoinRoom were accepted, so the cut-off that follows is
        // due to the bad bytes and not to the handshake.
        ASSERT_TRUE(h.RunUntil([&] { raw.Pump(); return h.server.FindRoom("1", "R")->PlayerCount() == 2; })) << c.what;
        raw.SendBytes(c.bytes, c.channel);
        EXPECT_TRUE(raw.CutOffFor(h, c.cause)) << c.what;
        // The others see an ordinary departure and carry on.
        EXPECT_TRUE(h.RunUntil([&] { return a.Count(SessionEventType::PlayerLeft) == 1; })) << c.what;
        EXPECT_TRUE(a->InRoom()) << c.what;
    }
}

TEST(Limits, AFloodingClientIsCutOffForItsRate) {
    ServerConfig config;
    // The paced loop below makes one call per 25 ms step, which is 40 a second and under this
    // rate. The later 300 calls have no step between them and are three times the burst.
    config.messagesPerSecond = 50;
    config.messageBurst = 100;
    ServiceHarness h({}, config);
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    // The calls need a view to act on, so B allocates an id and instantiates an object with it
    // first.
    int32_t v = b->AllocateViewIds(1, false).front();
    b->SendInstantiate(Instantiate{{v}, "X", {}, {}, 0, {}, false});
    // 40 calls a second for two seconds is fine...
    for (int i = 0; i < 80; ++i) {
        b->SendRpc(v, "Fine", RpcTarget::Others, {});
        h.Step(25);
    }
    EXPECT_TRUE(b->InRoom());
    // ...but 300 at once is not.
    for (int i = 0; i < 300; ++i) b->SendRpc(v, "Spam", RpcTarget::Others, {});
    ASSERT_TRUE(h.RunUntil([&] { return b->State() == ClientState::Disconnected; }));
    EXPECT_EQ(b->LastDisconnectCause(), DisconnectCause::RateLimit);
    EXPECT_FALSE(b->LastDisconnectMessage().empty());
    EXPECT_TRUE(h.RunUntil([&] { return a.Count(SessionEventType::PlayerLeft) == 1; }));
}

TEST(Limits, ASilentClientTimesOutAndASilentServerIsNoticed) {
    ServiceHarness h;
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    h.frozen.push_back(&b);  // B's app hangs: no pings, no acks of its own
    ASSERT_TRUE(h.RunUntil([&] { return a.Count(SessionEventType::PlayerLeft) == 1; }, 20'000, 100));
    // Only A is left, so the server dropped B's connection as well as its place in the room.
    EXPECT_EQ(h.server.ClientCount(), 1u);

    // Now the server goes quiet: the client gives up by itself.
    h.frozen.clear();
    // C must connect while the server is still being stepped; the silence starts with the loop
    // below.
    Peer& c = h.Connect("C");
    ServiceHarness* hp = &h;
    // 200 steps of 100 ms make 20 s of simulated time. Nothing here services the server, and C's
    // events are collected by hand because the harness is not being run.
    for (int i = 0; i < 200; ++i) {  // step the clients only
        hp->clock.AdvanceMs(100);
        c->Service();
        for (auto& e : c->TakeEvents()) c.events.push_back(std::move(e));
    }
    EXPECT_EQ(c->State(), ClientState::Disconnected);
    EXPECT_EQ(c->LastDisconnectCause(), DisconnectCause::Timeout);
}

TEST(Limits, ServerFullAndConnectFailuresHaveCauses) {
    ServerConfig config;
    config.maxClients = 1;
    ServiceHarness h({}, config);
    h.Connect("A");
    // A holds the single slot. This session is built by hand because it is expected to be refused.
    auto extra = std::make_unique<ClientSession>(h.clock);
    extra->SetTransportFactory([&] { return h.hub.CreateClient(); });
    ASSERT_TRUE(extra->Connect("1", "B"));
    // Connect returning true only means the attempt began. The refusal arrives later, so both ends
    // are serviced here until the session reports Disconnected.
    ASSERT_TRUE(h.RunUntil([&] { h.server.Service(); extra->Service(); return extra->State() == ClientState::Disconnected; }));
    EXPECT_EQ(extra->LastDisconnectCause(), DisconnectCause::ServerFull);

    ClientSession nowhere(h.clock);
    EXPECT_FALSE(nowhere.Connect("1", "C"));  // no transport at all: refuses to start
}

TEST(Limits, TheServerClockIs64BitAndNetworkTimeFollowsIt) {
    ServiceHarness h;
    // The clock must move before A connects, so that A's network time starts from the large value.
    // 1 << 33 is 8,589,934,592 microseconds, about 2 hours 23 minutes.
    h.clock.Advance(uint64_t(1) << 33);  // past what 32 bits of microseconds hold
    Peer& a = h.Connect("A");
    h.Run(1000);
    EXPECT_GT(h.server.ServerTime(), uint64_t(1) << 32);
    // Server time is in microseconds and network time in seconds, hence the division by 1e6. The
    // tolerance of 0.005 is 5 ms.
    EXPECT_NEAR(a->NetworkTime(), double(h.server.ServerTime()) / 1e6, 0.005);
}
