#include "netservice/server/RoomServer.h"

#include "netservice/protocol/PacketCodec.h"

namespace netservice {

RoomServer::RoomServer(ServerTransport& transport, const Clock& clock, ServerConfig config, LogSink log)
    : transport(transport), ctx(clock, config, std::move(log)) {}

RoomServer::~RoomServer() = default;

const Room* RoomServer::FindRoom(const std::string& appVersion, const std::string& name) const {
    auto it = spaces.find(appVersion);
    return it == spaces.end() ? nullptr : it->second->FindRoom(name);
}

void RoomServer::Service() {
    events.clear();
    transport.Poll(events);
    for (auto& e : events) {
        switch (e.kind) {
        case TransportEventKind::Connected: OnConnected(e.peer); break;
        case TransportEventKind::Disconnected: OnDisconnected(e.peer); break;
        case TransportEventKind::Received: {
            auto it = clients.find(e.peer);
            if (it != clients.end()) OnPacket(*it->second, e.channel, e.data);
            break;
        }
        }
    }
    uint64_t now = ctx.Now();
    if (now - lastTimerCheck >= 100'000) {
        lastTimerCheck = now;
        CheckTimers();
    }
    for (auto& [v, space] : spaces) space->FlushLobby(now);
    if (now - lastFlush >= ctx.config.flushMicros) {
        lastFlush = now;
        for (auto& [peer, c] : clients) c->Flush();
        transport.Flush();
    }
}

void RoomServer::Shutdown() {
    for (auto& [peer, c] : clients) {
        if (c->closing) continue;
        ctx.Send(*c, Disconnecting{DisconnectCause::ServerShutdown, "server shutting down"});
        c->Flush();
        transport.Disconnect(peer);
        c->closing = true;
        c->closingSince = ctx.Now();
    }
    transport.Flush();
}

void RoomServer::OnConnected(PeerId peer) {
    auto c = std::make_unique<ClientConnection>(transport, peer, ctx.Now());
    if (clients.size() >= ctx.config.maxClients) {
        clients.emplace(peer, std::move(c));
        CutOff(*clients[peer], DisconnectCause::ServerFull, "server full");
        return;
    }
    uint64_t now = ctx.Now();
    c->messages = RateLimiter(ctx.config.messagesPerSecond, ctx.config.messageBurst, now);
    c->bytes = RateLimiter(ctx.config.bytesPerSecond, ctx.config.byteBurst, now);
    c->passwordTries = RateLimiter(ctx.config.passwordTriesPerMinute / 60.0, ctx.config.passwordTriesPerMinute, now);
    clients.emplace(peer, std::move(c));
}

void RoomServer::OnDisconnected(PeerId peer) {
    auto it = clients.find(peer);
    if (it == clients.end()) return;
    Drop(*it->second);
    clients.erase(it);
}

// Takes the client out of everything it is part of; the connection object stays until erased.
void RoomServer::Drop(ClientConnection& c) {
    LeaveCurrentRoom(c, LeaveReason::Disconnected);
    if (c.space) {
        c.space->LeaveLobby(c);
        --c.space->clients;
        if (c.space->Unused()) spaces.erase(c.space->Version());
        c.space = nullptr;
    }
}

void RoomServer::CutOff(ClientConnection& c, DisconnectCause cause, const std::string& why) {
    if (c.closing) return;
    ctx.Log(LogLevel::Info, "peer " + std::to_string(c.peer) + " cut off: " + DisconnectCauseName(cause) +
                                (why.empty() ? "" : " (" + why + ")"));
    ++ctx.stats.cutOff;
    ctx.Send(c, Disconnecting{cause, why.substr(0, kMaxReasonBytes)});
    c.Flush();
    Drop(c);
    c.closing = true;
    c.closingSince = ctx.Now();
    transport.Disconnect(c.peer);
}

void RoomServer::CheckTimers() {
    uint64_t now = ctx.Now();
    std::vector<PeerId> gone;
    for (auto& [peer, c] : clients) {
        if (c->closing) {
            if (now - c->closingSince > ctx.config.kickGraceMicros) gone.push_back(peer);
            continue;
        }
        if (!c->welcomed && now - c->connectedAt > ctx.config.helloTimeoutMicros)
            CutOff(*c, DisconnectCause::Timeout, "no hello");
        else if (now - c->lastReceive > ctx.config.idleTimeoutMicros)
            CutOff(*c, DisconnectCause::Timeout, "no traffic");
    }
    for (PeerId p : gone) clients.erase(p);
}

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
    if (!c.messages.Spend(double(messages.size()), now))
        return CutOff(c, DisconnectCause::RateLimit, "too many messages");
    ctx.stats.messagesIn += messages.size();
    for (auto& m : messages) {
        OnMessage(c, m);
        if (c.closing) return;
    }
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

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
                   [&](SetRoomProperties& x) { if (Room* r = RoomOf(c, MessageType::SetRoomProperties)) r->OnSetProperties(c, x); },
                   [&](Instantiate& x) { if (Room* r = RoomOf(c, MessageType::Instantiate)) r->OnInstantiate(c, x); },
                   [&](Destroy& x) { if (Room* r = RoomOf(c, MessageType::Destroy)) r->OnDestroy(c, x); },
                   [&](RequestOwnership& x) { if (Room* r = RoomOf(c, MessageType::RequestOwnership)) r->OnRequestOwnership(c, x); },
                   [&](TransferOwnership& x) { if (Room* r = RoomOf(c, MessageType::TransferOwnership)) r->OnTransferOwnership(c, x); },
                   [&](Rpc& x) { if (Room* r = RoomOf(c, MessageType::Rpc)) r->OnRpc(c, x); },
                   [&](StreamUpdate& x) { if (c.room) c.room->OnStream(c, x); },  // unreliable: no reply
                   [&](RemovePlayer& x) { if (Room* r = RoomOf(c, MessageType::RemovePlayer)) r->OnRemovePlayer(c, x); },
                   [&](auto&) { CutOff(c, DisconnectCause::ProtocolViolation, "unexpected message"); },
               },
               m);
}

Room* RoomServer::RoomOf(ClientConnection& c, MessageType op) {
    if (!c.room) ctx.Refuse(c, op, ErrorCode::NotInRoom);
    return c.room;
}

void RoomServer::OnHello(ClientConnection& c, Hello& m) {
    if (c.welcomed) return ctx.Refuse(c, MessageType::Hello, ErrorCode::AlreadyWelcomed);
    if (m.protocolVersion != kProtocolVersion)
        return CutOff(c, DisconnectCause::ProtocolMismatch,
                      "server speaks protocol " + std::to_string(kProtocolVersion));
    c.welcomed = true;
    c.nickname = std::move(m.nickname);
    auto& space = spaces[m.appVersion];
    if (!space) space = std::make_unique<AppSpace>(ctx, m.appVersion);
    c.space = space.get();
    ++space->clients;
    ctx.Send(c, Welcome{ctx.ServerTime()});
}

void RoomServer::OnPing(ClientConnection& c, const Ping& m) { ctx.Send(c, Pong{m.clientTime, ctx.ServerTime()}); }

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

void RoomServer::OnCreateRoom(ClientConnection& c, CreateRoom& m) {
    const auto op = MessageType::CreateRoom;
    if (c.room) return ctx.Refuse(c, op, ErrorCode::AlreadyInRoom);
    if (c.space->FindRoom(m.name)) return ctx.Refuse(c, op, ErrorCode::RoomNameTaken, 0, "room \"" + m.name + "\" exists");
    if (roomCount >= ctx.config.maxRooms) return ctx.Refuse(c, op, ErrorCode::MaxRoomsReached);
    if (PacketCodec::Measure(Message(RoomPropertiesChanged{0, m.properties})) > ctx.config.maxRoomPropertyBytes + 64)
        return ctx.Refuse(c, op, ErrorCode::InvalidArgument, 0, "room properties too large");
    Room* room = c.space->CreateRoom(m.name, std::move(m.password), std::move(m.options), std::move(m.properties));
    ++roomCount;
    EnterRoom(c, *room, true);
}

void RoomServer::OnJoinRoom(ClientConnection& c, const JoinRoom& m) {
    const auto op = MessageType::JoinRoom;
    if (c.room) return ctx.Refuse(c, op, ErrorCode::AlreadyInRoom);
    Room* room = c.space->FindRoom(m.name);
    if (!room) return ctx.Refuse(c, op, ErrorCode::RoomNotFound);
    if (room->HasPassword() && !c.passwordTries.CanSpend(1, ctx.Now()))
        return ctx.Refuse(c, op, ErrorCode::WrongPassword, 0, "too many wrong passwords; wait a minute");
    ErrorCode check = room->CheckJoin(m.password);
    if (check == ErrorCode::WrongPassword) c.passwordTries.Spend(1, ctx.Now());
    if (check != ErrorCode::Ok) return ctx.Refuse(c, op, check);
    EnterRoom(c, *room, false);
}

void RoomServer::OnJoinRandomRoom(ClientConnection& c, const JoinRandomRoom& m) {
    if (c.room) return ctx.Refuse(c, MessageType::JoinRandomRoom, ErrorCode::AlreadyInRoom);
    Room* room = c.space->FindRandom(m.expected, m.maxPlayers);
    if (!room) return ctx.Refuse(c, MessageType::JoinRandomRoom, ErrorCode::NoMatchingRoom);
    EnterRoom(c, *room, false);
}

void RoomServer::EnterRoom(ClientConnection& c, Room& room, bool created) {
    if (c.inLobby) c.space->LeaveLobby(c);
    room.Join(c, created);
}

void RoomServer::OnLeaveRoom(ClientConnection& c) {
    if (!c.room) return ctx.Refuse(c, MessageType::LeaveRoom, ErrorCode::NotInRoom);
    LeaveCurrentRoom(c, LeaveReason::Requested);
}

void RoomServer::LeaveCurrentRoom(ClientConnection& c, LeaveReason reason) {
    Room* room = c.room;
    if (!room) return;
    room->Leave(c, reason);
    if (room->Empty()) {
        c.space->RemoveRoomIfEmpty(room);
        --roomCount;
    }
}

void RoomServer::OnSetNickname(ClientConnection& c, SetNickname& m) {
    c.nickname = std::move(m.nickname);
    if (c.room) c.room->OnNicknameChanged(c);
}

}  // namespace netservice
