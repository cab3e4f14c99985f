// Every bound of the wire format in one place; encoders and decoders both enforce them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace netservice {

// Bumped whenever the byte layout changes; a client with another one is refused.
inline constexpr uint16_t kProtocolVersion = 3;

inline constexpr size_t kMaxPacketBytes = 64 * 1024;        // one transport packet, any channel
inline constexpr size_t kMaxReliablePayload = 16 * 1024;    // one message on the reliable channel
inline constexpr size_t kMaxUnreliablePayload = 1024;       // one stream message: fits a datagram
inline constexpr size_t kMaxUnreliablePacket = 1200;        // batched stream messages per datagram
inline constexpr size_t kMaxWaitingBytes = 256 * 1024;      // transport's queued data per peer

inline constexpr size_t kMaxStringBytes = 4096;
inline constexpr size_t kMaxByteArray = 8192;
inline constexpr size_t kMaxContainerItems = 512;   // array elements or table entries
inline constexpr size_t kMaxKeyBytes = 64;           // table keys
inline constexpr int kMaxValueDepth = 8;             // nesting of arrays and tables
inline constexpr size_t kMaxStreamParts = 16;        // observed components of one view's stream

inline constexpr size_t kMaxNameBytes = 64;          // room names, app versions, nicknames, method names
inline constexpr size_t kMaxPasswordBytes = 64;
inline constexpr size_t kMaxTemplateBytes = 128;
inline constexpr size_t kMaxReasonBytes = 256;
inline constexpr size_t kMaxHostBytes = 253;         // a host name or address in a redirect
inline constexpr uint32_t kMaxListItems = 1024;      // rooms in one list message, players in a room
inline constexpr int kMaxPlayersLimit = 255;

// View ids: actor a owns [a * kViewsPerActor + 1, a * kViewsPerActor + kViewsPerActor - 1];
// block 0 holds scene views (fixed in scene data) and room objects (allocated by the master).
inline constexpr int32_t kViewsPerActor = 1000;
inline constexpr int32_t kFirstSceneView = 1;
inline constexpr int32_t kLastSceneView = 499;
inline constexpr int32_t kFirstRoomObjectView = 500;
inline constexpr int32_t kLastRoomObjectView = 999;
inline constexpr int32_t kMaxActor = 2'000'000;
inline constexpr int32_t kMaxViewId = kMaxActor * kViewsPerActor + kViewsPerActor - 1;

}  // namespace netservice
