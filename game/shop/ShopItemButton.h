// One entry of the shop's item row: the item's picture, its lock and its opening level.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ShopItem;

class ShopItemButton : public engine::Behaviour {
    ENGINE_COMPONENT(ShopItemButton, engine::Behaviour)

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> lockImg;
    engine::Ref<engine::Text> openeingLevelText;
    engine::Ref<engine::Text> nameText;  // ours: the item's id, for items without a picture yet
    engine::Ref<ShopItem> item;

    // The lock shows exactly when the item is locked (not bought, level below its opening level).
    void SetData(ShopItem* shopItem);
    bool lockShown() const;
};

}  // namespace game
