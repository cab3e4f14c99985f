// The offline mode: a local room with the same operations and no server anywhere.
#include <gtest/gtest.h>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/ServerContext.h"

using namespace netservice;

namespace {
bool Pump(ClientSession& s, ManualClock& clock, const std::function<bool()>& done) {
    for (int i = 0; i < 100 && !done(); ++i) {
        clock.AdvanceMs(16);
        s.Service();
    }
    return done();
}
}  // namespace

TEST(Offline, ALocalRoomOffersTheSameOperations) {
    ManualClock clock;
    ClientSession s(clock);
    ASSERT_TRUE(s.SetOfflineMode(true));
    ASSERT_TRUE(s.Connect("1", "Solo"));  // no transport factory needed
    ASSERT_TRUE(Pump(s, clock, [&] { return s.State() == ClientState::ConnectedToMaster; }));
    ASSERT_TRUE(s.CreateRoom("Game42", {}, {{"md", Value(uint8_t(0))}}));
    ASSERT_TRUE(Pump(s, clock, [&] { return s.InRoom(); }));
    EXPECT_TRUE(s.IsMasterClient());
    EXPECT_EQ(s.Room()->PlayerCount(), 1u);

    s.SetRoomProperties({{"st", Value(s.NetworkTime())}}, {{"st", Value()}});
    int32_t v = s.AllocateViewIds(1, false).front();
    ASSERT_TRUE(s.SendInstantiate(Instantiate{{v}, "Soldier", {}, {}, 0, {Value(uint8_t(1))}, false}));
    ASSERT_TRUE(s.SendRpc(v, "UpdateHP", RpcTarget::AllBuffered, {Value(uint8_t(70))}));
    ASSERT_TRUE(Pump(s, clock, [&] { return s.Room()->Property("st") != nullptr; }));
    EXPECT_TRUE(s.IsMine(v));
    EXPECT_GT(s.NetworkTime(), 0.0);
    auto events = s.TakeEvents();
    for (auto& e : events) EXPECT_NE(e.type, SessionEventType::OperationFailed) << e.message;

    ASSERT_TRUE(s.LeaveRoom());
    ASSERT_TRUE(Pump(s, clock, [&] { return s.State() == ClientState::ConnectedToMaster; }));
    s.Disconnect();
    ASSERT_TRUE(Pump(s, clock, [&] { return s.State() == ClientState::Disconnected; }));
    EXPECT_EQ(s.LastDisconnectCause(), DisconnectCause::ClientRequest);
    // The mode switches only while disconnected.
    ASSERT_TRUE(s.SetOfflineMode(false));
    EXPECT_FALSE(s.Connect("1", "Solo"));  // no transport for online play was given
}

// The match waits for "network time at least 1 s" to know the clock; a fresh local room's clock
// is past that as soon as it is known, so no second is lost waiting on it.
TEST(Offline, AFreshRoomClockIsKnownPastTheFirstSecond) {
    ManualClock clock;
    ClientSession s(clock);
    ASSERT_TRUE(s.SetOfflineMode(true));
    EXPECT_EQ(s.NetworkTime(), 0.0);  // not known before the server has answered
    ASSERT_TRUE(s.Connect("1", "Solo"));
    ASSERT_TRUE(Pump(s, clock, [&] { return s.NetworkTime() > 0.0; }));
    const double known = s.NetworkTime();
    EXPECT_GE(known, 1.0);
    EXPECT_LT(known, 1.0 + double(ServerContext::ClockEpochMicros) / 1e6);
    clock.AdvanceMs(500);
    EXPECT_NEAR(s.NetworkTime() - known, 0.5, 0.001);
}
