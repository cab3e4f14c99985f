/*
 * Keeps the rooms of one app version and tells the clients in its lobby about them. Joining the
 * lobby brings one full list; after that, names gathered in the dirty set turn into listings only
 * when FlushLobby runs, so several changes to one room between flushes cost one entry. Rooms
 * hosted elsewhere come from up to two directories, each read from its own change mark, and travel
 * in the same messages.
 */
#include "netservice/server/AppSpace.h"

#include <algorithm>

#include "netservice/protocol/PacketCodec.h"
#include "netservice/server/RoomDirectory.h"

namespace netservice {

namespace {

// Splits listings into RoomList messages that each fit one reliable message; only the first
// of a full list says "full", the rest merge into it.
std::vector<std::vector<uint8_t>> FrameListings(std::vector<RoomListing> listings, bool full) {
    std::vector<std::vector<uint8_t>> out;
    RoomList msg;
    msg.full = full;
    size_t bytes = 16;
    auto emit = [&] {
        out.push_back(ServerContext::Frame(msg));
        msg = RoomList{};
        bytes = 16;
    };
    for (auto& l : listings) {
        size_t size = PacketCodec::Measure(Message(RoomList{false, {l}}));
        // Cuts before the listing that would take the count past 16384 - 64 = 16320 bytes, or once
        // 1024 rooms are in. The check for an empty batch keeps one oversized listing from sending
        // a message without rooms ahead of it.
        if (!msg.rooms.empty() && (bytes + size > kMaxReliablePayload - 64 || msg.rooms.size() >= kMaxListItems))
            emit();
        bytes += size;
        msg.rooms.push_back(std::move(l));
    }
    // An empty full list still goes out, so a client joining learns that there are no rooms.
    if (!msg.rooms.empty() || full) emit();
    return out;
}

}  // namespace

Room* AppSpace::FindRoom(const std::string& name) {
    auto it = rooms.find(name);
    return it == rooms.end() ? nullptr : it->second.get();
}

Room* AppSpace::CreateRoom(std::string name, std::string password, RoomOptions options, Table properties,
                           std::string creatorAddress) {
    auto room = std::make_unique<Room>(ctx, *this, name, std::move(password), std::move(options),
                                       std::move(properties), nextCreationOrder++, std::move(creatorAddress));
    Room* r = room.get();
    // The name must be free: emplace leaves an existing room in place, and the new one would not
    // be kept.
    rooms.emplace(std::move(name), std::move(room));
    return r;
}

void AppSpace::RemoveRoomIfEmpty(Room* room) {
    if (!room || !room->Empty()) return;
    // Marked while the room still holds its name; the next flush finds no such room and lists it
    // as removed.
    MarkDirty(room->Name());
    rooms.erase(room->Name());
}

std::vector<Room*> AppSpace::RandomCandidates(const Table& expected, uint8_t maxPlayers) {
    std::vector<Room*> fits;
    for (auto& [name, room] : rooms)
        if (room->FitsRandom(expected, maxPlayers)) fits.push_back(room.get());
    std::sort(fits.begin(), fits.end(), [](Room* a, Room* b) { return a->CreationOrder() < b->CreationOrder(); });
    return fits;
}

void AppSpace::ShareLobbyWith(RoomDirectory* d, int w, RoomDirectory* r) {
    directory = d;
    worker = w;
    remote = r;
    if (directory) othersSeen = directory->ChangeMark();
    if (remote) remoteSeen = remote->ChangeMark();
}

void AppSpace::JoinLobby(ClientConnection& c) {
    lobby.insert(&c);
    c.inLobby = true;
    ctx.Send(c, JoinedLobby{});
    std::vector<RoomListing> listings;
    for (auto& [name, room] : rooms)
        if (room->Listed()) listings.push_back(room->Listing());
    if (directory) directory->ListedElsewhere(version, worker, listings);
    if (remote) remote->ListedElsewhere(version, -1, listings);
    for (const auto& framed : FrameListings(std::move(listings), true)) c.Queue(Channel::Reliable, framed);
}

void AppSpace::LeaveLobby(ClientConnection& c) {
    lobby.erase(&c);
    c.inLobby = false;
}

void AppSpace::FlushLobby(uint64_t now) {
    // lastLobbyFlush moves only when there was something to tell, so the first change after a
    // quiet spell need not wait.
    if (now - lastLobbyFlush < ctx.config.lobbyUpdateMicros) return;
    // The other workers' rooms: what changed since the lobby was last told, looked up at the
    // lobby's own pace (a full list on joining the lobby has them all).
    std::vector<RoomListing> others;
    // Needs its own timer: with nothing to tell, lastLobbyFlush stays put and the directory would
    // be asked on every call.
    if (directory && now - lastOthersCheck >= ctx.config.lobbyUpdateMicros) {
        lastOthersCheck = now;
        if (lobby.empty()) othersSeen = directory->ChangeMark();
        else othersSeen = directory->ListingChangesElsewhere(version, worker, othersSeen, others);
    }
    if (remote && now - lastRemoteCheck >= ctx.config.lobbyUpdateMicros) {
        lastRemoteCheck = now;
        if (lobby.empty()) remoteSeen = remote->ChangeMark();
        else remoteSeen = remote->ListingChangesElsewhere(version, -1, remoteSeen, others);
    }
    if (dirty.empty() && others.empty()) return;
    lastLobbyFlush = now;
    if (lobby.empty()) {
        dirty.clear();
        return;
    }
    std::vector<RoomListing> listings = std::move(others);
    for (const auto& name : dirty) {
        // Looked up now, so the listing shows the room as it is at the flush, not as it was when
        // marked.
        Room* room = FindRoom(name);
        if (room && room->Listed()) {
            listings.push_back(room->Listing());
        } else {
            RoomListing gone;  // a room that is gone, closed or hidden: player limit 0
            gone.name = name;
            gone.removed = true;
            listings.push_back(gone);
        }
    }
    dirty.clear();
    for (const auto& framed : FrameListings(std::move(listings), false))
        for (ClientConnection* c : lobby) c->Queue(Channel::Reliable, framed);
}

}  // namespace netservice
