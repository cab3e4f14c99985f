// One connected client as the server sees it: where it is (lobby, room), its limits, and
// the batches of messages waiting to go out to it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/protocol/Transport.h"
#include "netservice/server/Gatekeeper.h"
#include "netservice/server/RateLimiter.h"

namespace netservice {

class AppSpace;
class Room;

class ClientConnection {
public:
    ClientConnection(ServerTransport& transport, PeerId peer, std::string address, uint64_t now);

    // Queues an already framed message; full batches go to the transport at once. A client
    // that is behind gets no streams: the next state it sees replaces what it missed.
    void Queue(Channel channel, const uint8_t* framed, size_t size);
    void Queue(Channel channel, const std::vector<uint8_t>& framed) { Queue(channel, framed.data(), framed.size()); }
    void Flush();
    bool HasPending() const { return !batch[0].empty() || !batch[1].empty(); }
    // Where the connection notes itself when its first message of a tick waits: the server
    // flushes those, not every client it has.
    std::vector<ClientConnection*>* pendingList = nullptr;
    bool listed = false;  // in *pendingList
    bool urgent = false;  // goes out at this tick, not gathered with its room's (a Pong: the clock)
    int64_t heardSlot = INT64_MIN;  // the room's call slot it was last heard in

    const PeerId peer;
    const std::string address;  // without the port
    const uint64_t connectedAt;
    uint64_t lastReceive;
    bool welcomed = false;
    Stage stage = Stage::Newcomer;  // as the gatekeeper counts it
    uint64_t arrival = 0;           // order among newcomers
    bool roomless = false;          // greeted, in no room (the lobby, or idle)
    uint64_t roomlessOrder = 0;     // order among those
    bool behind = false;            // its backlog is over the soft bound: streams are dropped
    uint64_t behindSince = 0;
    uint64_t* queueDrops = nullptr;  // the server's count of streams dropped for being behind
    // A wrong password's answer waits until then; no other join is looked at meanwhile.
    uint64_t answerDueAt = 0;
    bool answerHeld = false;
    uint64_t lastWrongPassword = 0;  // when this connection last gave a wrong one (0: never)
    std::vector<uint8_t> heldAnswer;
    bool closing = false;        // cut off: input ignored, waiting for the transport to let go
    uint64_t closingSince = 0;
    std::string nickname;
    AppSpace* space = nullptr;   // set by Hello: the rooms of this client's app version
    bool inLobby = false;
    Room* room = nullptr;
    int32_t actor = 0;           // in `room`
    RateLimiter messages, bytes;

private:
    ServerTransport& transport;
    std::vector<uint8_t> batch[2];
};

}  // namespace netservice
