// Small enumerations that travel as one byte.
#pragma once
#include <cstdint>

namespace netservice {

// Who receives a remote call. The buffered forms are also kept for players who join later.
enum class RpcTarget : uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3, OthersBuffered = 4 };
inline constexpr uint8_t kRpcTargetCount = 5;
inline bool IsBuffered(RpcTarget t) { return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered; }

// Why an operation was refused; sent back in OperationFailed.
enum class ErrorCode : uint8_t {
    Ok = 0,
    HelloRequired,        // anything before a welcomed Hello
    AlreadyWelcomed,
    RoomNameTaken,
    RoomNotFound,
    RoomFull,
    RoomClosed,
    WrongPassword,
    NoMatchingRoom,
    MaxRoomsReached,
    NotInRoom,
    AlreadyInRoom,
    NotInLobby,
    NotAllowed,           // the sender lacks the authority (owner or master) for this
    BadViewId,
    ViewNotFound,
    ViewIdTaken,
    CacheFull,
    ExpectedValueMismatch,
    InvalidArgument,
    OnAnotherWorker,      // the room's worker or node (where a Redirect sent the client) cannot be reached
};
inline constexpr uint8_t kErrorCodeCount = 21;
const char* ErrorCodeName(ErrorCode c);

// Why a connection ended.
enum class DisconnectCause : uint8_t {
    None = 0,
    ClientRequest,        // our own Disconnect()
    ServerShutdown,
    Timeout,              // no traffic for too long
    ProtocolViolation,    // malformed or out-of-order message
    MessageTooLarge,
    RateLimit,
    ProtocolMismatch,     // client speaks another wire version
    ServerFull,
    ConnectFailed,        // could not reach the server
    TransportError,
    BackgroundTimeout,    // the app stayed in the background longer than the keep-alive
};
inline constexpr uint8_t kDisconnectCauseCount = 12;
const char* DisconnectCauseName(DisconnectCause c);

// Why we are no longer in a room.
enum class LeaveReason : uint8_t { Requested = 0, RemovedByMaster = 1, Disconnected = 2 };
inline constexpr uint8_t kLeaveReasonCount = 3;

// Bits of the built-in room settings a property change carries.
inline constexpr uint8_t kRoomMaxPlayers = 1;
inline constexpr uint8_t kRoomOpen = 2;
inline constexpr uint8_t kRoomVisible = 4;
inline constexpr uint8_t kRoomSettingsMask = 7;

}  // namespace netservice
