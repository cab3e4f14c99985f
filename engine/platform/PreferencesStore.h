// The player's preferences: ints, floats and texts by key, kept in one SQLite file.
// Values change in memory and reach the disk on Save (and when the store closes), or, with
// write-through on, at once: each change outside a Batch is its own committed transaction.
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
    // An empty directory gives a store that lives in memory only. `disk` RefusesWrites opens
    // as a disk that lets nothing be written would (a read-only file or folder), whoever runs it.
    enum class Disk { Writable, RefusesWrites };
    static std::unique_ptr<PreferencesStore> Open(const std::string& directory, std::string* notice = nullptr,
                                                  Disk disk = Disk::Writable);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // What a key holds as stored, so that a wrong type is not taken for a missing key.
    enum class Stored { Missing, Int, Float, String };
    Stored TypeOf(std::string_view key) const;
    // The whole stored integer (a file may hold more than an int); false unless it is one.
    bool GetInt64(std::string_view key, long long& out) const;

    // An int key holding an integer outside the int range reads as the nearest int.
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

    // Every change reaches the disk when it is made (or when the outermost Batch ends).
    void SetWriteThrough(bool on) { writeThrough_ = on; }
    // Changes made while one lives are committed together, or not at all, when the last ends.
    class Batch {
    public:
        explicit Batch(PreferencesStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch() {
            if (--store_.batchDepth_ == 0 && store_.writeThrough_) store_.Save();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferencesStore& store_;
    };

    const std::string& path() const { return path_; }
    // What the player should be told about this store, once: it could not be read (and where
    // the old file was kept), or it cannot be saved. Empty while all is well.
    const std::string& problem() const { return problem_; }
    // False when nothing reaches the disk: no file could be opened for writing.
    bool persistent() const { return db_ != nullptr && !readOnly_; }

private:
    using Value = std::variant<long long, float, std::string>;
    PreferencesStore() = default;
    bool OpenFile(const std::string& path, std::string& error);
    bool OpenWhenFree(const std::string& path, std::string& error);
    void Set(std::string_view key, Value v);
    void Changed();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, bool, std::less<>> dirty_;  // key -> still present (false: delete it)
    bool clearAll_ = false;
    bool writeThrough_ = false;
    int batchDepth_ = 0;
    bool readOnly_ = false;
    bool refuseWrites_ = false;
    std::string problem_;
};

}  // namespace engine
