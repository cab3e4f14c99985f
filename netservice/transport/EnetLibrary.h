// ENet's process-wide start-up, done once however many hosts a process opens.
#pragma once
#include <enet/enet.h>

#include "netservice/protocol/WireLimits.h"

namespace netservice {

bool EnsureEnetInitialized();

// Our caps instead of ENet's 32 MB defaults, on every host we create.
inline void ApplyEnetLimits(ENetHost* host) {
    host->maximumPacketSize = kMaxPacketBytes;
    host->maximumWaitingData = kMaxWaitingBytes;
}

// ENet thins out unreliable packets on a link whose round trip grows, before any socket is
// full: at a busy server that dropped a few percent of the streams, which no counter saw. The
// server bounds what waits for each client itself (and counts what it drops), so the throttle
// never closes. Configured on one end, ENet tells the other end too.
inline void KeepUnreliableOpen(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

// Channel 0 carries reliable calls and events, channel 1 the unreliable streams, so a lost
// stream packet never holds up a call.
inline constexpr size_t kEnetChannels = 2;

}  // namespace netservice
