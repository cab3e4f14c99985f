// The purchasable-item record on every character, gun, vehicle, pet, horse and bodyguard
// entry: identity, price, level lock and the bought flag kept in the player's profile.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ShopItem : public engine::Behaviour {
    ENGINE_COMPONENT(ShopItem, engine::Behaviour)
    engine::AssetRef icon;
    std::string id;  // catalogue and profile key
    int price = 0;
    bool isFreeGood = false;
    int openingLevel = 0;
    int experience = 0;  // granted when bought
    float scaleForShop = 1;

    // Owned: free, or the profile holds 1 under id + "_".
    bool IsBought() const;
    // Stores the flag and writes the profile to disk at once.
    void SetIsBought(bool bought);
    // Not owned and the player's level is below `openingLevel`.
    bool IsLocked() const;
};

}  // namespace game
