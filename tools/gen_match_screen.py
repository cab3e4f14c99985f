#!/usr/bin/env python3
"""Writes the match screen of the on-foot controls: assets/templates/MatchScreen.json and its
pictures under assets/ui/match/ (circle, ring, crosshair).

The screen is a canvas laid out for 1280x720: a look area over the whole screen, the walking
joystick in the lower left, shoot and jump buttons in the lower right, grenade buttons, the
camera buttons, the automatic-shooting toggle, the crosshair and the desktop key legend.
Buttons whose actions arrive with later parts (reload, vehicles, sniper zoom, jetpack) are
there but disabled or hidden. Run it after changing the layout: python3 tools/gen_match_screen.py
"""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
PICTURES = "ui/match"


def png(path, size, alpha_of):
    """An RGBA picture of white pixels whose alpha comes from alpha_of(x, y) in [0, 1]."""
    rows = b""
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            a = max(0.0, min(1.0, alpha_of(x + 0.5, y + 0.5)))
            row += bytes([255, 255, 255, int(round(a * 255))])
        rows += bytes(row)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def disc(size, inner=0.0):
    c, r = size / 2, size / 2 - 1
    def alpha(x, y):
        d = math.hypot(x - c, y - c)
        return min(r - d, d - inner * r if inner else 1.0) + 0.5
    return alpha


def cross(size):
    c = size / 2
    def alpha(x, y):
        dx, dy = abs(x - c), abs(y - c)
        arm = (dx < 2 and 5 < dy < c - 2) or (dy < 2 and 5 < dx < c - 2)
        dot = dx < 1.5 and dy < 1.5
        return 1.0 if arm or dot else 0.0
    return alpha


def write_pictures():
    folder = os.path.join(ASSETS, PICTURES)
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "circle.png"), 128, disc(128))
    png(os.path.join(folder, "ring.png"), 128, disc(128, inner=0.86))
    png(os.path.join(folder, "crosshair.png"), 48, cross(48))


def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(left=0.0, bottom=0.0, right=1.0, top=1.0):
    return {"type": "RectTransform", "anchorMin": [left, bottom], "anchorMax": [right, top], "sizeDelta": [0, 0]}


def image(color, sprite=None, raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = f"{PICTURES}/{sprite}.png"
    return c


def call(target, method):
    return {"calls": [{"target": {"ref": target}, "method": method}]}


def label(text, size=22, color="#FFFFFF"):
    return {"name": "Label", "components": [
        stretch(), {"type": "Text", "text": text, "fontSize": size, "fontStyle": "Bold", "alignment": "MiddleCenter",
                    "color": color, "raycastTarget": False}]}


def relay(down, up=None, target="", tint=True):
    r = {"type": "PointerEventRelay", "onPointerDown": call(target, down)}
    if up:
        r["onPointerUp"] = call(target, up)
    if not tint:
        r["transition"] = "None"
    return r


def round_button(name, pos, size, color, text, components, active=True, text_size=22):
    o = {"name": name, "components": [rect((1, 0), pos, (size, size)), image(color, "circle")] + components,
         "children": [label(text, text_size)]}
    if not active:
        o["active"] = False
    return o


def bar_button(name, pos, size, text, components, active=True, anchor=(1, 1)):
    o = {"name": name, "components": [rect(anchor, pos, size), image("#1E2430C0")] + components,
         "children": [label(text, 18)]}
    if not active:
        o["active"] = False
    return o


def click(method):
    return {"type": "Button", "onClick": call("", method)}


def screen():
    joystick = {"name": "JoystickArea", "components": [
        stretch(0, 0, 0.38, 0.62), image("#FFFFFF08"),
        {"type": "JoystickController", "joystickPoint": {"ref": "JoystickArea/JoystickBase/Knob"},
         "joystickRect": {"ref": "JoystickArea/JoystickBase"}, "joystickSensestiveArea": {"ref": "JoystickArea"},
         "canvas": {"ref": ""}},
        relay("OnTouchDown", "OnTouchUp", target="JoystickArea", tint=False)],
        "children": [{"name": "JoystickBase", "components": [rect((0.5, 0.5), (0, 0), (220, 220)),
                                                             image("#FFFFFF70", "ring", raycast=False)],
                      "children": [{"name": "Knob", "components": [rect((0.5, 0.5), (0, 0), (96, 96)),
                                                                   image("#FFFFFFB0", "circle", raycast=False)]}]}]}
    autoshoot = {"name": "AutoshootToggle", "components": [
        rect((1, 1), (-70, -140), (110, 50)), image("#1E2430C0"),
        {"type": "Toggle", "isOn": False, "graphic": {"ref": "AutoshootToggle/Check"},
         "onValueChanged": call("", "OnAutoshootToggle")}],
        "children": [{"name": "Check", "components": [rect((0, 0.5), (14, 0), (16, 16)), image("#70E070")]},
                     label("AUTO", 18)]}
    legend = {"name": "KeyLegend", "components": [
        rect((0, 1), (16, -16), (400, 268), pivot=(0, 1)), image("#00000070", raycast=False)],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -16]},
            {"type": "Text", "text": "", "fontSize": 16, "color": "#FFFFFF", "raycastTarget": False},
            {"type": "KeyLegend"}]}]}
    children = [
        # Under everything: the free part of the screen turns the view.
        {"name": "LookArea", "components": [
            stretch(), image("#00000000"),
            relay("GeneralListenerAreaTouchDown", "GeneralListenerAreaTouchUp", tint=False)]},
        joystick,
        {"name": "Crosshair", "components": [rect((0.5, 0.5), (0, 0), (40, 40)),
                                             image("#FFFFFF", "crosshair", raycast=False), {"type": "AimCrosshair"}]},
        round_button("ShootButton", (-170, 250), 170, "#C83C3CC0", "FIRE",
                     [relay("ShootBtnDown", "ShootBtnUp")], text_size=28),
        round_button("JumpButton", (-90, 100), 130, "#3C8CC8C0", "JUMP", [relay("OnJumpBtn", "OnJumpBtnUp")]),
        round_button("GrenadeButton", (-330, 90), 84, "#6E7A3CC0", "GREN", [click("GrenadeThrowBtnClick")], text_size=18),
        round_button("SmokeButton", (-330, 190), 84, "#8C8C8CC0", "SMOKE", [click("SmokeGrenadeThrowBtnClick")],
                     text_size=16),
        # Bound when weapons land: shown, not pressable.
        round_button("ReloadButton", (-440, 90), 84, "#505050A0", "RELOAD",
                     [{"type": "Button", "interactable": False}], text_size=14),
        round_button("JetpackButton", (-70, 400), 100, "#E0A020C0", "JET", [relay("JetpackBtnDown", "JetpackBtnUp")],
                     active=False),
        # Shown near a vehicle once vehicles land.
        round_button("VehicleButton", (-440, 200), 84, "#3CA07AC0", "GET IN", [{"type": "Button", "interactable": False}],
                     active=False, text_size=14),
        bar_button("CameraButton", (-70, -60), (110, 60), "VIEW", [click("ChangeCameraType")]),
        bar_button("CamDistanceButton", (-190, -60), (110, 60), "NEAR/FAR", [click("OnToggleCamerasBtnTap")],
                   active=False),
        # Offered by sniper guns.
        bar_button("SniperButton", (-310, -60), (110, 60), "ZOOM", [click("SwitchCameraToSniperMode")], active=False),
        autoshoot,
        legend,
    ]
    return {
        "name": "MatchScreen",
        "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 10},
            {"type": "GameInputController", "myJoystick": {"ref": "JoystickArea"},
             "shootNormalBtn": {"ref": "ShootButton"}, "sniperModeBtn": {"ref": "SniperButton"},
             "autoshootToggle": {"ref": "AutoshootToggle"}},
            {"type": "MatchScreen", "keyLegend": {"ref": "KeyLegend"}, "jetpackButton": {"ref": "JetpackButton"},
             "cameraDistanceButton": {"ref": "CamDistanceButton"}},
        ],
        "children": children,
    }


def main():
    write_pictures()
    path = os.path.join(ASSETS, "templates", "MatchScreen.json")
    with open(path, "w") as f:
        json.dump(screen(), f, indent=1)
        f.write("\n")
    print("wrote MatchScreen and its pictures")


if __name__ == "__main__":
    main()
