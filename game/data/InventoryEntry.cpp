/*
 * Registers the configured fields of a sandbox item and stores the identity the catalogue gives it
 * at start-up. The id, category and template name are not registered as data, because they follow
 * from the item's place in the sorted catalogue.
 */
#include "game/data/InventoryEntry.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(InventoryEntry) {
    t.Field("linearSize", &InventoryEntry::linearSize).Range(0, 1000);
    t.Field("order", &InventoryEntry::order);
    t.Field("isPhysicsObject", &InventoryEntry::isPhysicsObject);
    t.Field("isSelectable", &InventoryEntry::isSelectable);
    t.Field("shouldDeselectAfterCreation", &InventoryEntry::shouldDeselectAfterCreation);
    t.Field("itemIcon", &InventoryEntry::itemIcon);
    t.Field("nameKey", &InventoryEntry::nameKey);
    t.Field("isZombie", &InventoryEntry::isZombie);
}

// Falls back to the object's own name until the catalogue has supplied one.
std::string InventoryEntry::templateName() const { return _templateName.empty() ? gameObject()->name : _templateName; }

void InventoryEntry::SetCatalogueNumbers(std::uint8_t newId, std::uint8_t newCategoryId, InventoryCategoryType newCategory,
                                         const std::string& name) {
    id = newId;
    categoryId = newCategoryId;
    category = newCategory;
    _templateName = name;
}

}  // namespace game
