#!/usr/bin/env python3
"""Writes the combat parts of the match screen as two templates beside the on-foot controls:

- assets/templates/CombatHUD.json: a canvas under the controls with the markers over the other
  players (HUDManager and its marker template), our health bar at the bottom edge
  (HipPointsWidget), the health of the vehicle our player drives above it (HUDInfo), the damage indicators round the screen's centre (DamageFXWidget) and the
  crosshair's hit confirmation (HitMarker);
- assets/templates/KillerWindow.json: a canvas over the controls with the window our player
  sees after dying (MyKillerWindow: who killed him, a countdown, Continue) and the kill pop-ups.

Laid out for 1280x720 like the match screen. Run it after changing the layout:
python3 tools/gen_combat_hud.py
"""
import json
import os

from l10n import L, attach_labels, localized

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
PICTURES = "ui/match"  # made by gen_match_screen.py


def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(color, sprite=None, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = f"{PICTURES}/{sprite}.png"
    return c


def text(name, components_rect, value, size, color="#FFFFFF", active=True):
    o = {"name": name, "components": [
        components_rect, localized({"type": "Text", "text": value, "fontSize": size, "fontStyle": "Bold",
                                    "alignment": "MiddleCenter", "color": color, "raycastTarget": False}, value)]}
    if not active:
        o["active"] = False
    return o


def marker_template():
    # Anchored at the canvas's lower left, so a screen point divided by the canvas scale places it.
    return {"name": "MarkerTemplate", "active": False,
            "components": [rect((0, 0), (0, 0), (180, 44), pivot=(0.5, 0)),
                           {"type": "PlayerUIHUD", "playerName": {"ref": "Markers/MarkerTemplate/Name"},
                            "hpLine": {"ref": "Markers/MarkerTemplate/HPGroup/Line"},
                            "rectTransform": {"ref": "Markers/MarkerTemplate"}}],
            "children": [
                text("Name", rect((0.5, 1), (0, 0), (180, 26), pivot=(0.5, 1)), "", 18),
                {"name": "HPGroup", "components": [rect((0.5, 0), (0, 6), (120, 9), pivot=(0.5, 0)),
                                                   image("#00000090"), {"type": "RectMask2D"}],
                 "children": [{"name": "Line", "components": [
                     rect((0, 0), (0, 0), (120, 0), pivot=(0, 0), anchor_max=(0, 1)), image("#FFFFFF")]}]}]}


def combat_hud():
    health = {"name": "HealthBar", "components": [
        rect((0.5, 0), (0, 14), (420, 20), pivot=(0.5, 0)), image("#000000A0"),
        {"type": "HipPointsWidget", "darkBack": {"ref": "HealthBar"}, "line": {"ref": "HealthBar/Line"}}],
        "children": [{"name": "Line", "components": [
            rect((0, 0), (0, 0), (420, 0), pivot=(0, 0.5), anchor_max=(0, 1)), image("#D83A3A")]},
            text("Label", rect((0, 0.5), (-8, 0), (40, 20), pivot=(1, 0.5)), L("hit_points"), 16)]}
    # Above our own bar while we drive: the vehicle's name and its hit points, sliding left.
    vehicle = {"name": "VehicleHealth", "components": [
        rect((0.5, 0), (0, 44), (420, 40), pivot=(0.5, 0)),
        {"type": "HUDInfo", "item_name": {"ref": "VehicleHealth/Panel/Name"},
         "armorCountImage": {"ref": "VehicleHealth/Panel/Bar/Fill"}, "view": {"ref": "VehicleHealth/Panel"}}],
        "children": [{"name": "Panel", "components": [stretch()], "children": [
            text("Name", rect((0.5, 1), (0, 0), (420, 20), pivot=(0.5, 1)), "", 16),
            {"name": "Bar", "components": [rect((0.5, 0), (0, 0), (300, 14), pivot=(0.5, 0)), image("#000000A0"),
                                           {"type": "RectMask2D"}],
             "children": [{"name": "Fill", "components": [
                 rect((0, 0), (0, 0), (300, 0), pivot=(0, 0.5), anchor_max=(0, 1)), image("#1AE600")]}]}]}]}
    # An indicator stands on a circle of 150 units round the centre, in the attacker's direction.
    damage = {"name": "DamageFX", "components": [
        rect((0.5, 0.5), (0, 0), (0, 0)),
        {"type": "DamageFXWidget", "fxTemplate": {"ref": "DamageFX/Indicator"}, "radius": 150}],
        "children": [{"name": "Indicator", "active": False, "components": [
            rect((0.5, 0.5), (0, 150), (74, 30)), image("#FF2A2AD0", "circle"), {"type": "DamageIndicator"}]}]}
    # Four short marks at the crosshair's corners while a hit of ours lands.
    def mark(name, x, y):
        return {"name": name, "components": [rect((0.5, 0.5), (x, y), (8, 8)), image("#FFFFFFF0")]}
    hit_marker = {"name": "HitMarker", "components": [
        rect((0.5, 0.5), (0, 0), (60, 60)), {"type": "HitMarker", "marks": {"ref": "HitMarker/Marks"}}],
        "children": [{"name": "Marks", "active": False, "components": [stretch()],
                      "children": [mark("UpLeft", -16, 16), mark("UpRight", 16, 16),
                                   mark("DownLeft", -16, -16), mark("DownRight", 16, -16)]}]}
    markers = {"name": "Markers", "components": [
        stretch(), {"type": "HUDManager", "hudTemplate": {"ref": "Markers/MarkerTemplate"}, "canvas": {"ref": ""}}],
        "children": [marker_template()]}
    return {"name": "CombatHUD", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 5}],
        "children": [markers, damage, hit_marker, health, vehicle]}


def killer_window():
    def popup(name, value, color, y):
        return text(name, rect((0.5, 0.5), (0, y), (400, 60)), value, 40, color, active=False)

    window = {"name": "Window", "active": False, "components": [stretch(), image("#000000B0", raycast=True)],
              "children": [
                  text("Title", rect((0.5, 0.5), (0, 150), (600, 50)), L("you_were_killed"), 34, "#FF6A5A"),
                  text("KillerName", rect((0.5, 0.5), (0, 80), (600, 60)), "", 44),
                  text("Counter", rect((0.5, 0.5), (0, -10), (200, 90)), "4", 72, "#FFD060"),
                  {"name": "Continue", "components": [
                      rect((0.5, 0.5), (0, -130), (280, 76)), image("#3C8CC8E0", raycast=True),
                      {"type": "Button", "interactable": False,
                       "onClick": {"calls": [{"target": {"ref": ""}, "method": "OnContinueClick"}]}}],
                   "children": [text("Label", stretch(), L("continue"), 28)]}]}
    events = {"name": "KillEvents", "components": [
        rect((0.5, 0.5), (0, 200), (400, 60)),
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "KillEventsWidget", "kill": {"ref": "KillEvents/Kill"}, "killAssist": {"ref": "KillEvents/Assist"},
         "revenge": {"ref": "KillEvents/Revenge"}, "killSoundFX": "sounds/character/make_kill.wav",
         "audioSource": {"ref": "KillEvents"}}],
        "children": [popup("Kill", L("kill"), "#FFE040", 0), popup("Assist", L("assist"), "#A0E0FF", 0),
                     popup("Revenge", L("revenge"), "#FF8040", 0)]}
    return {"name": "KillerWindow", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 30},
        {"type": "MyKillerWindow", "myWindow": {"ref": "Window"}, "killerName": {"ref": "Window/KillerName"},
         "continueBtn": {"ref": "Window/Continue"}, "counterText": {"ref": "Window/Counter"}}],
        "children": [events, window]}


def main():
    for name, tree in (("CombatHUD", combat_hud()), ("KillerWindow", killer_window())):
        with open(os.path.join(ASSETS, "templates", name + ".json"), "w") as f:
            json.dump(attach_labels(tree), f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
