// Tunables of the room server; the defaults are what the shipped server runs with.
#pragma once
#include <cstddef>
#include <cstdint>

#include "netservice/protocol/SendGrid.h"
#include "netservice/protocol/WireLimits.h"

namespace netservice {

struct ServerConfig {
    // Connections come in two pools so that a flood of newcomers never takes a player's
    // slot: players (greeted) up to maxClients, newcomers (not yet greeted) up to
    // newcomerSlots. One ENet host holds 4095 peers; the shipped split fills 4000 of them.
    size_t maxClients = 3500;
    size_t newcomerSlots = 500;
    size_t newcomersPerAddress = 32;   // phones behind one carrier share addresses: generous
    // Greeted clients in no room (browsing the lobby, or idle), per worker and per address of
    // it. A worker's rooms promise at most maxClients less roomlessSlots seats, so its players
    // never pass maxClients. Past either bound the oldest of the address holding the most goes.
    size_t roomlessSlots = 250;
    size_t roomlessPerAddress = 64;
    size_t maxRooms = 1000;            // per app version
    size_t maxRoomsPerAddress = 32;
    // A room's player limit lies in 1..maxRoomSize, at creation and in every change; a room
    // created with no limit (0) gets defaultRoomSize. The seats one address's rooms promise
    // together stay within this share of the service's players, so a few addresses cannot
    // take every seat from everyone else's new rooms. A maxRoomSize of 255 bounds nothing
    // (0 then stays "no limit"), for tests of what clients do with such rooms.
    uint8_t maxRoomSize = 20;
    uint8_t defaultRoomSize = 13;
    double addressSeatShare = 0.05;

    uint64_t helloTimeoutMicros = 3'000'000;   // a connection that never says Hello
    uint64_t idleTimeoutMicros = 15'000'000;   // no message at all (clients ping every second)
    uint64_t lobbyUpdateMicros = 1'000'000;    // room list changes go out at most this often
    uint64_t flushMicros = 0;                  // outgoing batches are sent this often; 0: every Service()
    // A room's members send on the instants of one grid (the clients' own: streams
    // `gridStreamsPerSecond`, calls every `gridCallStepSeconds`), but a frame loop sends up to
    // a frame late. What comes for a room after an instant waits for the rest, to leave in one
    // datagram per member: until every member was heard since the instant, or at a stream
    // instant as many as sent at the last one, or elsewhere nothing came for
    // `gatherQuietMicros`; never past `gatherWindowMicros`. Arrivals up to `gatherEarlyMicros`
    // before the instant (clocks a little ahead) count to it. 0: no wait.
    uint64_t gatherWindowMicros = 16'000;
    uint64_t gatherQuietMicros = 2'000;
    uint64_t gatherEarlyMicros = 2'000;
    double gridStreamsPerSecond = kDefaultStreamRate;
    double gridCallStepSeconds = kDefaultCallStepSeconds;
    uint64_t kickGraceMicros = 2'000'000;      // a cut-off peer is dropped after this even if it lingers
    uint64_t statsLogMicros = 60'000'000;      // the counters go to the log this often
    // The clock's reading at which the room clock starts; 0: when the server starts. Workers
    // of one service share it, so a client that moves between them keeps one network time.
    uint64_t clockOriginMicros = 0;

    // Per client: messages and bytes per second with a burst allowance.
    double messagesPerSecond = 300;
    double messageBurst = 600;
    double bytesPerSecond = 96 * 1024;
    double byteBurst = 384 * 1024;
    // What waits to go out to one client. Above the soft bound its streams are dropped;
    // a client above the hard bound, or above the soft one for longer than the grace, is cut.
    // A joiner catching up on a full event cache (256 KiB) over a slow link stays within them.
    size_t backlogSoftBytes = 128 * 1024;
    size_t backlogHardBytes = 1024 * 1024;
    uint64_t backlogGraceMicros = 5'000'000;

    // Wrong passwords: a budget per address (across reconnects), and per room a delay before
    // each wrong answer goes out, doubling with every wrong guess up to the maximum.
    double passwordTriesPerMinute = 10;
    // And per room, over every address: past this many wrong answers in a minute every
    // password join of the room is refused until the minute is over (the right one too).
    uint32_t roomWrongPasswordsPerMinute = 10;
    uint64_t wrongPasswordDelayMicros = 250'000;
    uint64_t maxWrongPasswordDelayMicros = 8'000'000;

    // Per room, and the part of it one member other than the master may fill.
    size_t cacheMaxEntries = 1000;
    size_t cacheMaxBytes = 256 * 1024;
    size_t maxRoomPropertyBytes = 8 * 1024;
    double memberShare = 0.25;
    // Player numbers are handed out in order up to maxActorNumber; past it a left member's
    // number is given again, but only once it has been free this long and nothing of it
    // (views, their ids, cached events) remains in the room.
    int32_t maxActorNumber = kMaxActor;
    uint64_t actorReuseWaitMicros = 300'000'000;
    // Joins of one room from one address, a second (with a burst): a join-and-leave loop gives
    // out numbers no faster than this.
    double roomJoinsPerAddressPerSecond = 2;
    double roomJoinBurstPerAddress = 10;
};

}  // namespace netservice
