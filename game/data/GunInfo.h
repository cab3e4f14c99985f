// The configuration record of one purchasable gun, kept in the catalogue and found by `gunId`.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"
#include "game/data/GameEnums.h"
#include "game/data/GunParams.h"

namespace game {

class ShopItem;

struct GunInfo {
    ENGINE_STRUCT(GunInfo)
    using GunParams = game::GunParams;

    int price = 0;
    bool isFreeItem = false;
    std::string gunId;  // equals the id of the shop item on the gun's model
    BulletType bulletType = BulletType::SmallBullet;
    engine::AssetRef gunIcon;
    engine::Ref<ShopItem> myShopItem;  // back link, set when a weapon resolves the record; not data
    std::vector<GunParams> gunParams;  // one per upgrade level, level 0 first
    engine::Vector3 errorDelta;        // spread in degrees: x pitch, y yaw
    std::string gunTitle;

    // Upgrades are not offered: every figure reads level 0.
    int currentLevel() const { return 0; }
    void SetCurrentLevel(int) {}
    void UpgradeSelf() {}
    int maxUpgradeLevel() const { return static_cast<int>(gunParams.size()); }
    bool isFullyUpgraded() const { return gunParams.size() == 1; }
    float damage() const { return Level0().damage; }
    float damagePerSec() const { return Level0().damagePerSecond; }
    float firerate() const { return Level0().firerate; }
    float accurancy() const { return Level0().accurancy; }
    int currentUpgradePrice() const { return Level0().upgradePrice; }

private:
    // A record without levels reads as zeros rather than failing.
    const GunParams& Level0() const;
};

}  // namespace game
