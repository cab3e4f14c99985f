// A key of the player's profile with its type and default, read and written through the
// world's preferences store. Keys formed from an id are prefix + id + suffix.
// Reads are typed: a missing key gives the default, while a value of the wrong type or out of
// range (a damaged or hand-edited file) is repaired to a sane value, logged and stored back,
// so that it is never taken for a key that was never written.
#pragma once
#include <climits>
#include <string>
#include <string_view>

namespace game {

struct IntPref {
    const char* key;
    int defaultValue;
    // Stored values outside [minValue, maxValue] (other than the default) are clamped.
    int minValue = INT_MIN;
    int maxValue = INT_MAX;
    // What a wrong-typed value that is no number becomes.
    int repairValue = defaultValue;

    int Get() const;
    void Set(int value) const;
    bool Exists() const;
};

struct StringPref {
    const char* key;
    const char* defaultValue;

    std::string Get() const;
    void Set(std::string_view value) const;
    bool Exists() const;
};

struct IntPrefById {
    const char* prefix;
    const char* suffix;
    int defaultValue;
    int minValue = INT_MIN;
    int maxValue = INT_MAX;

    std::string Key(std::string_view id) const { return std::string(prefix) + std::string(id) + suffix; }
    int Get(std::string_view id) const;
    void Set(std::string_view id, int value) const;
};

struct StringPrefById {
    const char* prefix;
    const char* suffix;
    const char* defaultValue;

    std::string Key(std::string_view id) const { return std::string(prefix) + std::string(id) + suffix; }
    std::string Get(std::string_view id) const;
    void Set(std::string_view id, std::string_view value) const;
};

}  // namespace game
