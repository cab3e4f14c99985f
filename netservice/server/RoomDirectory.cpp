#include "netservice/server/RoomDirectory.h"

namespace netservice {

int RoomDirectory::AddWorker(uint16_t port, size_t players) {
    std::lock_guard<std::mutex> hold(lock);
    workers.push_back({port, players, 0, 0});
    return int(workers.size()) - 1;
}

void RoomDirectory::SetPort(int worker, uint16_t port) {
    std::lock_guard<std::mutex> hold(lock);
    if (worker >= 0 && size_t(worker) < workers.size()) workers[size_t(worker)].port = port;
}

uint16_t RoomDirectory::PortOf(int worker) const {
    std::lock_guard<std::mutex> hold(lock);
    return worker >= 0 && size_t(worker) < workers.size() ? workers[size_t(worker)].port : 0;
}

size_t RoomDirectory::WorkerCount() const {
    std::lock_guard<std::mutex> hold(lock);
    return workers.size();
}

size_t RoomDirectory::SeatsPromised(int worker) const {
    std::lock_guard<std::mutex> hold(lock);
    return workers.at(size_t(worker)).promised;
}

size_t RoomDirectory::RoomsOn(int worker) const {
    std::lock_guard<std::mutex> hold(lock);
    return workers.at(size_t(worker)).rooms;
}

void RoomDirectory::RemoveLocked(std::map<Key, Entry>::iterator it) {
    Worker& w = workers[size_t(it->second.worker)];
    w.promised -= it->second.seats;
    --w.rooms;
    if (!it->second.opened) --pending;
    rooms.erase(it);
}

// Placements whose client never arrived give their seats and name back.
void RoomDirectory::ExpireLocked(uint64_t now) {
    if (pending == 0) return;
    for (auto it = rooms.begin(); it != rooms.end();) {
        auto next = std::next(it);
        if (!it->second.opened && now - it->second.placedAt > placementTimeout) RemoveLocked(it);
        it = next;
    }
}

RoomDirectory::Placement RoomDirectory::Place(const std::string& app, const std::string& name, size_t seats,
                                              int asking, uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    ExpireLocked(now);
    Placement p;
    auto it = rooms.find({app, name});
    if (it != rooms.end()) {
        if (it->second.worker == asking && !it->second.opened) p.worker = asking;
        else p.nameTaken = true;
        return p;
    }
    int best = -1;
    for (size_t i = 0; i < workers.size(); ++i) {
        const Worker& w = workers[i];
        if (w.promised + seats + lobbySeats > w.players) continue;
        if (best < 0 || w.promised < workers[size_t(best)].promised ||
            (w.promised == workers[size_t(best)].promised && int(i) == asking))
            best = int(i);
    }
    if (best < 0) return p;
    Worker& w = workers[size_t(best)];
    w.promised += seats;
    ++w.rooms;
    Entry e;
    e.worker = best;
    e.seats = seats;
    e.placedAt = now;
    rooms.emplace(Key{app, name}, e);
    ++pending;
    p.worker = best;
    return p;
}

void RoomDirectory::Opened(const std::string& app, const std::string& name, int worker, size_t seats, uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = rooms.find({app, name});
    if (it == rooms.end()) {
        // Opened without asking first (a worker on its own): counted all the same.
        Entry e;
        e.worker = worker;
        e.seats = seats;
        e.placedAt = now;
        it = rooms.emplace(Key{app, name}, e).first;
        workers[size_t(worker)].promised += seats;
        ++workers[size_t(worker)].rooms;
        ++pending;
    }
    if (!it->second.opened) --pending;
    it->second.opened = true;
}

void RoomDirectory::Occupancy(const std::string& app, const std::string& name, size_t players, bool open) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = rooms.find({app, name});
    if (it == rooms.end()) return;
    it->second.players = players;
    it->second.open = open;
}

void RoomDirectory::Closed(const std::string& app, const std::string& name) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = rooms.find({app, name});
    if (it != rooms.end()) RemoveLocked(it);
}

int RoomDirectory::Find(const std::string& app, const std::string& name, uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    ExpireLocked(now);
    auto it = rooms.find({app, name});
    return it == rooms.end() ? -1 : it->second.worker;
}

int RoomDirectory::WorkerWithFreeSeats(const std::string& app, int excluding) const {
    std::lock_guard<std::mutex> hold(lock);
    for (auto it = rooms.lower_bound({app, std::string()}); it != rooms.end() && it->first.first == app; ++it) {
        const Entry& e = it->second;
        if (e.opened && e.open && e.worker != excluding && e.players < e.seats) return e.worker;
    }
    return -1;
}

}  // namespace netservice
