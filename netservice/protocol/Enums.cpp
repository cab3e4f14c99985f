/*
 * Gives readable labels for error codes and disconnect causes by indexing static tables with the
 * enum's number.
 */
#include "netservice/protocol/Enums.h"

#include <cstddef>

namespace netservice {

const char* ErrorCodeName(ErrorCode c) {
    static constexpr const char* names[] = {
        "ok", "hello required", "already welcomed", "room name taken", "room not found", "room full",
        "room closed", "wrong password", "no matching room", "too many rooms", "not in a room",
        "already in a room", "not in the lobby", "not allowed", "bad view id", "view not found",
        "view id taken", "event cache full", "expected value mismatch", "invalid argument",
        "on another worker"};
    // Adding a label without raising the count, or the reverse, stops the build; a swapped order
    // does not, so keep the labels in enum order.
    static_assert(sizeof(names) / sizeof(names[0]) == kErrorCodeCount);
    auto i = size_t(c);
    // A cast can put any byte in the enum, so 21 and above give "unknown".
    return i < kErrorCodeCount ? names[i] : "unknown";
}

const char* DisconnectCauseName(DisconnectCause c) {
    static constexpr const char* names[] = {
        "none", "client request", "server shutdown", "timeout", "protocol violation", "message too large",
        "rate limit", "protocol version mismatch", "server full", "connect failed", "transport error",
        "background timeout"};
    static_assert(sizeof(names) / sizeof(names[0]) == kDisconnectCauseCount);
    auto i = size_t(c);
    return i < kDisconnectCauseCount ? names[i] : "unknown";
}

}  // namespace netservice
