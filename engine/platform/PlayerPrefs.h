// The current world's preferences store, read the way game code expects. Every change is
// written through to the disk; group changes that belong together in a PreferencesStore::Batch.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/WorldLocal.h"
#include "engine/platform/PreferencesStore.h"

namespace engine {

struct PlayerPrefs {
    // Opened on first use from the world's profile directory (in memory when it has none).
    static PreferencesStore& Store();
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
    static void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
    // What the player should be told about the profile (could not be read, cannot be saved).
    static const std::string& Problem() { return Store().problem(); }

private:
    static inline WorldLocal<std::shared_ptr<PreferencesStore>> store_;
};

}  // namespace engine
