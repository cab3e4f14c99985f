// Everything of one app version: its rooms and its lobby. Versions never see each other.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "netservice/server/Room.h"

namespace netservice {

class RoomDirectory;

class AppSpace {
public:
    AppSpace(ServerContext& ctx, std::string version) : ctx(ctx), version(std::move(version)) {}

    Room* FindRoom(const std::string& name);
    Room* CreateRoom(std::string name, std::string password, RoomOptions options, Table properties,
                     std::string creatorAddress);
    void RemoveRoomIfEmpty(Room* room);
    // Every room that fits, oldest first.
    std::vector<Room*> RandomCandidates(const Table& expected, uint8_t maxPlayers);

    // The lobby shows the rooms the other workers host too, from the directory they share, and
    // those of the other nodes (`remote`, one directory worker per node) if there are any.
    void ShareLobbyWith(RoomDirectory* directory, int worker, RoomDirectory* remote = nullptr);
    void JoinLobby(ClientConnection& c);
    void LeaveLobby(ClientConnection& c);
    void MarkDirty(const std::string& roomName) { dirty.insert(roomName); }
    // Sends the changed listings to the lobby, at most once per lobbyUpdateMicros.
    void FlushLobby(uint64_t now);

    size_t RoomCount() const { return rooms.size(); }
    bool Unused() const { return rooms.empty() && clients == 0; }
    const std::string& Version() const { return version; }
    int clients = 0;

private:
    ServerContext& ctx;
    const std::string version;
    std::map<std::string, std::unique_ptr<Room>> rooms;
    std::set<ClientConnection*> lobby;
    std::set<std::string> dirty;
    uint64_t lastLobbyFlush = 0;
    RoomDirectory* directory = nullptr;
    int worker = -1;
    uint64_t othersSeen = 0;       // the directory's change mark this lobby has passed on
    RoomDirectory* remote = nullptr;
    uint64_t remoteSeen = 0;
    uint64_t lastRemoteCheck = 0;
    uint64_t lastOthersCheck = 0;
    uint64_t nextCreationOrder = 1;
};

}  // namespace netservice
