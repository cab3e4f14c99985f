// Every key of the player's profile in one place, with its type and default, so that no two
// features collide. The owner of each group is named above it.
#pragma once
#include <string_view>

#include "game/data/PrefKey.h"

namespace game::StorageKeys {

// StorageController: choices, settings and records.
// 0 while the first launch is not done; a damaged value means a profile existed: not a first launch.
inline constexpr IntPref IsFirstLaunch{"IsFirstLaunch", 0, 0, 1, 1};
inline constexpr StringPref SelectedArenaId{"SelectedArenaId", ""};
inline constexpr IntPref IsVibroAllowed{"IsVibroAllowed", 0};
inline constexpr StringPref PlayerName{"PlayerName", ""};
inline constexpr StringPref SelectedPlayer{"SelectedPlayer", ""};  // a character id
inline constexpr StringPref SelectedGun{"SelectedGun", ""};
inline constexpr StringPrefById PlayerSelectedGun{"", "_gun", ""};  // character id + "_gun"
inline constexpr IntPrefById TempWeaponAmmo{"", "", 0};             // the weapon id itself
inline constexpr IntPref SurvivalScore{"survival_score", 0};
inline constexpr IntPref WinsCount{"mult_score", 0};
inline constexpr IntPrefById GunUpgradeLevel{"", "_level", 0};           // gun id + "_level"
inline constexpr IntPrefById PlayerTextureIndex{"", "TextureIndex", 0};  // character id + "TextureIndex"
inline constexpr IntPref Autoshoot{"Autoshoot", 0};
// Offline matches this profile has entered (a new player's first ones get easy bots).
inline constexpr IntPref OfflineMatchesPlayed{"OfflineMatchesPlayed", 0, 0, INT_MAX, 0};

// DataModel: the experience total.
inline constexpr IntPref PlayerExp{"PlayerExp", 0, 0, INT_MAX, 0};

// LocalStore: the coin balance; -1 until the first start on this device. A damaged balance
// is never taken for that: what cannot be read as a number becomes 0.
inline constexpr IntPref Currency{"Currency", -1, 0, INT_MAX, 0};

// The shop: 1 once the item with that id is bought (id + "_").
inline constexpr IntPrefById ItemBought{"", "_", 0};
// Advertising consent: 0 not asked, 1 allowed, -1 refused.
inline constexpr IntPref AdsGDPRConsent{"AdsGDPRConsent", 0};
// The promotion banner: 1 once the promoted game was tried or dismissed ("HasTried" + game id).
inline constexpr IntPrefById HasTried{"HasTried", "", 0};
// Saved games: the titles joined by "|||", and one JSON text per title under the title itself.
inline constexpr StringPref AllGameTitles{"all_game_titles", ""};
inline constexpr StringPrefById SavedGame{"", "", ""};
// The rating prompt.
inline constexpr IntPref NeverAskRate{"NeverAskRate", 0};
inline constexpr IntPref MenuLaunchesCount{"MenuLaunchesCount", 0};

// True for a fixed key above and for every text shaped like a formed key (ending in "_",
// "_gun", "_level" or "TextureIndex", or starting with "HasTried"). Keys taken from player
// input, such as saved-game titles, must be refused when this is true.
bool IsReserved(std::string_view key);

}  // namespace game::StorageKeys
