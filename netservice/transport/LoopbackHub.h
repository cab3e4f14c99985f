// An in-process network: one server endpoint and any number of clients, each on its own
// simulated link. Time comes from the given clock, randomness from the seed, so a run with a
// hand-stepped clock is the same every time. Each direction of each link draws from a seed of
// its own (the hub's, the link's number, the direction), so what one link suffers does not
// depend on the traffic of the others.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netservice/protocol/Clock.h"
#include "netservice/protocol/Transport.h"
#include "netservice/transport/LoopbackPipe.h"

namespace netservice {

class LoopbackHub {
public:
    explicit LoopbackHub(const Clock& clock, uint64_t seed = 1);
    ~LoopbackHub();

    // The hub's one server endpoint; it must outlive neither the hub nor be created twice.
    std::unique_ptr<ServerTransport> CreateServer();
    // Each client comes from an address of its own unless it is given one, so that tests of
    // limits per address can put several clients behind one.
    std::unique_ptr<ClientTransport> CreateClient(LinkConditions conditions = {}, std::string address = {});
    void SetConditions(LinkConditions c);  // for every link, present and future
    // Frames in flight or waiting for an ack, over all links: what the soak test watches.
    size_t InFlight() const;

    struct Link;
    struct State;

private:
    std::shared_ptr<State> state;
};

// Shared by the hub and its endpoints; endpoints keep it alive.
struct LoopbackHub::Link {
    Link(PeerId peer, LinkConditions c, uint64_t hubSeed, std::string address)
        : peer(peer), address(std::move(address)), toServer(c, PipeSeed(hubSeed, peer, 0)),
          toClient(c, PipeSeed(hubSeed, peer, 1)) {}
    static uint64_t PipeSeed(uint64_t hubSeed, PeerId peer, uint64_t direction) {
        return hubSeed * 0x9e3779b97f4a7c15ull + (uint64_t(peer) << 1 | direction);
    }
    PeerId peer;
    std::string address;
    LoopbackPipe toServer, toClient;
    bool connecting = false;   // client asked, server has not seen it yet
    bool serverSide = false;   // the server knows the connection
    bool clientSide = false;   // the client was told it is connected
    bool closed = false;
    std::vector<TransportEvent> clientEvents;  // delivered, not yet polled by the client
};

// A client that stops polling stops acknowledging once this many deliveries wait for it,
// as a socket buffer fills; what the server sent stays unacknowledged in its backlog.
inline constexpr size_t kLoopbackReceiveWindow = 256;

struct LoopbackHub::State {
    const Clock& clock;
    uint64_t seed;
    LinkConditions defaults;
    bool serverUp = false;
    PeerId nextPeer = 1;
    std::map<PeerId, std::shared_ptr<Link>> links;
    std::vector<TransportEvent> serverEvents;

    State(const Clock& clock, uint64_t seed) : clock(clock), seed(seed) {}
    void Pump();
    void Close(Link& link, bool notifyServer, bool notifyClient, bool timedOut);
};

}  // namespace netservice
