/*
 * Plays the client end of a simulated link, using state shared with the hub. Connect builds a
 * fresh link and queues a Connect frame; Poll pumps the hub and hands over the events gathered for
 * this client. Send is refused until the link is marked connected on the client side.
 */
#include "netservice/transport/LoopbackClient.h"

#include <string>

namespace netservice {

LoopbackClient::~LoopbackClient() {
    // Vanishing without a goodbye looks like a timeout to the server.
    if (link && !link->closed) state->Close(*link, true, false, true);
}

bool LoopbackClient::Connect() {
    if (link && !link->closed) return false;
    LinkConditions c = conditions;
    // All-zero conditions count as not given and take the hub's defaults.
    if (c.delayMs == 0 && c.jitterMs == 0 && c.lossRate == 0 && c.duplicateRate == 0) c = state->defaults;
    PeerId peer = state->nextPeer++;
    link = std::make_shared<LoopbackHub::Link>(peer, c, state->seed,
                                               address.empty() ? "loopback-" + std::to_string(peer) : address);
    if (!state->serverUp) {
        // Still returns true: the failure arrives through the next Poll, as a timed-out connect
        // would.
        link->closed = true;
        TransportEvent e;
        e.kind = TransportEventKind::Disconnected;
        e.timedOut = true;
        pending.push_back(std::move(e));
        return true;
    }
    state->links[link->peer] = link;
    link->toServer.SendReliable(FrameKind::Connect, {}, state->clock.NowMicros());
    return true;
}

void LoopbackClient::Poll(std::vector<TransportEvent>& out) {
    for (auto& e : pending) out.push_back(std::move(e));
    pending.clear();
    if (!link) return;
    state->Pump();
    for (auto& e : link->clientEvents) out.push_back(std::move(e));
    link->clientEvents.clear();
}

bool LoopbackClient::Send(Channel channel, const uint8_t* data, size_t size) {
    if (!link || link->closed || !link->clientSide) return false;
    std::vector<uint8_t> bytes(data, data + size);
    uint64_t now = state->clock.NowMicros();
    if (channel == Channel::Reliable) link->toServer.SendReliable(FrameKind::Data, std::move(bytes), now);
    else link->toServer.SendUnreliable(std::move(bytes), now);
    return true;
}

void LoopbackClient::Disconnect() {
    if (!link || link->closed) return;
    // Goes on the reliable channel, so it is delivered after the data sent reliably before it.
    link->toServer.SendReliable(FrameKind::Disconnect, {}, state->clock.NowMicros());
}

}  // namespace netservice
