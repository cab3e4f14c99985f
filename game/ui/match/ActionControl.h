// A control of the match screen bound to one action: dimmed and not pressable while the
// action cannot happen (no grenades left, nothing to reload, no vehicle near).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/controls/ControlAction.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class ActionControl : public engine::Behaviour {
    ENGINE_COMPONENT(ActionControl, engine::Behaviour)

    static constexpr float DimmedAlpha = 0.3f;

    ControlAction action = ControlAction::Jump;
    engine::Ref<engine::CanvasGroup> group;  // this object's own when not set

    void Awake() override;
    // Each frame: follows whether the action is available now.
    void Update() override;
    bool available() const { return available_; }

private:
    bool available_ = true;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ControlAction,
                  {{"Walk", 0}, {"Look", 1}, {"Jump", 2}, {"Shoot", 3}, {"Grenade", 4}, {"SmokeGrenade", 5},
                   {"Reload", 6}, {"Vehicle", 7}, {"CameraToggle", 8}, {"CameraDistance", 9}, {"Jetpack", 10},
                   {"SniperZoom", 11}, {"ReleaseMouse", 12}, {"NextWeapon", 13}, {"Ride", 14}})
