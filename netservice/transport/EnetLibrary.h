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

// Channel 0 carries reliable calls and events, channel 1 the unreliable streams, so a lost
// stream packet never holds up a call.
inline constexpr size_t kEnetChannels = 2;

}  // namespace netservice
