// The server end over ENet/UDP.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "netservice/protocol/Transport.h"
#include "netservice/transport/EnetLibrary.h"

namespace netservice {

class EnetServerTransport final : public ServerTransport {
public:
    // Port 0 takes a free port; Port() tells which.
    EnetServerTransport(const std::string& bindAddress, uint16_t port, size_t maxPeers);
    ~EnetServerTransport() override;

    bool Listening() const { return host != nullptr; }
    uint16_t Port() const { return boundPort; }
    const std::string& Error() const { return error; }
    // Sleeps until traffic arrives or the timeout passes; what arrived waits for Poll.
    void Wait(uint32_t timeoutMs);

    void Poll(std::vector<TransportEvent>& out) override;
    bool Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) override;
    void Disconnect(PeerId peer) override;
    void Flush() override;

private:
    void Take(ENetEvent& ev, std::vector<TransportEvent>& out);

    ENetHost* host = nullptr;
    uint16_t boundPort = 0;
    std::string error;
    PeerId nextPeer = 1;
    std::unordered_map<PeerId, ENetPeer*> peers;
    std::vector<TransportEvent> waiting;
};

}  // namespace netservice
