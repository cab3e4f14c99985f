/*
 * Tells whether a text would clash with a profile key, first against the fixed keys, then against
 * the endings and the prefix of the formed ones.
 */
#include "game/data/StorageKeys.h"

namespace game::StorageKeys {

namespace {
bool EndsWith(std::string_view s, std::string_view end) {
    // The length is tested first because the subtraction would wrap around for a shorter text.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
}  // namespace

bool IsReserved(std::string_view key) {
    // A new fixed key must be added here by hand.
    static constexpr const char* fixed[] = {
        IsFirstLaunch.key, SelectedArenaId.key, IsVibroAllowed.key, PlayerName.key, SelectedPlayer.key,
        SelectedGun.key,   SurvivalScore.key,   WinsCount.key,      Autoshoot.key,  PlayerExp.key,
        Currency.key,      AdsGDPRConsent.key,  AllGameTitles.key,  NeverAskRate.key, MenuLaunchesCount.key,
        OfflineMatchesPlayed.key};
    for (const char* k : fixed)
        if (key == k) return true;
    // Any text with such an ending counts, so "abc_gun" is reserved whether or not that character
    // exists.
    return EndsWith(key, ItemBought.suffix) || EndsWith(key, PlayerSelectedGun.suffix) ||
           EndsWith(key, GunUpgradeLevel.suffix) || EndsWith(key, PlayerTextureIndex.suffix) ||
           key.starts_with(HasTried.prefix);
}

}  // namespace game::StorageKeys
