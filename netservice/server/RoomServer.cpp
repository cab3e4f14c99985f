/*
 * Runs one worker of the game service: it turns transport events into client connections, checked
 * requests, and rooms grouped by app version. Service is the heartbeat: it polls events, feeds
 * packets through OnPacket and OnMessage to the handlers, takes node answers, runs timers and
 * flushes queued output. Creating, resizing and leaving rooms must keep the gate's seat counts,
 * the optional worker directory and the optional node directory in step with the local rooms, so
 * each reservation has a matching release. CutOff only marks a connection closing and detaches it;
 * Forget later erases the object, so code that may cut a client has to check its closing flag
 * before going on.
 */
#include "netservice/server/RoomServer.h"

#include "netservice/protocol/PacketCodec.h"
#include "netservice/server/NameRules.h"

namespace netservice {

// A server that stands alone: with an empty pool it keeps its own gate, and the tests on
// pool.directory and pool.nodes skip the work shared between workers and nodes.
RoomServer::RoomServer(ServerTransport& transport, const Clock& clock, ServerConfig config, LogSink log)
    : RoomServer(transport, clock, config, std::move(log), Pool{}) {}

RoomServer::RoomServer(ServerTransport& transport, const Clock& clock, ServerConfig config, LogSink log, Pool pool)
    : transport(transport), ctx(clock, config, std::move(log)), pool(pool) {
    // The gate counts connections, rooms and seats. One handed in through the pool is used as it
    // is and not owned here; otherwise the server makes and owns one, so the gate pointer is set
    // either way.
    if (!pool.gate) ownGate = std::make_unique<Gatekeeper>(ctx.config);
    gate = pool.gate ? pool.gate : ownGate.get();
    lastStatsLog = ctx.Now();
}

RoomServer::~RoomServer() = default;

// Looks only at rooms held by this server. It uses find rather than indexing, so asking about an
// unknown version does not leave an empty space behind; a missing version and a missing room both
// give null.
const Room* RoomServer::FindRoom(const std::string& appVersion, const std::string& name) const {
    auto it = spaces.find(appVersion);
    return it == spaces.end() ? nullptr : it->second->FindRoom(name);
}

// One turn of the server, to be called over and over. Input is handled before the timers, so a
// packet that arrived in this turn refreshes lastReceive before the idle check, and answers queued
// by the handlers can go out in the flush at the end.
void RoomServer::Service() {
    events.clear();
    transport.Poll(events);
    for (auto& e : events) {
        switch (e.kind) {
        case TransportEventKind::Connected: OnConnected(e.peer, e.address); break;
        case TransportEventKind::Disconnected: OnDisconnected(e.peer); break;
        case TransportEventKind::Received: {
            // An earlier event of the same batch may have erased the client, so it is looked up
            // for each packet and data for an unknown peer is dropped.
            auto it = clients.find(e.peer);
            if (it != clients.end()) OnPacket(*it->second, e.channel, e.data);
            break;
        }
        }
    }
    // Taken after the events: a client whose disconnect was in this batch has already lost its
    // waiting entry, and its answer is passed over.
    if (pool.nodes) TakeNodeAnswers();
    uint64_t now = ctx.Now();
    // Times are in microseconds, so the timers run at most ten times a second however often
    // Service is called. Deadlines checked there, such as a held password answer, can therefore be
    // met about 100 ms late.
    if (now - lastTimerCheck >= 100'000) {
        lastTimerCheck = now;
        CheckTimers();
    }
    if (ctx.config.statsLogMicros != 0 && now - lastStatsLog >= ctx.config.statsLogMicros) {
        lastStatsLog = now;
        gate->Sweep(now);
        ctx.Log(LogLevel::Info, StatsLine());
    }
    for (auto& [v, space] : spaces) space->FlushLobby(now);
    if (now - lastFlush >= ctx.config.flushMicros) {
        lastFlush = now;
        const uint64_t serverTime = ctx.ServerTime();
        // Compacts the list in place. Clients whose room is still gathering traffic stay for a
        // later flush, unless they are urgent or closing. With A, B, C pending and only B held, B
        // moves to slot 0, kept becomes 1 and the resize drops the rest. The write position never
        // passes the read position, so no unread entry is overwritten.
        size_t kept = 0;
        for (ClientConnection* c : pending) {
            if (!c->urgent && !c->closing && c->room && c->room->Gathering(serverTime)) {
                pending[kept++] = c;
                continue;
            }
            c->urgent = false;
            // The flag mirrors membership of the pending list: Forget relies on it to know whether
            // a pointer to the connection must be taken out.
            c->listed = false;
            c->Flush();
        }
        pending.resize(kept);
        transport.Flush();
    }
}

// Builds the periodic log line. The newcomer, player and closing counts come from the gate, which
// may be the pool's, while the rooms, messages and refusals are this server's own, so with a
// shared gate the figures do not cover the same ground.
std::string RoomServer::StatsLine() const {
    std::string s = "stats: connections handshaking " + std::to_string(transport.Handshaking()) + ", newcomers " +
                    std::to_string(gate->Count(Stage::Newcomer)) + ", players " +
                    std::to_string(gate->Count(Stage::Player)) + ", closing " +
                    std::to_string(gate->Count(Stage::Closing)) + "; rooms " + std::to_string(roomCount) +
                    "; messages in " + std::to_string(ctx.stats.messagesIn) + "; joins " +
                    std::to_string(ctx.stats.joinsAnswered) + "; refused";
    // Tells whether an entry was written yet: the first follows a space, later ones a comma, and a
    // list without entries reads "none". Codes with a zero count are left out.
    bool any = false;
    for (uint8_t i = 0; i < kErrorCodeCount; ++i)
        if (uint64_t n = ctx.stats.refusedBy[i]) {
            s += std::string(any ? ", " : " ") + ErrorCodeName(ErrorCode(i)) + ": " + std::to_string(n);
            any = true;
        }
    if (!any) s += " none";
    s += "; cut off";
    any = false;
    for (uint8_t i = 0; i < kDisconnectCauseCount; ++i)
        if (uint64_t n = ctx.stats.cutOffBy[i]) {
            s += std::string(any ? ", " : " ") + DisconnectCauseName(DisconnectCause(i)) + ": " + std::to_string(n);
            any = true;
        }
    if (!any) s += " none";
    // Every stream the server does not pass on is counted under its reason.
    s += "; streams dropped: behind " + std::to_string(ctx.stats.queueDrops) + ", not owner/stale/unknown view " +
         std::to_string(ctx.stats.streamsDropped) + "; cut for falling behind " + std::to_string(ctx.stats.backlogCuts) +
         "; refused past an address's seat share " + std::to_string(refusedForSeatShare) + "; in no room " +
         std::to_string(roomless.size()) + ", cut to make way " + std::to_string(ctx.stats.roomlessCuts);
    return s;
}

// Says goodbye to the clients but erases none of them: they stay in the map as closing, still in
// their rooms, until Forget takes them out. Skipping those already closing means a second call
// does not send the message twice.
void RoomServer::Shutdown() {
    for (auto& [peer, c] : clients) {
        if (c->closing) continue;
        ctx.Send(*c, Disconnecting{DisconnectCause::ServerShutdown, "server shutting down"});
        c->Flush();
        transport.Disconnect(peer);
        c->closing = true;
        c->closingSince = ctx.Now();
        SetStage(*c, Stage::Closing);
    }
    transport.Flush();
}

// Moves a connection from one stage to another, keeping c.stage, the gate's per-address counts and
// the newcomers list in agreement. Setting c.stage anywhere else would make Forget release the
// wrong stage. Asking for the current stage does nothing, so counts are not moved twice.
void RoomServer::SetStage(ClientConnection& c, Stage stage) {
    if (c.stage == stage) return;
    if (c.stage == Stage::Newcomer) newcomers.erase(c.arrival);
    gate->Leave(c.address, c.stage);
    gate->Enter(c.address, stage);
    c.stage = stage;
}

// Sets up a connection as a newcomer, before its hello. A repeated event for a known peer is
// ignored, which keeps the gate from counting it twice. The connection gets pointers to this
// server's pending list and drop counter, so it must not outlive the server.
void RoomServer::OnConnected(PeerId peer, const std::string& address) {
    if (clients.count(peer)) return;
    uint64_t now = ctx.Now();
    auto owned = std::make_unique<ClientConnection>(transport, peer, address, now);
    ClientConnection& c = *owned;
    c.queueDrops = &ctx.stats.queueDrops;
    c.pendingList = &pending;
    c.messages = RateLimiter(ctx.config.messagesPerSecond, ctx.config.messageBurst, now);
    c.bytes = RateLimiter(ctx.config.bytesPerSecond, ctx.config.byteBurst, now);
    // Room is made before the new connection joins the newcomers, so it cannot be picked as the
    // oldest itself. The address's own bound is tried first: an address that fills its share
    // pushes out its own connection and not a stranger's.
    if (gate->AddressNewcomersFull(address)) EvictOldestNewcomer(&address, "too many connections from your address");
    else if (gate->NewcomersFull()) EvictOldestNewcomer(nullptr, "server busy");
    // A number not used again while the server runs, unlike a peer id. It orders the newcomers by
    // age and is the token by which an answer from the nodes finds its way back to the right
    // connection.
    c.arrival = nextArrival++;
    newcomers.emplace(c.arrival, &c);
    clients.emplace(peer, std::move(owned));
    gate->Enter(address, Stage::Newcomer);
}

// Cuts the first newcomer in arrival order, or the first from the given address; a null address
// matches anyone. If this server holds no match, which can happen when the gate is shared, nobody
// is cut.
void RoomServer::EvictOldestNewcomer(const std::string* address, const std::string& why) {
    for (auto& [arrival, c] : newcomers)
        if (!address || c->address == *address) {
            // CutOff changes the stage, which erases this entry from the map being walked. The
            // loop must end here, since its iterator is no longer valid.
            CutOff(*c, DisconnectCause::ServerFull, why + "; try again");
            return;
        }
}

// The connection's last trace: after this the peer id means nothing.
void RoomServer::Forget(PeerId peer) {
    auto it = clients.find(peer);
    if (it == clients.end()) return;
    ClientConnection& c = *it->second;
    // Order matters: the room and space are left while the object still exists, then the lists
    // that hold its address or arrival number are cleared, and the erase that destroys it comes
    // last. A pointer left in pending would dangle at the next flush.
    Drop(c);
    awaitingNodes.erase(c.arrival);
    // After Drop an open, welcomed client looks like one in no room, so a plain update would list
    // it again just before it is destroyed. The true forces it out.
    UpdateRoomless(c, true);
    if (c.stage == Stage::Newcomer) newcomers.erase(c.arrival);
    gate->Leave(c.address, c.stage);
    if (c.listed) std::erase(pending, &c);
    clients.erase(it);
}

void RoomServer::OnDisconnected(PeerId peer) { Forget(peer); }

// Takes the client out of everything it is part of; the connection object stays until erased.
void RoomServer::Drop(ClientConnection& c) {
    // The room goes first because leaving it needs c.space to reach the directories and to remove
    // an empty room. CutOff runs Drop and Forget runs it again; the second time there is neither
    // room nor space, so the client count is not lowered twice.
    LeaveCurrentRoom(c, LeaveReason::Disconnected);
    if (c.space) {
        c.space->LeaveLobby(c);
        --c.space->clients;
        // A version's space goes away once it reports itself unused. Connections hold it by raw
        // pointer, so the pointer is cleared right after, whether or not the space was erased.
        if (c.space->Unused()) spaces.erase(c.space->Version());
        c.space = nullptr;
    }
}

void RoomServer::CutOff(ClientConnection& c, DisconnectCause cause, const std::string& why) {
 // A repeated cut does nothing, so the goodbye, the counters and the stage change happen once,
 // under the first cause. Afterwards the object is still in clients, but its space is null:
 // handlers must not go on using it.
 if (c.closing) return;
    // Newcomers let go come by the thousand in a flood: the counters tell of them instead.
    ctx.Log(c.welcomed ? LogLevel::Info : LogLevel::Debug, "peer " + std::to_string(c.peer) + " cut off: " + DisconnectCauseName(cause) +
                                (why.empty() ? "" : " (" + why + ")"));
    ++ctx.stats.cutOff;
    ++ctx.stats.cutOffBy[uint8_t(cause) % kDisconnectCauseCount];
    // The reason is clipped to what the message may carry and flushed at once, since the transport
    // is told to disconnect further down.
    ctx.Send(c, Disconnecting{cause, ClipText(why, kMaxReasonBytes)});
    c.Flush();
    // Set before UpdateRoomless runs, which then takes the client off the idle list. Otherwise a
    // welcomed client that has just been dropped from its room would be listed as idle, and might
    // push out another one.
    c.closing = true;
    Drop(c);
    UpdateRoomless(c);
    c.closingSince = ctx.Now();
    SetStage(c, Stage::Closing);
    transport.Disconnect(c.peer);
}

// A client that does not read what it is sent holds memory on the server and, through its
// room's broadcasts, time: above the soft bound it loses its streams (the newest state
// replaces them anyway), and one that stays behind, or falls far behind, is let go.
void RoomServer::CheckBacklog(ClientConnection& c, uint64_t now) {
    size_t backlog = transport.Backlog(c.peer);
    bool over = backlog > ctx.config.backlogSoftBytes;
    // The clock starts only on going over the bound, not at each check while over it. With a grace
    // of 5 s, a client over since t=10 is cut at the first check past t=15, but one that dips
    // below at t=14 and rises again at t=16 starts anew from 16. The hard bound does not wait for
    // the grace.
    if (over && !c.behind) c.behindSince = now;
    c.behind = over;
    if (backlog > ctx.config.backlogHardBytes || (over && now - c.behindSince > ctx.config.backlogGraceMicros)) {
        ++ctx.stats.backlogCuts;
        CutOff(c, DisconnectCause::Timeout, "not keeping up: " + std::to_string(backlog / 1024) + " KiB waiting");
    }
}

// Queues the refusal frame that OnJoinRoom prepared and clears the flag, after which the client
// may try another join.
void RoomServer::SendHeldAnswer(ClientConnection& c) {
    c.answerHeld = false;
    c.Queue(Channel::Reliable, c.heldAnswer);
    c.heldAnswer.clear();
}

void RoomServer::CheckTimers() {
    uint64_t now = ctx.Now();
    // Forget erases from the map being walked, so overdue peers are collected here and forgotten
    // after the loop. CutOff leaves its entry in place and can be called inside the loop.
    std::vector<PeerId> gone;
    for (auto& [peer, c] : clients) {
        if (c->closing) {
            if (now - c->closingSince > ctx.config.kickGraceMicros) gone.push_back(peer);
            continue;
        }
        if (!c->welcomed && now - c->connectedAt > ctx.config.helloTimeoutMicros) {
            CutOff(*c, DisconnectCause::Timeout, "no hello");
            continue;
        }
        if (now - c->lastReceive > ctx.config.idleTimeoutMicros) {
            CutOff(*c, DisconnectCause::Timeout, "no traffic");
            continue;
        }
        if (c->answerHeld && now >= c->answerDueAt) SendHeldAnswer(*c);
        CheckBacklog(*c, now);
        if (!c->closing) UpdateRoomless(*c);  // a member the master removed is in no room now
    }
    for (PeerId p : gone) {
        // It had its chance to leave politely; whatever still waits for it is dropped.
        transport.DisconnectNow(p);
        Forget(p);
    }
}

// Takes a packet through its checks, cheapest first: size, byte budget, decoding, then message
// budget. The packet is decoded whole before any of it is acted on, so an error near its end means
// that its earlier messages have no effect either.
void RoomServer::OnPacket(ClientConnection& c, Channel channel, const std::vector<uint8_t>& data) {
    if (c.closing) return;
    uint64_t now = ctx.Now();
    c.lastReceive = now;
    size_t limit = channel == Channel::Reliable ? kMaxPacketBytes : kMaxUnreliablePacket;
    if (data.size() > limit) return CutOff(c, DisconnectCause::MessageTooLarge, "packet too large");
    if (!c.bytes.Spend(double(data.size()), now)) return CutOff(c, DisconnectCause::RateLimit, "too many bytes");

    std::vector<Message> messages;
    DecodeError error;
    if (!PacketCodec::Decode(data.data(), data.size(), {Direction::ToServer, channel}, messages, error)) {
        return CutOff(c, error.tooLarge ? DisconnectCause::MessageTooLarge : DisconnectCause::ProtocolViolation,
                      error.reason + " at byte " + std::to_string(error.offset));
    }
    // The price is the number of messages, known only after decoding: a packet with 20 of them
    // asks for 20 at once, and if the budget refuses, none is handled.
    if (!c.messages.Spend(double(messages.size()), now))
        return CutOff(c, DisconnectCause::RateLimit, "too many messages");
    if (c.room) c.room->NoteArrival(c, ctx.ServerTime());
    ctx.stats.messagesIn += messages.size();
    for (auto& m : messages) {
        OnMessage(c, m);
        // A handler may have cut this client, which leaves its space null. The rest of the packet
        // must not reach the handlers.
        if (c.closing) return;
    }
}

// Joins several lambdas into one object with one overload set, so std::visit can choose by message
// type.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Sends each message type to its handler. A lambda that names a type is preferred over the auto&
// one at the end, which catches the rest. A message type added without its own lambda still
// compiles, and sending it gets the client cut off.
void RoomServer::OnMessage(ClientConnection& c, Message& m) {
    // The version is settled before anything else is looked at.
    if (!c.welcomed && !std::holds_alternative<Hello>(m))
        return CutOff(c, DisconnectCause::ProtocolViolation, "hello required first");
    std::visit(Overloaded{
                   [&](Hello& x) { OnHello(c, x); },
                   [&](Ping& x) { OnPing(c, x); },
                   [&](JoinLobby&) { OnJoinLobby(c); },
                   [&](LeaveLobby&) { OnLeaveLobby(c); },
                   [&](CreateRoom& x) { OnCreateRoom(c, x); },
                   [&](JoinRoom& x) { OnJoinRoom(c, x); },
                   [&](JoinRandomRoom& x) { OnJoinRandomRoom(c, x); },
                   [&](LeaveRoom&) { OnLeaveRoom(c); },
                   [&](SetNickname& x) { OnSetNickname(c, x); },
                   [&](SetRoomProperties& x) {
                       if (Room* r = RoomOf(c, MessageType::SetRoomProperties)) OnSetRoomProperties(c, *r, x);
                   },
                   [&](Instantiate& x) { if (Room* r = RoomOf(c, MessageType::Instantiate)) r->OnInstantiate(c, x); },
                   [&](Destroy& x) { if (Room* r = RoomOf(c, MessageType::Destroy)) r->OnDestroy(c, x); },
                   [&](RequestOwnership& x) { if (Room* r = RoomOf(c, MessageType::RequestOwnership)) r->OnRequestOwnership(c, x); },
                   [&](TransferOwnership& x) { if (Room* r = RoomOf(c, MessageType::TransferOwnership)) r->OnTransferOwnership(c, x); },
                   [&](Rpc& x) { if (Room* r = RoomOf(c, MessageType::Rpc)) r->OnRpc(c, x); },
                   [&](StreamUpdate& x) { if (c.room) c.room->OnStream(c, x); },  // unreliable: no reply
                   [&](RemovePlayer& x) {
                       if (Room* r = RoomOf(c, MessageType::RemovePlayer)) {
                           r->OnRemovePlayer(c, x);
                           // A removal frees a seat, which can make the room joinable again for
                           // clients elsewhere, so the directories are told at once. The removed
                           // player's idle state is settled later, by CheckTimers.
                           TellDirectory(*r, *c.space);
                       }
                   },
                   [&](auto&) { CutOff(c, DisconnectCause::ProtocolViolation, "unexpected message"); },
               },
               m);
}

// Returns null after having sent the NotInRoom refusal itself, so a caller simply does nothing on
// null.
Room* RoomServer::RoomOf(ClientConnection& c, MessageType op) {
    if (!c.room) ctx.Refuse(c, op, ErrorCode::NotInRoom);
    return c.room;
}

// Admits a newcomer as a player. The protocol version is compared before the names, so a client of
// another version hears of the mismatch and not of its nickname. Failures here cut the connection
// off; a second hello is only refused.
void RoomServer::OnHello(ClientConnection& c, Hello& m) {
    if (c.welcomed) return ctx.Refuse(c, MessageType::Hello, ErrorCode::AlreadyWelcomed);
    if (m.protocolVersion != kProtocolVersion)
        return CutOff(c, DisconnectCause::ProtocolMismatch,
                      "server speaks protocol " + std::to_string(kProtocolVersion));
    std::string bad = NameProblem(m.nickname);
    if (!bad.empty()) return CutOff(c, DisconnectCause::ProtocolViolation, "nickname " + bad);
    bad = NameProblem(m.appVersion);
    if (!bad.empty()) return CutOff(c, DisconnectCause::ProtocolViolation, "app version " + bad);
    // An empty string means admitted; otherwise the text is the reason given to the client. It is
    // asked after the other checks, so a hello that is bad anyway does not get this far.
    std::string full = gate->AdmitPlayer();
    if (!full.empty()) return CutOff(c, DisconnectCause::ServerFull, full);
    c.welcomed = true;
    SetStage(c, Stage::Player);
    c.nickname = std::move(m.nickname);
    // The first player of a version creates its space. The client keeps a raw pointer to it, and
    // the count raised below is matched by the decrement in Drop.
    auto& space = spaces[m.appVersion];
    if (!space) {
        space = std::make_unique<AppSpace>(ctx, m.appVersion);
        space->ShareLobbyWith(pool.directory, pool.worker, pool.nodes ? &pool.nodes->Remote() : nullptr);
    }
    c.space = space.get();
    ++space->clients;
    ctx.Send(c, Welcome{ctx.ServerTime()});
    // The player now counts as idle in no room, which may cut an older idle connection. The
    // welcomed flag must already be set for the listing to happen.
    UpdateRoomless(c);
}

// The answer carries the clock: held back with the room's traffic it would skew the client's.
void RoomServer::OnPing(ClientConnection& c, const Ping& m) {
    ctx.Send(c, Pong{m.clientTime, ctx.ServerTime()});
    // Without this the flush in Service could hold the pong back while the client's room is
    // gathering traffic.
    c.urgent = true;
}

void RoomServer::OnJoinLobby(ClientConnection& c) {
    if (c.room) return ctx.Refuse(c, MessageType::JoinLobby, ErrorCode::AlreadyInRoom);
    if (c.inLobby) c.space->LeaveLobby(c);  // joining again resends the full list
    c.space->JoinLobby(c);
}

void RoomServer::OnLeaveLobby(ClientConnection& c) {
    if (!c.inLobby) return ctx.Refuse(c, MessageType::LeaveLobby, ErrorCode::NotInLobby);
    c.space->LeaveLobby(c);
    ctx.Send(c, LeftLobby{});
}

// Opens a room and puts its creator in it. It first checks what this worker knows, then asks the
// nodes, then the worker directory, and only then creates and counts the room. With `claimed` set
// this is the second pass, after the nodes said yes: the local checks run again, but the nodes are
// not asked again.
void RoomServer::OnCreateRoom(ClientConnection& c, CreateRoom& m, bool claimed) {
    const auto op = MessageType::CreateRoom;
    if (c.room) return ctx.Refuse(c, op, ErrorCode::AlreadyInRoom);
    if (AwaitingNodes(c, op)) return;
    std::string bad = NameProblem(m.name);
    if (!bad.empty()) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "room name " + bad);
    if (c.space->FindRoom(m.name)) return ctx.Refuse(c, op, ErrorCode::RoomNameTaken, 0, "room \"" + m.name + "\" exists");
    // With several workers the directory counts the version's rooms over all of them.
    if (!pool.directory && c.space->RoomCount() >= ctx.config.maxRooms)
        return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "this game version has all the rooms it may have");
    // A limit of 0 means unlimited and is kept only when the service allows 255, where it promises
    // 255 seats. Otherwise it becomes the default size, capped by the maximum: default 16 with
    // maximum 32 gives 16, default 64 with maximum 32 gives 32.
    const bool unbounded = ctx.config.maxRoomSize == 255;
    if (m.options.maxPlayers == 0 && !unbounded)
        m.options.maxPlayers = std::min(ctx.config.defaultRoomSize, ctx.config.maxRoomSize);
    if (m.options.maxPlayers > ctx.config.maxRoomSize) return RefuseRoomSize(c, op);
    const size_t seats = RoomDirectory::SeatsOf(m.options.maxPlayers);
    // Asked first with no seats and then with the real number, to tell a client that has too many
    // rooms from one whose rooms hold too many seats. Only the second case adds to the seat-share
    // counter.
    if (!gate->MayCreateRoom(c.address, 0))
        return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "your address has all the rooms it may have");
    if (!gate->MayCreateRoom(c.address, seats)) {
        ++refusedForSeatShare;
        return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "your address's rooms have all the seats it may have");
    }
    std::string problem = Room::PropertiesProblem(m.properties, ctx.config.maxRoomPropertyBytes);
    if (!problem.empty()) return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, problem);
    // Over several nodes the name, the version's and the address's rooms and the node are settled
    // in the shared store first; the client waits for that answer, the worker does not.
    if (pool.nodes && !claimed) {
        NodeDirectory::Claim claim;
        claim.token = c.arrival;
        claim.worker = pool.worker;
        claim.app = c.space->Version();
        claim.name = m.name;
        claim.address = c.address;
        claim.seats = seats;
        claim.maxRooms = ctx.config.maxRooms;
        claim.maxRoomsPerAddress = ctx.config.maxRoomsPerAddress;
        // If the question was taken, the request is moved into the waiting list and the handler
        // ends; TakeNodeAnswers resumes it. If not, the request is still whole and the room is
        // placed without the nodes.
        if (pool.nodes->Ask(std::move(claim))) {
            awaitingNodes[c.arrival] = AwaitedCreate{c.peer, std::move(m)};
            return;
        }
    }
    if (pool.directory) {
        auto placed = pool.directory->Place(c.space->Version(), m.name, seats, pool.worker, ctx.Now(), ctx.config.maxRooms);
        if (placed.nameTaken) return ctx.Refuse(c, op, ErrorCode::RoomNameTaken, 0, "room \"" + m.name + "\" exists");
        if (placed.versionFull)
            return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "this game version has all the rooms it may have");
        if (placed.worker < 0)
            return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "every worker has all the players it may seat");
        // The directory keeps the name reserved for that worker, so the client can repeat its
        // request there. A reservation that is not used lapses after the directory's timeout.
        if (placed.worker != pool.worker) return SendElsewhere(c, op, placed.worker);
    }
    Room* room = c.space->CreateRoom(m.name, std::move(m.password), std::move(m.options), std::move(m.properties),
                                     c.address);
    ++roomCount;
    gate->RoomCreated(c.address, seats);
    // The directories must know the room before EnterRoom, which describes it to them through
    // TellDirectory.
    if (pool.directory) pool.directory->Opened(c.space->Version(), room->Name(), pool.worker, seats, ctx.Now());
    if (pool.nodes) pool.nodes->Opened(c.space->Version(), room->Name(), c.address);
    // EnterRoom has already sent the refusal. What is left is to undo the steps above: the gate's
    // seats, both directory entries, the room itself and the count. The room's name is needed for
    // the entries, so the room is removed after them.
    if (!EnterRoom(c, *room, true, op)) {
        gate->RoomRemoved(c.address, seats);
        if (pool.directory) pool.directory->Closed(c.space->Version(), room->Name());
        if (pool.nodes) pool.nodes->Closed(c.space->Version(), room->Name(), c.address);
        c.space->RemoveRoomIfEmpty(room);
        --roomCount;
    }
}

void RoomServer::TakeNodeAnswers() {
    nodeAnswers.clear();
    pool.nodes->TakeAnswers(pool.worker, nodeAnswers);
    for (const auto& a : nodeAnswers) {
        auto it = awaitingNodes.find(a.token);
        if (it == awaitingNodes.end()) continue;  // the client left meanwhile
        AwaitedCreate waited = std::move(it->second);
        // Erased before the request is resumed: OnCreateRoom asks AwaitingNodes, and an entry
        // still present would make it refuse its own request.
        awaitingNodes.erase(it);
        auto client = clients.find(waited.peer);
        // The peer id may be gone or belong to a newer connection by now. The arrival number must
        // match as well, so the answer does not open a room for someone else.
        if (client == clients.end() || client->second->arrival != a.token || client->second->closing) continue;
        OnNodeAnswer(*client->second, waited.request, a);
    }
}

// Turns the nodes' verdict into a reply or into the second pass of OnCreateRoom. The request is
// not const because that pass moves the password, options and properties out of it.
void RoomServer::OnNodeAnswer(ClientConnection& c, CreateRoom& m, const NodeDirectory::Answer& a) {
    const auto op = MessageType::CreateRoom;
    using V = NodeDirectory::Verdict;
    switch (a.verdict) {
    case V::Here:
    case V::Alone: return OnCreateRoom(c, m, true);  // checked again: things here may have changed
    case V::Elsewhere:
        return ctx.Redirect(c, op, a.where.host, a.where.port, "the room goes on node " + a.node);
    case V::NameTaken:
        return ctx.Refuse(c, op, ErrorCode::RoomNameTaken, 0, "room \"" + m.name + "\" exists");
    case V::VersionFull:
        return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "this game version has all the rooms it may have");
    case V::AddressFull:
        return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "your address has all the rooms it may have");
    case V::NoSeats:
        return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached, 0, "every node has all the players it may seat");
    }
}

// Allows one outstanding create request per connection. It sends the refusal itself, so a caller
// only has to return on true. Without this, a join could succeed while the create is still waiting
// for its answer.
bool RoomServer::AwaitingNodes(ClientConnection& c, MessageType op) {
    if (!awaitingNodes.count(c.arrival)) return false;
    ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "wait for the answer to your last request");
    return true;
}

// Must be called only with pool.nodes set. The node's address may no longer be known although the
// room was just found, in which case the client gets the ordinary "nothing found" code for the
// request it made.
void RoomServer::SendToNode(ClientConnection& c, MessageType op, int remoteNode) {
    NodeDirectory::Address where;
    if (!pool.nodes->AddressOf(remoteNode, where))
        return ctx.Refuse(c, op, op == MessageType::JoinRandomRoom ? ErrorCode::NoMatchingRoom : ErrorCode::RoomNotFound);
    ctx.Redirect(c, op, where.host, where.port, "the room is on the node at " + where.host);
}

void RoomServer::RefuseRoomSize(ClientConnection& c, MessageType op) {
    ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0,
               "a room holds 1 to " + std::to_string(ctx.config.maxRoomSize) + " players");
}

// A new limit is checked here, where the seats it promises are kept: within the service's room
// size, and more seats only while the creator's share and the worker still have them.
void RoomServer::OnSetRoomProperties(ClientConnection& c, Room& room, SetRoomProperties& m) {
    const auto op = MessageType::SetRoomProperties;
    const uint8_t before = room.Options().maxPlayers;
    // Only the master's request for a new limit touches the seat counts. From anyone else the
    // message still goes to the room, which decides on it, while the reservations stay as they
    // are.
    const bool resize = (m.settings & kRoomMaxPlayers) && c.actor == room.Master();
    if (resize && ctx.config.maxRoomSize != 255 && (m.maxPlayers == 0 || m.maxPlayers > ctx.config.maxRoomSize))
        return RefuseRoomSize(c, op);
    const size_t from = RoomDirectory::SeatsOf(before), to = resize ? RoomDirectory::SeatsOf(m.maxPlayers) : from;
    // Seats are reserved before the room changes. Going from 4 to 10, the gate takes the creator's
    // address from 4 to 10 and then the directory reseats the room; if the directory has no space,
    // the gate goes back from 10 to 4 and the whole message is refused. Limits of 0 and 255 both
    // promise 255 seats, so a change between them reserves nothing.
    if (to != from) {
        if (!gate->RoomResized(room.CreatorAddress(), from, to)) {
            ++refusedForSeatShare;
            return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "the room's creator has all the seats it may have");
        }
        if (pool.directory && !pool.directory->Reseat(c.space->Version(), room.Name(), to)) {
            gate->RoomResized(room.CreatorAddress(), to, from);
            return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "this worker has no seats for a larger room");
        }
    }
    room.OnSetProperties(c, m);
    if (to != from && room.Options().maxPlayers != m.maxPlayers) {
        // Refused by the room after all: the seats go back.
        gate->RoomResized(room.CreatorAddress(), to, from);
        if (pool.directory) pool.directory->Reseat(c.space->Version(), room.Name(), from);
    }
    TellDirectory(room, *c.space);
}

// Needs pool.directory. The redirect names a port but no host, unlike the one in SendToNode,
// because workers are told apart by their ports.
void RoomServer::SendElsewhere(ClientConnection& c, MessageType op, int worker) {
    uint16_t port = pool.directory->PortOf(worker);
    ctx.Redirect(c, op, {}, port, "the room is on the worker at port " + std::to_string(port));
}

// Builds a fresh card from the room's present state, so it has to be called after any change to
// membership, limit or properties. The node directory is served first because the card is moved
// away in the last call.
void RoomServer::TellDirectory(const Room& room, const AppSpace& space) {
    if (!pool.directory && !pool.nodes) return;
    RoomDirectory::Card card;
    card.listed = room.Listed();
    if (card.listed) card.listing = room.Listing();
    card.randomJoinable = room.FitsRandom({}, 0);
    card.maxPlayers = room.Options().maxPlayers;
    card.properties = room.Properties();
    if (pool.nodes) pool.nodes->Describe(space.Version(), room.Name(), card);
    if (pool.directory) pool.directory->Describe(space.Version(), room.Name(), std::move(card));
}

// Joins a room by name: one held here first, then one on another worker, then one on another node.
// For a local room, bans and the guess and join limits come before the password, so that a blocked
// client learns nothing about it.
void RoomServer::OnJoinRoom(ClientConnection& c, const JoinRoom& m) {
    const auto op = MessageType::JoinRoom;
    if (c.room) return ctx.Refuse(c, op, ErrorCode::AlreadyInRoom);
    if (AwaitingNodes(c, op)) return;
    // There is one slot for a held answer. A second try before the first is answered would
    // overwrite it and would get round the delay, so it is refused without looking at the
    // password.
    if (c.answerHeld)
        return ctx.Refuse(c, op, ErrorCode::WrongPassword, 0, "wait for the answer to your last password");
    Room* room = c.space->FindRoom(m.name);
    if (!room && pool.directory) {
        int elsewhere = pool.directory->Find(c.space->Version(), m.name, ctx.Now());
        // The directory can name this very worker for a room that was placed here but is not open
        // yet. There is nothing to redirect to then, and the search goes on.
        if (elsewhere >= 0 && elsewhere != pool.worker) return SendElsewhere(c, op, elsewhere);
    }
    if (!room && pool.nodes) {
        int node = pool.nodes->Remote().Find(c.space->Version(), m.name, ctx.Now());
        if (node >= 0) return SendToNode(c, op, node);
    }
    if (!room) return ctx.Refuse(c, op, ErrorCode::RoomNotFound);
    if (room->Banned(c)) return ctx.Refuse(c, op, ErrorCode::NotAllowed, 0, "removed from this room by its master");
    uint64_t now = ctx.Now();
    // Asked before the password is looked at: an answer either way would tell a guesser. On one
    // node only a connection that guessed wrong itself is held to its address's budget: players
    // behind one carrier address are not shut out by a neighbour's guesses (the room's budget
    // bounds those). Over several nodes a guesser follows redirects as new connections, so there
    // the address's count over every node holds each of its connections.
    const bool guessedRecently = c.lastWrongPassword != 0 && now - c.lastWrongPassword < 60'000'000;
    if (room->HasPassword() && ((guessedRecently && !gate->HasPasswordTry(c.address, now)) ||
                                (pool.nodes && !pool.nodes->PasswordTriesLeft(c.address))))
        return ctx.Refuse(c, op, ErrorCode::WrongPassword, 0, "too many wrong passwords from your address; wait a minute");
    if (!room->JoinAllowedFrom(c.address))
        return ctx.Refuse(c, op, ErrorCode::RoomFull, 0, "too many joins of this room from your address; wait a second");
    if (room->HasPassword() && room->PasswordShut(now))
        return ctx.Refuse(c, op, ErrorCode::WrongPassword, 0, "too many wrong passwords for this room; wait a minute");
    std::string why;
    ErrorCode check = room->CheckJoin(m.password, &why);
    if (check == ErrorCode::WrongPassword) {
        // The answer to a wrong guess is held back, longer the more this room is guessed at;
        // the right password goes in at once.
        gate->WrongPassword(c.address, now);
        if (pool.nodes) pool.nodes->WrongPassword(c.address);
        room->NoteWrongPassword(now);
        c.lastWrongPassword = now;
        // The answer is built as a frame and does not go through ctx.Refuse, so the refusal is
        // counted by hand.
        ++ctx.stats.refused;
        ++ctx.stats.refusedBy[uint8_t(check)];
        c.answerHeld = true;
        // The delay is asked for after this guess has been noted. CheckTimers sends the frame once
        // the time has come.
        c.answerDueAt = now + room->WrongGuessDelay(now);
        c.heldAnswer = ServerContext::RefusalFrame(op, check, 0, why);
        return;
    }
    if (check != ErrorCode::Ok) return ctx.Refuse(c, op, check, 0, why);
    EnterRoom(c, *room, false, op);
}

void RoomServer::OnJoinRandomRoom(ClientConnection& c, const JoinRandomRoom& m) {
    const auto op = MessageType::JoinRandomRoom;
    if (c.room) return ctx.Refuse(c, op, ErrorCode::AlreadyInRoom);
    if (AwaitingNodes(c, op)) return;
    // Tries the fitting rooms in turn and moves on when one will not take the client. Join is
    // called directly because EnterRoom would answer the client with a refusal at the first
    // failure, while a later room may still accept.
    for (Room* room : c.space->RandomCandidates(m.expected, m.maxPlayers))
        if (room->JoinAllowedFrom(c.address) && room->Join(c, false)) {
            UpdateRoomless(c);
            TellDirectory(*room, *c.space);
            if (c.inLobby) c.space->LeaveLobby(c);
            return;
        }
    // A room on another worker that fits the same wishes: the client asks there in turn (and
    // that worker looks again, the room may have filled meanwhile).
    if (pool.directory) {
        int elsewhere = pool.directory->RandomElsewhere(c.space->Version(), pool.worker, m.expected, m.maxPlayers);
        if (elsewhere >= 0) return SendElsewhere(c, op, elsewhere);
    }
    if (pool.nodes) {
        // The -1 leaves no node out of the search.
        int node = pool.nodes->Remote().RandomElsewhere(c.space->Version(), -1, m.expected, m.maxPlayers);
        if (node >= 0) return SendToNode(c, op, node);
    }
    ctx.Refuse(c, op, ErrorCode::NoMatchingRoom);
}

// Puts the client in the room and settles what follows: it is no longer idle, the directories
// learn of the taken seat, and it leaves the lobby. On failure the refusal is already sent, and
// the caller only undoes its own steps.
bool RoomServer::EnterRoom(ClientConnection& c, Room& room, bool created, MessageType op) {
    if (!room.Join(c, created)) {
        ctx.Refuse(c, op, ErrorCode::RoomFull, 0, "room too large to join");
        return false;
    }
    UpdateRoomless(c);
    TellDirectory(room, *c.space);
    if (c.inLobby) c.space->LeaveLobby(c);
    return true;
}

void RoomServer::OnLeaveRoom(ClientConnection& c) {
    if (!c.room) return ctx.Refuse(c, MessageType::LeaveRoom, ErrorCode::NotInRoom);
    LeaveCurrentRoom(c, LeaveReason::Requested);
    // Done here and not in LeaveCurrentRoom, because Drop uses that too, for connections that are
    // on their way out and must not be listed as idle.
    UpdateRoomless(c);
}

void RoomServer::UpdateRoomless(ClientConnection& c, bool gone) {
    // Brings the idle list in line with the client's state, so it can be called after any change.
    // It acts only when the wanted state differs from c.roomless, which keeps the list and the
    // per-address count from being changed twice.
    const bool want = !gone && c.welcomed && !c.closing && !c.room;
    if (want == c.roomless) return;
    c.roomless = want;
    if (!want) {
        roomless.erase(c.roomlessOrder);
        // An address is removed when its count reaches zero, so the map does not grow with every
        // address ever seen.
        if (auto it = roomlessBy.find(c.address); it != roomlessBy.end() && --it->second == 0) roomlessBy.erase(it);
        return;
    }
    // A new number is taken on each entry, so a player who has just left a room joins the back of
    // the queue and is not cut for having connected early.
    c.roomlessOrder = nextRoomless++;
    roomless.emplace(c.roomlessOrder, &c);
    ++roomlessBy[c.address];
    MakeWayForRoomless(c.address);
}

// Past the address's bound its own oldest goes; past the worker's, the oldest of the address
// that holds the most (when every address holds one, the oldest of all).
void RoomServer::MakeWayForRoomless(const std::string& address) {
    // Picks whose connection goes; an empty string means anyone's. With 5 idle from A and 2 from
    // B, the loop settles on A. With one from each, most stays 1 and the name is cleared, so the
    // oldest of all goes.
    std::string from;
    if (roomlessBy[address] > ctx.config.roomlessPerAddress) {
        from = address;
    } else if (roomless.size() > ctx.config.roomlessSlots) {
        size_t most = 0;
        for (const auto& [a, n] : roomlessBy)
            if (n > most) {
                most = n;
                from = a;
            }
        if (most <= 1) from.clear();
    } else {
        return;
    }
    for (auto& [order, conn] : roomless)
        if (from.empty() || conn->address == from) {
            ++ctx.stats.roomlessCuts;
            ctx.Log(LogLevel::Info, "idle in no room: cutting the oldest of " + conn->address + " (" +
                                        std::to_string(roomlessBy[conn->address]) + " there, " +
                                        std::to_string(roomless.size()) + " in all)");
            // This erases the entry the loop stands on, so the return must follow. One cut is
            // enough, because this runs after every single addition.
            CutOff(*conn, DisconnectCause::ServerFull, "too many idle connections from your address; try again");
            return;
        }
}

void RoomServer::LeaveCurrentRoom(ClientConnection& c, LeaveReason reason) {
    // The pointer is kept because the room is still needed after the client has left it: to
    // describe it and, if it is now empty, to release what it held.
    Room* room = c.room;
    if (!room) return;
    room->Leave(c, reason);
    TellDirectory(*room, *c.space);
    if (room->Empty()) {
        // The seats go back to the address that created the room, whoever leaves last. The present
        // limit gives the right number because OnSetRoomProperties keeps the reservation equal to
        // it. The directories are told before the room is removed, as its name is read from it.
        gate->RoomRemoved(room->CreatorAddress(), RoomDirectory::SeatsOf(room->Options().maxPlayers));
        if (pool.directory) pool.directory->Closed(c.space->Version(), room->Name());
        if (pool.nodes) pool.nodes->Closed(c.space->Version(), room->Name(), room->CreatorAddress());
        c.space->RemoveRoomIfEmpty(room);
        --roomCount;
    }
}

// Applies the same name rule as the hello, but a bad name is only refused here and the old one
// stays. In a room the change is passed on; elsewhere it is simply kept for the next join.
void RoomServer::OnSetNickname(ClientConnection& c, SetNickname& m) {
    std::string bad = NameProblem(m.nickname);
    if (!bad.empty()) return ctx.Refuse(c, MessageType::SetNickname, ErrorCode::InvalidArgument, 0, "nickname " + bad);
    c.nickname = std::move(m.nickname);
    if (c.room) c.room->OnNicknameChanged(c);
}

}  // namespace netservice
