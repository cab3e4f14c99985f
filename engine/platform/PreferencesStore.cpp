/*
 * Keeps the whole prefs table in a map in memory, so reads never touch the disk. Open loads the
 * file through OpenWhenFree and OpenFile; when that fails it moves the old file aside and tries
 * once more, and as a last resort runs from memory alone. Each change goes into values_ and leaves
 * a mark in dirty_, and Save replays the marks in one transaction. Changed decides whether that
 * happens at once or waits for a Batch, an explicit Save or the destructor. The marks are dropped
 * only after a commit, so a failed save can be tried again.
 */
#include "engine/platform/PreferencesStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr int kSchemaVersion = 1;
// These numbers are stored in the type column of existing files, so changing one changes how old
// rows are read.
constexpr int kInt = 0, kFloat = 1, kString = 2;

// Leaves error alone on success and when no pointer is given, which lets a ROLLBACK run without
// losing the message of the failure before it.
bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    // SQLite allocates the message, so it has to be freed here; freeing null does nothing.
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

// The first column of the first row of a one-value query; 0 when there is none.
int IntQuery(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    int v = 0;
    // A query that fails also leaves 0, so the caller cannot tell a failure from a stored zero.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return v;
}

// A name next to the broken file that no earlier move took.
std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string base = path + ".broken-" + stamp;
    std::string name = base;
    // Two moves within the same second share a stamp; the later one gets "-1", then "-2", until
    // the name is free.
    for (int i = 1; fs::exists(name); ++i) name = base + "-" + std::to_string(i);
    return name;
}
}  // namespace

// The pointer returned is never null. Every failure still gives a usable store, with db_ null when
// nothing can be written and problem_ holding the reason.
std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::string& directory, std::string* notice, Disk disk) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore());
    // Here db_ is null and problem_ is empty; Save takes that pair to mean memory by choice and
    // reports success.
    if (directory.empty()) return store;
    store->refuseWrites_ = disk == Disk::RefusesWrites;
    std::error_code ec;
    if (!store->refuseWrites_) fs::create_directories(directory, ec);
    const std::string path = (fs::path(directory) / FileName).string();
    // Looked up before opening, because opening creates the file. Later it tells a broken old
    // profile, which must be kept, from one that never existed.
    const bool existed = fs::exists(path, ec);
    std::string error;
    if (store->OpenWhenFree(path, error)) {
        if (store->readOnly_) {
            store->problem_ = "the profile at " + path + " is read-only: changes will not be saved";
            Log::Error(store->problem_);
            if (notice) *notice = store->problem_;
        }
        return store;
    }

    auto closeAndForget = [&] {
        if (store->db_) sqlite3_close(store->db_);
        store->db_ = nullptr;
        store->values_.clear();
    };
    closeAndForget();
    std::string text;
    if (existed) {
        const std::string aside = AsideName(path);
        // Simulates the refusal without touching the file, so the branch below behaves as on a
        // disk that really rejects the rename.
        if (store->refuseWrites_) ec = std::make_error_code(std::errc::read_only_file_system);
        else fs::rename(path, aside, ec);
        // The unreadable file stays where it is, so no fresh one may be opened at the same path.
        // With db_ null and problem_ set, Save returns false once there are changes.
        if (ec) {
            text = "the profile at " + path + " could not be read (" + error + ") nor moved aside (" + ec.message() +
                   "); playing with a fresh profile that will not be saved";
            Log::Error(text);
            store->problem_ = text;
            if (notice) *notice = text;
            return store;
        }
        // SQLite finds these side files by the database's name. The -wal file can hold committed
        // changes not yet copied into the main file, so it must follow the old profile and not sit
        // beside the new one.
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
        text = "the profile at " + path + " could not be read (" + error + "); the old file was kept as " + aside +
               " and a fresh profile started";
        Log::Warning(text);
    }
    // Reached after the old file was moved away, or when there was none and the first try failed.
    std::string second;
    if (!store->OpenWhenFree(path, second)) {
        closeAndForget();
        if (!text.empty()) text += "; ";
        text += "the profile cannot be saved at " + path + " (" + second + "): progress lasts until the game ends";
        Log::Error(text);
    }
    // Also set when the second open worked, so the player hears that the old profile was replaced;
    // saving goes on normally in that case.
    store->problem_ = text;
    if (notice && !text.empty()) *notice = text;
    return store;
}

// Another game opening the same new file holds it for a moment (SQLite does not always wait for
// a lock that changing the journal needs): try again for a few seconds before calling it broken.
bool PreferencesStore::OpenWhenFree(const std::string& path, std::string& error) {
    // Up to 61 tries with 60 pauses of 50 ms, about 3 seconds in all, plus whatever SQLite itself
    // waits for locks inside each try.
    for (int attempt = 0;; ++attempt) {
        error.clear();
        if (OpenFile(path, error)) return true;
        // Read before the handle is closed, since the code lives in it. The mask reduces an
        // extended code to its primary one: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5, SQLITE_BUSY.
        const int code = db_ ? sqlite3_errcode(db_) & 0xFF : SQLITE_OK;
        const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        // Drops rows of a load that stopped halfway, so the next try starts from an empty map.
        values_.clear();
        if (!busy || attempt >= 60) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// On failure db_ is left open on purpose: OpenWhenFree still needs its error code and then closes
// it.
bool PreferencesStore::OpenFile(const std::string& path, std::string& error) {
    path_ = path;
    // The read-only mode does not create a missing file, so opening one fails.
    const int mode = refuseWrites_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, mode, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "cannot open";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A file we may not write is read as it is and kept, never moved aside for being read-only.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    // WAL with full sync: a save that returned survives a crash or kill.
    if (!readOnly_ && !Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", &error)) return false;
    // The check gives a single row saying "ok" for a sound file and descriptions of the damage
    // otherwise, so the first row is enough.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) {
        error = "integrity check failed";
        return false;
    }
    // A database that SQLite has just created has user_version 0, which is how a new file is
    // recognised.
    int version = IntQuery(db_, "PRAGMA user_version");
    if (version == 0 && !readOnly_) {
        // Two games started at once may both find the file new: the look and the creation are
        // one write transaction, so one of them makes the table and the other finds it made.
        if (!Exec(db_, "BEGIN IMMEDIATE", &error)) return false;
        // Read again now that the write lock is held: another process may have made the table
        // since the first look.
        version = IntQuery(db_, "PRAGMA user_version");
        bool made = true;
        if (version == 0) {
            // Version 0 with tables in it is some other program's database, so no table is added
            // to it.
            if (IntQuery(db_, "SELECT count(*) FROM sqlite_master") != 0) {
                error = "not a preferences store";
                made = false;
            } else {
                made = Exec(db_,
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                            "PRAGMA user_version=1;",
                            &error);
                version = kSchemaVersion;
            }
        }
        // When the other process had already made the table, this commits an empty transaction,
        // which only releases the lock.
        if (!made || !Exec(db_, "COMMIT", &error)) {
            Exec(db_, "ROLLBACK");
            return false;
        }
    } else if (version == 0) {
        // A file we may not write must be empty to be ours: then there is nothing to read.
        if (IntQuery(db_, "SELECT count(*) FROM sqlite_master") != 0) {
            error = "not a preferences store";
            return false;
        }
        return true;
    }
    if (version != kSchemaVersion) {
        error = "unknown store version " + std::to_string(version);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        // What the row really holds wins over the type it claims, so that a reader can tell
        // a wrong type (and repair it) from a missing key.
        const int declared = sqlite3_column_int(st, 1);
        // An integer 5 declared as text loads as "5", and a float 1.5 declared as text as
        // "1.500000". An integer declared as a float stays an integer, so GetFloat gives its
        // default while TypeOf says Int.
        switch (sqlite3_column_type(st, 2)) {
            case SQLITE_INTEGER:
                if (declared == kString) values_[key] = std::to_string(sqlite3_column_int64(st, 2));
                else values_[key] = static_cast<long long>(sqlite3_column_int64(st, 2));
                break;
            // The value column has no declared type, so SQLite does not turn a stored 3.0 into an
            // integer and floats come back here.
            case SQLITE_FLOAT:
                if (declared == kString) values_[key] = std::to_string(sqlite3_column_double(st, 2));
                else values_[key] = static_cast<float>(sqlite3_column_double(st, 2));
                break;
            case SQLITE_NULL: values_[key] = std::string(); break;  // present, if damaged
            default: {
                const unsigned char* t = sqlite3_column_text(st, 2);
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
    }
    sqlite3_finalize(st);
    // The loop also ends on a read error. Failing then keeps a partly read map from passing for
    // the full profile.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

PreferencesStore::~PreferencesStore() {
    // Also a last try for changes whose earlier write failed, as their marks are still in dirty_.
    Save();
    if (db_) sqlite3_close(db_);
}

PreferencesStore::Stored PreferencesStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Stored::Missing;
    if (std::holds_alternative<long long>(it->second)) return Stored::Int;
    if (std::holds_alternative<float>(it->second)) return Stored::Float;
    return Stored::String;
}

// Leaves out untouched when it returns false.
bool PreferencesStore::GetInt64(std::string_view key, long long& out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    if (auto* i = std::get_if<long long>(&it->second)) {
        out = *i;
        return true;
    }
    return false;
}

int PreferencesStore::GetInt(std::string_view key, int def) const {
    long long v;
    if (!GetInt64(key, v)) return def;
    // A stored 3000000000 reads as 2147483647; a plain cast would give an unrelated number.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Kinds are not converted: a key written with SetInt gives the default here.
float PreferencesStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

// Must run after values_ and dirty_ are both updated, because Save reads both. Inside a Batch it
// does nothing, and the destructor of the outermost one saves.
void PreferencesStore::Changed() {
    if (writeThrough_ && batchDepth_ == 0) Save();
}

void PreferencesStore::Set(std::string_view key, Value v) {
    values_.insert_or_assign(std::string(key), std::move(v));
    // One mark per key: setting 1 and then 2 before a save writes only the 2, and a set after a
    // delete turns the mark back to present.
    dirty_.insert_or_assign(std::string(key), true);
    Changed();
}
void PreferencesStore::SetInt(std::string_view key, int value) { Set(key, static_cast<long long>(value)); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // With the value erased, this mark is the only record that the row must still be deleted from
    // the file.
    dirty_.insert_or_assign(std::string(key), false);
    Changed();
}

void PreferencesStore::DeleteAll() {
    values_.clear();
    // Older marks are moot once the table is emptied; those added after this call are written on
    // top of the empty table.
    dirty_.clear();
    clearAll_ = true;
    Changed();
}

bool PreferencesStore::Save() {
    if (dirty_.empty() && !clearAll_) return true;
    if (!db_) return problem_.empty();  // a store in memory by choice has nothing to write
    // Open has already logged and recorded the reason, so this stays quiet.
    if (readOnly_) return false;
    std::string error;
    auto failed = [&] {
        // Said once to the player; the log has every failure.
        if (problem_.empty()) problem_ = "the profile cannot be saved at " + path_ + " (" + error + ")";
        Log::Error("preferences not saved: ", error);
        return false;
    };
    // Takes the write lock at the start, so waiting for another process happens here and not
    // halfway through the changes.
    if (!Exec(db_, "BEGIN IMMEDIATE", &error)) return failed();
    // Must come before the rows are written: DeleteAll followed by SetInt("a", 1) has to leave
    // just "a" in the table.
    bool ok = !clearAll_ || Exec(db_, "DELETE FROM prefs", &error);
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &put,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto& [key, present] : dirty_) {
        if (!ok) break;
        sqlite3_stmt* st = present ? put : del;
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (present) {
            // The lookup cannot miss: Set fills both maps, DeleteKey turns the mark to false, and
            // DeleteAll empties both.
            const Value& v = values_.find(key)->second;
            if (auto* i = std::get_if<long long>(&v)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, kString);
                sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Taken before the finalize and ROLLBACK calls, which can replace the connection's message.
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (!ok || !Exec(db_, "COMMIT", &error)) {
        // Undoes the part already written and ends the transaction, so that a later Save can begin
        // its own.
        Exec(db_, "ROLLBACK");
        return failed();
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
