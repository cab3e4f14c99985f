/*
 * Answers from one fixed table: the whole of it for the legend, or the key of one action by a
 * search from the top. The order of the rows is the legend's order, and an action without a row
 * gets KeyCode::None.
 */
#include "game/controls/ControlAction.h"

namespace game {

using engine::KeyCode;

namespace {
// Space serves both Jump and LiftUp, so whoever reads the keys must tell from the situation which
// one is meant.
constexpr KeyBinding Bindings[] = {
    {ControlAction::Walk, KeyCode::None, "W A S D", "walk"},
    {ControlAction::Look, KeyCode::None, "Mouse", "look"},
    {ControlAction::Jump, KeyCode::Space, "Space", "jump"},
    {ControlAction::Shoot, KeyCode::Mouse0, "Left button", "shoot"},
    {ControlAction::Grenade, KeyCode::G, "G", "grenade"},
    {ControlAction::SmokeGrenade, KeyCode::H, "H", "smoke grenade"},
    {ControlAction::Reload, KeyCode::R, "R", "reload"},
    {ControlAction::NextWeapon, KeyCode::Q, "Q", "next weapon"},
    {ControlAction::Vehicle, KeyCode::E, "E", "get in / out"},
    {ControlAction::Fly, KeyCode::None, "W S A D", "fly: helicopter ahead / back, turn; plane nose down / up, roll"},
    {ControlAction::LiftUp, KeyCode::Space, "Space", "helicopter up / plane engine up"},
    {ControlAction::LiftDown, KeyCode::LeftShift, "Left Shift", "helicopter down / plane engine down"},
    {ControlAction::Ride, KeyCode::None, "W S  A D", "ride: go, back, turn (on a horse)"},
    {ControlAction::CameraToggle, KeyCode::C, "C", "first / third person"},
    {ControlAction::CameraDistance, KeyCode::V, "V", "camera near / far"},
    {ControlAction::Jetpack, KeyCode::F, "F (hold)", "jetpack"},
    {ControlAction::SniperZoom, KeyCode::Z, "Z", "sniper zoom"},
    {ControlAction::ReleaseMouse, KeyCode::Escape, "Esc", "free the mouse (click to look again)"},
};
}  // namespace

std::span<const KeyBinding> DesktopKeyBindings() { return Bindings; }

// The first matching row wins: a second row for the same action would appear in the legend, but
// its key would not be returned.
KeyCode KeyOf(ControlAction action) {
    for (const KeyBinding& b : Bindings)
        if (b.action == action) return b.key;
    return KeyCode::None;
}

}  // namespace game
