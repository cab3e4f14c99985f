// The one table of the protocol: every message with its wire id, who sends it and on which
// channel. The enum, the variant, the encoder and the decoder are all generated from it.
#pragma once
#include <cstdint>
#include <variant>

#include "netservice/protocol/Messages.h"

namespace netservice {

// Turns one macro list into the compile-time and runtime descriptions of the protocol's messages.
// NETSERVICE_MESSAGES applies whatever macro it is given to each row, so the enum, the variant and
// the traits each define a short row macro, expand the list and undefine it again. A row's name
// must match a struct in Messages.h, since the variant and the traits use it as a type. A new
// message therefore needs its struct first, then its row.
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };
// Must equal the number of Channel enumerators, which run from 0 without gaps.
inline constexpr uint8_t kChannelCount = 2;
enum class Direction : uint8_t { ToServer, ToClient };

//  X(name,                 id, direction, channel)
#define NETSERVICE_MESSAGES(X)                                   \
    X(Hello,                  1, ToServer, Reliable)             \
    X(Ping,                   2, ToServer, Reliable)             \
    X(JoinLobby,              3, ToServer, Reliable)             \
    X(LeaveLobby,             4, ToServer, Reliable)             \
    X(CreateRoom,             5, ToServer, Reliable)             \
    X(JoinRoom,               6, ToServer, Reliable)             \
    X(JoinRandomRoom,         7, ToServer, Reliable)             \
    X(LeaveRoom,              8, ToServer, Reliable)             \
    X(SetRoomProperties,      9, ToServer, Reliable)             \
    X(SetNickname,           10, ToServer, Reliable)             \
    X(Instantiate,           11, ToServer, Reliable)             \
    X(Destroy,               12, ToServer, Reliable)             \
    X(RequestOwnership,      13, ToServer, Reliable)             \
    X(TransferOwnership,     14, ToServer, Reliable)             \
    X(Rpc,                   15, ToServer, Reliable)             \
    X(StreamUpdate,          16, ToServer, Unreliable)           \
    X(RemovePlayer,          17, ToServer, Reliable)             \
    X(Welcome,               64, ToClient, Reliable)             \
    X(Pong,                  65, ToClient, Reliable)             \
    X(JoinedLobby,           66, ToClient, Reliable)             \
    X(LeftLobby,             67, ToClient, Reliable)             \
    X(RoomList,              68, ToClient, Reliable)             \
    X(OperationFailed,       69, ToClient, Reliable)             \
    X(JoinedRoom,            70, ToClient, Reliable)             \
    X(LeftRoom,              71, ToClient, Reliable)             \
    X(PlayerJoined,          72, ToClient, Reliable)             \
    X(PlayerLeft,            73, ToClient, Reliable)             \
    X(MasterChanged,         74, ToClient, Reliable)             \
    X(RoomPropertiesChanged, 75, ToClient, Reliable)             \
    X(NicknameChanged,       76, ToClient, Reliable)             \
    X(Instantiated,          77, ToClient, Reliable)             \
    X(Destroyed,             78, ToClient, Reliable)             \
    X(OwnershipRequested,    79, ToClient, Reliable)             \
    X(OwnershipChanged,      80, ToClient, Reliable)             \
    X(RpcEvent,              81, ToClient, Reliable)             \
    X(StreamEvent,           82, ToClient, Unreliable)           \
    X(Disconnecting,         83, ToClient, Reliable)             \
    X(Redirect,              84, ToClient, Reliable)

// These values are the type byte of each framed message, so changing an id breaks peers built with
// the old one. Ids must fit in 0 to 255. They are not variant indexes: Welcome has id 64 but is
// alternative 17 of Message.
enum class MessageType : uint8_t {
// Uses only the first two columns: the Pong row becomes "Pong = 65,".
#define NETSERVICE_ENUM(name, id, dir, chan) name = id,
    NETSERVICE_MESSAGES(NETSERVICE_ENUM)
#undef NETSERVICE_ENUM
};

using Message = std::variant<
#define NETSERVICE_ALT(name, id, dir, chan) name,
    NETSERVICE_MESSAGES(NETSERVICE_ALT)
#undef NETSERVICE_ALT
    std::monostate>;

// Left undefined on purpose of lookup: a type without a row, std::monostate included, fails to
// compile here, so generic visitors must handle monostate separately.
template <class T> struct MessageTraits;
// The Ping row gives type MessageType::Ping, direction ToServer, channel Reliable and label
// "Ping".
#define NETSERVICE_TRAITS(name, id, dir, chan)                                   \
    template <> struct MessageTraits<name> {                                     \
        static constexpr MessageType type = MessageType::name;                   \
        static constexpr Direction direction = Direction::dir;                   \
        static constexpr Channel channel = Channel::chan;                        \
        static constexpr const char* label = #name;                              \
    };
NETSERVICE_MESSAGES(NETSERVICE_TRAITS)
#undef NETSERVICE_TRAITS

const char* MessageTypeName(uint8_t type);
MessageType TypeOf(const Message& m);
// By the table, only StreamUpdate and StreamEvent are Unreliable.
Channel ChannelOf(const Message& m);

}  // namespace netservice
