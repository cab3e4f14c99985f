// Tunables of the room server; the defaults are what the shipped server runs with.
#pragma once
#include <cstddef>
#include <cstdint>

namespace netservice {

struct ServerConfig {
    size_t maxRooms = 1000;
    size_t maxClients = 4000;
    uint64_t helloTimeoutMicros = 10'000'000;  // a connection that never says Hello
    uint64_t idleTimeoutMicros = 15'000'000;   // no message at all (clients ping every second)
    uint64_t lobbyUpdateMicros = 1'000'000;    // room list changes go out at most this often
    uint64_t flushMicros = 0;                  // outgoing batches are sent this often; 0: every Service()
    uint64_t kickGraceMicros = 2'000'000;      // a cut-off peer is dropped after this even if it lingers

    // Per client: messages and bytes per second with a burst allowance.
    double messagesPerSecond = 300;
    double messageBurst = 600;
    double bytesPerSecond = 96 * 1024;
    double byteBurst = 384 * 1024;
    double passwordTriesPerMinute = 10;        // wrong passwords cost a try; joins stop when none is left

    // Per room.
    size_t cacheMaxEntries = 1000;
    size_t cacheMaxBytes = 256 * 1024;
    size_t maxRoomPropertyBytes = 8 * 1024;
};

}  // namespace netservice
