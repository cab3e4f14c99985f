/*
 * Counts connections by stage and, per address, newcomers, rooms, promised seats and wrong
 * passwords, to tell whether more may be taken on. A caller records each step it takes and later
 * undoes it with the same address and the same stage or seats, or the counts drift. Methods that
 * touch the counts hold the lock for their whole run, while At and Prune rely on the caller
 * holding it, as the mutex cannot be locked twice.
 */
#include "netservice/server/Gatekeeper.h"

#include <algorithm>

namespace netservice {

bool Gatekeeper::AddressNewcomersFull(const std::string& address) const {
    std::lock_guard<std::mutex> hold(lock);
    auto it = addresses.find(address);
    return it != addresses.end() && it->second.newcomers >= config.newcomersPerAddress;
}

std::string Gatekeeper::AdmitPlayer() const {
    std::lock_guard<std::mutex> hold(lock);
    return counts[uint8_t(Stage::Player)] >= config.maxClients ? "server full" : std::string();
}

Gatekeeper::PerAddress& Gatekeeper::At(const std::string& address, uint64_t now) {
    auto [it, fresh] = addresses.try_emplace(address);
    // While no wrong password is on record the limiter is rebuilt on each call, which is why Enter
    // and RoomCreated can pass 0 as the time. Once guessed is set it is left alone, or the tries
    // already spent would come back.
    if (fresh || !it->second.guessed) {
        double perMinute = config.passwordTriesPerMinute;
        it->second.passwords = RateLimiter(perMinute / 60.0, perMinute, now);
    }
    return it->second;
}

// An address is forgotten once it holds nothing and owes nothing.
void Gatekeeper::Prune(const std::string& address) {
    auto it = addresses.find(address);
    if (it == addresses.end()) return;
    const PerAddress& a = it->second;
    if (a.newcomers == 0 && a.rooms == 0 && !a.guessed) addresses.erase(it);
}

void Gatekeeper::Enter(const std::string& address, Stage stage) {
    std::lock_guard<std::mutex> hold(lock);
    ++counts[uint8_t(stage)];
    if (stage == Stage::Newcomer) ++At(address, 0).newcomers;
}

void Gatekeeper::Leave(const std::string& address, Stage stage) {
    std::lock_guard<std::mutex> hold(lock);
    --counts[uint8_t(stage)];
    if (stage != Stage::Newcomer) return;
    auto it = addresses.find(address);
    if (it != addresses.end() && it->second.newcomers > 0) --it->second.newcomers;
    Prune(address);
}

size_t Gatekeeper::AddressSeatLimit() const {
    // With 10000 clients and a share of 0.05 this gives 500 seats; with 1000 clients the share is
    // 50, and a largest room of 255 lifts it to 255.
    return std::max<size_t>(size_t(config.maxRoomSize), size_t(double(config.maxClients) * config.addressSeatShare));
}

bool Gatekeeper::MayCreateRoom(const std::string& address, size_t seats) const {
    std::lock_guard<std::mutex> hold(lock);
    auto it = addresses.find(address);
    if (it == addresses.end()) return seats <= AddressSeatLimit();
    return it->second.rooms < config.maxRoomsPerAddress && it->second.seats + seats <= AddressSeatLimit();
}

void Gatekeeper::RoomCreated(const std::string& address, size_t seats) {
    std::lock_guard<std::mutex> hold(lock);
    PerAddress& a = At(address, 0);
    ++a.rooms;
    a.seats += seats;
}

void Gatekeeper::RoomRemoved(const std::string& address, size_t seats) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = addresses.find(address);
    if (it != addresses.end()) {
        if (it->second.rooms > 0) --it->second.rooms;
        it->second.seats -= std::min(it->second.seats, seats);
    }
    Prune(address);
}

bool Gatekeeper::RoomResized(const std::string& address, size_t from, size_t to) {
    std::lock_guard<std::mutex> hold(lock);
    PerAddress& a = At(address, 0);
    const size_t others = a.seats - std::min(a.seats, from);
    // Growing from 20 to 50 with 100 seats held makes 80 + 50 = 130, refused under a limit of 120.
    // Shrinking passes even when the address is over its limit.
    if (to > from && others + to > AddressSeatLimit()) return false;
    a.seats = others + to;
    return true;
}

bool Gatekeeper::HasPasswordTry(const std::string& address, uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = addresses.find(address);
    if (it == addresses.end() || !it->second.guessed) return true;
    if (it->second.passwords.IsFull(now)) {  // the minute has passed: forget the address
        // Cleared before Prune, which keeps an address that is still marked.
        it->second.guessed = false;
        Prune(address);
        return true;
    }
    return it->second.passwords.CanSpend(1, now);
}

void Gatekeeper::WrongPassword(const std::string& address, uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    // Must come before the flag is set: a first wrong password then starts from a limiter built at
    // this time.
    PerAddress& a = At(address, now);
    a.guessed = true;
    a.passwords.Spend(1, now);
}

void Gatekeeper::Sweep(uint64_t now) {
    std::lock_guard<std::mutex> hold(lock);
    for (auto it = addresses.begin(); it != addresses.end();) {
        PerAddress& a = it->second;
        if (a.guessed && a.passwords.IsFull(now)) a.guessed = false;
        // Same test as in Prune, written out because the loop needs the iterator that erase hands
        // back.
        if (a.newcomers == 0 && a.rooms == 0 && !a.guessed) it = addresses.erase(it);
        else ++it;
    }
}

}  // namespace netservice
