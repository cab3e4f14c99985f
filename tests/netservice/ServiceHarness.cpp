/*
 * Runs a room server and its client sessions against one hand-driven clock, so simulated time
 * passes only inside Step. The connect helpers build a peer, start its session and mostly wait
 * through RunUntil, which calls Step until a condition holds. Each Step also moves the events a
 * session has produced into its Peer, where Count, Last and All look them up. A wrapper around
 * every client transport records the incoming bytes and counts the pongs as they pass.
 */
#include "ServiceHarness.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "netservice/protocol/PacketCodec.h"

namespace nettest {

namespace {

// Passes everything through and keeps a copy of what arrives.
class SniffingTransport final : public ClientTransport {
public:
    SniffingTransport(std::unique_ptr<ClientTransport> inner, std::shared_ptr<std::vector<uint8_t>> log,
                      std::shared_ptr<size_t> pongs)
        : inner(std::move(inner)), log(std::move(log)), pongs(std::move(pongs)) {}
    bool Connect() override { return inner->Connect(); }
    void Poll(std::vector<TransportEvent>& out) override {
        // The caller's vector may already hold events, so only those added from this index on are
        // logged and counted.
        size_t from = out.size();
        inner->Poll(out);
        for (size_t i = from; i < out.size(); ++i) {
            log->insert(log->end(), out[i].data.begin(), out[i].data.end());
            if (out[i].kind != TransportEventKind::Received) continue;
            std::vector<Message> ms;
            DecodeError err;
            // Decoding here is only for counting: a packet that fails to decode adds no pongs, yet
            // still reaches the session unchanged.
            if (PacketCodec::Decode(out[i].data.data(), out[i].data.size(), {Direction::ToClient, out[i].channel}, ms, err))
                for (auto& m : ms) *pongs += std::holds_alternative<Pong>(m) ? 1 : 0;
        }
    }
    bool Send(Channel c, const uint8_t* d, size_t n) override { return inner->Send(c, d, n); }
    void Disconnect() override { inner->Disconnect(); }
    void Flush() override { inner->Flush(); }

private:
    std::unique_ptr<ClientTransport> inner;
    // Shared with the Peer, whose members are destroyed in reverse order: its own pointers go
    // before the session, and the transport's copies keep the buffers alive.
    std::shared_ptr<std::vector<uint8_t>> log;
    std::shared_ptr<size_t> pongs;
};

}  // namespace

bool Peer::ReceivedText(const std::string& text) const {
    // The log is one run of bytes without packet borders, so the text is found only where its
    // bytes stand unbroken.
    return std::search(received->begin(), received->end(), text.begin(), text.end()) != received->end();
}

size_t Peer::Count(SessionEventType t) const {
    return size_t(std::count_if(events.begin(), events.end(), [t](const SessionEvent& e) { return e.type == t; }));
}

// The pointer leads into the events vector, so a later Step or ClearEvents can invalidate it.
const SessionEvent* Peer::Last(SessionEventType t) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->type == t) return &*it;
    return nullptr;
}

std::vector<const SessionEvent*> Peer::All(SessionEventType t) const {
    std::vector<const SessionEvent*> out;
    for (const auto& e : events)
        if (e.type == t) out.push_back(&e);
    return out;
}

ServiceHarness::ServiceHarness(LinkConditions link, ServerConfig config, uint64_t seed, LogSink log)
    : clock(1'000'000), hub(clock, seed), serverEnd((hub.SetConditions(link), hub.CreateServer())),
      server(*serverEnd, clock, config, std::move(log)) {}

namespace {
Peer& NewPeer(ServiceHarness& h, LinkConditions link, const std::string& address) {
    auto peer = std::make_unique<Peer>();
    peer->session = std::make_unique<ClientSession>(h.clock);
    auto log = peer->received;
    auto pongs = peer->pongs;
    peer->session->SetTransportFactory([&h, link, log, pongs, address] {
        return std::make_unique<SniffingTransport>(h.hub.CreateClient(link, address), log, pongs);
    });
    // Peers are held by pointer, so the returned reference stays valid when the vector grows.
    h.peers.push_back(std::move(peer));
    return *h.peers.back();
}
}  // namespace

Peer& ServiceHarness::StartConnect(const std::string& nickname, const std::string& version, const std::string& address) {
    Peer& p = NewPeer(*this, {}, address);
    EXPECT_TRUE(p->Connect(version, nickname));
    return p;
}

Peer& ServiceHarness::Connect(const std::string& nickname, const std::string& version, LinkConditions link,
                              const std::string& address) {
    Peer& p = NewPeer(*this, link, address);
    EXPECT_TRUE(p->Connect(version, nickname));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
    // timeout the caller still gets the peer.
    EXPECT_TRUE(RunUntil([&] { return p->State() == ClientState::ConnectedToMaster; })) << nickname;
    return p;
}

Peer& ServiceHarness::ConnectToLobby(const std::string& nickname, const std::string& version) {
    Peer& p = Connect(nickname, version);
    EXPECT_TRUE(p->JoinLobby());
    EXPECT_TRUE(RunUntil([&] { return p->State() == ClientState::InLobby; })) << nickname;
    return p;
}

void ServiceHarness::Create(Peer& peer, const std::string& room, RoomOptions options, Table properties,
                            const std::string& password) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(peer->CreateRoom(room, options, properties, password));
    ASSERT_TRUE(RunUntil([&] { return peer->InRoom(); })) << "creating " << room;
}

void ServiceHarness::Join(Peer& peer, const std::string& room, const std::string& password) {
    ASSERT_TRUE(peer->JoinRoom(room, password));
    ASSERT_TRUE(RunUntil([&] { return peer->InRoom(); })) << "joining " << room;
}

Peer& ServiceHarness::ConnectAndCreate(const std::string& nickname, const std::string& room) {
    Peer& p = Connect(nickname);
    Create(p, room);
    return p;
}

Peer& ServiceHarness::ConnectAndJoin(const std::string& nickname, const std::string& room) {
    Peer& p = Connect(nickname);
    Join(p, room);
    return p;
}

void ServiceHarness::Step(double ms) {
    clock.AdvanceMs(ms);
    server.Service();
    for (auto& p : peers) {
        // A frozen peer's session is neither serviced nor emptied of events, while the clock moves
        // on for everyone.
        if (std::find(frozen.begin(), frozen.end(), p.get()) != frozen.end()) continue;
        p->session->Service();
        for (auto& e : p->session->TakeEvents()) p->events.push_back(std::move(e));
    }
    // The second pass lets the server handle what the clients just sent if the link has already
    // delivered it.
    server.Service();
}

bool ServiceHarness::RunUntil(const std::function<bool()>& done, double maxMs, double stepMs) {
    // The condition is tested before each step, so one that already holds costs no time. With 5000
    // and 10, t runs from 0 to 5000: 501 steps, then a last check.
    for (double t = 0; t <= maxMs; t += stepMs) {
        if (done()) return true;
        Step(stepMs);
    }
    return done();
}

void ServiceHarness::Run(double ms, double stepMs) {
    // Time is rounded up to whole steps: 10 ms in steps of 4 runs at t = 0, 4 and 8, advancing 12
    // ms.
    for (double t = 0; t < ms; t += stepMs) Step(stepMs);
}

}  // namespace nettest
