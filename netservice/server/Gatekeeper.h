// Who may come in and how much each address may hold: connections by stage, newcomers and
// rooms per address, wrong passwords per address. Kept apart from the rooms so that one
// gatekeeper stands in front of every worker's room host; each call takes its lock, so the
// workers share it as it is. A check and the step after it are two calls: with W workers a
// bound can be passed by at most W-1 at one instant, never for long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "netservice/server/AddressCounters.h"
#include "netservice/server/RateLimiter.h"
#include "netservice/server/ServerConfig.h"

namespace netservice {

enum class Stage : uint8_t { Newcomer, Player, Closing };

class Gatekeeper final : public AddressCounters {
public:
    explicit Gatekeeper(const ServerConfig& config) : config(config) {}

    // Whether one more newcomer would be over the bound; the server then lets the oldest
    // newcomer (of that address) go, since an honest one says Hello within a round trip.
    bool NewcomersFull() const { return Count(Stage::Newcomer) >= config.newcomerSlots; }
    bool AddressNewcomersFull(const std::string& address) const;
    // Empty when a greeted newcomer may become a player.
    std::string AdmitPlayer() const;
    void Enter(const std::string& address, Stage stage);
    void Leave(const std::string& address, Stage stage);

    // AddressCounters: rooms per address and the seats they promise against the address's
    // share (5% of the service's players, at least one room of the largest size).
    bool MayCreateRoom(const std::string& address, size_t seats) const override;
    void RoomCreated(const std::string& address, size_t seats) override;
    void RoomRemoved(const std::string& address, size_t seats) override;
    bool RoomResized(const std::string& address, size_t from, size_t to) override;
    bool HasPasswordTry(const std::string& address, uint64_t now) override;
    void WrongPassword(const std::string& address, uint64_t now) override;
    size_t AddressSeatLimit() const;

    // Forgets addresses whose wrong passwords have been paid off.
    void Sweep(uint64_t now);

    size_t Count(Stage stage) const {
        std::lock_guard<std::mutex> hold(lock);
        return counts[uint8_t(stage)];
    }
    size_t AddressesKnown() const {
        std::lock_guard<std::mutex> hold(lock);
        return addresses.size();
    }

private:
    struct PerAddress {
        size_t newcomers = 0;
        size_t rooms = 0;
        size_t seats = 0;  // promised by its rooms
        bool guessed = false;  // `passwords` is in use
        RateLimiter passwords;
    };
    PerAddress& At(const std::string& address, uint64_t now);
    void Prune(const std::string& address);

    const ServerConfig& config;
    mutable std::mutex lock;
    std::unordered_map<std::string, PerAddress> addresses;
    size_t counts[3] = {};
};

}  // namespace netservice
