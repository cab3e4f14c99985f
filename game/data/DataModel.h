// The game catalogue: characters, guns, maps, sandbox categories, bodyguards, wheels, team
// colours and the experience levels. Configured in the start-up scene; at start it orders and
// numbers its lists once, then answers lookups for the whole process.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"
#include "game/data/GunInfoMB.h"
#include "game/data/InventoryCategory.h"
#include "game/data/Map.h"
#include "game/data/WheelItem.h"

namespace game {

class DataModel : public engine::Behaviour {
    ENGINE_COMPONENT(DataModel, engine::Behaviour)

    static inline engine::WorldLocal<DataModel*> instance{nullptr};
    static inline engine::WorldLocal<bool> isAndroid{false};
    static inline engine::WorldLocal<bool> isIOS{false};
    static inline engine::WorldLocal<bool> isTemplatesLoaded{false};
    // Raised once, when the lists are ordered and numbered.
    static inline engine::WorldLocal<engine::Event<>> TemplatesLoaded;
    // The loading percentage; declared for the loading screen, raised by nothing yet.
    static inline engine::WorldLocal<engine::Event<int>> LoagingProgress;

    std::vector<InventoryCategory> InventoryCategories;
    std::string gameUrlAndroid;
    std::string gameUrlIOS;
    std::string privacyPolicyUrl;
    // Character entries, each with a ShopItem whose id is the character id (and the name of the
    // character's template); entry 0 is the default character.
    std::vector<engine::Ref<engine::GameObject>> Players;
    std::vector<WheelItem> Wheels;
    std::vector<Map> Maps;
    std::vector<Map> ZombieMaps;
    std::vector<engine::Ref<engine::GameObject>> Bodyguards;
    std::vector<engine::Ref<GunInfoMB>> gunInfos;
    engine::Color teamA_Color = engine::Color::blue();
    engine::Color teamB_Color = engine::Color::red();
    std::vector<int> playerExpLevels = DefaultExpLevels();

    // When created: the platform flags and the screen kept awake.
    void Awake() override;
    // Before the first frame: the first catalogue becomes the instance and orders its lists; a
    // later one (the start-up scene loaded again) destroys its object.
    void Start() override;
    void OnDestroy() override;

    // Lookups. Pointers are null when nothing matches.
    GunInfo* GetGunConfig(std::string_view id) const;
    // The entry whose ShopItem id is `id`; "" gives Players[0].
    engine::GameObject* GetPlayerId(std::string_view id) const;
    engine::TemplateRef GetWheelByType(WheelType type) const;
    // In Maps first, then in ZombieMaps.
    const Map* GetMap(MapID id) const;
    std::optional<MapID> GetMapForMode(GameMode mode) const;
    engine::Color TeamColor(TeamID team) const;
    InventoryCategory* GetInvCategory(InventoryCategoryType type);
    engine::GameObject* GetPetByShopId(std::string_view shopID, InventoryCategoryType category) const;
    engine::GameObject* GetGuardByShopId(std::string_view shopID) const;
    engine::GameObject* GetInvObjectByShopId(std::string_view shopID) const;
    // The template name a bodyguard is instantiated under; "" when no bodyguard has that id.
    std::string BodyguardTemplateName(std::string_view guardId) const;
    // The items of the second category (by position).
    std::vector<engine::GameObject*> Vehicles() const;
    // Orders and numbers the lists unless that already happened.
    void UpdateInventoryItemsList();

    // The id of Players[0]; "" when there is no character.
    std::string FirstPlayerId() const;
    // True when some character entry has this (non-empty) id.
    bool IsPlayerId(std::string_view id) const;

    // Experience, kept in the profile.
    static int PlayerExp();
    static void AddExp(int val);
    // 1-based level of the stored total.
    int PlayerLevelIndex() const;
    // The threshold that ends the current level.
    int CurrentLevelMaxExp() const;
    static int LevelIndexFor(int exp, const std::vector<int>& levels);
    static const std::vector<int>& DefaultExpLevels();

private:
    engine::Routine OrderingRoutine();
    void AfterLoadingTasks();
    void NumberInventoryItems();
    void CheckEntries() const;
};

}  // namespace game
