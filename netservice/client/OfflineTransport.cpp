#include "netservice/client/OfflineTransport.h"

#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace netservice {

OfflineTransport::OfflineTransport(const Clock& clock) : hub(std::make_unique<LoopbackHub>(clock)) {
    serverEnd = hub->CreateServer();
    ServerConfig config;
    config.maxRooms = 1;
    config.maxClients = 1;
    // Nobody else is here, and a paused game must not time itself out.
    config.idleTimeoutMicros = UINT64_MAX / 4;
    server = std::make_unique<RoomServer>(*serverEnd, clock, config);
    clientEnd = hub->CreateClient();
}

OfflineTransport::~OfflineTransport() {
    clientEnd.reset();
    server.reset();
    serverEnd.reset();
}

bool OfflineTransport::Connect() { return clientEnd->Connect(); }

void OfflineTransport::Poll(std::vector<TransportEvent>& out) {
    // A few turns so that a request and its answer happen within one call.
    for (int turn = 0; turn < 4; ++turn) {
        size_t before = out.size();
        server->Service();
        clientEnd->Poll(out);
        if (out.size() == before && turn > 0) break;
    }
}

bool OfflineTransport::Send(Channel channel, const uint8_t* data, size_t size) {
    return clientEnd->Send(channel, data, size);
}

void OfflineTransport::Disconnect() { clientEnd->Disconnect(); }

void OfflineTransport::Flush() { server->Service(); }

}  // namespace netservice
