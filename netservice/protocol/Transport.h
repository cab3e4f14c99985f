// What the server and the client need of a transport: connections, two channels
// (reliable ordered for calls and events, unreliable sequenced for streams), whole packets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "netservice/protocol/MessageTable.h"

namespace netservice {

using PeerId = uint32_t;

enum class TransportEventKind : uint8_t { Connected, Disconnected, Received };

struct TransportEvent {
    TransportEventKind kind = TransportEventKind::Received;
    PeerId peer = 0;  // always 0 on a client
    Channel channel = Channel::Reliable;
    std::vector<uint8_t> data;
    bool timedOut = false;  // a Disconnected that the transport decided on (no answer)
    std::string address;    // on a server's Connected: where the peer comes from, without the port
};

class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Appends what happened since the last call.
    virtual void Poll(std::vector<TransportEvent>& out) = 0;
    virtual bool Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) = 0;
    // Ends a connection once what was sent before has gone out.
    virtual void Disconnect(PeerId peer) = 0;
    // Ends a connection at once, dropping whatever still waits to go out to it.
    virtual void DisconnectNow(PeerId peer) = 0;
    virtual void Flush() = 0;
    // Bytes handed to Send for this peer that it has not yet acknowledged (reliable) or
    // that have not yet left (unreliable): how far behind the peer is.
    virtual size_t Backlog(PeerId peer) const = 0;
    // Connections still in the transport's own handshake, not yet reported as Connected.
    virtual size_t Handshaking() const { return 0; }
};

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Starts connecting; false when that cannot even start (bad address, no socket).
    virtual bool Connect() = 0;
    virtual void Poll(std::vector<TransportEvent>& out) = 0;
    virtual bool Send(Channel channel, const uint8_t* data, size_t size) = 0;
    virtual void Disconnect() = 0;
    virtual void Flush() = 0;
    // A transport to another port of `host` (empty: the host this one goes to), where the server
    // sent the client; null when this kind of transport cannot go elsewhere.
    virtual std::unique_ptr<ClientTransport> ToAddress(const std::string& /*host*/, uint16_t) const { return nullptr; }
};

}  // namespace netservice
