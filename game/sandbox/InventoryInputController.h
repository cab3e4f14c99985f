// The sandbox controls of the local player on a desktop: the catalogue's categories (B steps
// through those the map allows), the digits place the category's items, T reaches for the item
// in front or lets it go, X removes it, N throws it (the longer held, the harder), page down and
// page up pull it nearer or push it away, O and P turn it, F5 saves the arrangement.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/data/GameEnums.h"

namespace game {

class PlayerInventaryManager;

class InventoryInputController : public engine::Behaviour {
    ENGINE_COMPONENT(InventoryInputController, engine::Behaviour)

    static constexpr float FullThrowSeconds = 1.0f;
    static constexpr float TurnPerSecond = 240.0f;  // drag units a held key stands for

    engine::Ref<PlayerInventaryManager> inventoryManager;
    std::string saveName = "quick";
    int categoryIndex = 0;

    // The categories the map allows that have items, in catalogue order.
    static std::vector<InventoryCategoryType> Categories();
    // The items of the current category, in catalogue order.
    std::vector<std::string> CurrentItems() const;
    std::string lastSavedTitle;

    // Each frame: the keys.
    void Update() override;

private:
    float throwHeldSince_ = -1;
};

}  // namespace game
