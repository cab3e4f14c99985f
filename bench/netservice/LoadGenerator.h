// Drives many room-service clients over ENet from a few threads: K rooms of N clients, each
// streaming nine 16-bit values several times a second plus one remote call a second, and
// measures what the other members receive. In echo mode the same packets go to a bare ENet
// relay that passes them to the sender's room mates: the floor under the service.
#pragma once
#include <cstdint>
#include <string>

namespace netbench {

struct LoadConfig {
    int rooms = 1;
    int perRoom = 20;
    double streamHz = 8;
    double rpcHz = 1;
    int threads = 8;
    uint16_t port = 0;
    double warmupSeconds = 1;
    double measureSeconds = 2;
    bool echo = false;  // talk to the bare ENet relay, not the room server
    // Streams sent on the room's grid of the shared clock (every member of a room at the same
    // instants, as the game's clients do), each send up to `alignSpreadMs` late (a frame loop's
    // lateness); false: each client on a phase of its own.
    bool aligned = true;
    double alignSpreadMs = 0;
    // Every room on the same phase of the grid (the rooms of a worker burst together) instead
    // of the phase each room's name gives it, as the game's clients do.
    bool onePhase = false;
    // Room names: this and the room's number (loads on several nodes of one service need their own).
    std::string roomPrefix = "bench-";
};

struct LoadResult {
    int clientsReady = 0;       // in their room (or connected, for the bare relay)
    double messagesPerSecond = 0;  // delivered to clients during the measurement
    double p50Ms = 0, p99Ms = 0;   // one way: sender's send to a receiver's receive
    uint64_t samples = 0;
    // Of what was sent in the window, the share each receiver got (19 per message in a room of 20).
    double streamsDelivered = 0, callsDelivered = 0;
    int moved = 0;  // clients that followed their room to another worker
    std::string error;
};

// Runs the load against a server already listening on 127.0.0.1:config.port.
// `onMeasureStart` / `onMeasureEnd` run on the calling thread at the edges of the window.
LoadResult RunLoad(const LoadConfig& config, void (*onMeasureStart)(void*), void (*onMeasureEnd)(void*), void* user);

}  // namespace netbench
