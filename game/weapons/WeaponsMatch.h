// What the weapons read of the match and tell the HUD. Weapons sit below the match, the
// controls and the HUD: the match controller sets `running`, and the controls and the game
// window listen to the events, which the owner's peer raises for its own player's guns only
// (not for the guns of the bots it runs).
#pragma once
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"

namespace game {

class BaseWeaponScript;

struct WeaponsMatch {
    // A match controller runs in this world; menu and shop previews have none.
    static inline engine::WorldLocal<bool> running{false};

    // The local player's gun became current (its shoot button mode, sniper button, crosshair).
    static inline engine::WorldLocal<engine::Event<BaseWeaponScript*>> GunShown;
    // The local player's magazine or reload state changed.
    static inline engine::WorldLocal<engine::Event<BaseWeaponScript*>> AmmoShown;
    // A hit found on this peer took hit points off a living target; the attacker's view id
    // (the HUD confirms its own player's hits with it).
    static inline engine::WorldLocal<engine::Event<int>> DamageDealt;
};

}  // namespace game
