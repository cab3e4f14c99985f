// The C++ types game code passes to remote calls and streams, and the wire value each one
// travels as. The mapping is one to one, so the argument types of a call pick its handler.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "netservice/protocol/Value.h"

namespace netservice {

// Ties C++ types to wire tags at compile time and moves their contents in and out of Value. The
// primary template has no definition, so a type without a specialization has no tag and fails the
// WireValue concept. ToValue and FromValue are inverse steps and must handle the same engine types
// alike, since those are stored as the protocol's own structs.
template <class T> struct WireType;
#define NETSERVICE_WIRE(CPP, TAG)                                       \
    template <> struct WireType<CPP> {                                  \
        static constexpr ValueType type = ValueType::TAG;               \
    };
NETSERVICE_WIRE(bool, Bool)
NETSERVICE_WIRE(uint8_t, Byte)
NETSERVICE_WIRE(int16_t, Short)
NETSERVICE_WIRE(int32_t, Int)
NETSERVICE_WIRE(int64_t, Long)
NETSERVICE_WIRE(float, Float)
NETSERVICE_WIRE(double, Double)
NETSERVICE_WIRE(std::string, String)
NETSERVICE_WIRE(ByteArray, Bytes)
NETSERVICE_WIRE(engine::Vector2, Vector2)
NETSERVICE_WIRE(engine::Vector3, Vector3)
NETSERVICE_WIRE(engine::Quaternion, Quaternion)
NETSERVICE_WIRE(ValueArray, Array)
NETSERVICE_WIRE(Table, Table)
#undef NETSERVICE_WIRE

template <class T> using WireDecay = std::remove_cvref_t<T>;
// References and const are stripped first, so const float& qualifies just as float does.
template <class T> concept WireValue = requires { WireType<WireDecay<T>>::type; };

// Engine vectors and quaternions are copied by component; other types are copied whole into a
// Value.
template <class T> Value ToValue(const T& v) {
    using D = WireDecay<T>;
    if constexpr (std::is_same_v<D, engine::Vector2>) return Value(Vec2{v.x, v.y});
    else if constexpr (std::is_same_v<D, engine::Vector3>) return Value(Vec3{v.x, v.y, v.z});
    else if constexpr (std::is_same_v<D, engine::Quaternion>) return Value(Quat{v.x, v.y, v.z, v.w});
    else return Value(D(v));
}
// Being a non-template, this overload wins for string literals, which would otherwise deduce an
// array type. The pointer must not be null.
inline Value ToValue(const char* s) { return Value(std::string(s)); }

// The value as T; false when it holds another wire type.
template <class T> bool FromValue(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, engine::Vector2>) {
        const Vec2* p = v.Get<Vec2>();
        if (p) out = {p->x, p->y};
        return p != nullptr;
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        const Vec3* p = v.Get<Vec3>();
        if (p) out = {p->x, p->y, p->z};
        return p != nullptr;
    } else if constexpr (std::is_same_v<T, engine::Quaternion>) {
        const Quat* p = v.Get<Quat>();
        if (p) out = {p->x, p->y, p->z, p->w};
        return p != nullptr;
    } else {
        // The lookup asks for exactly T, with no numeric conversion, and `out` is assigned only on
        // a match.
        const T* p = v.Get<T>();
        if (p) out = *p;
        return p != nullptr;
    }
}

inline Vec3 ToWire(engine::Vector3 v) { return {v.x, v.y, v.z}; }
inline Quat ToWire(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline engine::Vector3 FromWire(Vec3 v) { return {v.x, v.y, v.z}; }
inline engine::Quaternion FromWire(Quat q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace netservice
