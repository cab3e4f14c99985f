/*
 * Serves the server end of an in-memory link, working on hub state held by shared pointer. Poll
 * pumps that state first and then hands over the events gathered for the server, while sends queue
 * frames on the peer's toClient pipe, stamped with the hub's clock. Sending and disconnecting do
 * nothing for a peer without a link or with serverSide unset; Backlog needs just the link.
 */
#include "netservice/transport/LoopbackServer.h"

namespace netservice {

void LoopbackServer::Poll(std::vector<TransportEvent>& out) {
    state->Pump();
    for (auto& e : state->serverEvents) out.push_back(std::move(e));
    // Moving the events out leaves emptied elements behind, which the next Poll would deliver
    // again.
    state->serverEvents.clear();
}

bool LoopbackServer::Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) {
    auto it = state->links.find(peer);
    if (it == state->links.end() || !it->second->serverSide) return false;
    std::vector<uint8_t> bytes(data, data + size);
    uint64_t now = state->clock.NowMicros();
    if (channel == Channel::Reliable) it->second->toClient.SendReliable(FrameKind::Data, std::move(bytes), now);
    else it->second->toClient.SendUnreliable(std::move(bytes), now);
    return true;
}

void LoopbackServer::Disconnect(PeerId peer) {
    auto it = state->links.find(peer);
    if (it == state->links.end() || !it->second->serverSide) return;
    // Goes behind everything already sent, like a graceful disconnect.
    it->second->toClient.SendReliable(FrameKind::Disconnect, {}, state->clock.NowMicros());
}

void LoopbackServer::DisconnectNow(PeerId peer) {
    auto it = state->links.find(peer);
    if (it == state->links.end() || !it->second->serverSide) return;
    state->Close(*it->second, false, true, false);
}

size_t LoopbackServer::Backlog(PeerId peer) const {
    auto it = state->links.find(peer);
    return it == state->links.end() ? 0 : it->second->toClient.UnackedBytes();
}

}  // namespace netservice
