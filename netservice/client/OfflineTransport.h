// The offline mode's transport: a private room server inside the client, reached over an
// in-process link with no delay. The same session and server code runs as online.
#pragma once
#include <memory>

#include "netservice/protocol/Clock.h"
#include "netservice/protocol/Transport.h"

namespace netservice {

class LoopbackHub;
class RoomServer;

class OfflineTransport final : public ClientTransport {
public:
    explicit OfflineTransport(const Clock& clock);
    ~OfflineTransport() override;

    bool Connect() override;
    void Poll(std::vector<TransportEvent>& out) override;
    bool Send(Channel channel, const uint8_t* data, size_t size) override;
    void Disconnect() override;
    void Flush() override;

private:
    std::unique_ptr<LoopbackHub> hub;
    std::unique_ptr<ServerTransport> serverEnd;
    std::unique_ptr<RoomServer> server;
    std::unique_ptr<ClientTransport> clientEnd;
};

}  // namespace netservice
