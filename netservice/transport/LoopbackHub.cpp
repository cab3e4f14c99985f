/*
 * Holds the network that the endpoints share and moves frames across it. Pump takes each link in
 * turn, first towards the server and then towards the client, and turns arrived frames into events
 * that wait in the state or on the link. A connection opens in two steps: the Connect frame makes
 * it known to the server and is answered by another, which makes it known to the client. Close
 * ends it for both sides, and a later Pump removes the link.
 */
#include "netservice/transport/LoopbackHub.h"

#include "netservice/transport/LoopbackClient.h"
#include "netservice/transport/LoopbackServer.h"

namespace netservice {

LoopbackHub::LoopbackHub(const Clock& clock, uint64_t seed) : state(std::make_shared<State>(clock, seed)) {}
LoopbackHub::~LoopbackHub() = default;

std::unique_ptr<ServerTransport> LoopbackHub::CreateServer() {
    // Must come before any client connects: without it Connect reports a timeout, and Pump closes
    // the links it finds.
    state->serverUp = true;
    return std::make_unique<LoopbackServer>(state);
}

std::unique_ptr<ClientTransport> LoopbackHub::CreateClient(LinkConditions conditions, std::string address) {
    return std::make_unique<LoopbackClient>(state, conditions, std::move(address));
}

void LoopbackHub::SetConditions(LinkConditions c) {
    // New clients pick up the defaults, while existing links are changed one by one, including
    // those created with conditions of their own.
    state->defaults = c;
    for (auto& [peer, link] : state->links) {
        link->toServer.SetConditions(c);
        link->toClient.SetConditions(c);
    }
}

size_t LoopbackHub::InFlight() const {
    size_t n = 0;
    // A closed link still counts until Pump erases it.
    for (auto& [peer, link] : state->links) n += link->toServer.InFlight() + link->toClient.InFlight();
    return n;
}

// The first call decides which events are sent; later ones do nothing. The link stays in the map,
// because Pump calls this while iterating over it.
void LoopbackHub::State::Close(Link& link, bool notifyServer, bool notifyClient, bool timedOut) {
    if (link.closed) return;
    link.closed = true;
    // A connection the server was never told about ends without an event, so each Disconnected it
    // gets follows a Connected.
    if (notifyServer && link.serverSide) {
        TransportEvent e;
        e.kind = TransportEventKind::Disconnected;
        e.peer = link.peer;
        e.timedOut = timedOut;
        serverEvents.push_back(std::move(e));
    }
    if (notifyClient) {
        TransportEvent e;
        e.kind = TransportEventKind::Disconnected;
        e.timedOut = timedOut;
        link.clientEvents.push_back(std::move(e));
    }
    link.serverSide = false;
}

void LoopbackHub::State::Pump() {
    uint64_t now = clock.NowMicros();
    std::vector<Delivery> got;
    for (auto it = links.begin(); it != links.end();) {
        Link& link = *it->second;
        // The client is told of a timeout and the link is erased just below. The client's own
        // shared pointer keeps it alive, so the event can still be polled.
        if (!link.closed && !serverUp) Close(link, false, true, true);
        if (link.closed) {
            it = links.erase(it);
            continue;
        }
        got.clear();
        link.toServer.Pump(now, link.toClient, got);
        for (auto& d : got) {
            if (d.kind == FrameKind::Connect) {
                // Set before the rest of the batch is handled, so data arriving right behind the
                // Connect is accepted.
                link.serverSide = true;
                serverEvents.push_back({TransportEventKind::Connected, link.peer, Channel::Reliable, {}, false, link.address});
                link.toClient.SendReliable(FrameKind::Connect, {}, now);
            } else if (d.kind == FrameKind::Disconnect) {
                Close(link, true, true, false);
            } else if (link.serverSide) {
                // Data that comes before the Connect, or after a Disconnect in the same batch, is
                // dropped.
                serverEvents.push_back({TransportEventKind::Received, link.peer, d.channel, std::move(d.data), false});
            }
        }
        // The window is checked before a batch, not within it: with 255 events waiting, a batch of
        // 10 still goes through and leaves 265, and the next Pump then holds back. A link closed
        // just above is erased by the next Pump.
        if (link.closed || link.clientEvents.size() >= kLoopbackReceiveWindow) {
            ++it;
            continue;
        }
        got.clear();
        link.toClient.Pump(now, link.toServer, got);
        for (auto& d : got) {
            if (d.kind == FrameKind::Connect) {
                // From here on the client's Send succeeds and arriving data reaches it.
                link.clientSide = true;
                link.clientEvents.push_back({TransportEventKind::Connected, 0, Channel::Reliable, {}, false});
            } else if (d.kind == FrameKind::Disconnect) {
                Close(link, true, true, false);
            } else if (link.clientSide) {
                link.clientEvents.push_back({TransportEventKind::Received, 0, d.channel, std::move(d.data), false});
            }
        }
        ++it;
    }
}

}  // namespace netservice
