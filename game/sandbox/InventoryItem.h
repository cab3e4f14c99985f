// A placed sandbox item's catalogue identity (from its entry, InventoryEntry) and hit points.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "game/data/GameEnums.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

class InventoryItem : public engine::Behaviour, public IDestroyable, public IDamageReciver {
    ENGINE_COMPONENT(InventoryItem, engine::Behaviour)

    std::uint8_t id = 0;
    std::uint8_t categoryId = 0;
    InventoryCategoryType category = InventoryCategoryType::Props;
    float hp = 50;
    engine::Vector3 pos, rot;  // position and Euler rotation, for saved-game records
    float linearSize = 2;
    int order = 0;
    std::string _templateName;

    std::string templateName() const;


    // Any peer whose hit brings the points to zero asks the owner to remove the item.
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float) override {}
    void Damage(float val, int fromWhom) override { ApplyDamage(val, fromWhom); }
    void Heal(float) override {}
    // Remote-call handler "DestroySelfR": the owner destroys the item over the network.
    void DestroySelfR();
    int destroyCalls() const { return destroyCalls_; }

private:
    int destroyCalls_ = 0;
};

}  // namespace game
