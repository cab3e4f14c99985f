// The server gathers what a room's members send for one instant of the room's grid: members up
// to a frame late still go out to the others in one datagram each.
#include <gtest/gtest.h>

#include "ServiceHarness.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/SendGrid.h"

using namespace nettest;

namespace {

// Counts the packets from the server that carry streams, and the streams in them.
class StreamPacketCounter final : public ClientTransport {
public:
    StreamPacketCounter(std::unique_ptr<ClientTransport> inner, std::vector<size_t>& packets)
        : inner(std::move(inner)), packets(packets) {}
    bool Connect() override { return inner->Connect(); }
    void Poll(std::vector<TransportEvent>& out) override {
        const size_t from = out.size();
        inner->Poll(out);
        for (size_t i = from; i < out.size(); ++i) {
            if (out[i].kind != TransportEventKind::Received) continue;
            std::vector<Message> ms;
            DecodeError err;
            if (!PacketCodec::Decode(out[i].data.data(), out[i].data.size(), {Direction::ToClient, out[i].channel}, ms, err))
                continue;
            size_t streams = 0;
            for (auto& m : ms) streams += std::holds_alternative<StreamEvent>(m) ? 1 : 0;
            if (streams) packets.push_back(streams);
        }
    }
    bool Send(Channel c, const uint8_t* d, size_t n) override { return inner->Send(c, d, n); }
    void Disconnect() override { inner->Disconnect(); }
    void Flush() override { inner->Flush(); }

private:
    std::unique_ptr<ClientTransport> inner;
    std::vector<size_t>& packets;
};

double RoomSeconds(const ServiceHarness& h) { return double(h.server.ServerTime()) / 1e6; }

int64_t Slot(double t) { return StreamSlot(t, kDefaultStreamRate, StreamPhase("R")); }

}  // namespace

// Three members send their states 1, 5 and 9 ms after a stream instant (frames of a game loop
// end at any moment); the fourth gets them in one datagram, within the window, and without the
// window in three. A member that comes later than the window is not waited for.
TEST(Gather, FrameLateMembersOfARoomGoOutInOneDatagramPerMember) {
    struct Case {
        uint64_t windowMicros;
        std::vector<double> lateMs;
        std::vector<size_t> packets;  // streams in each datagram the fourth member gets
    };
    const Case cases[] = {
        {16'000, {1, 5, 9}, {3}},
        {0, {1, 5, 9}, {1, 1, 1}},
        {16'000, {1, 5, 24}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.windowMicros) + " us, last sender " + std::to_string(c.lateMs[2]) + " ms late");
        ServerConfig config;
        config.gatherWindowMicros = c.windowMicros;
        ServiceHarness h({}, config);
        std::vector<Peer*> senders;
        for (const char* name : {"A", "B", "C"}) {
            Peer& p = h.Connect(name);
            if (senders.empty()) h.Create(p, "R");
            else h.Join(p, "R");
            senders.push_back(&p);
        }
        std::vector<size_t> packets;
        auto watcher = std::make_unique<Peer>();
        watcher->session = std::make_unique<ClientSession>(h.clock);
        watcher->session->SetTransportFactory([&] { return std::make_unique<StreamPacketCounter>(h.hub.CreateClient(), packets); });
        Peer& d = *h.peers.emplace_back(std::move(watcher));
        ASSERT_TRUE(d->Connect("1", "D"));
        ASSERT_TRUE(h.RunUntil([&] { return d->State() == ClientState::ConnectedToMaster; }));
        h.Join(d, "R");
        std::vector<int32_t> views;
        for (Peer* p : senders) {
            const int32_t id = p->session->LocalActor() * kViewsPerActor + 1;
            Instantiate m;
            m.viewIds = {id};
            m.templateName = "Soldier";
            ASSERT_TRUE(p->session->SendInstantiate(m));
            views.push_back(id);
        }
        h.Run(500, 1);
        // A few stream instants on time, then to the first moments after the next one.
        for (int round = 0; round < 4; ++round) {
            const int64_t before = Slot(RoomSeconds(h));
            ASSERT_TRUE(h.RunUntil([&] { return Slot(RoomSeconds(h)) != before; }, 200, 0.25));
            if (round == 3) break;
            for (size_t i = 0; i < senders.size(); ++i) {
                ASSERT_TRUE(senders[i]->session->SendStream(views[i], {1}, {Value(int16_t(i))}));
                senders[i]->session->Flush();
            }
        }
        h.Run(0.25, 0.25);
        packets.clear();
        double at = 0;
        for (size_t i = 0; i < senders.size(); ++i) {
            h.Run(c.lateMs[i] - at, 1);
            at = c.lateMs[i];
            ASSERT_TRUE(senders[i]->session->SendStream(views[i], {1}, {Value(int16_t(i))}));
            senders[i]->session->Flush();
        }
        h.Run(30, 1);
        EXPECT_EQ(packets, c.packets);
    }
}
