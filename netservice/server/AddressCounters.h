// What one address holds and has spent across the whole service: the rooms it created and the
// seats they promise, its wrong passwords. One process counts them in its Gatekeeper; nodes
// that share a store would count them there, behind the same calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace netservice {

class AddressCounters {
public:
    virtual ~AddressCounters() = default;
    // One more room of `seats` (0: only the count of rooms is asked about).
    virtual bool MayCreateRoom(const std::string& address, size_t seats) const = 0;
    virtual void RoomCreated(const std::string& address, size_t seats) = 0;
    virtual void RoomRemoved(const std::string& address, size_t seats) = 0;
    // A room of the address promises `to` seats instead of `from`: false (nothing changed) past its share.
    virtual bool RoomResized(const std::string& address, size_t from, size_t to) = 0;
    // A wrong password costs the address a try; false when it has none left.
    virtual bool HasPasswordTry(const std::string& address, uint64_t now) = 0;
    virtual void WrongPassword(const std::string& address, uint64_t now) = 0;
};

}  // namespace netservice
