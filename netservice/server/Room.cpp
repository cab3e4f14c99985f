#include "netservice/server/Room.h"

#include <algorithm>
#include <set>

#include "netservice/protocol/MeasureStream.h"
#include "netservice/server/AppSpace.h"

namespace netservice {

namespace {

size_t TableBytes(const Table& t) {
    MeasureStream ms;
    SerializeTable(ms, const_cast<Table&>(t));
    return ms.bytes;
}

}  // namespace

Room::Room(ServerContext& ctx, AppSpace& space, std::string name, std::string password, RoomOptions options,
           Table properties, uint64_t creationOrder)
    : ctx(ctx), space(space), name(std::move(name)), password(std::move(password)), options(std::move(options)),
      properties(std::move(properties)), creationOrder(creationOrder),
      cache(ctx.config.cacheMaxEntries, ctx.config.cacheMaxBytes) {}

ErrorCode Room::CheckJoin(const std::string& given) const {
    if (!options.isOpen) return ErrorCode::RoomClosed;
    if (options.maxPlayers != 0 && players.size() >= options.maxPlayers) return ErrorCode::RoomFull;
    if (players.size() >= kMaxListItems) return ErrorCode::RoomFull;
    if (given != password) return ErrorCode::WrongPassword;
    return ErrorCode::Ok;
}

bool Room::FitsRandom(const Table& expected, uint8_t maxPlayers) const {
    // A private room is entered only by name, with its password.
    if (HasPassword() || !Listed()) return false;
    if (CheckJoin(password) != ErrorCode::Ok) return false;
    if (maxPlayers != 0 && options.maxPlayers != maxPlayers) return false;
    for (const auto& [key, value] : expected) {
        auto it = properties.find(key);
        if (it == properties.end() || !(it->second == value)) return false;
    }
    return true;
}

RoomListing Room::Listing() const {
    RoomListing l;
    l.name = name;
    l.playerCount = uint8_t(std::min<size_t>(players.size(), 255));
    l.maxPlayers = options.maxPlayers == 0 ? uint8_t(255) : options.maxPlayers;
    l.hasPassword = HasPassword();
    for (const auto& key : options.lobbyKeys) {
        auto it = properties.find(key);
        if (it != properties.end()) l.properties.emplace(key, it->second);
    }
    return l;
}

void Room::ListingChanged() { space.MarkDirty(name); }

void Room::Broadcast(const Message& m, int32_t exceptActor) {
    auto framed = ServerContext::Frame(m);
    if (framed.empty()) {
        ctx.Log(LogLevel::Error, std::string("room event too large to encode: ") + MessageTypeName(uint8_t(TypeOf(m))));
        return;
    }
    BroadcastFramed(ChannelOf(m), framed, exceptActor);
}

void Room::BroadcastFramed(Channel channel, const std::vector<uint8_t>& framed, int32_t exceptActor) {
    for (auto& [actor, conn] : players)
        if (actor != exceptActor) conn->Queue(channel, framed);
}

void Room::Join(ClientConnection& c, bool created) {
    c.room = this;
    c.actor = nextActor++;
    players[c.actor] = &c;
    if (master == 0) master = c.actor;

    JoinedRoom j;
    j.name = name;
    j.actor = c.actor;
    j.master = master;
    j.created = created;
    j.hasPassword = HasPassword();
    j.options = options;
    j.properties = properties;
    for (auto& [actor, conn] : players) j.players.push_back({actor, conn->nickname});
    ctx.Send(c, j);
    // The newcomer catches up in the order things happened, then learns who owns what now.
    cache.ForEach([&](const CacheEntry& e) { c.Queue(Channel::Reliable, e.framed); });
    for (auto [viewId, owner] : views.TransferredViews()) {
        const ViewRecord* rec = views.Find(viewId);
        ctx.Send(c, OwnershipChanged{viewId, owner, rec ? rec->creator : 0});
    }
    Broadcast(PlayerJoined{{c.actor, c.nickname}}, c.actor);
    ListingChanged();
}

void Room::Leave(ClientConnection& c, LeaveReason reason) {
    if (c.room != this) return;
    int32_t actor = c.actor;
    players.erase(actor);
    c.room = nullptr;
    c.actor = 0;
    if (reason != LeaveReason::Disconnected) ctx.Send(c, LeftRoom{reason});
    if (!players.empty()) {
        Broadcast(PlayerLeft{actor});
        if (master == actor) ChooseMaster();
        CleanUpAfter(actor);
    } else {
        master = 0;
    }
    ListingChanged();
}

void Room::ChooseMaster() {
    master = players.empty() ? 0 : players.begin()->first;
    if (master != 0) Broadcast(MasterChanged{master});
}

void Room::CleanUpAfter(int32_t actor) {
    if (options.cleanupCacheOnLeave) {
        for (int32_t root : views.RootsCreatedBy(actor)) {
            DestroyObject(root);
            Broadcast(Destroyed{root});
        }
        cache.RemoveBySender(actor);
    }
    // What the leaver held goes back to its creator, or to the room.
    for (int32_t viewId : views.ViewsOwnedBy(actor)) {
        ViewRecord* rec = views.Find(viewId);
        if (!rec) continue;
        int32_t next = (rec->creator != actor && players.count(rec->creator)) ? rec->creator : 0;
        rec->owner = next;
        rec->haveInSequence = false;
        Broadcast(OwnershipChanged{viewId, next, actor});
    }
}

void Room::OnSetProperties(ClientConnection& c, SetRoomProperties& m) {
    const auto op = MessageType::SetRoomProperties;
    if (m.settings != 0 && c.actor != master)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, 0, "only the master client changes the room's settings");
    for (const auto& [key, want] : m.expected) {
        auto it = properties.find(key);
        bool holds = want.IsNull() ? it == properties.end() : (it != properties.end() && it->second == want);
        if (!holds) return ctx.Refuse(c, op, ErrorCode::ExpectedValueMismatch, 0, "property \"" + key + "\" changed");
    }
    Table next = properties;
    for (const auto& [key, value] : m.properties) {
        if (value.IsNull()) next.erase(key);
        else next[key] = value;
    }
    if (TableBytes(next) > ctx.config.maxRoomPropertyBytes)
        return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "room properties too large");

    properties = std::move(next);
    if (m.settings & kRoomMaxPlayers) options.maxPlayers = m.maxPlayers;
    if (m.settings & kRoomOpen) options.isOpen = m.open;
    if (m.settings & kRoomVisible) options.isVisible = m.visible;

    RoomPropertiesChanged e;
    e.sender = c.actor;
    e.properties = m.properties;
    e.settings = m.settings;
    e.maxPlayers = options.maxPlayers;
    e.open = options.isOpen;
    e.visible = options.isVisible;
    Broadcast(e);

    bool lobbyVisible = m.settings != 0;
    for (const auto& [key, value] : m.properties)
        if (std::find(options.lobbyKeys.begin(), options.lobbyKeys.end(), key) != options.lobbyKeys.end())
            lobbyVisible = true;
    if (lobbyVisible) ListingChanged();
}

void Room::OnNicknameChanged(ClientConnection& c) { Broadcast(NicknameChanged{{c.actor, c.nickname}}); }

bool Room::ViewIdsAllowed(const ClientConnection& c, const Instantiate& m) const {
    std::set<int32_t> seen;
    for (int32_t id : m.viewIds) {
        if (!seen.insert(id).second) return false;
        if (m.roomObject) {
            if (id < kFirstRoomObjectView || id > kLastRoomObjectView) return false;
        } else {
            if (id / kViewsPerActor != c.actor || id % kViewsPerActor == 0) return false;
        }
    }
    return true;
}

void Room::OnInstantiate(ClientConnection& c, Instantiate& m) {
    const auto op = MessageType::Instantiate;
    int32_t root = m.viewIds.front();
    if (m.roomObject && c.actor != master)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, root, "only the master client creates room objects");
    if (!ViewIdsAllowed(c, m)) return ctx.Refuse(c, op, ErrorCode::BadViewId, root);
    for (int32_t id : m.viewIds)
        if (views.IsLive(id)) return ctx.Refuse(c, op, ErrorCode::ViewIdTaken, id);

    Instantiated e;
    e.creator = c.actor;
    e.viewIds = m.viewIds;
    e.templateName = std::move(m.templateName);
    e.position = m.position;
    e.rotation = m.rotation;
    e.group = m.group;
    e.data = std::move(m.data);
    e.roomObject = m.roomObject;
    e.serverTime = ctx.ServerTime();
    auto framed = ServerContext::Frame(e);
    if (framed.empty()) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, root, "instantiation too large");
    if (!cache.HasRoomFor(framed.size())) return ctx.Refuse(c, op, ErrorCode::CacheFull, root);

    views.AddObject(m.viewIds, c.actor, m.roomObject);
    cache.Add({m.roomObject ? 0 : c.actor, root, CacheKind::Instantiate, framed});
    BroadcastFramed(Channel::Reliable, framed, c.actor);
}

void Room::DestroyObject(int32_t root) {
    for (int32_t id : views.RemoveObject(root)) cache.RemoveByView(id);
}

void Room::OnDestroy(ClientConnection& c, const Destroy& m) {
    const auto op = MessageType::Destroy;
    if (!views.IsObjectRoot(m.viewId))
        return ctx.Refuse(c, op, views.IsLive(m.viewId) ? ErrorCode::BadViewId : ErrorCode::ViewNotFound, m.viewId);
    if (EffectiveOwner(*views.Find(m.viewId)) != c.actor)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, m.viewId, "only the owner destroys a view");
    DestroyObject(m.viewId);
    Broadcast(Destroyed{m.viewId}, c.actor);
}

void Room::OnRequestOwnership(ClientConnection& c, const RequestOwnership& m) {
    ViewRecord* rec = views.Find(m.viewId);
    if (!rec) return ctx.Refuse(c, MessageType::RequestOwnership, ErrorCode::ViewNotFound, m.viewId);
    int32_t owner = EffectiveOwner(*rec);
    if (owner == c.actor) return;
    auto it = players.find(owner);
    if (it != players.end()) ctx.Send(*it->second, OwnershipRequested{m.viewId, c.actor});
}

void Room::OnTransferOwnership(ClientConnection& c, const TransferOwnership& m) {
    const auto op = MessageType::TransferOwnership;
    ViewRecord* rec = views.Find(m.viewId);
    if (!rec) return ctx.Refuse(c, op, ErrorCode::ViewNotFound, m.viewId);
    if (EffectiveOwner(*rec) != c.actor)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, m.viewId, "only the owner gives a view away");
    if (m.newOwner == 0 ? !(rec->roomObject || rec->scene) : players.count(m.newOwner) == 0)
        return ctx.Refuse(c, op, ErrorCode::InvalidArgument, m.viewId, "no such new owner");
    int32_t previous = rec->owner;
    rec->owner = m.newOwner;
    rec->haveInSequence = false;
    Broadcast(OwnershipChanged{m.viewId, m.newOwner, previous});
}

void Room::OnRpc(ClientConnection& c, Rpc& m) {
    const auto op = MessageType::Rpc;
    if (!views.Find(m.viewId)) return ctx.Refuse(c, op, ErrorCode::ViewNotFound, m.viewId);
    RpcEvent e;
    e.sender = c.actor;
    e.viewId = m.viewId;
    e.method = std::move(m.method);
    e.args = std::move(m.args);
    e.serverTime = ctx.ServerTime();
    auto framed = ServerContext::Frame(e);
    if (framed.empty()) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, m.viewId, "call too large");
    if (IsBuffered(m.target) && !cache.Add({c.actor, m.viewId, CacheKind::BufferedRpc, framed}))
        return ctx.Refuse(c, op, ErrorCode::CacheFull, m.viewId);

    if (m.target == RpcTarget::MasterClient) {
        if (master != c.actor) {
            players[master]->Queue(Channel::Reliable, framed);
            ++ctx.stats.rpcsRelayed;
        }
        return;
    }
    BroadcastFramed(Channel::Reliable, framed, c.actor);
    ctx.stats.rpcsRelayed += players.size() - 1;
}

void Room::OnStream(ClientConnection& c, StreamUpdate& m) {
    ViewRecord* rec = views.Find(m.viewId);
    if (!rec || EffectiveOwner(*rec) != c.actor) {
        ++ctx.stats.streamsDropped;
        ctx.Log(LogLevel::Debug, "stream for view " + std::to_string(m.viewId) + " from non-owner " +
                                     std::to_string(c.actor) + " dropped");
        return;
    }
    if (rec->haveInSequence && int32_t(m.sequence - rec->lastInSequence) <= 0) {
        ++ctx.stats.streamsDropped;
        return;
    }
    rec->haveInSequence = true;
    rec->lastInSequence = m.sequence;
    StreamEvent e;
    e.sender = c.actor;
    e.viewId = m.viewId;
    e.sequence = ++rec->outSequence;
    e.serverTimeMs = uint32_t(ctx.ServerTime() / 1000);
    e.parts = std::move(m.parts);
    e.values = std::move(m.values);
    auto framed = ServerContext::Frame(e);
    if (framed.empty()) {
        ++ctx.stats.streamsDropped;
        return;
    }
    BroadcastFramed(Channel::Unreliable, framed, c.actor);
    ctx.stats.streamsRelayed += players.size() - 1;
}

void Room::OnRemovePlayer(ClientConnection& c, const RemovePlayer& m) {
    const auto op = MessageType::RemovePlayer;
    if (c.actor != master)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, m.actor, "only the master client removes players");
    auto it = players.find(m.actor);
    if (it == players.end() || m.actor == c.actor) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, m.actor);
    ctx.Log(LogLevel::Info, "room \"" + name + "\": master " + std::to_string(c.actor) + " removed actor " +
                                std::to_string(m.actor));
    Leave(*it->second, LeaveReason::RemovedByMaster);
}

}  // namespace netservice
