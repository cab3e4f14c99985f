/*
 * Turns type tags and values into readable text. ToString picks a branch by the alternative the
 * variant holds and calls itself for the elements of arrays and tables, so nested values come out
 * inline. The text cannot be read back into a value: byte arrays show only their length, and %g
 * rounds to six significant digits.
 */
#include "netservice/protocol/Value.h"

#include <cstdio>

namespace netservice {

const char* ValueTypeName(ValueType t) {
    static constexpr const char* names[] = {"null",   "bool",   "byte",    "short",      "int",
                                            "long",   "float",  "double",  "string",     "bytes",
                                            "vector2", "vector3", "quaternion", "array", "table"};
    auto i = size_t(t);
    // The names follow the tag order. A ValueType cast from 15 or more gives "unknown" instead of
    // a read past the table.
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "unknown";
}

std::string Value::ToString() const {
    // Four floats need the most: at 12 characters each, as in -1.23457e-38, plus brackets and
    // separators, that is 56.
    char buf[96];
    return std::visit([&](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        // bool has to be tested before is_integral_v, which also accepts it; otherwise true would
        // print as 1.
        if constexpr (std::is_same_v<T, std::monostate>) return "null";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            std::snprintf(buf, sizeof buf, "%g", double(x));
            return buf;
        } else if constexpr (std::is_integral_v<T>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, std::string>) return "\"" + x + "\"";
        else if constexpr (std::is_same_v<T, ByteArray>) return "bytes[" + std::to_string(x.size()) + "]";
        else if constexpr (std::is_same_v<T, Vec2>) {
            std::snprintf(buf, sizeof buf, "(%g, %g)", x.x, x.y);
            return buf;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", x.x, x.y, x.z);
            return buf;
        } else if constexpr (std::is_same_v<T, Quat>) {
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", x.x, x.y, x.z, x.w);
            return buf;
        } else if constexpr (std::is_same_v<T, ValueArray>) {
            std::string s = "[";
            for (size_t i = 0; i < x.size(); ++i) s += (i ? ", " : "") + x[i].ToString();
            return s + "]";
        } else {
            std::string s = "{";
            bool first = true;
            for (const auto& [k, v] : x) {
                s += (first ? "" : ", ") + k + ": " + v.ToString();
                first = false;
            }
            return s + "}";
        }
    }, data);
}

}  // namespace netservice
