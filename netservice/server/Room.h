// One room: its players and master client, properties, network views and event cache, and
// the relay of calls and streams between its members. Every operation checks the sender's
// standing first and changes nothing when a check fails.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "netservice/protocol/MessageTable.h"
#include "netservice/server/EventCache.h"
#include "netservice/server/RateLimiter.h"
#include "netservice/server/ServerContext.h"
#include "netservice/server/ViewTable.h"

namespace netservice {

class AppSpace;

class Room {
public:
    Room(ServerContext& ctx, AppSpace& space, std::string name, std::string password, RoomOptions options,
         Table properties, uint64_t creationOrder, std::string creatorAddress);

    const std::string& Name() const { return name; }
    uint64_t CreationOrder() const { return creationOrder; }
    // Ok, or why a join with this password is refused (with a text for the refusal).
    ErrorCode CheckJoin(const std::string& password, std::string* why = nullptr) const;
    // Wrong guesses at this room's password are answered after a delay that grows with each.
    uint64_t WrongGuessDelay(uint64_t now);
    // The room's budget of wrong answers a minute, shared by all who guess: while it is spent,
    // no password join is looked at.
    bool PasswordShut(uint64_t now) const;
    void NoteWrongPassword(uint64_t now);
    // This address may join this room once more now (its joins a second are bounded).
    bool JoinAllowedFrom(const std::string& address) const;
    const std::string& CreatorAddress() const { return creatorAddress; }
    bool HasPassword() const { return !password.empty(); }
    // Removed by the master: that connection and that nickname stay out for the room's life.
    bool Banned(const ClientConnection& c) const;
    bool FitsRandom(const Table& expected, uint8_t maxPlayers) const;
    // Closed and hidden rooms are not in the lobby list.
    bool Listed() const { return options.isVisible && options.isOpen; }
    RoomListing Listing() const;
    bool Empty() const { return players.empty(); }
    size_t PlayerCount() const { return players.size(); }
    int32_t Master() const { return master; }
    const EventCache& Cache() const { return cache; }
    const ViewTable& Views() const { return views; }
    const Table& Properties() const { return properties; }
    const RoomOptions& Options() const { return options; }
    // Refusal text when a room created with these properties could not be told to a joiner.
    static std::string PropertiesProblem(const Table& properties, size_t maxBytes);

    // Sends JoinedRoom and what a newcomer catches up on; false (and nothing changed) when
    // the room as it would be cannot be told to the newcomer.
    bool Join(ClientConnection& c, bool created);
    void Leave(ClientConnection& c, LeaveReason reason);

    void OnSetProperties(ClientConnection& c, SetRoomProperties& m);
    void OnNicknameChanged(ClientConnection& c);
    void OnInstantiate(ClientConnection& c, Instantiate& m);
    void OnDestroy(ClientConnection& c, const Destroy& m);
    void OnRequestOwnership(ClientConnection& c, const RequestOwnership& m);
    void OnTransferOwnership(ClientConnection& c, const TransferOwnership& m);
    void OnRpc(ClientConnection& c, Rpc& m);
    void OnStream(ClientConnection& c, StreamUpdate& m);
    void OnRemovePlayer(ClientConnection& c, const RemovePlayer& m);

    // A member's packet came in (at `serverTime`, the room clock in microseconds).
    void NoteArrival(ClientConnection& c, uint64_t serverTime);
    // True while what goes out to the members should wait for more of this instant's arrivals.
    bool Gathering(uint64_t serverTime) const;

private:
    void Broadcast(const Message& m, int32_t exceptActor = 0);
    void BroadcastFramed(Channel channel, const std::vector<uint8_t>& framed, int32_t exceptActor);
    int32_t EffectiveOwner(const ViewRecord& v) const { return v.owner != 0 ? v.owner : master; }
    bool ViewIdsAllowed(const ClientConnection& c, const Instantiate& m) const;
    void DestroyObject(int32_t root);
    void CleanUpAfter(int32_t actor);
    void ChooseMaster();
    void ListingChanged();
    bool WithinCacheShare(const ClientConnection& c, size_t bytes) const;
    JoinedRoom Description(int32_t actor, bool created, const std::string& nickname) const;
    size_t MemberBudget(size_t whole) const { return size_t(double(whole) * ctx.config.memberShare); }

    ServerContext& ctx;
    AppSpace& space;
    const std::string name;
    const std::string password;  // never leaves the server
    RoomOptions options;
    Table properties;
    const uint64_t creationOrder;
    const std::string creatorAddress;
    std::map<std::string, int32_t> writerOf;  // property key -> the actor who last set it
    uint32_t wrongGuesses = 0;
    uint64_t lastWrongGuess = 0;
    uint64_t wrongMinuteStart = 0;  // the minute the budget counts in
    uint32_t wrongThisMinute = 0;
    // The number a newcomer gets now (0: none free yet), and taking it.
    int32_t FreeNumber() const;
    void TakeNumber(int32_t actor);
    bool Reusable(int32_t actor) const;

    std::set<std::pair<PeerId, uint64_t>> bannedConnections;  // peer and its connection time
    std::set<std::string> bannedNicknames;
    std::map<int32_t, ClientConnection*> players;  // by actor number, lowest first
    std::map<int32_t, uint64_t> joinOrder;          // actor -> when it came, in join order
    uint64_t joins = 0;
    std::deque<std::pair<int32_t, uint64_t>> freed;  // left members' numbers, oldest first
    static constexpr size_t kFreedKept = 65536;
    int32_t nextActor = 1;
    mutable std::map<std::string, RateLimiter> joinsFrom;  // by address; forgotten once full again
    int32_t master = 0;
    ViewTable views;
    EventCache cache;
    // The instant being gathered: its call slot, members heard since it, the last arrival.
    int64_t SlotAt(uint64_t serverTime) const;
    const double phase;
    const double callRate;
    bool StreamSlot(int64_t slot) const;
    int64_t gatherSlot = INT64_MIN;
    size_t heardInSlot = 0;
    size_t heardAtLastStream = 0;  // members heard at the last stream instant: who to wait for at the next
    uint64_t lastArrival = 0;
};

}  // namespace netservice
