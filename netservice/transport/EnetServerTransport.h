// The server end over ENet/UDP.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "netservice/protocol/Transport.h"
#include "netservice/transport/EnetLibrary.h"

namespace netservice {

// What a connection may cost before the server hears of it. ENet takes a slot for every
// CONNECT it receives and holds it until the handshake ends or its own timeout (up to 30 s)
// runs out; these bounds free such slots much sooner.
struct EnetHandshakeLimits {
    uint32_t timeoutMs = 3000;     // a handshake not finished by then is dropped
    size_t perAddress = 32;        // handshakes at once from one address
    size_t total = 256;            // handshakes at once in all; the oldest beyond it are dropped
};

class EnetServerTransport final : public ServerTransport {
public:
    // Port 0 takes a free port; Port() tells which.
    EnetServerTransport(const std::string& bindAddress, uint16_t port, size_t maxPeers,
                        EnetHandshakeLimits limits = {});
    ~EnetServerTransport() override;

    bool Listening() const { return host != nullptr; }
    uint16_t Port() const { return boundPort; }
    const std::string& Error() const { return error; }
    // Sleeps until traffic arrives or the timeout passes; what arrived waits for Poll.
    void Wait(uint32_t timeoutMs);

    void Poll(std::vector<TransportEvent>& out) override;
    bool Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) override;
    void Disconnect(PeerId peer) override;
    void DisconnectNow(PeerId peer) override;
    void Flush() override;
    size_t Backlog(PeerId peer) const override;
    size_t Handshaking() const override { return handshaking; }
    // Handshakes dropped for the limits above, since the start.
    uint64_t HandshakesDropped() const { return handshakesDropped; }

    // Bytes of one peer's packets that ENet still holds; shared with the packets' free
    // callback, which may run after the peer is gone.
    struct Account {
        size_t bytes = 0;
        size_t refs = 1;
    };

private:
    void Take(ENetEvent& ev, std::vector<TransportEvent>& out);
    void Forget(PeerId id);
    void CheckHandshakes();

    ENetHost* host = nullptr;
    uint16_t boundPort = 0;
    std::string error;
    EnetHandshakeLimits limits;
    PeerId nextPeer = 1;
    struct Known {
        ENetPeer* peer;
        Account* account;
    };
    std::unordered_map<PeerId, Known> peers;
    std::vector<TransportEvent> waiting;
    // Per ENet slot: when its current handshake was first seen, and which one it was.
    struct Handshake {
        uint32_t connectId = 0;
        uint32_t since = 0;
        bool live = false;
    };
    std::vector<Handshake> handshakes;
    size_t handshaking = 0;
    uint64_t handshakesDropped = 0;
};

}  // namespace netservice
