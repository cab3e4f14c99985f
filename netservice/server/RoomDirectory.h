// Which worker hosts which room, and how many seats each worker has promised. Every worker
// asks it before it opens a room, so a new room goes to the least-loaded worker and a join for
// a room elsewhere is sent there. Shared by the workers' threads: each call takes its lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "netservice/protocol/Records.h"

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
        int worker = -1;        // -1: no worker has the seats, or the version has all its rooms
        bool nameTaken = false;
        bool versionFull = false;  // the app version has `maxRooms` rooms over all workers
    };
    // Where a new room goes, asked by `asking`: a name placed on `asking` (the client followed its
    // placement here) stays there; otherwise the worker with the fewest promised seats that has
    // room for these, `asking` on a tie. A placement not opened within the timeout is forgotten.
    // Rooms (placed or open) of one app version are counted over every worker against `maxRooms`.
    Placement Place(const std::string& app, const std::string& name, size_t seats, int asking, uint64_t now,
                    size_t maxRooms = SIZE_MAX);
    // The room is open on its worker (its placement no longer expires); `players` in it now.
    void Opened(const std::string& app, const std::string& name, int worker, size_t seats, uint64_t now);
    void Closed(const std::string& app, const std::string& name);
    // The room's limit changed: it promises `seats` now. False (nothing changed) when more
    // seats do not fit its worker.
    bool Reseat(const std::string& app, const std::string& name, size_t seats);
    // The worker hosting (or given) that room; -1 if none.
    int Find(const std::string& app, const std::string& name, uint64_t now);
    size_t RoomsOf(const std::string& app) const;

    // What the other workers need to know of a room: how it shows in a lobby and whether a
    // random join may pick it. The hosting worker tells it on every change.
    struct Card {
        bool listed = false;  // in room lists (open and visible)
        RoomListing listing;
        bool randomJoinable = false;  // listed, no password, a seat free
        uint8_t maxPlayers = 0;       // the room's own limit (0: none)
        Table properties;             // all of them: a random join may ask for any
    };
    void Describe(const std::string& app, const std::string& name, Card card);
    // The oldest room on a worker other than `excluding` that a random join with these wishes
    // may enter (as a room there would judge it); the worker, -1 if none.
    int RandomElsewhere(const std::string& app, int excluding, const Table& expected, uint8_t maxPlayers) const;
    // Listings of rooms on workers other than `excluding`: all listed ones, for a full list.
    void ListedElsewhere(const std::string& app, int excluding, std::vector<RoomListing>& out) const;
    // What changed in their listings after `since` (rooms gone or no longer listed come as
    // removed); returns the mark to ask from next time.
    uint64_t ListingChangesElsewhere(const std::string& app, int excluding, uint64_t since,
                                     std::vector<RoomListing>& out) const;
    uint64_t ChangeMark() const;

    size_t SeatsPromised(int worker) const;
    size_t RoomsOn(int worker) const;
    // What another node needs to know of this one's load: the seats its rooms promise, the most
    // seats a new room could have on its emptiest worker, and its rooms.
    struct Load {
        size_t promised = 0, largestFree = 0, rooms = 0;
    };
    Load TotalLoad() const;

private:
    struct Entry {
        int worker = -1;
        size_t seats = 0;
        bool opened = false;      // false: placed, the client is on its way
        uint64_t placedAt = 0;
        uint64_t order = 0;       // of placement: oldest first for random joins
        Card card;
        bool everListed = false;  // a lobby may show it: its end must be told
        uint64_t changed = 0;     // change mark of its last listing change
    };
    struct Gone {  // a listed room that closed, kept for the lobbies still to hear of it
        uint64_t mark;
        std::string app, name;
        int worker;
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
    std::map<std::string, size_t> roomsPerApp;
    std::deque<Gone> gone;  // oldest first, at most kGoneKept
    static constexpr size_t kGoneKept = 8192;
    uint64_t mark = 0, nextOrder = 1;
    size_t pending = 0;
};

}  // namespace netservice
