// A client end over ENet/UDP. Given more ports (the service's other workers), a connect that
// has no answer within kEntryRetryMs goes to the next one: a full host drops connects silently.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/protocol/Transport.h"
#include "netservice/transport/EnetLibrary.h"

namespace netservice {

class EnetClientTransport final : public ClientTransport {
public:
    static constexpr uint32_t kEntryRetryMs = 2000;
    EnetClientTransport(std::string hostName, uint16_t port, std::vector<uint16_t> morePorts = {})
        : hostName(std::move(hostName)), port(port), morePorts(std::move(morePorts)) {}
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
    bool ConnectTo(uint16_t to);
    std::string hostName;
    uint16_t port;
    std::vector<uint16_t> morePorts;
    size_t entry = 0;        // which of port, morePorts... is being tried
    uint32_t triedAt = 0;    // ENet's clock (ms) at that try
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnectRequested = false;
};

}  // namespace netservice
