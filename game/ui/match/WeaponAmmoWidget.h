// The magazine of the local player's gun on the match screen: "rounds / magazine", and the
// reload while it runs. It follows the weapons' HUD events (WeaponsMatch).
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class BaseWeaponScript;

class WeaponAmmoWidget : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponAmmoWidget, engine::Behaviour)

    engine::Ref<engine::Text> ammoText;
    engine::Ref<engine::GameObject> reloadIndicator;  // shown while the gun reloads

    void Awake() override;
    void Show(BaseWeaponScript* gun);
    // What the label reads for a gun.
    static std::string Label(const BaseWeaponScript& gun);
};

}  // namespace game
