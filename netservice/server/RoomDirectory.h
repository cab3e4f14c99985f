// Which worker hosts which room, and how many seats each worker has promised. Every worker
// asks it before it opens a room, so a new room goes to the least-loaded worker and a join for
// a room elsewhere is sent there. Shared by the workers' threads: each call takes its lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace netservice {

class RoomDirectory {
public:
    // A worker takes rooms only while the seats they promise fit its players less `lobbySeats`
    // (kept for those who visit its lobby): every seat of a room placed there has a slot on its
    // host, so a worker that takes no more rooms still lets its rooms' late joiners in.
    explicit RoomDirectory(size_t lobbySeats = 0, uint64_t placementTimeoutMicros = 15'000'000)
        : lobbySeats(lobbySeats), placementTimeout(placementTimeoutMicros) {}

    // Returns the worker's index. `players`: how many players its host holds.
    int AddWorker(uint16_t port, size_t players);
    void SetPort(int worker, uint16_t port);
    uint16_t PortOf(int worker) const;
    size_t WorkerCount() const;

    // Seats a room of `maxPlayers` promises (0: no limit of its own).
    static size_t SeatsOf(uint8_t maxPlayers) { return maxPlayers == 0 ? 255 : maxPlayers; }

    struct Placement {
        int worker = -1;        // -1: no worker has the seats
        bool nameTaken = false;
    };
    // Where a new room goes, asked by `asking`: a name placed on `asking` (the client followed its
    // placement here) stays there; otherwise the worker with the fewest promised seats that has
    // room for these, `asking` on a tie. A placement not opened within the timeout is forgotten.
    Placement Place(const std::string& app, const std::string& name, size_t seats, int asking, uint64_t now);
    // The room is open on its worker (its placement no longer expires); `players` in it now.
    void Opened(const std::string& app, const std::string& name, int worker, size_t seats, uint64_t now);
    void Occupancy(const std::string& app, const std::string& name, size_t players, bool open);
    void Closed(const std::string& app, const std::string& name);
    // The worker hosting (or given) that room; -1 if none.
    int Find(const std::string& app, const std::string& name, uint64_t now);
    // A worker other than `excluding` with an open room of that app version that has a free seat; -1 if none.
    int WorkerWithFreeSeats(const std::string& app, int excluding) const;

    size_t SeatsPromised(int worker) const;
    size_t RoomsOn(int worker) const;

private:
    struct Entry {
        int worker = -1;
        size_t seats = 0, players = 0;
        bool open = true;
        bool opened = false;      // false: placed, the client is on its way
        uint64_t placedAt = 0;
    };
    struct Worker {
        uint16_t port = 0;
        size_t players = 0, promised = 0, rooms = 0;
    };
    using Key = std::pair<std::string, std::string>;
    void ExpireLocked(uint64_t now);
    void RemoveLocked(std::map<Key, Entry>::iterator it);

    size_t lobbySeats;
    uint64_t placementTimeout;
    mutable std::mutex lock;
    std::vector<Worker> workers;
    std::map<Key, Entry> rooms;
    size_t pending = 0;
};

}  // namespace netservice
