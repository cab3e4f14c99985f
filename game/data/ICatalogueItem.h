// What the catalogue reads and sets on a sandbox item template: its sort key, and the numbers
// that identify it in saved games and network messages. The sandbox's item component implements it.
#pragma once
#include <cstdint>
#include <string>

#include "game/data/GameEnums.h"

namespace game {

class ICatalogueItem {
public:
    virtual ~ICatalogueItem() = default;
    // Sort key within the category, highest first.
    virtual int CatalogueOrder() const = 0;
    // Called once at start-up, after the category is sorted.
    virtual void SetCatalogueNumbers(std::uint8_t id, std::uint8_t categoryId, InventoryCategoryType category,
                                     const std::string& templateName) = 0;
};

}  // namespace game
