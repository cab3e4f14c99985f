// What the on-foot controls let a player do, and the desktop keys for each: one table that
// the controller dispatches from and the match screen's key legend is drawn from.
#pragma once
#include <span>

#include "engine/input/KeyCode.h"

namespace game {

enum class ControlAction {
    Walk, Look, Jump, Shoot, Grenade, SmokeGrenade, Reload, Vehicle, CameraToggle, CameraDistance,
    Jetpack, SniperZoom, ReleaseMouse, NextWeapon, Fly, LiftUp, LiftDown, Ride
};

struct KeyBinding {
    ControlAction action;
    engine::KeyCode key;      // None for actions read from axes or the mouse
    const char* keyName;      // as the legend shows it
    const char* label;
};

// In legend order.
std::span<const KeyBinding> DesktopKeyBindings();
// The key of an action; None when it has no single key.
engine::KeyCode KeyOf(ControlAction action);

}  // namespace game
