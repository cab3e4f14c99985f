// The match screen's indicators that point from its centre towards whoever hits us.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"
#include "game/ui/match/DamageIndicator.h"

namespace game {

class CharacterMotor;

// The canvas lays out upright rectangles, so an indicator is not turned: it stands on a circle
// round the screen's centre in the attacker's direction, stretched along the circle.
class DamageFXWidget : public engine::Behaviour {
    ENGINE_COMPONENT(DamageFXWidget, engine::Behaviour)

    static constexpr std::size_t MaxShown = 5;
    static constexpr float FadeSeconds = 2;
    static constexpr float Thickness = 30, Length = 74;  // canvas units: across and along the circle

    engine::Ref<engine::GameObject> fxTemplate;
    float radius = 150;  // canvas units from the centre
    std::vector<engine::Ref<engine::GameObject>> FXList;
    engine::Vector3 d;  // the view's forward on the ground

    void Start() override;
    // After all frame updates: every indicator placed for the view's yaw now.
    void LateUpdate() override;
    void OnDamagedBySomeone(CharacterMotor* sender, int fromWhom);

    // The attacker at `attacker` seen from `from` by a view facing `forward`: degrees from the
    // screen's up towards its right (the view's yaw only, so the player's facing counts once).
    static float ScreenAngle(engine::Vector3 from, engine::Vector3 forward, engine::Vector3 attacker);

private:
    void Bind(CharacterMotor* player);
    void Remove(engine::GameObject* fx);
    void Place(DamageIndicator& fx, engine::Vector3 origin) const;
};

}  // namespace game
