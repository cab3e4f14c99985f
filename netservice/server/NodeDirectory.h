// What a node's workers ask of the other nodes of the service (other roomserver processes,
// on this machine or others): their rooms, a new room's name and place, the bounds per address
// that hold over all of them. Every call returns at once; what needs the shared store is
// answered later through TakeAnswers, so a worker's tick never waits for it. Without one (no
// store configured) a node is the whole service, as a single process always was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/server/RoomDirectory.h"

namespace netservice {

class NodeDirectory {
public:
    virtual ~NodeDirectory() = default;

    // The other nodes' rooms as last read, one directory "worker" per node: lobbies list them,
    // joins by name and random joins look them up, and the answer is the node's address.
    virtual RoomDirectory& Remote() = 0;
    struct Address {
        std::string host;
        uint16_t port = 0;
    };
    // False when that node is gone.
    virtual bool AddressOf(int remoteNode, Address& out) const = 0;

    // A new room's name, claimed over every node, and the node it goes on.
    struct Claim {
        uint64_t token = 0;  // the asker's, handed back with the answer
        int worker = 0;      // whose TakeAnswers gets it
        std::string app, name, address;
        size_t seats = 0, maxRooms = 0, maxRoomsPerAddress = 0;
    };
    enum class Verdict : uint8_t {
        Here,         // this node has the name and opens the room
        Elsewhere,    // another node is to open it: `where`
        NameTaken,    // a room of that name is open, or placed, on another node
        VersionFull,  // the app version has maxRooms rooms over all nodes
        AddressFull,  // the address has all the rooms it may have over all nodes
        NoSeats,      // no node has the seats
        Alone,        // the store is out of reach: this node decides by itself
    };
    struct Answer {
        uint64_t token = 0;
        Verdict verdict = Verdict::Alone;
        Address where;
        std::string node;  // the node that has the name, for the messages
    };
    // False when the store is out of reach now: the asker decides alone at once.
    virtual bool Ask(Claim claim) = 0;
    // The answers for `worker` that came in since the last call.
    virtual void TakeAnswers(int worker, std::vector<Answer>& out) = 0;

    // This node's rooms, as its workers see them; the store hears of them in the background.
    virtual void Opened(const std::string& app, const std::string& name, const std::string& creatorAddress) = 0;
    virtual void Describe(const std::string& app, const std::string& name, const RoomDirectory::Card& card) = 0;
    virtual void Closed(const std::string& app, const std::string& name, const std::string& creatorAddress) = 0;

    // Wrong passwords per address over all nodes (this node's own gatekeeper counts its own).
    virtual bool PasswordTriesLeft(const std::string& address) const = 0;
    virtual void WrongPassword(const std::string& address) = 0;
};

}  // namespace netservice
