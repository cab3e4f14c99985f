/*
 * Fills one shop button from a ShopItem and keeps a reference to it, which ShopController uses to
 * find the button by item id.
 */
#include "game/shop/ShopItemButton.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ShopItem.h"

namespace game {

ENGINE_REGISTER(ShopItemButton) {
    t.Field("icon", &ShopItemButton::icon);
    t.Field("lockImg", &ShopItemButton::lockImg);
    t.Field("openeingLevelText", &ShopItemButton::openeingLevelText);
    t.Field("nameText", &ShopItemButton::nameText);
}

// A null item clears the reference but leaves the visuals as they were.
void ShopItemButton::SetData(ShopItem* shopItem) {
    item = shopItem;
    if (!shopItem) return;
    // A pooled button keeps nothing of its last item: no picture draws the plain colour.
    if (engine::Image* i = icon.get()) i->sprite = shopItem->icon;
    const bool locked = shopItem->IsLocked();
    if (engine::GameObject* lock = lockImg.get()) lock->SetActive(locked);
    // Emptied when unlocked, so a reused button does not keep an old level; a locked item with
    // opening level 5 shows "5".
    if (engine::Text* level = openeingLevelText.get()) level->text = locked ? std::to_string(shopItem->openingLevel) : "";
    if (engine::Text* name = nameText.get()) name->text = shopItem->id;
}

bool ShopItemButton::lockShown() const { return lockImg && lockImg->activeSelf(); }

}  // namespace game
