#include "game/data/PrefKey.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

int IntPref::Get() const { return PlayerPrefs::GetInt(key, defaultValue); }
void IntPref::Set(int value) const { PlayerPrefs::SetInt(key, value); }
bool IntPref::Exists() const { return PlayerPrefs::HasKey(key); }

std::string StringPref::Get() const { return PlayerPrefs::GetString(key, defaultValue); }
void StringPref::Set(std::string_view value) const { PlayerPrefs::SetString(key, value); }
bool StringPref::Exists() const { return PlayerPrefs::HasKey(key); }

int IntPrefById::Get(std::string_view id) const { return PlayerPrefs::GetInt(Key(id), defaultValue); }
void IntPrefById::Set(std::string_view id, int value) const { PlayerPrefs::SetInt(Key(id), value); }

std::string StringPrefById::Get(std::string_view id) const { return PlayerPrefs::GetString(Key(id), defaultValue); }
void StringPrefById::Set(std::string_view id, std::string_view value) const {
    PlayerPrefs::SetString(Key(id), value);
}

}  // namespace game
