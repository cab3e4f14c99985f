// One connected client as the server sees it: where it is (lobby, room), its limits, and
// the batches of messages waiting to go out to it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/protocol/Transport.h"
#include "netservice/server/RateLimiter.h"

namespace netservice {

class AppSpace;
class Room;

class ClientConnection {
public:
    ClientConnection(ServerTransport& transport, PeerId peer, uint64_t now);

    // Queues an already framed message; full batches go to the transport at once.
    void Queue(Channel channel, const uint8_t* framed, size_t size);
    void Queue(Channel channel, const std::vector<uint8_t>& framed) { Queue(channel, framed.data(), framed.size()); }
    void Flush();
    bool HasPending() const { return !batch[0].empty() || !batch[1].empty(); }

    const PeerId peer;
    const uint64_t connectedAt;
    uint64_t lastReceive;
    bool welcomed = false;
    bool closing = false;        // cut off: input ignored, waiting for the transport to let go
    uint64_t closingSince = 0;
    std::string nickname;
    AppSpace* space = nullptr;   // set by Hello: the rooms of this client's app version
    bool inLobby = false;
    Room* room = nullptr;
    int32_t actor = 0;           // in `room`
    RateLimiter messages, bytes, passwordTries;

private:
    ServerTransport& transport;
    std::vector<uint8_t> batch[2];
};

}  // namespace netservice
