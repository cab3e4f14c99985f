// The player's preferences: ints, floats and texts by key, kept in one SQLite file.
// Values change in memory and reach the disk on Save (and when the store closes).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class PreferencesStore {
public:
    static constexpr const char* FileName = "prefs.db";

    // Opens (or creates) the store in `directory`. A file that cannot be read is moved aside
    // under a new name, never deleted, and a fresh store takes its place; `notice` says so.
    // An empty directory gives a store that lives in memory only.
    static std::unique_ptr<PreferencesStore> Open(const std::string& directory, std::string* notice = nullptr);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every change since the last save in one transaction; false if the disk refused it.
    bool Save();

    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    PreferencesStore() = default;
    bool OpenFile(const std::string& path, std::string& error);
    void Set(std::string_view key, Value v);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, bool, std::less<>> dirty_;  // key -> still present (false: delete it)
    bool clearAll_ = false;
};

}  // namespace engine
