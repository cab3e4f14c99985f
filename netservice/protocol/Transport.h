// What the server and the client need of a transport: connections, two channels
// (reliable ordered for calls and events, unreliable sequenced for streams), whole packets.
#pragma once
#include <cstddef>
#include <cstdint>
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
};

class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Appends what happened since the last call.
    virtual void Poll(std::vector<TransportEvent>& out) = 0;
    virtual bool Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) = 0;
    // Ends a connection once what was sent before has gone out.
    virtual void Disconnect(PeerId peer) = 0;
    virtual void Flush() = 0;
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
};

}  // namespace netservice
