// One room: its players and master client, properties, network views and event cache, and
// the relay of calls and streams between its members. Every operation checks the sender's
// standing first and changes nothing when a check fails.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "netservice/protocol/MessageTable.h"
#include "netservice/server/EventCache.h"
#include "netservice/server/ServerContext.h"
#include "netservice/server/ViewTable.h"

namespace netservice {

class AppSpace;

class Room {
public:
    Room(ServerContext& ctx, AppSpace& space, std::string name, std::string password, RoomOptions options,
         Table properties, uint64_t creationOrder);

    const std::string& Name() const { return name; }
    uint64_t CreationOrder() const { return creationOrder; }
    ErrorCode CheckJoin(const std::string& password) const;
    bool HasPassword() const { return !password.empty(); }
    bool FitsRandom(const Table& expected, uint8_t maxPlayers) const;
    // Closed and hidden rooms are not in the lobby list.
    bool Listed() const { return options.isVisible && options.isOpen; }
    RoomListing Listing() const;
    bool Empty() const { return players.empty(); }
    size_t PlayerCount() const { return players.size(); }
    int32_t Master() const { return master; }
    const EventCache& Cache() const { return cache; }
    const ViewTable& Views() const { return views; }

    void Join(ClientConnection& c, bool created);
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

private:
    void Broadcast(const Message& m, int32_t exceptActor = 0);
    void BroadcastFramed(Channel channel, const std::vector<uint8_t>& framed, int32_t exceptActor);
    int32_t EffectiveOwner(const ViewRecord& v) const { return v.owner != 0 ? v.owner : master; }
    bool ViewIdsAllowed(const ClientConnection& c, const Instantiate& m) const;
    void DestroyObject(int32_t root);
    void CleanUpAfter(int32_t actor);
    void ChooseMaster();
    void ListingChanged();

    ServerContext& ctx;
    AppSpace& space;
    const std::string name;
    const std::string password;  // never leaves the server
    RoomOptions options;
    Table properties;
    const uint64_t creationOrder;
    std::map<int32_t, ClientConnection*> players;  // by actor number, lowest first
    int32_t nextActor = 1;
    int32_t master = 0;
    ViewTable views;
    EventCache cache;
};

}  // namespace netservice
