/*
 * Registers a category's fields by name; the range on `id` matches the std::uint8_t that
 * ICatalogueItem::SetCatalogueNumbers takes for the category.
 */
#include "game/data/InventoryCategory.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(InventoryCategory) {
    t.Field("id", &InventoryCategory::id).Range(0, 255);
    t.Field("categoryType", &InventoryCategory::categoryType);
    t.Field("icon", &InventoryCategory::icon);
    t.Field("name", &InventoryCategory::name);
    t.Field("items", &InventoryCategory::items);
}

}  // namespace game
