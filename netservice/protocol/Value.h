// A typed value as it travels on the wire: the argument of a remote call, a stream
// entry, a room property. The type tag travels with it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace netservice {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quat&) const = default;
};

// Wire tags, one byte each; the order of the variant below follows them.
enum class ValueType : uint8_t {
    Null = 0, Bool = 1, Byte = 2, Short = 3, Int = 4, Long = 5, Float = 6, Double = 7,
    String = 8, Bytes = 9, Vector2 = 10, Vector3 = 11, Quaternion = 12, Array = 13, Table = 14,
};
inline constexpr uint8_t kValueTypeCount = 15;

const char* ValueTypeName(ValueType t);

class Value;
using ValueArray = std::vector<Value>;
using Table = std::map<std::string, Value>;  // sorted keys: one encoding per table
using ByteArray = std::vector<uint8_t>;

class Value {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, int16_t, int32_t, int64_t, float, double,
                                 std::string, ByteArray, Vec2, Vec3, Quat, ValueArray, Table>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data(v) {}
    Value(uint8_t v) : data(v) {}
    Value(int16_t v) : data(v) {}
    Value(int32_t v) : data(v) {}
    Value(int64_t v) : data(v) {}
    Value(float v) : data(v) {}
    Value(double v) : data(v) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(ByteArray v) : data(std::move(v)) {}
    Value(Vec2 v) : data(v) {}
    Value(Vec3 v) : data(v) {}
    Value(Quat v) : data(v) {}
    Value(ValueArray v) : data(std::move(v)) {}
    Value(Table v) : data(std::move(v)) {}

    ValueType Type() const { return static_cast<ValueType>(data.index()); }
    bool IsNull() const { return data.index() == 0; }

    template <class T> bool Is() const { return std::holds_alternative<T>(data); }
    // The value as T, or nullptr when it holds another type.
    template <class T> const T* Get() const { return std::get_if<T>(&data); }
    template <class T> T* Get() { return std::get_if<T>(&data); }
    // The value as T, or fallback when it holds another type.
    template <class T> T GetOr(T fallback) const {
        const T* p = Get<T>();
        return p ? *p : fallback;
    }

    bool operator==(const Value& o) const { return data == o.data; }
    std::string ToString() const;

    Storage data;
};

}  // namespace netservice
