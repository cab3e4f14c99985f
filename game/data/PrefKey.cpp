/*
 * Turns raw preference entries into typed values. Each Get passes its key and default, and for
 * numbers its limits, to ReadInt or ReadString, which look at the stored type first and convert,
 * log and write back what does not fit, so the next read finds a proper value. Integer writes go
 * through WriteInt, which clamps; strings are stored as given.
 */
#include "game/data/PrefKey.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;
using Stored = engine::PreferencesStore::Stored;

namespace {

// A whole number written as text, nothing else around it.
bool ParseWhole(const std::string& text, long long& out) {
    // For empty text strtoll yields 0 and `end` points at the terminator, which would pass as a
    // number.
    if (text.empty()) return false;
    // strtoll sets errno only on failure, so an older error has to be cleared before the test
    // below.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    // "12" passes, "12abc" stops at the "a" and fails, and a number too big for long long fails
    // through errno.
    return errno == 0 && *end == '\0';
}

void Repaired(const std::string& key, const std::string& what, const std::string& now) {
    engine::Log::Warning("profile: \"", key, "\" held ", what, "; repaired to ", now);
}

// A missing key returns the default without writing it, so Exists still tells an unset key from a
// stored one.
int ReadInt(const std::string& key, int def, int lo, int hi, int repair) {
    engine::PreferencesStore& store = PlayerPrefs::Store();
    long long whole = 0;
    std::string what;
    int fixed = repair;
    switch (store.TypeOf(key)) {
        case Stored::Missing: return def;
        case Stored::Int:
            store.GetInt64(key, whole);
            // The default may lie outside the range: for Currency (default -1, range from 0) a
            // stored -1 is returned as it is, while -5 is repaired to 0.
            if (whole == def || (whole >= lo && whole <= hi)) return static_cast<int>(whole);
            what = "the out-of-range number " + std::to_string(whole);
            fixed = static_cast<int>(std::clamp<long long>(whole, lo, hi));
            break;
        case Stored::Float: {
            const float f = store.GetFloat(key);
            what = "the fraction " + std::to_string(f);
            // NaN and infinity keep `repair`. A finite 7.9 becomes 7; the clamp comes before the
            // cast, because converting an out-of-range double to int is undefined.
            if (std::isfinite(f))
                fixed = static_cast<int>(std::clamp<double>(std::trunc(static_cast<double>(f)), lo, hi));
            break;
        }
        case Stored::String: {
            const std::string text = store.GetString(key);
            what = "the text \"" + text.substr(0, 32) + "\"";
            // Text that is a whole number keeps its value, so "250" becomes 250; other text leaves
            // `repair` in place.
            if (ParseWhole(text, whole)) fixed = static_cast<int>(std::clamp<long long>(whole, lo, hi));
            break;
        }
    }
    Repaired(key, what, std::to_string(fixed));
    store.SetInt(key, fixed);
    return fixed;
}

void WriteInt(const std::string& key, int value, int def, int lo, int hi) {
    // The default is let through even outside the range, mirroring ReadInt: Currency can store -1,
    // while -2 becomes 0.
    if (value != def && (value < lo || value > hi)) {
        engine::Log::Warning("profile: \"", key, "\" kept in range: ", value, " stored as ",
                             std::clamp(value, lo, hi));
        value = std::clamp(value, lo, hi);
    }
    PlayerPrefs::SetInt(key, value);
}

std::string ReadString(const std::string& key, const char* def) {
    engine::PreferencesStore& store = PlayerPrefs::Store();
    std::string fixed;
    switch (store.TypeOf(key)) {
        case Stored::Missing: return def;
        case Stored::String: return store.GetString(key);
        case Stored::Int: {
            long long whole = 0;
            store.GetInt64(key, whole);
            fixed = std::to_string(whole);
            break;
        }
        case Stored::Float: {
            const float f = store.GetFloat(key);
            // std::to_string writes six decimals, so 1.5 becomes "1.500000"; a number that is not
            // finite gives the default.
            fixed = std::isfinite(f) ? std::to_string(f) : std::string(def);
            break;
        }
    }
    Repaired(key, "a number instead of text", "\"" + fixed + "\"");
    store.SetString(key, fixed);
    return fixed;
}

}  // namespace

int IntPref::Get() const { return ReadInt(key, defaultValue, minValue, maxValue, repairValue); }
void IntPref::Set(int value) const { WriteInt(key, value, defaultValue, minValue, maxValue); }
bool IntPref::Exists() const { return PlayerPrefs::HasKey(key); }

std::string StringPref::Get() const { return ReadString(key, defaultValue); }
void StringPref::Set(std::string_view value) const { PlayerPrefs::SetString(key, value); }
bool StringPref::Exists() const { return PlayerPrefs::HasKey(key); }

// The default doubles as the repair value, since keys formed from an id carry no `repairValue` of
// their own.
int IntPrefById::Get(std::string_view id) const { return ReadInt(Key(id), defaultValue, minValue, maxValue, defaultValue); }
void IntPrefById::Set(std::string_view id, int value) const { WriteInt(Key(id), value, defaultValue, minValue, maxValue); }

std::string StringPrefById::Get(std::string_view id) const { return ReadString(Key(id), defaultValue); }
void StringPrefById::Set(std::string_view id, std::string_view value) const {
    PlayerPrefs::SetString(Key(id), value);
}

}  // namespace game
