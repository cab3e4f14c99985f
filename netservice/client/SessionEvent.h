// What the session reports to its owner, queued and handed over in order.
#pragma once
#include <string>
#include <vector>

#include "netservice/protocol/MessageTable.h"

namespace netservice {

enum class SessionEventType : uint8_t {
    Connected,             // the transport is up; the greeting is on its way
    ConnectedToMaster,     // greeted: lobby and room operations are possible (again, after leaving a room)
    Disconnected,          // `cause` says why
    JoinedLobby,
    LeftLobby,
    RoomListUpdated,       // `rooms` (all of them when `fullList`, else changes; gone ones with maxPlayers 0)
    CreatedRoom,           // followed by JoinedRoom
    JoinedRoom,
    CreateRoomFailed,      // `code`, `message`
    JoinRoomFailed,
    JoinRandomFailed,
    OperationFailed,       // any other refusal: `operation`, `code`, `viewId`
    LeftRoom,              // `leaveReason`
    PlayerEntered,         // `actor`
    PlayerLeft,            // `actor`
    MasterClientSwitched,  // `actor`: the new master
    RoomPropertiesChanged, // `actor` sent `properties` (and `settings` bits)
    NicknameChanged,       // `actor`
    Instantiated,          // `instantiated`
    Destroyed,             // `viewId`
    OwnershipRequested,    // `viewId`, `actor`: who asks
    OwnershipChanged,      // `viewId`, `actor`: new owner (0: the room), `previousOwner`
    Rpc,                   // `rpc`; its sender is the server's word; `owner`, `master` as they were then
    Stream,                // `stream`
};

struct SessionEvent {
    SessionEventType type;
    int32_t actor = 0;
    int32_t viewId = 0;
    int32_t previousOwner = 0;
    // For a call: the view's owner and the master when it came, ahead of what came after it
    // in the same batch (a leave hands the leaver's views on before his last calls are run).
    int32_t owner = 0, master = 0;
    MessageType operation = MessageType::Hello;
    ErrorCode code = ErrorCode::Ok;
    DisconnectCause cause = DisconnectCause::None;
    LeaveReason leaveReason = LeaveReason::Requested;
    std::string message;
    Table properties;
    uint8_t settings = 0;
    bool fullList = false;
    std::vector<RoomListing> rooms;
    netservice::Instantiated instantiated;
    RpcEvent rpc;
    StreamEvent stream;
};

const char* SessionEventTypeName(SessionEventType t);

}  // namespace netservice
