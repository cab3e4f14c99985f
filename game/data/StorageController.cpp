/*
 * Backs the player's settings, choices and records with the typed keys of StorageKeys: a call goes
 * straight to the store, and no value is cached here. The component adds only the start values,
 * which Start writes once Awake has settled which object is the instance. Reading the selected
 * character also consults the DataModel catalogue and may write to the store, so that getter is
 * not a pure read.
 */
#include "game/data/StorageController.h"

#include <algorithm>
#include <climits>

#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageKeys.h"

namespace game {

namespace Keys = StorageKeys;

ENGINE_REGISTER(StorageController) { t.Field("isDevelopmentBuild", &StorageController::isDevelopmentBuild); }

namespace {
// The first `count` characters of UTF-8 text (continuation bytes stay with their character).
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so only the first byte of
        // each one is counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The cut falls on the first byte of the character after the limit, so none is split: with
        // a count of 13, a text of 14 characters ends just before the 14th, however many bytes the
        // others take.
        if (chars == count) return text.substr(0, i);
        ++chars;
    }
    return text;
}
}  // namespace

void StorageController::Awake() {
    // A later copy leaves the pointer on the first object, so whoever holds the instance keeps the
    // one that survives scene loads.
    if (StorageController* current = instance; current && current != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void StorageController::Start() {
    // Only the instance may write start values; a duplicate would otherwise reset the arena picked
    // since then.
    if (instance.get() != this) return;
    // Asks whether the key exists, not what it holds: a missing key and a stored 0 both read as 0,
    // and a player who switched vibration off must keep it off.
    if (!Keys::IsVibroAllowed.Exists()) Keys::IsVibroAllowed.Set(1);
    SetSelectedArenaId(EnumName(ArenaID::Location1));
}

void StorageController::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the live instance.
    if (instance.get() == this) instance = nullptr;
}

// The stored flag is inverted: 0, also the default of a missing key, means the first launch is
// still to be finished, and 1 means it is done.
bool StorageController::IsFirstLaunch() { return Keys::IsFirstLaunch.Get() == 0; }
void StorageController::SetIsFirstLaunch(bool firstLaunch) { Keys::IsFirstLaunch.Set(firstLaunch ? 0 : 1); }

std::string StorageController::SelectedArenaId() { return Keys::SelectedArenaId.Get(); }
void StorageController::SetSelectedArenaId(std::string_view id) { Keys::SelectedArenaId.Set(id); }

int StorageController::IsVibroAllowed() { return Keys::IsVibroAllowed.Get(); }
void StorageController::SetIsVibroAllowed(int allowed) { Keys::IsVibroAllowed.Set(allowed); }

std::string StorageController::PlayerName() {
    std::string name = Keys::PlayerName.Get();
    // The default name is only returned, never stored, so the profile still shows that no name was
    // chosen.
    return name.empty() ? std::string(DefaultPlayerName) : name;
}
void StorageController::SetPlayerName(std::string_view name) {
    Keys::PlayerName.Set(FirstCharacters(name, MaxPlayerNameLength));
}

std::string StorageController::SelectedPlayer() {
    std::string id = Keys::SelectedPlayer.Get();
    const DataModel* catalogue = DataModel::instance;
    // Without a catalogue the id cannot be checked, so it is returned as stored and nothing is
    // overwritten.
    if (!catalogue || catalogue->IsPlayerId(id)) return id;
    const std::string first = catalogue->FirstPlayerId();
    // A catalogue with no first character offers no replacement, so the stored id is kept.
    if (first.empty()) return id;
    SetSelectedPlayer(first);
    return first;
}
void StorageController::SetSelectedPlayer(std::string_view id) { Keys::SelectedPlayer.Set(id); }

std::string StorageController::SelectedGun() { return Keys::SelectedGun.Get(); }
void StorageController::SetSelectedGun(std::string_view id) { Keys::SelectedGun.Set(id); }

std::string StorageController::GetPlayerSelectedGun(std::string_view playerId) {
    return Keys::PlayerSelectedGun.Get(playerId);
}
void StorageController::SetPlayerSelectedGun(std::string_view playerId, std::string_view gunId) {
    Keys::PlayerSelectedGun.Set(playerId, gunId);
}

void StorageController::SetTempWeaponAmmo(std::string_view weaponid, int value) {
    Keys::TempWeaponAmmo.Set(weaponid, value);
}
int StorageController::GetTempWeaponAmmo(std::string_view weaponid) { return Keys::TempWeaponAmmo.Get(weaponid); }

int StorageController::survivalScore() { return Keys::SurvivalScore.Get(); }
void StorageController::SetSurvivalScore(int score) {
    // A missing record reads as 0, so a first score of 0 or less is not written either.
    if (score > Keys::SurvivalScore.Get()) Keys::SurvivalScore.Set(score);
}

int StorageController::OfflineMatchesPlayed() { return Keys::OfflineMatchesPlayed.Get(); }
void StorageController::CountOfflineMatch() {
    const int played = Keys::OfflineMatchesPlayed.Get();
    // The count stops at INT_MAX, as adding 1 there would overflow a signed int, which is
    // undefined.
    if (played < INT_MAX) Keys::OfflineMatchesPlayed.Set(played + 1);
}

void StorageController::IncreaseWinsCount() {
    const int wins = Keys::WinsCount.Get();
    if (wins < INT_MAX) Keys::WinsCount.Set(wins + 1);
}

int StorageController::GetGunUpgradeLevel(std::string_view gunId) { return Keys::GunUpgradeLevel.Get(gunId); }
void StorageController::SetGunUpgradeLevel(std::string_view gunId, int level) {
    Keys::GunUpgradeLevel.Set(gunId, level);
}

int StorageController::GetPlayerTextureIndex(std::string_view playerId) {
    return Keys::PlayerTextureIndex.Get(playerId);
}
void StorageController::SetPlayerTextureIndex(const engine::GameObject* player, int val) {
    const ShopItem* item = player ? player->GetComponent<ShopItem>() : nullptr;
    // The id gets the same suffix as in GetPlayerTextureIndex, so that getter finds the value only
    // when given this ShopItem id.
    if (item) Keys::PlayerTextureIndex.Set(item->id, val);
}

bool StorageController::AutoshootEnabled() { return Keys::Autoshoot.Get() == 1; }
void StorageController::SetAutoshootEnabled(bool enabled) { Keys::Autoshoot.Set(enabled ? 1 : 0); }

}  // namespace game
