// Drives many room-service clients over ENet from a few threads: K rooms of N clients, each
// streaming nine 16-bit values several times a second plus remote calls made at random moments
// and, as the game does, held to the room's call grid, and measures what the other members
// receive. The clients come from many loopback addresses (127.0.x.y, one per load host), as
// players do, so the server's per-address limits stay as they are. In echo mode the same
// packets go to a bare ENet relay that passes them to the sender's room mates: the floor under
// the service.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace netbench {

struct LoadConfig {
    int rooms = 1;
    int perRoom = 20;
    double streamHz = 8;
    double rpcHz = 1;
    // Calls wait for the next instant of the room's call grid (the stream period cut into
    // steps of about this many ms, as the game's client holds them); 0: each leaves at once.
    double callStepMs = 31.25;
    int threads = 8;
    int hosts = 0;  // load hosts (ENet hosts, each on its own address); 0: one per 25 rooms
    uint16_t port = 0;
    std::vector<uint16_t> echoPorts;  // the bare relay's hosts; room r goes to r % size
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
    double p50Ms = 0, p99Ms = 0, p999Ms = 0;  // one way: the datagram's send to a receiver's receive
    double callP50Ms = 0, callP99Ms = 0, callP999Ms = 0;  // a call from the game's call, hold included
    uint64_t samples = 0;
    // Datagrams a second the clients sent (the server's in) and received (its out), over the window.
    double datagramsIn = 0, datagramsOut = 0;
    // Of what was sent in the window, the share each receiver got (19 per message in a room of 20).
    double streamsDelivered = 0, callsDelivered = 0;
    int moved = 0;  // clients that followed their room to another worker
    std::string error;
};

// Runs the load against a server already listening on 127.0.0.1:config.port.
// `onMeasureStart` / `onMeasureEnd` run on the calling thread at the edges of the window.
LoadResult RunLoad(const LoadConfig& config, void (*onMeasureStart)(void*), void (*onMeasureEnd)(void*), void* user);

}  // namespace netbench
