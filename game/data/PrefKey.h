// A key of the player's profile with its type and default, read and written through the
// world's preferences store. Keys formed from an id are prefix + id + suffix.
#pragma once
#include <string>
#include <string_view>

namespace game {

struct IntPref {
    const char* key;
    int defaultValue;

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
