// Field serializers shared by reading, writing and measuring: one function per field kind,
// each with its range, so a message's Serialize() is its whole wire declaration.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "netservice/protocol/Value.h"
#include "netservice/protocol/WireLimits.h"

namespace netservice {

// Takes raw bytes so that a string can be checked in the read buffer before it is copied.
bool IsValidUtf8(const uint8_t* s, size_t n);

// Any byte other than 0 or 1 is refused on reading, so each bool has one encoding.
template <class S> bool SerializeBool(S& s, bool& v) {
    uint8_t b = v ? 1 : 0;
    if (!s.U8(b)) return false;
    if constexpr (S::kReading) {
        if (b > 1) return s.Fail("bool is not 0 or 1");
        v = b == 1;
    }
    return true;
}

// Fixed-width little-endian integer of T's size, refused outside [lo, hi] on both sides.
template <class S, class T> bool SerializeInt(S& s, T& v, T lo, T hi) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    // A value out of range is refused here before any byte goes out. On reading the check can only
    // follow the assignment, so a refused read leaves the bad value in v.
    if constexpr (!S::kReading) {
        if (v < lo || v > hi) return s.Fail("integer out of range");
    }
    // The sign travels as two's complement: an int16_t of -2 goes out as 0xFFFE and is cast back
    // to -2 on reading.
    U u = static_cast<U>(v);
    bool ok;
    if constexpr (sizeof(T) == 1) ok = s.U8(reinterpret_cast<uint8_t&>(u));
    else if constexpr (sizeof(T) == 2) ok = s.U16(reinterpret_cast<uint16_t&>(u));
    else if constexpr (sizeof(T) == 4) ok = s.U32(reinterpret_cast<uint32_t&>(u));
    else ok = s.U64(reinterpret_cast<uint64_t&>(u));
    if (!ok) return false;
    if constexpr (S::kReading) {
        v = static_cast<T>(u);
        if (v < lo || v > hi) return s.Fail("integer out of range");
    }
    return true;
}

// A count of 3 accepts 0, 1 and 2. The count must be at least 1, because 0 would wrap the upper
// bound to 255 and let every byte through.
template <class S> bool SerializeEnum8(S& s, uint8_t& v, uint8_t count) {
    return SerializeInt<S, uint8_t>(s, v, 0, uint8_t(count - 1));
}

// The finite check follows the transfer in both directions, so a refused write has already put its
// four bytes out. Append meets the refusal in its measuring pass, before the packet is touched.
template <class S> bool SerializeFloat(S& s, float& v) {
    if (!s.F32(v)) return false;
    return std::isfinite(v) || s.Fail("non-finite float");
}
template <class S> bool SerializeDouble(S& s, double& v) {
    if (!s.F64(v)) return false;
    return std::isfinite(v) || s.Fail("non-finite double");
}

// A count of following items: varint, refused above maxItems.
template <class S> bool SerializeCount(S& s, uint32_t& n, uint32_t maxItems) {
    if constexpr (!S::kReading) {
        if (n > maxItems) return s.Fail("too many items");
    }
    if (!s.VarU32(n)) return false;
    // Callers size buffers and run loops from n, so the bound has to hold before they see it.
    // maxItems itself is still allowed.
    if constexpr (S::kReading) {
        if (n > maxItems) return s.Fail("too many items");
    }
    return true;
}

// UTF-8 text: varint byte length, then the bytes.
template <class S> bool SerializeString(S& s, std::string& v, size_t maxBytes, size_t minBytes = 0) {
    uint32_t n = uint32_t(v.size());
    if constexpr (!S::kReading) {
        // Compares the full size_t rather than n, which is cut to 32 bits and could wrap to a
        // small number.
        if (v.size() > maxBytes) return s.Fail("string too long");
        if (v.size() < minBytes) return s.Fail("string too short");
        if (!IsValidUtf8(reinterpret_cast<const uint8_t*>(v.data()), v.size())) return s.Fail("invalid UTF-8");
    }
    if (!SerializeCount(s, n, uint32_t(maxBytes))) return false;
    if constexpr (S::kReading) {
        if (n < minBytes) return s.Fail("string too short");
        // The bytes are checked where they lie in the input, and v is assigned only once they
        // pass, so a failed read leaves the old text in place.
        const uint8_t* at = s.Take(n);
        if (!at) return false;
        if (!IsValidUtf8(at, n)) return s.Fail("invalid UTF-8");
        v.assign(reinterpret_cast<const char*>(at), n);
        return true;
    } else {
        return s.Raw(reinterpret_cast<uint8_t*>(v.data()), n);
    }
}

// On reading, the count is bounded before the resize, so a false length allocates no more than
// maxBytes; Raw then fails if the bytes are not there.
template <class S> bool SerializeBytes(S& s, ByteArray& v, size_t maxBytes) {
    uint32_t n = uint32_t(v.size());
    if (!SerializeCount(s, n, uint32_t(maxBytes))) return false;
    if constexpr (S::kReading) v.resize(n);
    return s.Raw(v.data(), n);
}

template <class S> bool SerializeVec3(S& s, Vec3& v) {
    return SerializeFloat(s, v.x) && SerializeFloat(s, v.y) && SerializeFloat(s, v.z);
}
// Each component must be finite, but unit length is not checked.
template <class S> bool SerializeQuat(S& s, Quat& v) {
    return SerializeFloat(s, v.x) && SerializeFloat(s, v.y) && SerializeFloat(s, v.z) && SerializeFloat(s, v.w);
}

// A list: count, then each item through fn(s, item).
template <class S, class T, class F> bool SerializeList(S& s, std::vector<T>& v, uint32_t maxItems, F fn) {
    uint32_t n = uint32_t(v.size());
    if (!SerializeCount(s, n, maxItems)) return false;
    // If an item is refused, v keeps those read before it, so a caller must not use the list after
    // false.
    if constexpr (S::kReading) {
        v.clear();
        v.reserve(n < 64 ? n : 64);  // a hostile count must not allocate before its bytes are there
        for (uint32_t i = 0; i < n; ++i) {
            // A fresh item each time, so nothing carries over from the one before.
            T item{};
            if (!fn(s, item)) return false;
            v.push_back(std::move(item));
        }
        return true;
    } else {
        for (auto& item : v)
            if (!fn(s, item)) return false;
        return true;
    }
}

// Declared ahead because values hold arrays and tables, which hold values again. The default depth
// belongs here and cannot be repeated at the definition.
template <class S> bool SerializeValue(S& s, Value& v, int depth = 0);

// The array itself sits at depth and its items one deeper; tables count the same way.
template <class S> bool SerializeArray(S& s, ValueArray& a, int depth) {
    return SerializeList(s, a, uint32_t(kMaxContainerItems),
                         [depth](S& st, Value& item) { return SerializeValue(st, item, depth + 1); });
}

// Table: count, then (key, value) pairs in strictly increasing key order, so every table
// has one encoding and a repeated key is malformed.
template <class S> bool SerializeTable(S& s, Table& t, int depth = 0) {
    uint32_t n = uint32_t(t.size());
    if (!SerializeCount(s, n, uint32_t(kMaxContainerItems))) return false;
    if constexpr (S::kReading) {
        t.clear();
        // Points at the key stored in the table instead of copying it, so stored keys must stay
        // where they are while more are added.
        const std::string* prev = nullptr;
        for (uint32_t i = 0; i < n; ++i) {
            std::string key;
            if (!SerializeString(s, key, kMaxKeyBytes, 1)) return false;
            // Keys "a", "c", "b" fail at "b", and "a", "a" fails at the second, since equal is not
            // less.
            if (prev && !(*prev < key)) return s.Fail("table keys not strictly increasing");
            Value value;
            if (!SerializeValue(s, value, depth + 1)) return false;
            // Each key is greater than all before it, so the end is always the right hint.
            auto it = t.emplace_hint(t.end(), std::move(key), std::move(value));
            prev = &it->first;
        }
        return true;
    } else {
        // Nothing is sorted here: the table must iterate in the same increasing order the reader
        // demands, or its own output would be refused.
        for (auto& [key, value] : t) {
            // Keys in the table are const and SerializeString takes a mutable string, so it works
            // on a copy.
            std::string k = key;
            if (!SerializeString(s, k, kMaxKeyBytes, 1)) return false;
            if (!SerializeValue(s, value, depth + 1)) return false;
        }
        return true;
    }
}

template <class S> bool SerializeValuePayload(S& s, uint8_t tag, Value& v, int depth);

template <class S> bool SerializeValue(S& s, Value& v, int depth) {
    // Bounds the recursion on both sides. The outermost value is at depth 0, and one at exactly
    // kMaxValueDepth still passes.
    if (depth > kMaxValueDepth) return s.Fail("values nested too deep");
    // When reading, this is only a starting value that U8 overwrites with the tag from the wire.
    uint8_t tag = uint8_t(v.Type());
    if (!s.U8(tag)) return false;
    if (tag >= kValueTypeCount) return s.Fail("unknown value type");
    return SerializeValuePayload(s, tag, v, depth);
}

// The payload of a value whose tag is already known (written or read by the caller).
template <class S> bool SerializeValuePayload(S& s, uint8_t tag, Value& v, int depth) {
    if constexpr (S::kReading) {
        // Each case reads into a local and sets v only on success, so a failed payload leaves v as
        // it was.
        switch (ValueType(tag)) {
        case ValueType::Null: v = Value(); return true;
        case ValueType::Bool: { bool b = false; if (!SerializeBool(s, b)) return false; v = Value(b); return true; }
        case ValueType::Byte: { uint8_t x = 0; if (!s.U8(x)) return false; v = Value(x); return true; }
        case ValueType::Short: { int16_t x = 0; if (!SerializeInt<S, int16_t>(s, x, INT16_MIN, INT16_MAX)) return false; v = Value(x); return true; }
        case ValueType::Int: { int32_t x = 0; if (!SerializeInt<S, int32_t>(s, x, INT32_MIN, INT32_MAX)) return false; v = Value(x); return true; }
        case ValueType::Long: { int64_t x = 0; if (!SerializeInt<S, int64_t>(s, x, INT64_MIN, INT64_MAX)) return false; v = Value(x); return true; }
        case ValueType::Float: { float x = 0; if (!SerializeFloat(s, x)) return false; v = Value(x); return true; }
        case ValueType::Double: { double x = 0; if (!SerializeDouble(s, x)) return false; v = Value(x); return true; }
        case ValueType::String: { std::string x; if (!SerializeString(s, x, kMaxStringBytes)) return false; v = Value(std::move(x)); return true; }
        case ValueType::Bytes: { ByteArray x; if (!SerializeBytes(s, x, kMaxByteArray)) return false; v = Value(std::move(x)); return true; }
        case ValueType::Vector2: { Vec2 x; if (!SerializeFloat(s, x.x) || !SerializeFloat(s, x.y)) return false; v = Value(x); return true; }
        case ValueType::Vector3: { Vec3 x; if (!SerializeVec3(s, x)) return false; v = Value(x); return true; }
        case ValueType::Quaternion: { Quat x; if (!SerializeQuat(s, x)) return false; v = Value(x); return true; }
        case ValueType::Array: { ValueArray x; if (!SerializeArray(s, x, depth)) return false; v = Value(std::move(x)); return true; }
        case ValueType::Table: { Table x; if (!SerializeTable(s, x, depth)) return false; v = Value(std::move(x)); return true; }
        }
        return s.Fail("unknown value type");
    } else {
        // The branch is chosen by what v holds and the tag is not looked at, so the tag the caller
        // wrote must be v's own type.
        return std::visit([&](auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            // bool and uint8_t are integral too, so they must be tested before is_integral_v, or
            // they would be taken by the SerializeInt branch.
            if constexpr (std::is_same_v<T, std::monostate>) return true;
            else if constexpr (std::is_same_v<T, bool>) return SerializeBool(s, x);
            else if constexpr (std::is_same_v<T, uint8_t>) return s.U8(x);
            else if constexpr (std::is_integral_v<T>) return SerializeInt<S, T>(s, x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            else if constexpr (std::is_same_v<T, float>) return SerializeFloat(s, x);
            else if constexpr (std::is_same_v<T, double>) return SerializeDouble(s, x);
            else if constexpr (std::is_same_v<T, std::string>) return SerializeString(s, x, kMaxStringBytes);
            else if constexpr (std::is_same_v<T, ByteArray>) return SerializeBytes(s, x, kMaxByteArray);
            else if constexpr (std::is_same_v<T, Vec2>) return SerializeFloat(s, x.x) && SerializeFloat(s, x.y);
            else if constexpr (std::is_same_v<T, Vec3>) return SerializeVec3(s, x);
            else if constexpr (std::is_same_v<T, Quat>) return SerializeQuat(s, x);
            else if constexpr (std::is_same_v<T, ValueArray>) return SerializeArray(s, x, depth);
            else return SerializeTable(s, x, depth);
        }, v.data);
    }
}

// Stream values, `total` of them, in runs of one type: [tag u8][n varint >= 1][n payloads].
// Neighbouring runs differ in type, so a list has one encoding; a stream of nine shorts costs
// 2 bytes of types instead of 9.
template <class S> bool SerializeRuns(S& s, ValueArray& a, uint32_t total) {
    if constexpr (S::kReading) {
        a.clear();
        // An int, so that -1 can match no tag and the first run is never taken for a repeat.
        int prevTag = -1;
        // The total is not part of the runs; SerializeStreamValues sums it from the part counts. A
        // total of 0 reads no bytes.
        while (a.size() < total) {
            uint8_t tag = 0;
            uint32_t n = 0;
            if (!s.U8(tag)) return false;
            if (tag >= kValueTypeCount) return s.Fail("unknown value type");
            if (int(tag) == prevTag) return s.Fail("two runs of one type");
            // A run may not go past the total: with 9 expected and 6 already read, the next run
            // can hold at most 3.
            if (!SerializeCount(s, n, total - uint32_t(a.size()))) return false;
            // An empty run would add no values, yet give the same list a second encoding.
            if (n == 0) return s.Fail("empty run");
            for (uint32_t i = 0; i < n; ++i) {
                Value v;
                // Depth 1, as for the items of an outermost array, so containers inside a stream
                // have the same room to nest.
                if (!SerializeValuePayload(s, tag, v, 1)) return false;
                a.push_back(std::move(v));
            }
            prevTag = tag;
        }
        return true;
    } else {
        // The reader stops at the total its part counts give, so any other number of values would
        // put it out of step with the bytes that follow.
        if (a.size() != total) return s.Fail("stream value count differs from its parts");
        for (size_t i = 0; i < a.size();) {
            uint8_t tag = uint8_t(a[i].Type());
            // Finds the end of the run. For three shorts and two floats, i = 0 gives j = 3 and n =
            // 3, then i = 3 gives j = 5 and n = 2. The payload loop moves i up to j, which is why
            // the outer loop has no step of its own.
            size_t j = i;
            while (j < a.size() && a[j].Type() == a[i].Type()) ++j;
            uint32_t n = uint32_t(j - i);
            if (!s.U8(tag) || !s.VarU32(n)) return false;
            for (; i < j; ++i)
                if (!SerializeValuePayload(s, tag, a[i], 1)) return false;
        }
        return true;
    }
}

}  // namespace netservice
