// The player's choices, settings and records in the profile. The accessors read and write the
// preferences store directly, so they also work before the component exists; the component
// itself sets the start values and lives once per process.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace game {

class StorageController : public engine::Behaviour {
    ENGINE_COMPONENT(StorageController, engine::Behaviour)

    struct GameConfigData {
        bool isOnlineModeSelected = false;
        ArenaID arenaID = ArenaID::Location1;
    };

    static constexpr const char* DefaultPlayerName = "Player";

    static inline engine::WorldLocal<StorageController*> instance{nullptr};
    static inline engine::WorldLocal<GameConfigData> gameConfigData{};

    bool isDevelopmentBuild = false;  // the coin holder then grants coins and experience at every start

    // When created: the first one becomes the instance and survives scene loads; a later one
    // destroys its object.
    void Awake() override;
    // Before the first frame: the vibration switch on if never set, the arena reset.
    void Start() override;
    void OnDestroy() override;

    // True while the stored value is 0.
    static bool IsFirstLaunch();
    static void SetIsFirstLaunch(bool firstLaunch);
    static std::string SelectedArenaId();
    static void SetSelectedArenaId(std::string_view id);
    static int IsVibroAllowed();
    static void SetIsVibroAllowed(int allowed);
    // "Player" when empty or missing.
    static std::string PlayerName();
    // Cut to 13 characters.
    static void SetPlayerName(std::string_view name);
    // The selected character id. Once the catalogue is there, an id that names no character
    // (also the empty one) reads as the first character, which is stored back.
    static std::string SelectedPlayer();
    static void SetSelectedPlayer(std::string_view id);
    static std::string SelectedGun();
    static void SetSelectedGun(std::string_view id);
    static std::string GetPlayerSelectedGun(std::string_view playerId);
    static void SetPlayerSelectedGun(std::string_view playerId, std::string_view gunId);
    static void SetTempWeaponAmmo(std::string_view weaponid, int value);
    static int GetTempWeaponAmmo(std::string_view weaponid);
    static int survivalScore();
    // Stores only a score above the stored best.
    static void SetSurvivalScore(int score);
    static void IncreaseWinsCount();
    static int OfflineMatchesPlayed();
    static void CountOfflineMatch();
    static int GetGunUpgradeLevel(std::string_view gunId);
    static void SetGunUpgradeLevel(std::string_view gunId, int level);
    static int GetPlayerTextureIndex(std::string_view playerId);
    // Keyed by the ShopItem id of the character's object; nothing without one.
    static void SetPlayerTextureIndex(const engine::GameObject* player, int val);
    // On exactly when the stored value is 1.
    static bool AutoshootEnabled();
    static void SetAutoshootEnabled(bool enabled);

    static constexpr std::size_t MaxPlayerNameLength = 13;
};

}  // namespace game
