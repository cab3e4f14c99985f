/*
 * Runs a client's connection to the room server as a state machine. Service polls the transport,
 * and OnPacket and OnMessage turn what arrives into changes of the room, the view table and the
 * clock, plus events that wait until the caller takes them. Outgoing messages are framed by Send
 * into one batch per channel; room calls may wait in held for the next slot of a shared time grid,
 * which Flush checks. A redirect swaps the transport in mid-operation and repeats the operation
 * kept in roomOp. Every session ends in Finish, which drops the transport, and loops over incoming
 * data stop when they see it gone.
 */
#include "netservice/client/ClientSession.h"

#include <algorithm>

#include "netservice/client/OfflineTransport.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/SendGrid.h"

namespace netservice {

namespace {
// Indexed by channel, reliable first. The limit is on joining messages together: one that is
// larger by itself still goes out, alone in its batch.
constexpr size_t kClientBatchLimit[2] = {4096, kMaxUnreliablePacket};
constexpr int kMaxMoves = 4;  // join-random may try a few workers; more is a server going round in circles
// Everything a member says about the room's contents waits for the call instant; the rest
// (pings, leaving, room settings of the session itself) goes at once, behind what waits.
bool HeldKind(MessageType t) {
    switch (t) {
    case MessageType::Rpc:
    case MessageType::SetRoomProperties:
    case MessageType::Instantiate:
    case MessageType::Destroy:
    case MessageType::RequestOwnership:
    case MessageType::TransferOwnership: return true;
    default: return false;
    }
}
// Merges the lambdas into one visitor for std::visit. An exact parameter type wins over the
// generic auto& handler, which therefore catches just the messages with no handler of their own.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;
}  // namespace

const char* ClientStateName(ClientState s) {
    // Indexed by the enum's value, so the names must stay in the order in which ClientState
    // declares its states.
    static constexpr const char* names[] = {"disconnected", "connecting", "connected to master", "in lobby",
                                            "joining", "joined", "leaving", "disconnecting"};
    return names[size_t(s)];
}

ClientSession::ClientSession(const Clock& clock, SessionConfig config, LogSink log)
    : clock(clock), config(config), log(std::move(log)) {}

// Closes the transport directly instead of through Finish, whose events nobody could collect any
// more.
ClientSession::~ClientSession() {
    if (transport && state != ClientState::Disconnected) {
        transport->Disconnect();
        transport->Flush();
    }
}

void ClientSession::Log(LogLevel level, const std::string& line) const {
    if (log) log(level, line);
}

void ClientSession::Emit(SessionEvent e) { events.push_back(std::move(e)); }
void ClientSession::Emit(SessionEventType type) {
    SessionEvent e;
    e.type = type;
    events.push_back(std::move(e));
}

// Swapping empties the queue before the caller handles anything, so events raised during the
// handling wait for the next call.
std::vector<SessionEvent> ClientSession::TakeEvents() {
    std::vector<SessionEvent> out;
    out.swap(events);
    return out;
}

// Stays true while a room operation moves to another worker, because the state is then still
// Joining.
bool ClientSession::IsConnected() const {
    return state != ClientState::Disconnected && state != ClientState::Connecting &&
           state != ClientState::Disconnecting;
}

// Connect picks the transport by this flag and Holding reads it too, so it must not change during
// a session.
bool ClientSession::SetOfflineMode(bool on) {
    if (state != ClientState::Disconnected) return false;
    offline = on;
    return true;
}

bool ClientSession::Connect(const std::string& version, const std::string& nick) {
    if (state != ClientState::Disconnected) return false;
    // A version is required, while an empty nickname is accepted.
    if (version.empty() || version.size() > kMaxNameBytes || nick.size() > kMaxNameBytes) return false;
    // Outside offline mode a transportFactory must have been set; without one Connect returns
    // false and the state stays Disconnected.
    if (offline) transport = std::make_unique<OfflineTransport>(clock);
    else transport = transportFactory ? transportFactory() : nullptr;
    if (!transport || !transport->Connect()) {
        transport.reset();
        return false;
    }
    appVersion = version;
    nickname = nick;
    state = ClientState::Connecting;
    connectStarted = lastHeard = clock.NowMicros();
    // Finish leaves the pending cause in place, so without this the last session's reason would be
    // reported for this one.
    pendingCause = DisconnectCause::None;
    pendingMessage.clear();
    timeSync.Reset();
    pingsSent = 0;
    moves = 0;
    outgoing[0].clear();
    outgoing[1].clear();
    held.clear();
    heldCount = 0;
    return true;
}

// Starts an orderly close and returns at once. The session is over when the transport reports the
// connection closed, and OnTransportEvent then passes the cause stored here to Finish.
void ClientSession::Disconnect(DisconnectCause cause) {
    if (state == ClientState::Disconnected || state == ClientState::Disconnecting) return;
    // Flush alone would leave the held calls waiting if their slot had not passed yet, and they
    // would be lost with the session.
    if (transport) ReleaseHeld();
    Flush();
    state = ClientState::Disconnecting;
    pendingCause = cause;
    pendingMessage.clear();
    transport->Disconnect();
    transport->Flush();
}

// Everything that ends a session ends here, once.
void ClientSession::Finish(DisconnectCause cause, const std::string& message) {
    if (state == ClientState::Disconnected) return;
    // Read before the state is overwritten: a client that was in a room gets LeftRoom ahead of
    // Disconnected.
    bool wasInRoom = state == ClientState::Joined || state == ClientState::Leaving;
    state = ClientState::Disconnected;
    moving = false;
    roomOp = std::monostate{};
    if (transport) transport->Disconnect();
    // The empty pointer is also the signal by which Service and OnPacket notice that a handler
    // ended the session.
    transport.reset();
    lastCause = cause;
    lastCauseMessage = message;
    Log(cause == DisconnectCause::ClientRequest ? LogLevel::Info : LogLevel::Warning,
        std::string("disconnected: ") + DisconnectCauseName(cause) + (message.empty() ? "" : " (" + message + ")"));
    if (wasInRoom) {
        SessionEvent left;
        left.type = SessionEventType::LeftRoom;
        left.leaveReason = LeaveReason::Disconnected;
        Emit(std::move(left));
    }
    // The events above are merely queued, so a caller that handles LeftRoom already finds the room
    // and the views empty.
    room = ClientRoom{};
    views.Clear();
    lastStreamSeq.clear();
    lobbyRooms.clear();
    held.clear();
    heldCount = 0;
    SessionEvent e;
    e.type = SessionEventType::Disconnected;
    e.cause = cause;
    e.message = message;
    Emit(std::move(e));
}

// Meant to be called each frame: takes in what arrived, checks the time limits, pings when due and
// sends the queued batches. Without a transport it does nothing.
void ClientSession::Service() {
    if (!transport) return;
    transportEvents.clear();
    transport->Poll(transportEvents);
    for (auto& e : transportEvents) {
        OnTransportEvent(e);
        // A handler may have called Finish, and the events left over belong to a session that no
        // longer exists.
        if (!transport) return;
    }
    uint64_t now = clock.NowMicros();
    // A redirected Hello is still in Connecting, so this check covers that move as well.
    if (state == ClientState::Connecting && now - connectStarted > config.connectTimeoutMicros)
        return Finish(DisconnectCause::ConnectFailed, "no answer from the server");
    // Here the move belongs to a room operation, whose state is Joining. FollowRedirect restarted
    // connectStarted, so each hop has the full time limit to itself.
    if (moving && now - connectStarted > config.connectTimeoutMicros)
        return MoveFailed(MoveTarget() + " does not answer");
    // During a move there is no greeted server to ping, and the connect limit above applies
    // instead of the idle one.
    if (IsConnected() && !moving) {
        if (now - lastHeard > config.idleTimeoutMicros) return Finish(DisconnectCause::Timeout, "server silent");
        // The first pings use their own interval so that timeSync collects its early samples at
        // that pace; each Pong adds one.
        uint64_t interval = pingsSent < config.fastPings ? config.fastPingMicros : config.pingMicros;
        if (now - lastPing >= interval) {
            lastPing = now;
            ++pingsSent;
            Send(Ping{now});
        }
    }
    // The held calls wait for the send phase: released here, at the start of a frame, they
    // would leave a datagram ahead of the state written at its end.
    SendQueued(false);
}

void ClientSession::Flush() { SendQueued(true); }

// Sends whatever is queued; releaseDue says whether held calls may go if their slot is over.
void ClientSession::SendQueued(bool releaseDue) {
    if (!transport) return;
    // Calls held in slot 41 stay put while Flush runs in slot 41 and leave with the first Flush in
    // slot 42. If holding no longer applies, for instance because the grid was switched off, they
    // go at once, from Service too.
    if (heldCount > 0 && (!Holding() || (releaseDue && CallSlot() != heldSlot))) ReleaseHeld();
    for (uint8_t c = 0; c < 2; ++c) {
        if (outgoing[c].empty()) continue;
        transport->Send(Channel(c), outgoing[c].data(), outgoing[c].size());
        outgoing[c].clear();
    }
    transport->Flush();
}

void ClientSession::ReleaseHeld() {
    // What is in the reliable batch was queued before the held calls, apart from pings, so it must
    // be sent first to keep the order.
    if (!outgoing[0].empty()) {
        transport->Send(Channel::Reliable, outgoing[0].data(), outgoing[0].size());
        outgoing[0].clear();
    }
    for (auto& batch : held) transport->Send(Channel::Reliable, batch.data(), batch.size());
    held.clear();
    heldCount = 0;
}

// A step of zero or less turns holding off, and calls already held leave with the next SendQueued.
void ClientSession::SetCallGrid(double streamsPerSecond, double stepSeconds) {
    streamRate = streamsPerSecond;
    callStep = stepSeconds > 0 ? stepSeconds : 0;
}

// Gives the step of the grid that CallSlot really counts in, not the value passed to SetCallGrid:
// a rate of 20 a second is reported as 0.05. Zero means there is no rate.
double ClientSession::CallStepSeconds() const {
    const double rate = CallRate(streamRate, callStep);
    return rate > 0 ? 1.0 / rate : 0;
}

// Offline the room is in this process: nothing to save. Until the clock is known the grid
// is not the others', so holding would only add latency.
bool ClientSession::Holding() const {
    return callStep > 0 && !offline && state == ClientState::Joined && timeSync.Synced();
}

// The slot of the call grid the network time is in; the stream instants are among its instants.
int64_t ClientSession::CallSlot() {
    // The qualifier is needed, as a plain CallSlot would find this method. roomPhase comes from
    // the room's name, so members of one room count the same slots.
    return netservice::CallSlot(double(ServerTimeMicros()) / 1e6, CallRate(streamRate, callStep), streamRate, roomPhase);
}

// Returning true means the message was queued, not that it was sent or accepted by the server.
// False means there is no transport or a field does not fit the protocol, and nothing was queued.
bool ClientSession::Send(const Message& m) {
    if (!transport) return false;
    std::vector<uint8_t> framed;
    if (!PacketCodec::Append(framed, m)) {
        Log(LogLevel::Error, std::string("not sent, a field is out of range: ") + MessageTypeName(uint8_t(TypeOf(m))));
        return false;
    }
    const MessageType type = TypeOf(m);
    if (Holding() && HeldKind(type)) {
        // The slot of the first waiting call counts for the whole group; later calls join it and
        // do not extend the wait.
        if (heldCount == 0) heldSlot = CallSlot();
        // With 4000 bytes in the last batch, a message of 200 would make 4200, over the limit of
        // 4096, so a new batch is begun.
        if (held.empty() || held.back().size() + framed.size() > kClientBatchLimit[0]) held.emplace_back();
        held.back().insert(held.back().end(), framed.begin(), framed.end());
        ++heldCount;
        return true;
    }
    // Only a ping (and the unreliable states) may pass what waits: anything else on the
    // reliable channel the server must see after it.
    if (heldCount > 0 && ChannelOf(m) == Channel::Reliable && type != MessageType::Ping && type != MessageType::Hello)
        ReleaseHeld();
    auto c = uint8_t(ChannelOf(m));
    // A full batch is passed to the transport before the new message starts the next one. The test
    // for empty keeps an oversized message from sending an empty batch ahead of itself.
    if (!outgoing[c].empty() && outgoing[c].size() + framed.size() > kClientBatchLimit[c]) {
        transport->Send(Channel(c), outgoing[c].data(), outgoing[c].size());
        outgoing[c].clear();
    }
    outgoing[c].insert(outgoing[c].end(), framed.begin(), framed.end());
    return true;
}

void ClientSession::OnTransportEvent(TransportEvent& e) {
    switch (e.kind) {
    case TransportEventKind::Connected:
        // A connection report that nobody is waiting for is ignored.
        if (state != ClientState::Connecting && !moving) return;
        lastHeard = clock.NowMicros();
        // The caller hears of the first connection but not of those made while following a
        // redirect.
        if (!moving) Emit(SessionEventType::Connected);
        // Kept so that the server time in the Welcome can be matched with the moment of asking, as
        // the first clock sample.
        helloSent = clock.NowMicros();
        Send(Hello{kProtocolVersion, appVersion, nickname});
        Flush();
        return;
    case TransportEventKind::Disconnected: {
        // With a pending cause the close was asked for or announced, so it ends as a normal
        // disconnect even in the middle of a move.
        if (moving && pendingCause == DisconnectCause::None)
            return MoveFailed(MoveTarget() + " closed the connection");
        // Set by our own Disconnect or by the server's Disconnecting message; None means the
        // connection dropped with no reason given.
        DisconnectCause cause = pendingCause;
        std::string why = pendingMessage;
        if (cause == DisconnectCause::None) {
            cause = state == ClientState::Connecting ? DisconnectCause::ConnectFailed
                                                     : (e.timedOut ? DisconnectCause::Timeout : DisconnectCause::TransportError);
            // Gone without a word (a server process killed, a network cut): say what we saw.
            if (cause == DisconnectCause::Timeout) why = "the server stopped answering";
        }
        return Finish(cause, why);
    }
    case TransportEventKind::Received:
        // Any packet counts as a sign of life, not just the answer to a ping.
        lastHeard = clock.NowMicros();
        return OnPacket(e.channel, e.data);
    }
}

void ClientSession::OnPacket(Channel channel, const std::vector<uint8_t>& data) {
    std::vector<Message> messages;
    DecodeError error;
    // The packet is decoded in full before its first message is handled, so one that fails to
    // decode ends the session without having been half applied.
    if (!PacketCodec::Decode(data.data(), data.size(), {Direction::ToClient, channel}, messages, error)) {
        // A server we cannot understand is not one to stay with.
        return Finish(DisconnectCause::ProtocolViolation, error.reason);
    }
    for (auto& m : messages) {
        OnMessage(m);
        // A message such as an unexpected redirect can end the session, and the rest of the packet
        // must then be left alone.
        if (!transport) return;
    }
}

void ClientSession::OnMessage(Message& msg) {
    // Handlers take their message by mutable reference so that they can move lists and values into
    // the event instead of copying them.
    std::visit(
        Overloaded{
            [&](Welcome& m) {
                if (moving && HasRoomOp()) {
                    // Greeted by the room's worker: the same operation again, there.
                    moving = false;
                    timeSync.AddSample(helloSent, m.serverTime, clock.NowMicros());
                    // The state is still Joining, and returning here spares the caller a second
                    // ConnectedToMaster. The answer arrives as if the first server had given it.
                    Send(roomOp);
                    Flush();
                    return;
                }
                moving = false;  // a redirected Hello: greeted where we were sent
                if (state != ClientState::Connecting) return;
                timeSync.AddSample(helloSent, m.serverTime, clock.NowMicros());
                state = ClientState::ConnectedToMaster;
                Emit(SessionEventType::ConnectedToMaster);
            },
            [&](Pong& m) { timeSync.AddSample(m.clientTime, m.serverTime, clock.NowMicros()); },
            [&](JoinedLobby&) {
                // If a room operation was started before this answer came, its state is left as it
                // is.
                if (state == ClientState::ConnectedToMaster || state == ClientState::InLobby) state = ClientState::InLobby;
                lobbyRooms.clear();
                Emit(SessionEventType::JoinedLobby);
            },
            [&](LeftLobby&) {
                if (state == ClientState::InLobby) state = ClientState::ConnectedToMaster;
                lobbyRooms.clear();
                Emit(SessionEventType::LeftLobby);
            },
            [&](RoomList& m) {
                // A full list replaces what is known; otherwise the entries are merged by name,
                // and a removal of an unknown room is ignored.
                if (m.full) lobbyRooms.clear();
                for (const auto& r : m.rooms) {
                    auto it = std::find_if(lobbyRooms.begin(), lobbyRooms.end(),
                                           [&](const RoomListing& x) { return x.name == r.name; });
                    if (r.removed) {
                        if (it != lobbyRooms.end()) lobbyRooms.erase(it);
                    } else if (it != lobbyRooms.end()) {
                        *it = r;
                    } else {
                        lobbyRooms.push_back(r);
                    }
                }
                SessionEvent e;
                e.type = SessionEventType::RoomListUpdated;
                e.fullList = m.full;
                // The event carries the entries of this message, which for a partial update are
                // the changes and not the whole lobby.
                e.rooms = std::move(m.rooms);
                Emit(std::move(e));
            },
            [&](OperationFailed& m) { OnFailed(m); },
            [&](JoinedRoom& m) { OnJoinedRoom(m); },
            [&](LeftRoom& m) { OnLeftRoom(m.reason); },
            [&](PlayerJoined& m) {
                // A room message that finds the client outside a room is dropped without an event,
                // here and in the room handlers below.
                if (!InRoom()) return;
                room.players[m.player.actor] = m.player.nickname;
                SessionEvent e;
                e.type = SessionEventType::PlayerEntered;
                e.actor = m.player.actor;
                Emit(std::move(e));
            },
            [&](PlayerLeft& m) {
                if (!InRoom()) return;
                room.players.erase(m.actor);
                SessionEvent e;
                e.type = SessionEventType::PlayerLeft;
                e.actor = m.actor;
                Emit(std::move(e));
            },
            [&](MasterChanged& m) {
                if (!InRoom()) return;
                // This also changes who answers for views without an owner, since EffectiveOwner
                // falls back on the master.
                room.master = m.master;
                SessionEvent e;
                e.type = SessionEventType::MasterClientSwitched;
                e.actor = m.master;
                Emit(std::move(e));
            },
            [&](RoomPropertiesChanged& m) { OnRoomPropertiesChanged(m); },
            [&](NicknameChanged& m) {
                if (!InRoom()) return;
                room.players[m.player.actor] = m.player.nickname;
                SessionEvent e;
                e.type = SessionEventType::NicknameChanged;
                e.actor = m.player.actor;
                Emit(std::move(e));
            },
            [&](Instantiated& m) {
                if (!InRoom()) return;
                views.AddObject(m.viewIds, m.creator, m.roomObject);
                SessionEvent e;
                e.type = SessionEventType::Instantiated;
                e.actor = m.creator;
                // The ids have to be read before m is moved into the event on the next line.
                e.viewId = m.viewIds.front();
                e.instantiated = std::move(m);
                Emit(std::move(e));
            },
            [&](Destroyed& m) {
                if (!InRoom()) return;
                // The sequence numbers go with the object; otherwise a later object with the same
                // id could have its first streams dropped as old.
                for (int32_t id : views.RemoveObject(m.viewId)) lastStreamSeq.erase(id);
                SessionEvent e;
                e.type = SessionEventType::Destroyed;
                e.viewId = m.viewId;
                Emit(std::move(e));
            },
            [&](OwnershipRequested& m) {
                if (!InRoom()) return;
                SessionEvent e;
                e.type = SessionEventType::OwnershipRequested;
                e.viewId = m.viewId;
                e.actor = m.requester;
                Emit(std::move(e));
            },
            [&](OwnershipChanged& m) {
                if (!InRoom()) return;
                views.SetOwner(m.viewId, m.owner);
                SessionEvent e;
                e.type = SessionEventType::OwnershipChanged;
                e.viewId = m.viewId;
                e.actor = m.owner;
                e.previousOwner = m.previousOwner;
                Emit(std::move(e));
            },
            [&](RpcEvent& m) {
                if (!InRoom()) return;
                SessionEvent e;
                e.type = SessionEventType::Rpc;
                e.actor = m.sender;
                e.viewId = m.viewId;
                // Owner and master are recorded as they are when the call arrives. The caller
                // handles the event later, when a MasterChanged from the same packet may already
                // have altered the room.
                e.owner = EffectiveOwner(m.viewId);
                e.master = room.master;
                e.rpc = std::move(m);
                Emit(std::move(e));
            },
            [&](StreamEvent& m) {
                if (!InRoom()) return;
                // Streams only move forward: anything older than what we showed is dropped.
                auto [it, fresh] = lastStreamSeq.emplace(m.viewId, m.sequence);
                if (!fresh) {
                    // The signed difference gives the order even when a 32-bit counter wraps.
                    // After 10, sequence 9 gives -1 and a repeated 10 gives 0, so both are
                    // dropped, while 12 gives 2 and passes.
                    if (int32_t(m.sequence - it->second) <= 0) {
                        ++staleStreams;
                        return;
                    }
                    it->second = m.sequence;
                }
                SessionEvent e;
                e.type = SessionEventType::Stream;
                e.actor = m.sender;
                e.viewId = m.viewId;
                e.stream = std::move(m);
                Emit(std::move(e));
            },
            [&](Disconnecting& m) {
                // The reason is just stored; the session ends when the transport reports the close
                // that follows, and Finish is given this cause.
                pendingCause = m.cause;
                pendingMessage = m.message;
            },
            [&](Redirect& m) { OnRedirect(m); },
            [&](auto&) { Finish(DisconnectCause::ProtocolViolation, "unexpected message from the server"); },
        },
        msg);
}

void ClientSession::OnJoinedRoom(JoinedRoom& m) {
    // A join that is not being waited for must not replace the present room.
    if (state != ClientState::Joining) return;
    state = ClientState::Joined;
    // The operation is done and needs no repeating, so the password it may hold is let go.
    roomOp = std::monostate{};
    room = ClientRoom{};
    room.name = m.name;
    // Derived from the name alone, so each member arrives at the same phase without it being sent.
    roomPhase = StreamPhase(m.name);
    room.localActor = m.actor;
    room.master = m.master;
    room.hasPassword = m.hasPassword;
    room.options = std::move(m.options);
    room.properties = std::move(m.properties);
    for (auto& p : m.players) room.players[p.actor] = p.nickname;
    views.Clear();
    lastStreamSeq.clear();
    lobbyRooms.clear();
    // Both events are queued after the room is filled in, and a creator gets CreatedRoom before
    // JoinedRoom.
    if (m.created) Emit(SessionEventType::CreatedRoom);
    Emit(SessionEventType::JoinedRoom);
}

void ClientSession::OnLeftRoom(LeaveReason reason) {
    // Joined is accepted as well as Leaving, because the server can send a player off without
    // being asked.
    if (state != ClientState::Joined && state != ClientState::Leaving) return;
    state = ClientState::ConnectedToMaster;
    // Sent off by the room: what was still held for it would only be refused.
    held.clear();
    heldCount = 0;
    room = ClientRoom{};
    views.Clear();
    lastStreamSeq.clear();
    SessionEvent e;
    e.type = SessionEventType::LeftRoom;
    e.leaveReason = reason;
    Emit(std::move(e));
    // The client can start room operations again, but it is not in the lobby until it calls
    // JoinLobby.
    Emit(SessionEventType::ConnectedToMaster);
}

void ClientSession::OnFailed(OperationFailed& m) {
    SessionEvent e;
    e.operation = MessageType(m.operation);
    e.code = m.code;
    e.viewId = m.detail;
    e.message = m.message;
    switch (e.operation) {
    case MessageType::CreateRoom: e.type = SessionEventType::CreateRoomFailed; break;
    case MessageType::JoinRoom: e.type = SessionEventType::JoinRoomFailed; break;
    case MessageType::JoinRandomRoom: e.type = SessionEventType::JoinRandomFailed; break;
    default: e.type = SessionEventType::OperationFailed; break;
    }
    // A refused create or join puts the client back where it started, lobby or master, so it can
    // try again. Other refusals leave the state alone.
    if (e.type != SessionEventType::OperationFailed && state == ClientState::Joining) {
        state = stateBeforeJoin;
        roomOp = std::monostate{};  // a password it carried is not kept
    }
    // SendInstantiate entered the object before the server had agreed, so a refusal has to take it
    // out again.
    if (e.operation == MessageType::Instantiate && InRoom()) views.RemoveObject(m.detail);
    Log(LogLevel::Warning, std::string(MessageTypeName(m.operation)) + " refused: " + m.message);
    Emit(std::move(e));
}

void ClientSession::OnRoomPropertiesChanged(RoomPropertiesChanged& m) {
    if (!InRoom()) return;
    for (const auto& [key, value] : m.properties) {
        // A null value is how a property is deleted; it is never stored as an entry.
        if (value.IsNull()) room.properties.erase(key);
        else room.properties[key] = value;
    }
    // The settings bits tell which of the fields carry a change; the others must not be copied
    // over the known options.
    if (m.settings & kRoomMaxPlayers) room.options.maxPlayers = m.maxPlayers;
    if (m.settings & kRoomOpen) room.options.isOpen = m.open;
    if (m.settings & kRoomVisible) room.options.isVisible = m.visible;
    SessionEvent e;
    e.type = SessionEventType::RoomPropertiesChanged;
    e.actor = m.sender;
    e.properties = std::move(m.properties);
    e.settings = m.settings;
    Emit(std::move(e));
}

bool ClientSession::CanStartRoomOp() const {
    return state == ClientState::ConnectedToMaster || state == ClientState::InLobby;
}

bool ClientSession::StartRoomOp(const Message& m) {
    // Nothing changes unless the message could be queued, so a name or password that does not fit
    // leaves the client in its old state.
    if (!CanStartRoomOp() || !Send(m)) return false;
    // Kept whole because a redirect may require the same operation to be sent again to another
    // server.
    roomOp = m;
    moves = 0;
    stateBeforeJoin = state;
    state = ClientState::Joining;
    return true;
}

// One message sends a client on for every reason: a room on another worker or node, or (for a
// Hello) a worker with room for a newcomer. Anything else is a server not to stay with.
void ClientSession::OnRedirect(const Redirect& m) {
    const auto op = MessageType(m.operation);
    const bool entry = op == MessageType::Hello && state == ClientState::Connecting;
    // The redirect must name the very operation that is pending, and a second one during a move is
    // not accepted.
    const bool roomOpAnswer = state == ClientState::Joining && !moving && op == TypeOf(roomOp) &&
                              (op == MessageType::CreateRoom || op == MessageType::JoinRoom || op == MessageType::JoinRandomRoom);
    if (!entry && !roomOpAnswer) return Finish(DisconnectCause::ProtocolViolation, "unexpected redirect from the server");
    std::string why;
    // StartRoomOp and Connect set the count to zero, so four redirects in a row are followed and
    // the fifth is refused.
    if (moves >= kMaxMoves) why = "sent from server to server too often";
    else if (FollowRedirect(m.host, m.port)) return;
    else why = "cannot reach " + std::string(m.host.empty() ? "the port " : m.host + " port ") + std::to_string(m.port);
    if (entry) return Finish(DisconnectCause::ConnectFailed, why);
    // The old connection is still in use here, so the operation fails like any refused one:
    // OnFailed restores the earlier state and the session goes on.
    OperationFailed f;
    f.operation = m.operation;
    f.code = ErrorCode::OnAnotherWorker;
    f.message = why;
    OnFailed(f);
}

// Tells a move made for a room operation from that of a redirected Hello, where roomOp holds no
// such message.
bool ClientSession::HasRoomOp() const {
    return std::holds_alternative<netservice::CreateRoom>(roomOp) || std::holds_alternative<netservice::JoinRoom>(roomOp) ||
           std::holds_alternative<netservice::JoinRandomRoom>(roomOp);
}

std::string ClientSession::MoveTarget() const {
    return moveHost.empty() ? "the room's worker at port " + std::to_string(movePort)
                            : "the room's node at " + moveHost + " port " + std::to_string(movePort);
}

bool ClientSession::FollowRedirect(const std::string& host, uint16_t port) {
    // The new connection is started before the old one is touched, so a failure here leaves the
    // session as it was. An addressFactory, if set, takes the place of the transport's own
    // ToAddress.
    std::unique_ptr<ClientTransport> next = addressFactory ? addressFactory(host, port) : transport->ToAddress(host, port);
    if (!next || !next->Connect()) return false;
    Log(LogLevel::Info, std::string(HasRoomOp() ? MessageTypeName(uint8_t(TypeOf(roomOp))) : "Hello") + ": sent to " +
                            (host.empty() ? "port " : host + " port ") + std::to_string(port) + "; going there");
    transport->Disconnect();
    transport->Flush();
    transport = std::move(next);
    moving = true;
    moveHost = host;
    movePort = port;
    ++moves;
    // The new server gets a fresh time limit, and silence before the move does not count against
    // it.
    connectStarted = lastHeard = clock.NowMicros();
    // Whatever was still queued was meant for the server just left; the pending operation is sent
    // anew after the Welcome.
    outgoing[0].clear();
    outgoing[1].clear();
    if (!host.empty()) {
        // Another node counts from its own clock: what we learnt of this one would hold the
        // network time (which never goes back) at a reading the new one may be far from.
        timeSync.Reset();
        pingsSent = 0;
    }
    // Not in that worker's lobby: a failed join there leaves the client merely connected.
    lobbyRooms.clear();
    stateBeforeJoin = ClientState::ConnectedToMaster;
    return true;
}

// The room's worker cannot be reached: the operation fails and the session ends, as a server
// that does not answer ends it; the game reconnects to the lobby as after any lost connection.
void ClientSession::MoveFailed(const std::string& why) {
    moving = false;
    // A redirected Hello has no operation to report as failed, so the disconnect says it all.
    if (!HasRoomOp()) return Finish(DisconnectCause::ConnectFailed, why);
    SessionEvent e;
    e.operation = TypeOf(roomOp);
    e.code = ErrorCode::OnAnotherWorker;
    e.message = why;
    e.type = e.operation == MessageType::CreateRoom ? SessionEventType::CreateRoomFailed
             : e.operation == MessageType::JoinRoom ? SessionEventType::JoinRoomFailed
                                                    : SessionEventType::JoinRandomFailed;
    Log(LogLevel::Warning, std::string(MessageTypeName(uint8_t(e.operation))) + " failed: " + why);
    // Queued ahead of Finish so that the caller learns which operation failed before it sees
    // Disconnected.
    Emit(std::move(e));
    Finish(DisconnectCause::ConnectFailed, why);
}

bool ClientSession::JoinLobby() {
    if (!CanStartRoomOp()) return false;
    // The namespace is spelled out because inside the class the bare name means this method. The
    // state changes when the server's JoinedLobby arrives, not here.
    return Send(netservice::JoinLobby{});
}

bool ClientSession::LeaveLobby() {
    if (state != ClientState::InLobby) return false;
    return Send(netservice::LeaveLobby{});
}

bool ClientSession::CreateRoom(const std::string& name, const RoomOptions& options, const Table& properties,
                               const std::string& password) {
    return StartRoomOp(netservice::CreateRoom{name, password, options, properties});
}

bool ClientSession::JoinRoom(const std::string& name, const std::string& password) {
    return StartRoomOp(netservice::JoinRoom{name, password});
}

bool ClientSession::JoinRandomRoom(const Table& expected, uint8_t maxPlayers) {
    return StartRoomOp(netservice::JoinRandomRoom{expected, maxPlayers});
}

bool ClientSession::LeaveRoom() {
    if (state != ClientState::Joined) return false;
    // Sent while still Joined: Send first releases the held calls, so they reach the server ahead
    // of the leave. The room's data stays until LeftRoom comes back.
    if (!Send(netservice::LeaveRoom{})) return false;
    state = ClientState::Leaving;
    return true;
}

bool ClientSession::SetRoomProperties(const Table& properties, const Table& expected) {
    // The local properties are not touched here; they change when the server's
    // RoomPropertiesChanged arrives.
    if (!InRoom()) return false;
    netservice::SetRoomProperties m;
    m.properties = properties;
    m.expected = expected;
    return Send(m);
}

bool ClientSession::SetRoomSettings(uint8_t which, uint8_t maxPlayers, bool open, bool visible) {
    // At least one setting must be chosen, and a bit outside the mask is refused rather than
    // ignored.
    if (!InRoom() || (which & ~kRoomSettingsMask) || which == 0) return false;
    netservice::SetRoomProperties m;
    m.settings = which;
    m.maxPlayers = maxPlayers;
    m.open = open;
    m.visible = visible;
    return Send(m);
}

bool ClientSession::SetNickname(const std::string& name) {
    if (name.size() > kMaxNameBytes) return false;
    nickname = name;
    if (!IsConnected()) return true;  // goes out with the next Hello
    // Our own entry is changed at once, without waiting for the server to announce it.
    if (InRoom()) room.players[room.localActor] = name;
    return Send(netservice::SetNickname{name});
}

bool ClientSession::RemovePlayer(int32_t actor) {
    if (!InRoom()) return false;
    return Send(netservice::RemovePlayer{actor});
}

// Finds free ids but reserves none: they count as taken once SendInstantiate has entered the
// object, so a second call before that can return the same ones. An empty result means failure or
// a count of zero.
std::vector<int32_t> ClientSession::AllocateViewIds(size_t count, bool roomObject) const {
    if (!InRoom() || count == 0) return {};
    if (roomObject) return views.AllocateIds(kFirstRoomObjectView, kLastRoomObjectView, count);
    // Each actor has its own block, so clients can pick ids without asking the server. If a block
    // were 1000 wide, actor 3 would use the bounds 3001 and 3999, leaving out 3000 itself.
    int32_t base = room.localActor * kViewsPerActor;
    return views.AllocateIds(base + 1, base + kViewsPerActor - 1, count);
}

bool ClientSession::SendInstantiate(const Instantiate& m) {
    if (!InRoom() || m.viewIds.empty()) return false;
    if (!Send(m)) return false;
    // Entered without waiting for the server, so that the next allocation avoids these ids;
    // OnFailed undoes it on a refusal.
    views.AddObject(m.viewIds, room.localActor, m.roomObject);
    return true;
}

bool ClientSession::SendDestroy(int32_t rootViewId) {
    if (!InRoom()) return false;
    // The object leaves the local table only if the message could be queued.
    if (!Send(Destroy{rootViewId})) return false;
    for (int32_t id : views.RemoveObject(rootViewId)) lastStreamSeq.erase(id);
    return true;
}

bool ClientSession::SendRpc(int32_t viewId, const std::string& method, RpcTarget target, const ValueArray& args) {
    if (!InRoom()) return false;
    return Send(Rpc{viewId, method, target, args});
}

bool ClientSession::SendStream(int32_t viewId, std::vector<uint16_t> parts, ValueArray values) {
    if (!InRoom()) return false;
    // One counter serves all views, so a view sees gaps: if two views take turns from 20, the
    // first gets 20 and 22. Receivers compare order alone, so gaps do no harm.
    return Send(StreamUpdate{viewId, nextStreamSeq++, std::move(parts), std::move(values)});
}

bool ClientSession::RequestOwnership(int32_t viewId) {
    if (!InRoom()) return false;
    return Send(netservice::RequestOwnership{viewId});
}

bool ClientSession::TransferOwnership(int32_t viewId, int32_t newOwner) {
    // The view table keeps the old owner until the server confirms with OwnershipChanged.
    if (!InRoom()) return false;
    return Send(netservice::TransferOwnership{viewId, newOwner});
}

int32_t ClientSession::EffectiveOwner(int32_t viewId) const {
    // An owner of 0 stands for no player, and the current master then answers for the view.
    int32_t owner = views.OwnerOf(viewId);
    return owner != 0 ? owner : room.master;
}

uint64_t ClientSession::ServerTimeMicros() { return timeSync.ServerNow(clock.NowMicros()); }

// The same reading in seconds: 2500000 microseconds become 2.5.
double ClientSession::NetworkTime() { return double(ServerTimeMicros()) / 1e6; }

}  // namespace netservice
