// Every message of the protocol with its fields and their ranges. The list of ids,
// directions and channels is MessageTable.h; the byte layout is README.md.
#pragma once
#include "netservice/protocol/Enums.h"
#include "netservice/protocol/Records.h"

namespace netservice {

// ---- client to server ----

struct Hello {
    uint16_t protocolVersion = kProtocolVersion;
    std::string appVersion;  // rooms exist per app version; versions never meet
    std::string nickname;
    template <class S> bool Serialize(S& s) {
        return s.U16(protocolVersion) && SerializeName(s, appVersion) && SerializeString(s, nickname, kMaxNameBytes);
    }
};
struct Ping {
    uint64_t clientTime = 0;  // microseconds on the client's clock, echoed back
    template <class S> bool Serialize(S& s) { return s.U64(clientTime); }
};
struct JoinLobby { template <class S> bool Serialize(S&) { return true; } };
struct LeaveLobby { template <class S> bool Serialize(S&) { return true; } };
struct CreateRoom {
    std::string name;
    std::string password;  // "" for an open room; kept by the server only
    RoomOptions options;
    Table properties;
    template <class S> bool Serialize(S& s) {
        return SerializeName(s, name) && SerializeString(s, password, kMaxPasswordBytes) && options.Serialize(s) &&
               SerializeTable(s, properties);
    }
};
struct JoinRoom {
    std::string name;
    std::string password;
    template <class S> bool Serialize(S& s) {
        return SerializeName(s, name) && SerializeString(s, password, kMaxPasswordBytes);
    }
};
struct JoinRandomRoom {
    Table expected;          // every key must be present with an equal value
    uint8_t maxPlayers = 0;  // 0: any limit
    template <class S> bool Serialize(S& s) { return SerializeTable(s, expected) && s.U8(maxPlayers); }
};
struct LeaveRoom { template <class S> bool Serialize(S&) { return true; } };
struct SetRoomProperties {
    Table properties;      // a Null value removes the key
    Table expected;        // written only if each key still has this value (Null: is absent)
    uint8_t settings = 0;  // kRoom* bits: which of the three built-ins below change
    uint8_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    template <class S> bool Serialize(S& s) {
        return SerializeTable(s, properties) && SerializeTable(s, expected) &&
               SerializeInt<S, uint8_t>(s, settings, 0, kRoomSettingsMask) && s.U8(maxPlayers) &&
               SerializeBool(s, open) && SerializeBool(s, visible);
    }
};
struct SetNickname {
    std::string nickname;
    template <class S> bool Serialize(S& s) { return SerializeString(s, nickname, kMaxNameBytes); }
};
struct Instantiate {
    std::vector<int32_t> viewIds;  // the root's first, then its children's, in template order
    std::string templateName;
    Vec3 position;
    Quat rotation;
    uint8_t group = 0;
    ValueArray data;
    bool roomObject = false;  // owned by the room (the master client), outlives its creator
    template <class S> bool Serialize(S& s) {
        return SerializeViewIds(s, viewIds) && SerializeString(s, templateName, kMaxTemplateBytes, 1) &&
               SerializeVec3(s, position) && SerializeQuat(s, rotation) && s.U8(group) &&
               SerializeArray(s, data, 0) && SerializeBool(s, roomObject);
    }
};
struct Destroy {
    int32_t viewId = 0;  // the root view of an instantiated object
    template <class S> bool Serialize(S& s) { return SerializeViewId(s, viewId); }
};
struct RequestOwnership {
    int32_t viewId = 0;
    template <class S> bool Serialize(S& s) { return SerializeViewId(s, viewId); }
};
struct TransferOwnership {
    int32_t viewId = 0;
    int32_t newOwner = 0;  // 0 hands a room object back to the room
    template <class S> bool Serialize(S& s) { return SerializeViewId(s, viewId) && SerializeActorOrZero(s, newOwner); }
};
struct Rpc {
    int32_t viewId = 0;
    std::string method;
    RpcTarget target = RpcTarget::All;
    ValueArray args;
    template <class S> bool Serialize(S& s) {
        auto t = uint8_t(target);
        if (!SerializeViewId(s, viewId) || !SerializeName(s, method) || !SerializeEnum8(s, t, kRpcTargetCount))
            return false;
        target = RpcTarget(t);
        return SerializeArray(s, args, 0);
    }
};
struct StreamUpdate {
    int32_t viewId = 0;
    uint32_t sequence = 0;  // per sender, rising; older ones are dropped
    std::vector<uint16_t> parts;  // values written by each observed part, in order
    ValueArray values;
    template <class S> bool Serialize(S& s) {
        return SerializeVarViewId(s, viewId) && s.VarU32(sequence) && SerializeStreamValues(s, parts, values);
    }
};
struct RemovePlayer {
    int32_t actor = 0;
    template <class S> bool Serialize(S& s) { return SerializeActor(s, actor); }
};

// ---- server to client ----

struct Welcome {
    uint64_t serverTime = 0;  // microseconds on the server clock
    template <class S> bool Serialize(S& s) { return s.U64(serverTime); }
};
struct Pong {
    uint64_t clientTime = 0;
    uint64_t serverTime = 0;
    template <class S> bool Serialize(S& s) { return s.U64(clientTime) && s.U64(serverTime); }
};
struct JoinedLobby { template <class S> bool Serialize(S&) { return true; } };
struct LeftLobby { template <class S> bool Serialize(S&) { return true; } };
struct RoomList {
    bool full = false;  // true: the whole list, replacing what the client had; false: changes only
    std::vector<RoomListing> rooms;
    template <class S> bool Serialize(S& s) {
        return SerializeBool(s, full) &&
               SerializeList(s, rooms, kMaxListItems, [](S& st, RoomListing& r) { return r.Serialize(st); });
    }
};
struct OperationFailed {
    uint8_t operation = 0;  // the MessageType of the refused request
    ErrorCode code = ErrorCode::Ok;
    int32_t detail = 0;     // the view id or actor concerned, if any
    std::string message;
    template <class S> bool Serialize(S& s) {
        auto c = uint8_t(code);
        if (!s.U8(operation) || !SerializeEnum8(s, c, kErrorCodeCount)) return false;
        code = ErrorCode(c);
        return SerializeInt<S, int32_t>(s, detail, 0, kMaxViewId) && SerializeString(s, message, kMaxReasonBytes);
    }
};
struct JoinedRoom {
    std::string name;
    int32_t actor = 0;   // ours
    int32_t master = 0;
    bool created = false;
    bool hasPassword = false;
    RoomOptions options;
    Table properties;
    std::vector<PlayerEntry> players;  // everyone, us included
    template <class S> bool Serialize(S& s) {
        return SerializeName(s, name) && SerializeActor(s, actor) && SerializeActor(s, master) &&
               SerializeBool(s, created) && SerializeBool(s, hasPassword) && options.Serialize(s) &&
               SerializeTable(s, properties) &&
               SerializeList(s, players, kMaxListItems, [](S& st, PlayerEntry& p) { return p.Serialize(st); });
    }
};
struct LeftRoom {
    LeaveReason reason = LeaveReason::Requested;
    template <class S> bool Serialize(S& s) {
        auto r = uint8_t(reason);
        if (!SerializeEnum8(s, r, kLeaveReasonCount)) return false;
        reason = LeaveReason(r);
        return true;
    }
};
struct PlayerJoined {
    PlayerEntry player;
    template <class S> bool Serialize(S& s) { return player.Serialize(s); }
};
struct PlayerLeft {
    int32_t actor = 0;
    template <class S> bool Serialize(S& s) { return SerializeActor(s, actor); }
};
struct MasterChanged {
    int32_t master = 0;
    template <class S> bool Serialize(S& s) { return SerializeActor(s, master); }
};
struct RoomPropertiesChanged {
    int32_t sender = 0;    // 0: the server itself
    Table properties;      // changed keys; Null: removed
    uint8_t settings = 0;
    uint8_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    template <class S> bool Serialize(S& s) {
        return SerializeActorOrZero(s, sender) && SerializeTable(s, properties) &&
               SerializeInt<S, uint8_t>(s, settings, 0, kRoomSettingsMask) && s.U8(maxPlayers) &&
               SerializeBool(s, open) && SerializeBool(s, visible);
    }
};
struct NicknameChanged {
    PlayerEntry player;
    template <class S> bool Serialize(S& s) { return player.Serialize(s); }
};
struct Instantiated {
    int32_t creator = 0;  // the actor who sent it, as the server saw him
    std::vector<int32_t> viewIds;
    std::string templateName;
    Vec3 position;
    Quat rotation;
    uint8_t group = 0;
    ValueArray data;
    bool roomObject = false;
    uint64_t serverTime = 0;
    template <class S> bool Serialize(S& s) {
        return SerializeActor(s, creator) && SerializeViewIds(s, viewIds) &&
               SerializeString(s, templateName, kMaxTemplateBytes, 1) && SerializeVec3(s, position) &&
               SerializeQuat(s, rotation) && s.U8(group) && SerializeArray(s, data, 0) &&
               SerializeBool(s, roomObject) && s.U64(serverTime);
    }
};
struct Destroyed {
    int32_t viewId = 0;
    template <class S> bool Serialize(S& s) { return SerializeViewId(s, viewId); }
};
struct OwnershipRequested {
    int32_t viewId = 0;
    int32_t requester = 0;
    template <class S> bool Serialize(S& s) { return SerializeViewId(s, viewId) && SerializeActor(s, requester); }
};
struct OwnershipChanged {
    int32_t viewId = 0;
    int32_t owner = 0;  // 0: the room (the master client acts for it)
    int32_t previousOwner = 0;
    template <class S> bool Serialize(S& s) {
        return SerializeViewId(s, viewId) && SerializeActorOrZero(s, owner) && SerializeActorOrZero(s, previousOwner);
    }
};
struct RpcEvent {
    int32_t sender = 0;  // as the server saw it
    int32_t viewId = 0;
    std::string method;
    ValueArray args;
    uint64_t serverTime = 0;
    template <class S> bool Serialize(S& s) {
        return SerializeActor(s, sender) && SerializeViewId(s, viewId) && SerializeName(s, method) &&
               SerializeArray(s, args, 0) && s.U64(serverTime);
    }
};
struct StreamEvent {
    int32_t sender = 0;
    int32_t viewId = 0;
    uint32_t sequence = 0;      // the server's, per view, rising
    uint32_t serverTimeMs = 0;  // server clock in milliseconds, modulo 2^32 (the receiver knows the rest)
    std::vector<uint16_t> parts;
    ValueArray values;
    template <class S> bool Serialize(S& s) {
        return SerializeVarActor(s, sender) && SerializeVarViewId(s, viewId) && s.VarU32(sequence) &&
               s.VarU32(serverTimeMs) && SerializeStreamValues(s, parts, values);
    }
};
// Go elsewhere and ask again: the worker or node that hosts (or is to host) the room, or one
// that has room for a newcomer. The client connects there, says Hello, then repeats `operation`
// (nothing more for a Hello); a move to another host starts its network time afresh.
struct Redirect {
    uint8_t operation = 0;  // the MessageType of the request it answers
    std::string host;       // empty: the host this connection is on
    uint16_t port = 0;
    std::string message;
    template <class S> bool Serialize(S& s) {
        return s.U8(operation) && SerializeHost(s, host) && SerializeInt<S, uint16_t>(s, port, 1, 65535) &&
               SerializeString(s, message, kMaxReasonBytes);
    }
};
struct Disconnecting {
    DisconnectCause cause = DisconnectCause::None;
    std::string message;
    template <class S> bool Serialize(S& s) {
        auto c = uint8_t(cause);
        if (!SerializeEnum8(s, c, kDisconnectCauseCount)) return false;
        cause = DisconnectCause(c);
        return SerializeString(s, message, kMaxReasonBytes);
    }
};

}  // namespace netservice
