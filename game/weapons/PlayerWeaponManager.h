// The character's guns and grenades. This holds the active gun and the grenade counts;
// gun lists, switching and their remote calls build on it.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/weapons/BaseWeaponScript.h"

namespace game {

class PlayerWeaponManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerWeaponManager, engine::Behaviour)

    engine::Ref<BaseWeaponScript> CurrentWeapon;
    int grenadesCount = 0;
    int smokeGrenadesCount = 0;
    int MAX_GRENADES = 3;
    int MAX_SMOKE_GRENADES = 1;

    // When created: full grenade counts.
    void Awake() override;
    BaseWeaponScript* currentWeapon() const { return CurrentWeapon.get(); }
    // The active gun's animator index (0 without a gun).
    float WeaponIndexForAnimator() const { return CurrentWeapon ? CurrentWeapon->animIndex : 0.0f; }

    // Raised after the active gun changed.
    engine::Event<> WeaponSwitched;
};

}  // namespace game
