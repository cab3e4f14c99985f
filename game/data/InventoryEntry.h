// A sandbox item's catalogue entry: what the catalogue lists, numbers and tells about an item
// (its size and flags) without the item itself, which the sandbox makes from its template.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"
#include "game/data/ICatalogueItem.h"

namespace game {

class InventoryEntry : public engine::Component, public ICatalogueItem {
    ENGINE_COMPONENT(InventoryEntry, engine::Component)

    std::uint8_t id = 0;
    std::uint8_t categoryId = 0;
    InventoryCategoryType category = InventoryCategoryType::Props;
    float linearSize = 2;  // rough size; large items are placed further forward
    int order = 0;
    bool isPhysicsObject = false;
    bool isSelectable = true;
    bool shouldDeselectAfterCreation = false;
    std::string _templateName;
    engine::AssetRef itemIcon;  // the catalogue's picture of the item
    bool isZombie = false;      // its template carries a zombie (at most MaxZombies in a scene)
    std::string nameKey;        // the localisation key of the name the catalogue shows

    std::string templateName() const;
    int CatalogueOrder() const override { return order; }
    void SetCatalogueNumbers(std::uint8_t id, std::uint8_t categoryId, InventoryCategoryType category,
                             const std::string& templateName) override;
};

}  // namespace game
