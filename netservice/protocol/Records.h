// Records that appear inside several messages.
#pragma once
#include <string>
#include <vector>

#include "netservice/protocol/Serialize.h"

namespace netservice {

template <class S> bool SerializeActor(S& s, int32_t& a) { return SerializeInt<S, int32_t>(s, a, 1, kMaxActor); }
// 0 means "nobody" or "the room" depending on the field.
template <class S> bool SerializeActorOrZero(S& s, int32_t& a) { return SerializeInt<S, int32_t>(s, a, 0, kMaxActor); }
template <class S> bool SerializeViewId(S& s, int32_t& v) { return SerializeInt<S, int32_t>(s, v, 1, kMaxViewId); }
// The same ranges as varints, for the stream messages that go out many times a second.
template <class S> bool SerializeVarRange(S& s, int32_t& v, int32_t lo, int32_t hi) {
    if constexpr (!S::kReading) {
        if (v < lo || v > hi) return s.Fail("integer out of range");
    }
    uint32_t u = uint32_t(v);
    if (!s.VarU32(u)) return false;
    if constexpr (S::kReading) {
        if (u < uint32_t(lo) || u > uint32_t(hi)) return s.Fail("integer out of range");
        v = int32_t(u);
    }
    return true;
}
template <class S> bool SerializeVarActor(S& s, int32_t& a) { return SerializeVarRange(s, a, 1, kMaxActor); }
template <class S> bool SerializeVarViewId(S& s, int32_t& v) { return SerializeVarRange(s, v, 1, kMaxViewId); }

// What a view's stream holds this tick: how many values each of its observed parts wrote (0
// for a part that was off), then all the values as runs.
template <class S> bool SerializeStreamValues(S& s, std::vector<uint16_t>& parts, ValueArray& values) {
    uint32_t total = 0;
    bool ok = SerializeList(s, parts, uint32_t(kMaxStreamParts), [&total](S& st, uint16_t& n) {
        uint32_t c = n;
        if (!SerializeCount(st, c, uint32_t(kMaxContainerItems))) return false;
        n = uint16_t(c);
        total += c;
        return true;
    });
    if (!ok) return false;
    if (total > kMaxContainerItems) return s.Fail("too many stream values");
    return SerializeRuns(s, values, total);
}

template <class S> bool SerializeName(S& s, std::string& v) { return SerializeString(s, v, kMaxNameBytes, 1); }

// A host a client is sent to: a name or an address, nothing a resolver or a log could read
// as more (letters, digits, '.', '-', ':').
inline bool IsHostText(const std::string& v) {
    for (char ch : v)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' ||
              ch == ':'))
            return false;
    return true;
}
template <class S> bool SerializeHost(S& s, std::string& v) {
    if constexpr (!S::kReading) {
        if (!IsHostText(v)) return s.Fail("bad host");
    }
    if (!SerializeString(s, v, kMaxHostBytes)) return false;
    if constexpr (S::kReading) {
        if (!IsHostText(v)) return s.Fail("bad host");
    }
    return true;
}

struct PlayerEntry {
    int32_t actor = 0;
    std::string nickname;
    template <class S> bool Serialize(S& s) {
        return SerializeActor(s, actor) && SerializeString(s, nickname, kMaxNameBytes);
    }
    bool operator==(const PlayerEntry&) const = default;
};

// One room as the lobby sees it. A room that is gone (or closed, or hidden) is listed with
// maxPlayers 0; the password itself never appears, only whether there is one.
struct RoomListing {
    std::string name;
    uint8_t playerCount = 0;
    uint8_t maxPlayers = 0;
    bool removed = false;
    bool hasPassword = false;
    Table properties;  // only the keys the creator made lobby-visible
    template <class S> bool Serialize(S& s) {
        return SerializeName(s, name) && s.U8(playerCount) && s.U8(maxPlayers) && SerializeBool(s, removed) &&
               SerializeBool(s, hasPassword) && SerializeTable(s, properties);
    }
    bool operator==(const RoomListing&) const = default;
};

struct RoomOptions {
    uint8_t maxPlayers = 0;  // 0: no limit below the service's own
    bool isOpen = true;
    bool isVisible = true;
    bool cleanupCacheOnLeave = true;  // a leaving player's cached calls and objects go with him
    std::vector<std::string> lobbyKeys;
    template <class S> bool Serialize(S& s) {
        return s.U8(maxPlayers) && SerializeBool(s, isOpen) && SerializeBool(s, isVisible) &&
               SerializeBool(s, cleanupCacheOnLeave) &&
               SerializeList(s, lobbyKeys, 32, [](S& st, std::string& k) { return SerializeString(st, k, kMaxKeyBytes, 1); });
    }
    bool operator==(const RoomOptions&) const = default;
};

inline constexpr uint32_t kMaxViewsPerObject = 16;

// The views of one instantiated object: at least one, the root's first.
template <class S> bool SerializeViewIds(S& s, std::vector<int32_t>& v) {
    if (!SerializeList(s, v, kMaxViewsPerObject, [](S& st, int32_t& id) { return SerializeViewId(st, id); }))
        return false;
    return !v.empty() || s.Fail("no view ids");
}

}  // namespace netservice
