// A sandbox item category with its item templates (the catalogue orders and numbers them).
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"

namespace game {

struct InventoryCategory {
    ENGINE_STRUCT(InventoryCategory)
    int id = 0;  // the category number in saved games, 0..255
    InventoryCategoryType categoryType = InventoryCategoryType::Props;
    engine::AssetRef icon;
    std::string name;  // also the folder the category's item templates are instantiated from
    std::vector<engine::Ref<engine::GameObject>> items;
};

}  // namespace game
