// A client end over ENet/UDP.
#pragma once
#include <cstdint>
#include <string>

#include "netservice/protocol/Transport.h"
#include "netservice/transport/EnetLibrary.h"

namespace netservice {

class EnetClientTransport final : public ClientTransport {
public:
    EnetClientTransport(std::string hostName, uint16_t port) : hostName(std::move(hostName)), port(port) {}
    ~EnetClientTransport() override;

    bool Connect() override;
    void Poll(std::vector<TransportEvent>& out) override;
    bool Send(Channel channel, const uint8_t* data, size_t size) override;
    void Disconnect() override;
    void Flush() override;
    std::unique_ptr<ClientTransport> ToAddress(const std::string& other, uint16_t otherPort) const override {
        return std::make_unique<EnetClientTransport>(other.empty() ? hostName : other, otherPort);
    }

private:
    void Close();
    std::string hostName;
    uint16_t port;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnectRequested = false;
};

}  // namespace netservice
