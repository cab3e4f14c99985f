/*
 * Gathers outgoing messages into one batch per channel, so that small ones share a packet. Queue
 * sends a batch early when the next message would not fit, and Flush sends the rest. Flush leaves
 * listed set, so whoever empties pendingList has to clear it.
 */
#include "netservice/server/ClientConnection.h"

#include "netservice/protocol/WireLimits.h"

namespace netservice {

namespace {
// Reliable batches stay well below ENet's fragment-heavy sizes; stream batches fit one datagram.
constexpr size_t kBatchLimit[2] = {4096, kMaxUnreliablePacket};
}

ClientConnection::ClientConnection(ServerTransport& transport, PeerId peer, std::string address, uint64_t now)
    : peer(peer), address(std::move(address)), connectedAt(now), lastReceive(now), transport(transport) {}

void ClientConnection::Queue(Channel channel, const uint8_t* framed, size_t size) {
    if (closing) return;
    if (channel == Channel::Unreliable && behind) {
        if (queueDrops) ++*queueDrops;
        return;
    }
    auto& b = batch[uint8_t(channel)];
    // With 4000 reliable bytes waiting, a 200-byte message sends those first. A message above the
    // limit enters an empty batch whole; nothing is split.
    if (!b.empty() && b.size() + size > kBatchLimit[uint8_t(channel)]) {
        transport.Send(peer, channel, b.data(), b.size());
        b.clear();
    }
    b.insert(b.end(), framed, framed + size);
    if (!listed && pendingList) {
        pendingList->push_back(this);
        listed = true;
    }
}

void ClientConnection::Flush() {
    for (uint8_t c = 0; c < 2; ++c) {
        if (batch[c].empty()) continue;
        transport.Send(peer, Channel(c), batch[c].data(), batch[c].size());
        batch[c].clear();
    }
}

}  // namespace netservice
