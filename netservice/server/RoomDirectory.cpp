/*
 * Keeps one table, shared by all workers, of which worker holds which room and how many seats each
 * worker has promised. Place reserves seats for a name, Opened confirms the reservation, Reseat
 * and Describe keep it current, and Closed or a timeout gives it back. Listing changes and
 * removals are stamped from one rising mark, so a lobby can ask for just what happened since its
 * last look. Public methods take the mutex; those ending in Locked expect it to be held already.
 */
#include "netservice/server/RoomDirectory.h"

#include <algorithm>

namespace netservice {

// The returned index is the worker's identity in every other call, so entries must keep their
// positions.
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
    // An index out of range gives port 0 here, while SeatsPromised and RoomsOn use at() and throw.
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

RoomDirectory::Load RoomDirectory::TotalLoad() const {
    std::lock_guard<std::mutex> hold(lock);
    Load l;
    for (const Worker& w : workers) {
        l.promised += w.promised;
        l.rooms += w.rooms;
        // The comparison guards an unsigned subtraction. With 100 players, 90 promised and 4 lobby
        // seats, 6 are free; with 98 promised the worker is skipped instead of wrapping to a huge
        // number.
        if (w.players >= w.promised + lobbySeats) l.largestFree = std::max(l.largestFree, w.players - w.promised - lobbySeats);
    }
    return l;
}

// The single way out of the table, so that seats, room counts, pending and the per-app count stay
// in step with it. The iterator is invalid afterwards.
void RoomDirectory::RemoveLocked(std::map<Key, Entry>::iterator it) {
    Worker& w = workers[size_t(it->second.worker)];
    w.promised -= it->second.seats;
    --w.rooms;
    if (!it->second.opened) --pending;
    // Only a room that some lobby may have shown needs its removal reported.
    if (it->second.everListed) {
        gone.push_back({++mark, it->first.first, it->first.second, it->second.worker});
        if (gone.size() > kGoneKept) gone.pop_front();
    }
    auto count = roomsPerApp.find(it->first.first);
    if (count != roomsPerApp.end() && --count->second == 0) roomsPerApp.erase(count);
    rooms.erase(it);
}

size_t RoomDirectory::RoomsOf(const std::string& app) const {
    std::lock_guard<std::mutex> hold(lock);
    auto it = roomsPerApp.find(app);
    return it == roomsPerApp.end() ? 0 : it->second;
}

// Placements whose client never arrived give their seats and name back.
void RoomDirectory::ExpireLocked(uint64_t now) {
    // Without unconfirmed placements there is nothing to expire, which spares walking the whole
    // table on each call.
    if (pending == 0) return;
    for (auto it = rooms.begin(); it != rooms.end();) {
        // Taken before RemoveLocked, which erases the current entry.
        auto next = std::next(it);
        if (!it->second.opened && now - it->second.placedAt > placementTimeout) RemoveLocked(it);
        it = next;
    }
}

RoomDirectory::Placement RoomDirectory::Place(const std::string& app, const std::string& name, size_t seats,
                                              int asking, uint64_t now, size_t maxRooms) {
    std::lock_guard<std::mutex> hold(lock);
    // Stale reservations go first, so they block neither the name nor the seats asked for now.
    ExpireLocked(now);
    Placement p;
    auto it = rooms.find({app, name});
    if (it != rooms.end()) {
        // A worker that asks again before opening gets its own reservation back, without seats
        // being counted twice. An opened room, or one placed elsewhere, makes the name taken.
        if (it->second.worker == asking && !it->second.opened) p.worker = asking;
        else p.nameTaken = true;
        return p;
    }
    if (auto count = roomsPerApp.find(app); count != roomsPerApp.end() && count->second >= maxRooms) {
        p.versionFull = true;
        return p;
    }
    int best = -1;
    for (size_t i = 0; i < workers.size(); ++i) {
        const Worker& w = workers[i];
        // The lobby seats are held back on every worker, so rooms cannot fill it completely.
        if (w.promised + seats + lobbySeats > w.players) continue;
        // The least promised worker wins, and a tie goes to the one asking, which saves the client
        // a move. With 20, 12 and 12 promised, worker 2 asking gets 2; worker 0 asking gets 1, the
        // first of the equals.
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
    e.order = nextOrder++;
    rooms.emplace(Key{app, name}, e);
    ++roomsPerApp[app];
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
        e.order = nextOrder++;
        it = rooms.emplace(Key{app, name}, e).first;
        ++roomsPerApp[app];
        workers[size_t(worker)].promised += seats;
        ++workers[size_t(worker)].rooms;
        // Balanced by the decrement just below, as a new entry starts out unopened.
        ++pending;
    }
    // A repeated call finds the room opened and leaves pending alone.
    if (!it->second.opened) --pending;
    it->second.opened = true;
}

bool RoomDirectory::Reseat(const std::string& app, const std::string& name, size_t seats) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = rooms.find({app, name});
    if (it == rooms.end()) return true;
    Worker& w = workers[size_t(it->second.worker)];
    // What the worker has promised to its other rooms. With 50 promised, 10 of them here, that is
    // 40; asking for 20 on a worker for 55 players makes 60 and is refused with nothing changed.
    // Shrinking is always accepted.
    const size_t others = w.promised - std::min(w.promised, it->second.seats);
    if (seats > it->second.seats && others + seats > w.players) return false;
    w.promised = others + seats;
    it->second.seats = seats;
    return true;
}

void RoomDirectory::Describe(const std::string& app, const std::string& name, Card card) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = rooms.find({app, name});
    if (it == rooms.end()) return;
    Entry& e = it->second;
    // Compared before the new card is moved in. A hidden room's changes do not count, though its
    // card is still stored for RandomElsewhere.
    const bool listingChanged = card.listed != e.card.listed || (card.listed && !(card.listing == e.card.listing));
    e.card = std::move(card);
    if (listingChanged && (e.card.listed || e.everListed)) e.changed = ++mark;
    // Stays true once set, so RemoveLocked knows to report the room even if it was hidden before
    // it closed.
    e.everListed = e.everListed || e.card.listed;
}

void RoomDirectory::Closed(const std::string& app, const std::string& name) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = rooms.find({app, name});
    if (it != rooms.end()) RemoveLocked(it);
}

// A room that is placed but not yet opened is found as well, so a client can be sent to the worker
// that will open it.
int RoomDirectory::Find(const std::string& app, const std::string& name, uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    ExpireLocked(now);
    auto it = rooms.find({app, name});
    return it == rooms.end() ? -1 : it->second.worker;
}

int RoomDirectory::RandomElsewhere(const std::string& app, int excluding, const Table& expected,
                                   uint8_t maxPlayers) const {
    std::lock_guard<std::mutex> hold(lock);
    const Entry* best = nullptr;
    // Keys are ordered by app and then name, so one app's rooms lie next to each other and the
    // walk ends at the first other app.
    for (auto it = rooms.lower_bound({app, std::string()}); it != rooms.end() && it->first.first == app; ++it) {
        const Entry& e = it->second;
        if (!e.opened || e.worker == excluding || !e.card.randomJoinable) continue;
        if (maxPlayers != 0 && e.card.maxPlayers != maxPlayers) continue;
        bool fits = true;
        for (const auto& [key, value] : expected) {
            auto p = e.card.properties.find(key);
            if (p == e.card.properties.end() || !(p->second == value)) {
                fits = false;
                break;
            }
        }
        // Among the rooms that fit, the one entered in the directory first wins.
        if (fits && (!best || e.order < best->order)) best = &e;
    }
    return best ? best->worker : -1;
}

void RoomDirectory::ListedElsewhere(const std::string& app, int excluding, std::vector<RoomListing>& out) const {
    std::lock_guard<std::mutex> hold(lock);
    for (auto it = rooms.lower_bound({app, std::string()}); it != rooms.end() && it->first.first == app; ++it)
        if (it->second.worker != excluding && it->second.card.listed) out.push_back(it->second.card.listing);
}

// The result is the mark to pass as since next time. It is read under the same lock as the
// changes, so nothing falls between two calls.
uint64_t RoomDirectory::ListingChangesElsewhere(const std::string& app, int excluding, uint64_t since,
                                                std::vector<RoomListing>& out) const {
    std::lock_guard<std::mutex> hold(lock);
    auto removed = [&](const std::string& name) {
        RoomListing l;
        l.name = name;
        l.removed = true;
        out.push_back(std::move(l));
    };
    for (auto it = rooms.lower_bound({app, std::string()}); it != rooms.end() && it->first.first == app; ++it) {
        const Entry& e = it->second;
        if (e.worker == excluding || e.changed <= since) continue;
        // An unlisted room with a newer mark has been listed before, so the lobby is told to drop
        // it.
        if (e.card.listed) out.push_back(e.card.listing);
        else removed(it->first.second);
    }
    // Marks rise towards the back, so reading backwards can stop at the first old one: with since
    // 5 and marks 3, 6 and 8, it takes 8 and 6 and stops at 3.
    for (auto g = gone.rbegin(); g != gone.rend() && g->mark > since; ++g) {
        if (g->app != app || g->worker == excluding) continue;
        // A new room of the same name speaks for itself: it is this lobby's own, or its listing
        // goes out in this same batch.
        auto now = rooms.find({app, g->name});
        if (now != rooms.end() && (now->second.worker == excluding || now->second.changed > since)) continue;
        removed(g->name);
    }
    return mark;
}

// Read before ListedElsewhere, it makes a change that falls between the two calls show up again
// later instead of being missed.
uint64_t RoomDirectory::ChangeMark() const {
    std::lock_guard<std::mutex> hold(lock);
    return mark;
}

}  // namespace netservice
