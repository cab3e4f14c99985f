/*
 * Admits members to a room, keeps the state they share and passes on what they send. Join replays
 * the cached events to a newcomer, and Leave hands on mastership, views and the leaver's number.
 * Handlers for properties, objects, calls and streams frame the outgoing event once, treat an
 * empty frame as an encoding failure, and queue the same bytes to each receiver. An owner or
 * master of 0 means nobody in particular; a view with owner 0 is answered for by the master.
 * NoteArrival and Gathering stand apart from this: they time arrivals against call slots, so that
 * output can wait for a whole slot's input.
 */
#include "netservice/server/Room.h"

#include <algorithm>
#include <set>

#include "netservice/protocol/MeasureStream.h"
#include "netservice/protocol/SendGrid.h"
#include "netservice/server/AppSpace.h"

namespace netservice {

namespace {

// 0 when the table would not encode at all (too many keys, a key too long, ...).
size_t TableBytes(const Table& t) {
    // A dry run of the serializer that counts bytes instead of writing them. The serializer takes
    // a non-const table, hence the cast.
    MeasureStream ms;
    if (!SerializeTable(ms, const_cast<Table&>(t)) || ms.failed) return 0;
    return ms.bytes;
}

// What one property adds to a table, key and value together, without the table's own overhead.
// OnSetProperties sums these to find a member's share.
size_t EntryBytes(const std::string& key, const Value& value) {
    MeasureStream ms;
    std::string k = key;
    SerializeString(ms, k, kMaxKeyBytes, 1);
    SerializeValue(ms, const_cast<Value&>(value));
    return ms.bytes;
}

}  // namespace

// The phase is computed from this->name because the parameter of the same name has already been
// moved from. It relies on name being declared before phase in the class, since members are
// initialised in declaration order.
Room::Room(ServerContext& ctx, AppSpace& space, std::string name, std::string password, RoomOptions options,
           Table properties, uint64_t creationOrder, std::string creatorAddress)
    : ctx(ctx), space(space), name(std::move(name)), password(std::move(password)), options(std::move(options)),
      properties(std::move(properties)), creationOrder(creationOrder), creatorAddress(std::move(creatorAddress)),
      cache(ctx.config.cacheMaxEntries, ctx.config.cacheMaxBytes),
      phase(StreamPhase(this->name)),
      callRate(CallRate(ctx.config.gridStreamsPerSecond, ctx.config.gridCallStepSeconds)) {}

// Adding gatherEarlyMicros makes each slot begin that much before its nominal start, so a packet
// that arrives slightly early counts for the slot it was meant for. Gathering subtracts the same
// amount when it works out the start.
int64_t Room::SlotAt(uint64_t serverTime) const {
    const double t = double(serverTime + ctx.config.gatherEarlyMicros) / 1e6;
    return CallSlot(t, callRate, ctx.config.gridStreamsPerSecond, phase);
}

// The first arrival in a new slot closes the previous one. If that was a stream slot, its head
// count becomes the number to wait for at the next stream slot; counts from slots that carry calls
// alone are dropped. INT64_MIN marks that no slot has been seen yet.
void Room::NoteArrival(ClientConnection& c, uint64_t serverTime) {
    if (ctx.config.gatherWindowMicros == 0 || callRate <= 0) return;
    const int64_t slot = SlotAt(serverTime);
    if (slot != gatherSlot) {
        if (gatherSlot != INT64_MIN && StreamSlot(gatherSlot)) heardAtLastStream = heardInSlot;
        gatherSlot = slot;
        heardInSlot = 0;
    }
    // The connection remembers the slot it was last heard in, so several packets from one member
    // in the same slot count once.
    if (c.heardSlot != slot) {
        c.heardSlot = slot;
        ++heardInSlot;
    }
    // Updated for repeat packets too, as the quiet period in Gathering runs from the latest packet
    // of any kind.
    lastArrival = serverTime;
}

bool Room::Gathering(uint64_t serverTime) const {
    const auto& cfg = ctx.config;
    if (cfg.gatherWindowMicros == 0 || callRate <= 0) return false;
    // Nothing came since the instant: what waits is older and goes now.
    if (SlotAt(serverTime) != gatherSlot) return false;
    // The start here is the early one, so the limit adds gatherEarlyMicros back. With a nominal
    // start at 1,000,000, 2,000 early and a window of 10,000, the start is 998,000 and waiting
    // ends at 1,010,000.
    const double start = CallSlotStart(gatherSlot, callRate, cfg.gridStreamsPerSecond, phase) * 1e6 -
                         double(cfg.gatherEarlyMicros);
    if (double(serverTime) - start >= double(cfg.gatherWindowMicros + cfg.gatherEarlyMicros)) return false;
    // Everybody has been heard, so there is nothing left to wait for.
    if (heardInSlot >= players.size()) return false;
    // At a stream instant every member with a character sends: those of the last one are
    // waited for. Calls come from a few members at any instant: a short quiet ends the wait.
    if (StreamSlot(gatherSlot) && heardAtLastStream > 0) return heardInSlot < heardAtLastStream;
    return serverTime - lastArrival < cfg.gatherQuietMicros;
}

bool Room::StreamSlot(int64_t slot) const {
    // Rounded to the nearest whole number of call slots per stream. With 30 calls and 10 streams a
    // second this gives 3, so slots 0, 3 and 6 are stream slots.
    const auto perStream = int64_t(callRate / ctx.config.gridStreamsPerSecond + 0.5);
    // The remainder of a negative slot is negative in C++, so it is shifted into range first: with
    // 3 per stream, slot -1 gives 2 and slot -3 gives 0.
    return perStream <= 1 || ((slot % perStream) + perStream) % perStream == 0;
}

// The password is compared last, so a closed or full room says so whatever password was given.
// Bans and the per-address join budget are not looked at here; Join checks those itself. On Ok,
// why is left untouched.
ErrorCode Room::CheckJoin(const std::string& given, std::string* why) const {
    auto refuse = [&](ErrorCode code, const char* text) {
        if (why) *why = text;
        return code;
    };
    if (!options.isOpen) return refuse(ErrorCode::RoomClosed, "room closed");
    if (FreeNumber() == 0) return refuse(ErrorCode::RoomFull, "room has no free player number yet; try again later");
    // A maxPlayers of 0 means no limit chosen by the room; the kMaxListItems check below still
    // applies then.
    if (options.maxPlayers != 0 && players.size() >= options.maxPlayers) return refuse(ErrorCode::RoomFull, "room full");
    if (players.size() >= kMaxListItems) return refuse(ErrorCode::RoomFull, "room full");
    if (given != password) return refuse(ErrorCode::WrongPassword, "wrong password");
    return ErrorCode::Ok;
}

// Call this once for each wrong guess, since the call itself counts one. The first guess waits the
// base delay and each later one twice as long, up to the configured maximum: a base of 100,000
// gives 100,000, then 200,000, then 400,000 microseconds.
uint64_t Room::WrongGuessDelay(uint64_t now) {
    if (now - lastWrongGuess > 60'000'000) wrongGuesses = 0;  // a quiet minute forgives
    lastWrongGuess = now;
    // The cap of 20 keeps the shift below the width of the integer however many guesses come in.
    uint32_t doublings = std::min<uint32_t>(wrongGuesses++, 20);
    return std::min(ctx.config.wrongPasswordDelayMicros << doublings, ctx.config.maxWrongPasswordDelayMicros);
}

// Once the minute has run out this turns false by itself, although the old count stays until
// NoteWrongPassword starts a new minute.
bool Room::PasswordShut(uint64_t now) const {
    return wrongThisMinute >= ctx.config.roomWrongPasswordsPerMinute && now - wrongMinuteStart < 60'000'000;
}

// The minute starts at the first wrong answer, not on the clock. With a limit of 3 and wrong
// answers at 0, 10 and 20 seconds, the room is shut from 20 until 60 seconds.
void Room::NoteWrongPassword(uint64_t now) {
    if (wrongThisMinute == 0 || now - wrongMinuteStart >= 60'000'000) {
        wrongMinuteStart = now;
        wrongThisMinute = 0;
    }
    ++wrongThisMinute;
}

// An empty result means the table is acceptable. The same check serves a table as it would be
// after a change, which is how OnSetProperties uses it.
std::string Room::PropertiesProblem(const Table& t, size_t maxBytes) {
    if (t.size() > kMaxContainerItems) return "too many room properties";
    size_t bytes = TableBytes(t);
    if (bytes == 0) return "room properties cannot be encoded";
    if (bytes > maxBytes) return "room properties too large";
    return {};
}

bool Room::FitsRandom(const Table& expected, uint8_t maxPlayers) const {
    // A private room is entered only by name, with its password.
    if (HasPassword() || !Listed()) return false;
    // Passing the room's own password makes the comparison succeed, which leaves the open, free
    // number and capacity checks to decide.
    if (CheckJoin(password) != ErrorCode::Ok) return false;
    // A requested size must match exactly; 0 accepts any. A room without a limit has 0 here and so
    // does not match a request for 8.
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
    // The listing holds the count in one byte, so it stops at 255 instead of wrapping round to a
    // small number. A room without a limit is likewise shown with 255 as its maximum.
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

// Nobody is told when the event cannot be framed; it is only logged. Handlers that must refuse the
// sender in that case call Frame themselves before changing anything, then use BroadcastFramed.
void Room::Broadcast(const Message& m, int32_t exceptActor) {
    auto framed = ServerContext::Frame(m);
    if (framed.empty()) {
        ctx.Log(LogLevel::Error, std::string("room event too large to encode: ") + MessageTypeName(uint8_t(TypeOf(m))));
        return;
    }
    BroadcastFramed(ChannelOf(m), framed, exceptActor);
}

// Actor numbers start at 1, so an exceptActor of 0 leaves nobody out.
void Room::BroadcastFramed(Channel channel, const std::vector<uint8_t>& framed, int32_t exceptActor) {
    for (auto& [actor, conn] : players)
        if (actor != exceptActor) conn->Queue(channel, framed);
}

// Must be called before the newcomer is put into players, or it would be listed twice. In an empty
// room master is still 0, so the newcomer is named as the master it is about to become.
JoinedRoom Room::Description(int32_t actor, bool created, const std::string& nickname) const {
    JoinedRoom j;
    j.name = name;
    j.actor = actor;
    j.master = master != 0 ? master : actor;
    j.created = created;
    j.hasPassword = HasPassword();
    j.options = options;
    j.properties = properties;
    for (auto& [a, conn] : players) j.players.push_back({a, conn->nickname});
    j.players.push_back({actor, nickname});  // the newcomer is last
    return j;
}

// A number is looked for among the freed ones only once every number has been given out, and
// then only among those free for long enough (a few at the front: the oldest first).
int32_t Room::FreeNumber() const {
    if (nextActor <= ctx.config.maxActorNumber) return nextActor;
    const uint64_t now = ctx.Now();
    int looked = 0;
    for (const auto& [actor, at] : freed) {
        // The queue is ordered by leaving time, so the first entry that is too recent ends the
        // search: those behind it are more recent still. At most 64 entries are tried in one call.
        if (now - at < ctx.config.actorReuseWaitMicros || ++looked > 64) break;
        if (Reusable(actor)) return actor;
    }
    return 0;
}

// A number still named by a view or a cached event would make its new holder pass for the member
// who left, as owner, creator or sender.
bool Room::Reusable(int32_t actor) const {
    return !players.count(actor) && !views.Mentions(actor) && cache.CountOf(actor) == 0;
}

void Room::TakeNumber(int32_t actor) {
    if (actor == nextActor) ++nextActor;
    else std::erase_if(freed, [actor](const auto& f) { return f.first == actor; });
}

// This looks at the budget without spending from it; Join does the spending. CanSpend refills the
// bucket as it looks, which is why joinsFrom is mutable. An address not in the map has not used
// any of its budget.
bool Room::JoinAllowedFrom(const std::string& address) const {
    auto it = joinsFrom.find(address);
    return it == joinsFrom.end() || it->second.CanSpend(1, ctx.Now());
}

bool Room::Banned(const ClientConnection& c) const {
    // Pairing the peer with its connection time keeps the ban on that one connection, so a later
    // connection under the same peer id is held back by nickname alone.
    return bannedConnections.count({c.peer, c.connectedAt}) > 0 || bannedNicknames.count(c.nickname) > 0;
}

// Password, open state and player limit are not checked here, so the caller has to run CheckJoin
// first.
bool Room::Join(ClientConnection& c, bool created) {
    if (Banned(c)) return false;
    const int32_t number = FreeNumber();
    if (number == 0) return false;
    const uint64_t now = ctx.Now();
    // Addresses whose budget is whole again are forgotten, so the map holds only the recent.
    if (joinsFrom.size() > 256)
        for (auto it = joinsFrom.begin(); it != joinsFrom.end();) it = it->second.IsFull(now) ? joinsFrom.erase(it) : std::next(it);
    // A new address starts with a full bucket; for a known one try_emplace keeps the bucket it
    // has, and the rate and burst passed here are ignored.
    auto [budget, fresh] = joinsFrom.try_emplace(
        c.address, ctx.config.roomJoinsPerAddressPerSecond, ctx.config.roomJoinBurstPerAddress, now);
    if (!budget->second.Spend(1, now)) return false;
    // Framed before the connection is tied to the room, so a description that cannot be encoded
    // leaves members, numbers and master as they were.
    auto framed = ServerContext::Frame(Description(number, created, c.nickname));
    if (framed.empty()) return false;
    c.room = this;
    c.actor = number;
    TakeNumber(number);
    joinOrder[c.actor] = ++joins;
    players[c.actor] = &c;
    if (master == 0) master = c.actor;
    // Queued ahead of the cached events, so the client learns which room it is in and its own
    // number before anything that refers to them.
    c.Queue(Channel::Reliable, framed);
    ++ctx.stats.joinsAnswered;
    // The newcomer catches up in the order things happened, then learns who owns what now.
    cache.ForEach([&](const CacheEntry& e) { c.Queue(Channel::Reliable, e.framed); });
    for (auto [viewId, owner] : views.TransferredViews()) {
        const ViewRecord* rec = views.Find(viewId);
        ctx.Send(c, OwnershipChanged{viewId, owner, rec ? rec->creator : 0});
    }
    Broadcast(PlayerJoined{{c.actor, c.nickname}}, c.actor);
    ListingChanged();
    return true;
}

void Room::Leave(ClientConnection& c, LeaveReason reason) {
    // A second call for the same connection, or one for a member of another room, does nothing.
    if (c.room != this) return;
    int32_t actor = c.actor;
    players.erase(actor);
    joinOrder.erase(actor);
    // Kept up to a bound (the oldest, which are the first to be given again).
    if (freed.size() < kFreedKept) freed.emplace_back(actor, ctx.Now());
    c.room = nullptr;
    c.actor = 0;
    if (reason != LeaveReason::Disconnected) ctx.Send(c, LeftRoom{reason});
    if (!players.empty()) {
        // The leaver is already out of players, so it gets none of these events. The new master is
        // announced before the clean-up, because views that fall to owner 0 there belong to
        // whoever is master by then.
        Broadcast(PlayerLeft{actor});
        if (master == actor) ChooseMaster();
        CleanUpAfter(actor);
    } else {
        master = 0;
    }
    ListingChanged();
}

// The member who has been in the room longest (numbers given again say nothing of that).
void Room::ChooseMaster() {
    master = 0;
    uint64_t first = UINT64_MAX;
    for (const auto& [actor, order] : joinOrder)
        if (order < first) {
            first = order;
            master = actor;
        }
    if (master != 0) Broadcast(MasterChanged{master});
}

// Runs after the leaver has been erased from players, which the search for a new owner relies on.
void Room::CleanUpAfter(int32_t actor) {
    if (options.cleanupCacheOnLeave) {
        for (int32_t root : views.RootsCreatedBy(actor)) {
            DestroyObject(root);
            Broadcast(Destroyed{root});
        }
        // Takes out what remains under the leaver's number, such as buffered calls on views that
        // live on. Room objects were cached under sender 0 and stay.
        cache.RemoveBySender(actor);
    }
    // What the leaver held goes back to its creator, or to the room.
    for (int32_t viewId : views.ViewsOwnedBy(actor)) {
        ViewRecord* rec = views.Find(viewId);
        if (!rec) continue;
        // If actor 5 leaves while holding a view created by 3, the view goes to 3 when 3 is
        // present. If 3 has left too, or 5 created it, the owner becomes 0, which means the
        // master.
        int32_t next = (rec->creator != actor && players.count(rec->creator)) ? rec->creator : 0;
        rec->owner = next;
        // The next owner numbers its stream on its own, so its first update must be taken whatever
        // its sequence is.
        rec->haveInSequence = false;
        Broadcast(OwnershipChanged{viewId, next, actor});
    }
}

// Checks first, then a trial copy, then the commit. The steps up to the framing leave properties,
// writerOf and options alone, so each refusal leaves the room as it was.
void Room::OnSetProperties(ClientConnection& c, SetRoomProperties& m) {
    const auto op = MessageType::SetRoomProperties;
    if (m.settings != 0 && c.actor != master)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, 0, "only the master client changes the room's settings");
    // A compare-and-set: every expected value must still hold or the whole change is refused. A
    // null expected value demands that the key is absent, which lets one of several rivals create
    // it.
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
    std::string problem = PropertiesProblem(next, ctx.config.maxRoomPropertyBytes);
    if (!problem.empty()) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, problem);
    // The master is bound by the room's total alone. For others, keys they wrote earlier and keys
    // in this message count, even if someone else set those before. A limit of 10,000 bytes with a
    // share of 0.25 leaves 2,500. Deleted keys are already gone from next and cost nothing.
    if (c.actor != master) {
        // What this member has set, after the change, against its share of the room's budget.
        size_t mine = 0;
        for (const auto& [key, value] : next) {
            auto w = writerOf.find(key);
            bool writes = m.properties.count(key) != 0;
            if (writes || (w != writerOf.end() && w->second == c.actor)) mine += EntryBytes(key, value);
        }
        if (mine > MemberBudget(ctx.config.maxRoomPropertyBytes))
            return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "your share of the room's properties is used up");
    }

    RoomPropertiesChanged e;
    e.sender = c.actor;
    e.properties = m.properties;
    e.settings = m.settings;
    // The event carries all three settings, with current values for those not flagged, so the
    // commit below can copy them without looking at the flags again.
    e.maxPlayers = (m.settings & kRoomMaxPlayers) ? m.maxPlayers : options.maxPlayers;
    e.open = (m.settings & kRoomOpen) ? m.open : options.isOpen;
    e.visible = (m.settings & kRoomVisible) ? m.visible : options.isVisible;
    // Refused unless every member can be told: the members never disagree with the server.
    auto framed = ServerContext::Frame(e);
    if (framed.empty()) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "property change too large to send");

    properties = std::move(next);
    for (const auto& [key, value] : m.properties) {
        if (value.IsNull()) writerOf.erase(key);
        else writerOf[key] = c.actor;
    }
    options.maxPlayers = e.maxPlayers;
    options.isOpen = e.open;
    options.isVisible = e.visible;
    // The sender is included, so it sees its own change in the same order as everyone else's.
    BroadcastFramed(Channel::Reliable, framed, 0);

    // The lobby is bothered only by changes to settings or to a key it shows.
    bool lobbyVisible = m.settings != 0;
    for (const auto& [key, value] : m.properties)
        if (std::find(options.lobbyKeys.begin(), options.lobbyKeys.end(), key) != options.lobbyKeys.end())
            lobbyVisible = true;
    if (lobbyVisible) ListingChanged();
}

// The connection must already carry the new nickname. Its owner is told as well.
void Room::OnNicknameChanged(ClientConnection& c) { Broadcast(NicknameChanged{{c.actor, c.nickname}}); }

// Each actor has its own block of ids, so clients can choose ids without asking the server. With
// blocks of 1000, actor 3 may use 3001 to 3999; 3000 has remainder 0 and is refused. An id
// repeated within one message is refused too.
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
    // The first id names the whole object and is read before any check, so viewIds must not be
    // empty.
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
    // Asked before the view table changes, so that an object is not registered without the cached
    // event that shows it to newcomers.
    if (!cache.HasRoomFor(framed.size())) return ctx.Refuse(c, op, ErrorCode::CacheFull, root);
    if (!m.roomObject && !WithinCacheShare(c, framed.size()))
        return ctx.Refuse(c, op, ErrorCode::CacheFull, root, "your share of the room's cache is used up");

    views.AddObject(m.viewIds, c.actor, m.roomObject);
    // Sender 0 keeps a room object off any member's share and lets it outlive the master who
    // created it.
    cache.Add({m.roomObject ? 0 : c.actor, root, CacheKind::Instantiate, framed});
    BroadcastFramed(Channel::Reliable, framed, c.actor);
}

// The master keeps the room going and may use the whole cache; anyone else a share of it.
bool Room::WithinCacheShare(const ClientConnection& c, size_t bytes) const {
    if (c.actor == master) return true;
    // The entry share is at least 1, since it can round down to 0: 3 entries at a share of 0.25
    // give 0.75, cut to 0. The byte share has no such floor.
    return cache.BytesOf(c.actor) + bytes <= MemberBudget(ctx.config.cacheMaxBytes) &&
           cache.CountOf(c.actor) + 1 <= std::max<size_t>(1, MemberBudget(ctx.config.cacheMaxEntries));
}

// Drops the cached events of every view in the object, so a later newcomer replays neither its
// creation nor calls on it. Telling the members is left to the caller.
void Room::DestroyObject(int32_t root) {
    for (int32_t id : views.RemoveObject(root)) cache.RemoveByView(id);
}

void Room::OnDestroy(ClientConnection& c, const Destroy& m) {
    const auto op = MessageType::Destroy;
    // A live view that is not the root of an object gets BadViewId; one that does not exist gets
    // ViewNotFound.
    if (!views.IsObjectRoot(m.viewId))
        return ctx.Refuse(c, op, views.IsLive(m.viewId) ? ErrorCode::BadViewId : ErrorCode::ViewNotFound, m.viewId);
    if (EffectiveOwner(*views.Find(m.viewId)) != c.actor)
        return ctx.Refuse(c, op, ErrorCode::NotAllowed, m.viewId, "only the owner destroys a view");
    DestroyObject(m.viewId);
    Broadcast(Destroyed{m.viewId}, c.actor);
}

// Changes nothing itself: the request is passed to the present owner, who may answer with
// TransferOwnership.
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
    // Giving a view to 0 hands it to the room and is allowed only for room objects and scene
    // views. Any other new owner must be in the room at this moment.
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
    if (IsBuffered(m.target)) {
        if (!WithinCacheShare(c, framed.size()))
            return ctx.Refuse(c, op, ErrorCode::CacheFull, m.viewId, "your share of the room's cache is used up");
        // Stored before it is relayed, so a call the cache will not take is refused without having
        // reached anyone.
        if (!cache.Add({c.actor, m.viewId, CacheKind::BufferedRpc, framed}))
            return ctx.Refuse(c, op, ErrorCode::CacheFull, m.viewId);
    }

    if (m.target == RpcTarget::MasterClient) {
        if (master != c.actor) {
            // While the room has members, master is one of them: Join sets it for the first and
            // Leave chooses again when it goes. The lookup therefore finds an existing entry.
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
    // A stream from a non-owner is dropped without a refusal, as updates already on their way when
    // a view changes hands end up here.
    if (!rec || EffectiveOwner(*rec) != c.actor) {
        ++ctx.stats.streamsDropped;
        ctx.Log(LogLevel::Debug, "stream for view " + std::to_string(m.viewId) + " from non-owner " +
                                     std::to_string(c.actor) + " dropped");
        return;
    }
    // The signed difference keeps the order right when the counter wraps. After 7, another 7 gives
    // 0 and is dropped while 8 gives 1 and passes; after 4294967295, a 2 gives 3 and passes.
    if (rec->haveInSequence && int32_t(m.sequence - rec->lastInSequence) <= 0) {
        ++ctx.stats.streamsDropped;
        return;
    }
    rec->haveInSequence = true;
    rec->lastInSequence = m.sequence;
    StreamEvent e;
    e.sender = c.actor;
    e.viewId = m.viewId;
    // Receivers get the server's own count for the view, which goes on rising when the owner
    // changes, unlike the incoming one.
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
    // The bans are noted before Leave, which erases this entry from players and so invalidates the
    // iterator.
    bannedConnections.insert({it->second->peer, it->second->connectedAt});
    bannedNicknames.insert(it->second->nickname);
    Leave(*it->second, LeaveReason::RemovedByMaster);
}

}  // namespace netservice
