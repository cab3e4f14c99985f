#!/usr/bin/env python3
"""Writes the match screen of the on-foot controls: assets/templates/MatchScreen.json and its
pictures under assets/ui/match/ (circle, ring, crosshair).

The screen is a canvas scaled from 1280x720 (half by width, half by height), so a desktop
window, a phone in landscape and a tablet all fit it: what is shown during play (MainUI: a look
area over the whole screen, the walking joystick in the lower left, shoot and jump buttons in the
lower right, grenade buttons with their counts, the camera buttons, pause and player list, the
automatic-shooting toggle, the crosshair, hit points, clock and score along the top, the chat
lines with the typed line and the chat button, and the desktop key legend), the kick window (opened from
the pause panel), the team panel, the player list, the pause panel and the
respawn flash. Buttons bound to an action are dimmed while it cannot happen; places whose
contents come with later features (vehicle panels, sandbox widget, final tables)
are there and off. Run it after changing the layout: python3 tools/gen_match_screen.py
"""
import json
import math
import os
import struct
import zlib

from l10n import L, attach_labels, localized
from gen_final_tables import deathmatch_table, flag_table, survival_end_window, team_table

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


def label(text, size=22, color="#FFFFFF", box=(0, 0, 1, 1)):
    return {"name": "Label", "components": [
        stretch(*box), localized({"type": "Text", "text": text, "fontSize": size, "fontStyle": "Bold",
                                  "alignment": "MiddleCenter", "color": color, "raycastTarget": False}, text)]}


def relay(down, up=None, target="", tint=True):
    r = {"type": "PointerEventRelay", "onPointerDown": call(target, down)}
    if up:
        r["onPointerUp"] = call(target, up)
    if not tint:
        r["transition"] = "None"
    return r


def round_button(name, pos, size, color, text, components, active=True, text_size=22):
    o = {"name": name, "components": [rect((1, 0), pos, (size, size)), image(color, "circle")] + components,
         "children": [label(text, text_size, box=(0.1, 0.3, 0.9, 0.7))]}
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


def group(name, components, children, active=True):
    o = {"name": name, "components": components, "children": children}
    if not active:
        o["active"] = False
    return o


def text(name, rect_c, value, size=20, color="#FFFFFF", align="MiddleCenter", rich=True, style="Bold", active=True):
    t = localized({"type": "Text", "text": value, "fontSize": size, "fontStyle": style, "alignment": align,
                   "color": color, "raycastTarget": False}, value)
    if not rich:
        t["supportRichText"] = False
    o = {"name": name, "components": [rect_c, t]}
    if not active:
        o["active"] = False
    return o


def action(name):
    """Dimmed and not pressable while the control's action cannot happen."""
    return [{"type": "CanvasGroup"}, {"type": "ActionControl", "action": name}]


def badge(name, value):
    """A small count on the button's upper right corner, clear of its label; hidden at zero."""
    return group(name + "Badge", [rect((1, 1), (-4, -4), (34, 26)), image("#101418E0", raycast=False)],
                 [text("Count", stretch(), value, 16)])


def text_button(name, anchor, pos, size, value, target, method, color="#2E3A4CF0", pivot=(0.5, 0.5), active=True):
    o = {"name": name, "components": [rect(anchor, pos, size, pivot=pivot), image(color),
                                      {"type": "Button", "onClick": call(target, method)}],
         "children": [label(value, 22)]}
    if not active:
        o["active"] = False
    return o


def car_controls():
    """The car and motorbike panel: steering on the left, pedals and the mounted gun on the right."""
    panel = "MainUI/CarControls"
    hold = lambda down, up: relay(down, up, target=panel)
    return group("CarControls", [stretch(), {"type": "CarInputController", "shootBtn": {"ref": panel + "/CarShoot"}}], [
        round_button("SteerLeft", (-1160, 110), 130, "#1E2430C0", "<", [hold("OnLeftDown", "OnLeftUp")], text_size=40),
        round_button("SteerRight", (-1010, 110), 130, "#1E2430C0", ">", [hold("OnRightDown", "OnRightUp")], text_size=40),
        round_button("Accel", (-90, 110), 140, "#3CA07AC0", L("gas"), [hold("OnAccelDown", "OnAccelUp")]),
        round_button("Brake", (-250, 90), 110, "#A0503CC0", L("brake"), [hold("OnBrakeDown", "OnBrakeUp")], text_size=18),
        round_button("CarShoot", (-120, 290), 110, "#C83C3CC0", L("fire"), [hold("ShootBtnDown", "ShootBtnUp")],
                     active=False, text_size=20),
    ], active=False)


def flight_joystick(path):
    """A flight panel's own joystick on the left, the on-foot one's twin."""
    area = path + "/JoystickArea"
    return {"name": "JoystickArea", "components": [
        stretch(0, 0, 0.38, 0.62), image("#FFFFFF00"),
        {"type": "JoystickController", "joystickPoint": {"ref": area + "/JoystickBase/Knob"},
         "joystickRect": {"ref": area + "/JoystickBase"}, "joystickSensestiveArea": {"ref": area}, "canvas": {"ref": ""}},
        relay("OnTouchDown", "OnTouchUp", target=area, tint=False)],
        "children": [{"name": "JoystickBase", "components": [rect((0.5, 0.5), (0, 0), (220, 220)),
                                                             image("#FFFFFF70", "ring", raycast=False)],
                      "children": [{"name": "Knob", "components": [rect((0.5, 0.5), (0, 0), (96, 96)),
                                                                   image("#FFFFFFB0", "circle", raycast=False)]}]}]}


def flight_controls(name, controller, up, down):
    """The helicopter's and the plane's panel: the stick on the left, the engine buttons and the
    mounted gun (shown only for an armed aircraft) on the right."""
    panel = "MainUI/" + name
    hold = lambda d, u: relay(d, u, target=panel)
    return group(name, [stretch(), {"type": controller, "myJoystick": {"ref": panel + "/JoystickArea"},
                                    "shootBtn": {"ref": panel + "/Shoot"}}], [
        flight_joystick(panel),
        round_button("EngineUp", (-90, 250), 130, "#3CA07AC0", up, [hold("OnEngineUpBtnDown", "OnEngineUpBtnUp")],
                     text_size=18),
        round_button("EngineDown", (-90, 90), 130, "#A0503CC0", down,
                     [hold("OnEngineDownBtnDown", "OnEngineDownBtnUp")], text_size=18),
        round_button("Shoot", (-250, 110), 110, "#C83C3CC0", L("fire"), [hold("ShootBtnDown", "ShootBtnUp")],
                     active=False, text_size=20),
    ], active=False)


def horse_controls():
    """The horse panel: turning on the left, forward and back on the right (no gun on a horse)."""
    panel = "MainUI/HorseControls"
    hold = lambda down, up: relay(down, up, target=panel)
    return group("HorseControls", [stretch(), {"type": "HorseInputController", "shootBtn": {"ref": panel + "/HorseShoot"}}], [
        round_button("SteerLeft", (-1160, 110), 130, "#1E2430C0", "<", [hold("OnLeftDown", "OnLeftUp")], text_size=40),
        round_button("SteerRight", (-1010, 110), 130, "#1E2430C0", ">", [hold("OnRightDown", "OnRightUp")], text_size=40),
        round_button("Accel", (-90, 110), 140, "#3CA07AC0", L("horse_go"), [hold("OnAccelDown", "OnAccelUp")]),
        round_button("Brake", (-250, 90), 110, "#A0503CC0", L("horse_back"), [hold("OnBrakeDown", "OnBrakeUp")],
                     text_size=18),
        round_button("HorseShoot", (-120, 290), 110, "#C83C3CC0", L("fire"), [hold("ShootBtnDown", "ShootBtnUp")],
                     active=False, text_size=20),
    ], active=False)


def minimap_frame():
    """The overhead map's frame, our dot at its middle with a nose where we face, north marked; off
    until a map's minimap camera is on (MiniMapWidget shows the parts over that camera's corner)."""
    path = "MainUI/MiniMap"
    edge = "#101418E0"
    return group("MiniMap", [stretch(0.852, 0.512, 0.985, 0.748),
                             {"type": "MiniMapWidget", "frame": {"ref": path}, "nose": {"ref": path + "/Arrow/Nose"}}], [
        group("EdgeTop", [stretch(0, 1, 1, 1) | {"sizeDelta": [6, 3], "pivot": [0.5, 0]}, image(edge, raycast=False)], [], active=False),
        group("EdgeBottom", [stretch(0, 0, 1, 0) | {"sizeDelta": [6, 3], "pivot": [0.5, 1]}, image(edge, raycast=False)], [], active=False),
        group("EdgeLeft", [stretch(0, 0, 0, 1) | {"sizeDelta": [3, 0], "pivot": [1, 0.5]}, image(edge, raycast=False)], [], active=False),
        group("EdgeRight", [stretch(1, 0, 1, 1) | {"sizeDelta": [3, 0], "pivot": [0, 0.5]}, image(edge, raycast=False)], [], active=False),
        group("Arrow", [rect((0.5, 0.5), (0, 0), (18, 18)), image("#FFE040", "circle", raycast=False)], [
            group("Nose", [rect((0.5, 0.5), (0, 11), (7, 7)), image("#FFE040", raycast=False)], [])], active=False),
        group("North", [rect((0.5, 1), (0, -14), (24, 22)), image("#00000080", raycast=False)],
              [label(L("north_short"), 16)], active=False),
    ])


def placeholder(name):
    """A place of the screen whose contents come with their features: off until then."""
    return group(name, [stretch()], [], active=False)


def list_panel(path, anchor_min, anchor_max, title, active=True):
    """A titled list: Panel / Viewport / Content, rows stacked from the top; a list longer than
    the viewport scrolls by dragging."""
    name = path.split("/")[-1]
    return group(name, [stretch(*anchor_min, *anchor_max), image("#0E141CD0", raycast=False)], [
        text("Title", rect((0.5, 1), (0, -8), (300, 34), pivot=(0.5, 1)), title, 24),
        {"name": "Viewport", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, -22],
             "sizeDelta": [-20, -64]}, {"type": "RectMask2D"}, image("#00000000"),
            {"type": "ScrollRect", "content": {"ref": path + "/Viewport/Content"},
             "viewport": {"ref": path + "/Viewport"}, "movementType": "Clamped"}],
         "children": [{"name": "Content", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [0, 0]},
             {"type": "VerticalLayoutGroup", "spacing": 4, "childControlWidth": True},
             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}], active=active)


def team_panel():
    def column(side, x):
        return group(f"Team{side}", [rect((0.5, 0.5), (x, -20), (390, 370))], [
            list_panel(f"TeamPanel/Card/Team{side}/List", (0, 0.18), (1, 1), L(f"team_{side.lower()}")),
            text_button(f"Join{side}Button", (0.5, 0), (0, 8), (220, 56), L("join_btn"), "TeamPanel",
                        f"JoinToTeam_{side}", color="#2F7A4AF0" if side == "A" else "#7A2F3AF0", pivot=(0.5, 0)),
            group(f"Full{side}Marker", [rect((0.5, 0), (0, 8), (220, 56), pivot=(0.5, 0)), image("#404040E0")],
                  [label(L("team_full"), 20)], active=False),
        ])
    row = {"name": "PlayerRowTemplate", "active": False, "components": [
        {"type": "RectTransform", "sizeDelta": [0, 32]}, image("#FFFFFF18", raycast=False),
        {"type": "TeamJoiningPlayerRow", "playerName": {"ref": "TeamPanel/PlayerRowTemplate/Name"},
         "fragsCount": {"ref": "TeamPanel/PlayerRowTemplate/Frags"}}],
        "children": [
            text("Name", stretch(0.03, 0, 0.8, 1), "", 18, align="MiddleLeft", rich=False, style="Normal"),
            text("Frags", stretch(0.8, 0, 0.97, 1), "", 18, align="MiddleRight", style="Normal")]}
    return {"name": "TeamPanel", "active": False, "components": [
        stretch(), image("#000000A8"),
        {"type": "TeamSelectionPanel", "TeamJoiningPlayerRowTemplate": {"ref": "TeamPanel/PlayerRowTemplate"},
         "TeamAPlayersScrollContent": {"ref": "TeamPanel/Card/TeamA/List/Viewport/Content"},
         "TeamBPlayersScrollContent": {"ref": "TeamPanel/Card/TeamB/List/Viewport/Content"},
         "SelectTeamA_Btn": {"ref": "TeamPanel/Card/TeamA/JoinAButton"},
         "SelectTeamB_Btn": {"ref": "TeamPanel/Card/TeamB/JoinBButton"},
         "FullTeamA_Btn": {"ref": "TeamPanel/Card/TeamA/FullAMarker"},
         "FullTeamB_Btn": {"ref": "TeamPanel/Card/TeamB/FullBMarker"},
         "timer": {"ref": "TeamPanel/Card/Timer"}, "timeCounter": 12, "loading": {"ref": "TeamPanel/Card/Loading"}}],
        "children": [
            group("Card", [rect((0.5, 0.5), (0, 0), (860, 540)), image("#18202CF0")], [
                text("Title", rect((0.5, 1), (0, -16), (600, 44), pivot=(0.5, 1)), L("join_team_lbl"), 32),
                text("Hint", rect((0.5, 1), (0, -62), (640, 26), pivot=(0.5, 1)),
                     L("team_panel_hint"), 16, color="#B8C4D4", style="Normal"),
                text("Timer", rect((1, 1), (-24, -16), (100, 44), pivot=(1, 1)), "", 28, color="#FFE08A",
                     align="MiddleRight"),
                column("A", -210), column("B", 210),
                group("Loading", [rect((0.5, 0), (0, 12), (300, 30), pivot=(0.5, 0))],
                      [label(L("joining"), 20)], active=False),
            ]),
            row,
        ]}


def input_field(name, path, rect_c, placeholder_text, limit=0):
    """A one-line text field: its typed text and, while empty, the placeholder."""
    field = {"type": "InputField", "characterLimit": limit, "textComponent": {"ref": path + "/Text"},
             "placeholder": {"ref": path + "/Placeholder"}}
    return group(name, [rect_c, image("#F2F2F2"), field], [
        text("Text", stretch(0.04, 0, 0.96, 1), "", 22, color="#202020", align="MiddleLeft", rich=False, style="Normal"),
        text("Placeholder", stretch(0.04, 0, 0.96, 1), placeholder_text, 22, color="#8A8A8A", align="MiddleLeft",
             style="Italic")])


def save_game_panel():
    """The sandbox's save: the name typed, SAVE stores the arrangement under it and the time."""
    path = "PausePanel/SaveGame"
    card = group("Card", [rect((0.5, 0.5), (0, 40), (560, 280)), image("#18202CF0")], [
        text("Title", rect((0.5, 1), (0, -16), (500, 40), pivot=(0.5, 1)), L("save_game"), 28),
        input_field("NameInput", path + "/Card/NameInput", rect((0.5, 1), (0, -92), (480, 56), pivot=(0.5, 1)),
                    L("game_name"), 40),
        text("Result", rect((0.5, 0), (0, 86), (500, 30), pivot=(0.5, 0)), "", 18, color="#FF8A7A"),
        text_button("SaveButton", (0.5, 0), (-120, 16), (200, 60), L("save"), path, "OnSaveBtnClick", color="#2F7A4AF0",
                    pivot=(0.5, 0)),
        text_button("CancelButton", (0.5, 0), (120, 16), (200, 60), L("cancel"), path, "Close", pivot=(0.5, 0))])
    return {"name": "SaveGame", "active": False, "components": [
        stretch(), image("#000000A0"),
        {"type": "SaveGamePanel", "gameNameInput": {"ref": path + "/Card/NameInput"},
         "resultLabel": {"ref": path + "/Card/Result"}}], "children": [card]}


def pause_panel():
    return {"name": "PausePanel", "active": False, "components": [
        stretch(), image("#000000A0"), {"type": "PauseWindow", "saveGamePanel": {"ref": "PausePanel/SaveGame"},
                                        "saveGameButton": {"ref": "PausePanel/Card/SaveButton"}}],
        "children": [group("Card", [rect((0.5, 0.5), (0, 0), (420, 480)), image("#18202CF0")], [
            text("Title", rect((0.5, 1), (0, -20), (300, 44), pivot=(0.5, 1)), L("paused"), 32),
            text_button("ResumeButton", (0.5, 0.5), (0, 90), (300, 60), L("continue"), "", "OnPauseExit"),
            # The room's master removes a player from here (the window's rows do nothing for others).
            text_button("KickButton", (0.5, 0.5), (0, 10), (300, 60), L("remove_a_player"), "", "ShowKickOutWindow"),
            # In the sandbox only.
            text_button("SaveButton", (0.5, 0.5), (0, -70), (300, 60), L("save_game"), "PausePanel", "OpenSaveGamePanel",
                        color="#2F7A4AF0", active=False),
            text_button("MenuButton", (0.5, 0.5), (0, -150), (300, 60), L("menu"), "PausePanel", "OnLoadMenu",
                        color="#6A2F2FF0")]),
            save_game_panel()]}


def inventary_widget():
    """The sandbox's catalogue: its call button beside the editing panel, and the window with a tab per
    category the map allows (all eight of them fit in one row) and a button with its picture per item (the widget fills both)."""
    path = "MainUI/InventaryWidget"
    win = path + "/Window"
    tab = {"name": "TabTemplate", "active": False, "components": [
        rect((0, 1), (0, 0), (106, 46), pivot=(0, 1)), image("#2E3A4CF0"), {"type": "Button"}],
        "children": [text("Label", stretch(0.03, 0, 0.97, 1), "", 15)]}
    item_path = win + "/Items/Content/ItemTemplate"
    item = {"name": "ItemTemplate", "active": False, "components": [
        rect((0, 1), (0, 0), (118, 128), pivot=(0, 1)), image("#34506E"), {"type": "Button"},
        {"type": "InventaryItemButton", "icon": {"ref": item_path + "/Icon"}, "nameText": {"ref": item_path + "/Name"},
         "lockImg": {"ref": item_path + "/Lock"}}],
        "children": [
            {"name": "Icon", "components": [stretch(0.06, 0.24, 0.94, 0.96), image("#FFFFFF", raycast=False)]},
            text("Name", stretch(0.02, 0.02, 0.98, 0.24), "", 14, rich=False),
            group("Lock", [stretch(0, 0.24, 1, 1), image("#000000B0", raycast=False)],
                  [text("Caption", stretch(), L("locked"), 16, color="#FFC040")], active=False)]}
    window = group("Window", [rect((0.5, 0.5), (0, 10), (940, 470)), image("#18202CF0")], [
        text("Title", rect((0.5, 1), (0, -8), (400, 36), pivot=(0.5, 1)), L("items_btn"), 26),
        group("Tabs", [rect((0.5, 1), (0, -50), (900, 46), pivot=(0.5, 1)),
                       {"type": "GridLayoutGroup", "cellSize": [106, 46], "spacing": [6, 6],
                        "childAlignment": "UpperCenter"}], [tab]),
        group("Items", [rect((0.5, 0), (0, 74), (900, 290), pivot=(0.5, 0)), image("#0E141CD0", raycast=False)], [
            group("Content", [stretch(0.01, 0.02, 0.99, 0.98),
                              {"type": "GridLayoutGroup", "cellSize": [118, 128], "spacing": [10, 10],
                               "childAlignment": "UpperLeft"}], [item])]),
        text_button("CloseButton", (0.5, 0), (0, 12), (220, 52), L("close"), path, "CloseWidget", pivot=(0.5, 0)),
        # Over the window for a moment after a choice, so one tap makes one item.
        group("LoadingLock", [stretch(), image("#000000A0")], [text("Text", stretch(), L("loading"), 26)], active=False),
    ], active=False)
    # In the free cell of the editing panel's grid (sandbox_panel): every sandbox control together.
    call_button = {"name": "CallButton", "active": False, "components": [
        rect((0.38, 0), (272, 336), (104, 56)), image("#3C78C8F0"), click_on(path, "Show")],
        "children": [label(L("items_btn"), 20)]}
    return {"name": "InventaryWidget", "components": [
        stretch(),
        {"type": "InventaryWidget", "window": {"ref": win}, "callButton": {"ref": path + "/CallButton"},
         "loadingLockPanel": {"ref": win + "/LoadingLock"}, "categoriesTabsContainer": {"ref": win + "/Tabs"},
         "categoryButtonTemplate": {"ref": win + "/Tabs/TabTemplate"}, "itemsContainer": {"ref": win + "/Items/Content"},
         "itemButtonTemplate": {"ref": item_path}}],
        "children": [call_button, window]}


def sandbox_panel():
    """The sandbox's editing controls (the keys stand in on a desktop): take or let go, throw (held
    longer, thrown harder), remove, nearer and further, the strip that turns the held item when
    dragged over. They stand just right of the joystick's area (38% of the width, where its ring
    ends on every screen) and above the reload and weapon buttons, so a 4:3 tablet fits them too."""
    path = "MainUI/SandboxPanel"
    controls = path + "/Controls"
    hold = lambda down, up: relay(down, up, target=path)

    at = (0.38, 0)
    col = [56, 164, 272]  # the three columns' centres from the anchor
    row = [272, 336, 400]

    def button(name, x, y, value, method, color="#2E3A4CF0", active=True):
        return text_button(name, at, (x, y), (104, 56), value, path, method, color=color, active=active)
    throw = {"name": "ThrowButton", "active": False, "components": [
        rect(at, (col[1], row[0]), (104, 56)), image("#A06A2CF0"), {"type": "LongTapButton", "PeriodTime": 1.0}],
        "children": [label(L("throw_item"), 20)]}
    return {"name": "SandboxPanel", "components": [
        stretch(),
        {"type": "InventoryInputController", "selectItemBtn": {"ref": controls + "/TakeButton"},
         "deselectItemBtn": {"ref": controls + "/LetGoButton"}, "removeItemBtn": {"ref": controls + "/RemoveButton"},
         "throwBtn": {"ref": controls + "/ThrowButton"}, "plusMinusButtonsPanel": {"ref": controls + "/Distance"},
         "rotationPanel": {"ref": controls + "/TurnArea"}, "controls": {"ref": controls}}],
        "children": [group("Controls", [stretch()], [
            button("TakeButton", col[0], row[0], L("take_item"), "SelectBtnClick", color="#2F7A4AF0"),
            button("LetGoButton", col[0], row[0], L("let_go"), "DeselectBtnClick", active=False),
            throw,
            button("RemoveButton", col[2], row[0], L("remove_item"), "RemoveSelectedItemBtnClick", color="#6A2F2FF0",
                   active=False),
            group("Distance", [stretch()], [
                group("Nearer", [rect(at, (col[0], row[1]), (104, 56)), image("#1E2430C0"), hold("MinusBtnDown", "MinusBtnUp")],
                      [label(L("nearer"), 20)]),
                group("Further", [rect(at, (col[1], row[1]), (104, 56)), image("#1E2430C0"), hold("PlusBtnDown", "PlusBtnUp")],
                      [label(L("further"), 20)])]),
            group("TurnArea", [rect(at, (col[1], row[2]), (320, 56)), image("#FFFFFF30"), hold("RotationAreaDown", "RotationAreaUp")],
                  [label(L("drag_to_turn"), 18)], active=False),
        ], active=False)]}


def click_on(target, method):
    return {"type": "Button", "onClick": call(target, method)}


def players_list():
    return {"name": "PlayersList", "active": False, "components": [
        stretch(), image("#000000A0"),
        {"type": "PlayersListWidget",
         "totalListContainer": {"ref": "PlayersList/Card/AllPlayers/Viewport/Content"},
         "myteamListContainer": {"ref": "PlayersList/Card/MyTeam/Viewport/Content"},
         "enemyListContainer": {"ref": "PlayersList/Card/Enemies/Viewport/Content"},
         "playerListRowItem": {"ref": "PlayersList/RowTemplate"}}],
        "children": [
            group("Card", [rect((0.5, 0.5), (0, 0), (860, 520)), image("#18202CF0")], [
                list_panel("PlayersList/Card/MyTeam", (0.02, 0.15), (0.49, 0.97), L("my_team")),
                list_panel("PlayersList/Card/Enemies", (0.51, 0.15), (0.98, 0.97), L("enemies")),
                list_panel("PlayersList/Card/AllPlayers", (0.02, 0.15), (0.98, 0.97), L("players"), active=False),
                text_button("CloseButton", (0.5, 0), (0, 12), (220, 52), L("close"), "PlayersList", "Close",
                            pivot=(0.5, 0)),
            ]),
            {"name": "RowTemplate", "active": False, "components": [
                {"type": "RectTransform", "sizeDelta": [0, 32]}, image("#FFFFFF18", raycast=False),
                {"type": "PlayersRowItem", "playerName": {"ref": "PlayersList/RowTemplate/Name"},
                 "score": {"ref": "PlayersList/RowTemplate/Score"}}],
             "children": [text("Name", stretch(0.03, 0, 0.8, 1), "", 18, align="MiddleLeft", rich=False,
                               style="Normal"),
                          text("Score", stretch(0.8, 0, 0.97, 1), "", 18, align="MiddleRight", style="Normal")]},
        ]}


def kick_window():
    """The kick list (rows built when it opens) and the note shown to a player being kicked. The
    object stays on: its network view hears "KickPlayer" while the window is closed."""
    row = {"name": "RowTemplate", "active": False, "components": [
        {"type": "RectTransform", "sizeDelta": [0, 40]}, image("#2E3A4CF0"), {"type": "Button"},
        {"type": "KickOutListRow", "indexText": {"ref": "KickOutWindow/Window/Card/RowTemplate/Index"},
         "playerNameText": {"ref": "KickOutWindow/Window/Card/RowTemplate/Name"},
         "button": {"ref": "KickOutWindow/Window/Card/RowTemplate"}}],
        "children": [text("Index", stretch(0.02, 0, 0.1, 1), "", 18, align="MiddleLeft", style="Normal"),
                     text("Name", stretch(0.12, 0, 0.97, 1), "", 18, align="MiddleLeft", rich=False, style="Normal")]}
    card = group("Card", [rect((0.5, 0.5), (0, 0), (560, 520)), image("#18202CF0")], [
        text("Title", rect((0.5, 1), (0, -14), (500, 40), pivot=(0.5, 1)), L("remove_a_player"), 28),
        list_panel("KickOutWindow/Window/Card/Players", (0.04, 0.15), (0.96, 0.88), L("players")),
        text_button("CloseButton", (0.5, 0), (0, 12), (220, 52), L("close"), "KickOutWindow", "Close", pivot=(0.5, 0)),
        row])
    window = group("Window", [stretch(), image("#000000A0")], [card], active=False)
    alert = group("KickedMeAlert", [rect((0.5, 0.5), (0, 0), (620, 90)), image("#6A2F2FF0", raycast=False)],
                  [text("Text", stretch(), L("master_removed_you"), 22)], active=False)
    return {"name": "KickOutWindow", "components": [
        # Scene views: 2 the zombie waves, 3-5 capture the flag, 20 the pickups, 301 up vehicles.
        stretch(), {"type": "NetworkView", "viewID": 7},
        {"type": "KickOutWindow", "rowsContainer": {"ref": "KickOutWindow/Window/Card/Players/Viewport/Content"},
         "window": {"ref": "KickOutWindow/Window"}, "rowTemplate": {"ref": "KickOutWindow/Window/Card/RowTemplate"},
         "kickedMeAlert": {"ref": "KickOutWindow/KickedMeAlert"}}],
        "children": [window, alert]}


def chat_widget():
    """The line being typed, under the chat lines; shown while the field is open."""
    return group("ChatWidget", [rect((0, 1), (16, -124 - 5 * 26 - 6), (460, 30), pivot=(0, 1)), image("#101820E0")],
                 [text("Input", stretch(0.02, 0, 0.98, 1), "", 16, align="MiddleLeft", rich=False, style="Normal")],
                 active=False)


def top_info():
    """Hit points, the clock and the score along the top."""
    return {"name": "TopInfo", "components": [
        rect((0.5, 1), (0, -10), (380, 56), pivot=(0.5, 1)),
        {"type": "FragsWidget", "timeLabel": {"ref": "MainUI/TopInfo/Clock"},
         "myScoreLabel": {"ref": "MainUI/TopInfo/Scores/Ours"}, "otherScoreLabel": {"ref": "MainUI/TopInfo/Scores/Theirs"},
         "teamScores": {"ref": "MainUI/TopInfo/Scores"}, "fragsLabel": {"ref": "MainUI/TopInfo/Frags"},
         "hpLabel": {"ref": "MainUI/TopInfo/Health/Value"}, "hpFill": {"ref": "MainUI/TopInfo/Health/Bar/Fill"},
         "hpGroup": {"ref": "MainUI/TopInfo/Health"}}],
        "children": [
            group("Health", [rect((0, 0.5), (0, 0), (140, 56), pivot=(0, 0.5)), image("#101418C0", raycast=False)], [
                text("Label", rect((0, 1), (10, -4), (40, 24), pivot=(0, 1)), L("hit_points"), 18, color="#FF8080",
                     align="MiddleLeft"),
                text("Value", rect((1, 1), (-10, -4), (70, 24), pivot=(1, 1)), "70", 20, align="MiddleRight"),
                group("Bar", [rect((0.5, 0), (0, 8), (120, 12), pivot=(0.5, 0)), image("#40404080", raycast=False)], [
                    {"name": "Fill", "components": [stretch(), image("#E04848", raycast=False)]}])],
                  active=False),
            text("Clock", rect((0.5, 0.5), (0, 0), (80, 40)), "03:45", 24, active=False),
            group("Scores", [rect((1, 0.5), (0, 0), (140, 56), pivot=(1, 0.5)), image("#101418C0", raycast=False)], [
                text("Ours", stretch(0, 0, 0.45, 1), "0", 28, color="#7FB2FF"),
                text("Colon", stretch(0.45, 0, 0.55, 1), ":", 28),
                text("Theirs", stretch(0.55, 0, 1, 1), "0", 28, color="#FF7F7F")], active=False),
            text("Frags", rect((1, 0.5), (0, 0), (140, 56), pivot=(1, 0.5)), "", 22, align="MiddleRight",
                 active=False),
        ]}


def jetpack_widgets():
    """The jetpack's fuel gauge beside its button (full at 20 units, from the bottom up; the
    gauge makes its image a bottom-up fill) and the one-line message area under the top info,
    which clears itself."""
    gauge = group("JetpackFuel", [rect((1, 0), (-42, 322), (12, 60)), image("#00000080", raycast=False)], [
        {"name": "Fill", "components": [stretch(), image("#FFB040E0", raycast=False), {"type": "JetpackFuelGauge"}]}])
    message = text("MessageLine", rect((0.5, 1), (0, -130), (600, 34)), "", 22, color="#FFE08A")
    message["components"].append({"type": "GameMessageLogger", "logTest": {"ref": "MainUI/MessageLine"}})
    return gauge, message


def weapon_selection(path):
    """The weapon picker under the camera buttons: its own button shows the gun in hand (its
    picture, or its name where it has none) and its magazine; pressed, it opens the list of the owned
    guns below it (four rows in view, more scroll), with a close bar on top."""
    button = {"name": "WeaponButton", "active": False, "components": [
        {"type": "RectTransform", "sizeDelta": [0, 36]}, image("#2E3A4CF0"), {"type": "Button"}],
        "children": [text("Label", stretch(0.06, 0, 0.94, 1), "", 16, align="MiddleLeft", style="Normal")]}
    scroll = group("Scroll", [rect((0.5, 0), (0, -4), (150, 204), pivot=(0.5, 1)), image("#0E141CE0")], [
        text_button("CloseButton", (0.5, 1), (0, -2), (146, 30), "", path, "CloseWidget", pivot=(0.5, 1)),
        {"name": "Viewport", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, -17],
             "sizeDelta": [-4, -38]}, {"type": "RectMask2D"}, image("#00000000"),
            {"type": "ScrollRect", "content": {"ref": path + "/Scroll/Viewport/Content"},
             "viewport": {"ref": path + "/Scroll/Viewport"}, "movementType": "Clamped"}],
         "children": [{"name": "Content", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [0, 0]},
             {"type": "VerticalLayoutGroup", "spacing": 4, "childControlWidth": True},
             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]},
        button], active=False)
    scroll["children"][0]["children"] = [label(L("close"), 16)]
    picture = dict(image("#00000000", raycast=False), preserveAspect=True)
    icon = group("Icon", [stretch(0.04, 0.45, 0.96, 0.98), picture],
                 [text("Title", stretch(0.04, 0, 0.96, 1), "", 16)])
    ammo = text("Ammo", stretch(0.04, 0.05, 0.96, 0.45), "", 16, color="#FFE08A")
    return {"name": "WeaponSelection", "components": [
        rect((1, 1), (-140, -112), (150, 64), pivot=(1, 1)), image("#1E2430C0"),
        {"type": "Button", "onClick": call(path, "OnClickMe")},
        {"type": "WeaponSelectionWidget", "ammoCountLabel": {"ref": path + "/Ammo"},
         "weaponIcon": {"ref": path + "/Icon"}, "weaponTitle": {"ref": path + "/Icon/Title"},
         "scroll": {"ref": path + "/Scroll"}, "scollContent": {"ref": path + "/Scroll/Viewport/Content"},
         "weaponSelectionButtonTemplate": {"ref": path + "/Scroll/WeaponButton"}}],
        "children": [icon, ammo, scroll]}


def bodyguards(path):
    """The bodyguard picker on the left under the chat lines: its button opens the list of the
    owned guards; a called guard's icon, with its dismiss button, stands in its place."""
    button = {"name": "GuardButton", "active": False, "components": [
        {"type": "RectTransform", "sizeDelta": [0, 40]}, image("#2E3A4CF0"), {"type": "Button"}],
        "children": [text("Label", stretch(0.06, 0, 0.94, 1), "", 16, align="MiddleLeft", style="Normal")]}
    scroll = group("Scroll", [rect((0, 1), (0, -62), (160, 180), pivot=(0, 1)), image("#0E141CE0")], [
        {"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -4], "sizeDelta": [-8, 0]},
            {"type": "VerticalLayoutGroup", "spacing": 4, "childControlWidth": True},
            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]},
        button], active=False)
    call_button = text_button("CallButton", (0, 1), (0, 0), (160, 56), "", path, "OnClickMe", pivot=(0, 1))
    call_button["children"] = [label(L("call_guard"), 20)]
    icon = group("CurrentGuard", [rect((0, 1), (0, 0), (160, 56), pivot=(0, 1)), image("#1E2430C0", raycast=False)], [
        {"name": "Picture", "components": [rect((0, 0.5), (6, 0), (44, 44), pivot=(0, 0.5)),
                                           image("#00000000", raycast=False)]},
        text("Name", rect((0, 1), (10, -2), (90, 26), pivot=(0, 1)), "", 16, align="MiddleLeft", style="Normal"),
        text_button("DismissButton", (1, 0.5), (-4, 0), (64, 44), "", path, "DestroyCurrentBodyguard", pivot=(1, 0.5))],
        active=False)
    icon["children"][2]["children"] = [label(L("send_guard_away"), 13)]
    return {"name": "Bodyguards", "components": [
        rect((0, 1), (16, -262), (160, 56), pivot=(0, 1)),
        {"type": "BodyguardsWidget", "callButton": {"ref": path + "/CallButton"}, "scroll": {"ref": path + "/Scroll"},
         "currentBodyguardIcon": {"ref": path + "/CurrentGuard"}, "scrollContent": {"ref": path + "/Scroll/Content"},
         "bodyguardButtonTemplate": {"ref": path + "/Scroll/GuardButton"}}],
        "children": [call_button, icon, scroll]}


def screen():
    joystick = {"name": "JoystickArea", "components": [
        # Catches the touches that start the joystick; drawn, it would edge a box across the view.
        stretch(0, 0, 0.38, 0.62), image("#FFFFFF00"),
        {"type": "JoystickController", "joystickPoint": {"ref": "MainUI/PlayerControls/JoystickArea/JoystickBase/Knob"},
         "joystickRect": {"ref": "MainUI/PlayerControls/JoystickArea/JoystickBase"},
         "joystickSensestiveArea": {"ref": "MainUI/PlayerControls/JoystickArea"},
         "canvas": {"ref": ""}},
        relay("OnTouchDown", "OnTouchUp", target="MainUI/PlayerControls/JoystickArea", tint=False)],
        "children": [{"name": "JoystickBase", "components": [rect((0.5, 0.5), (0, 0), (220, 220)),
                                                             image("#FFFFFF70", "ring", raycast=False)],
                      "children": [{"name": "Knob", "components": [rect((0.5, 0.5), (0, 0), (96, 96)),
                                                                   image("#FFFFFFB0", "circle", raycast=False)]}]}]}
    autoshoot = {"name": "AutoshootToggle", "components": [
        rect((1, 1), (-70, -140), (110, 50)), image("#1E2430C0"),
        {"type": "Toggle", "isOn": False, "graphic": {"ref": "MainUI/AutoshootToggle/Check"},
         "onValueChanged": call("", "OnAutoshootToggle")}],
        "children": [{"name": "Check", "components": [rect((0, 0.5), (14, 0), (16, 16)), image("#70E070")]},
                     label(L("auto_shoot"), 18)]}
    legend = {"name": "KeyLegend", "components": [
        rect((0, 1), (16, -80), (110, 36), pivot=(0, 1)), image("#00000070", raycast=False)],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -12]},
            {"type": "Text", "text": "", "fontSize": 16, "color": "#FFFFFF", "raycastTarget": False},
            {"type": "KeyLegend", "panel": {"ref": "MainUI/KeyLegend"}, "foldedSize": [110, 36],
             "hintedSize": [300, 36], "expandedSize": [400, 290]}]}]}
    grenade = round_button("GrenadeButton", (-330, 90), 84, "#6E7A3CC0", L("grenade"), [click("GrenadeThrowBtnClick")]
                           + action("Grenade"), text_size=18)
    grenade["children"].append(badge("Grenade", "0"))
    smoke = round_button("SmokeButton", (-330, 190), 84, "#8C8C8CC0", L("smoke"), [click("SmokeGrenadeThrowBtnClick")]
                         + action("SmokeGrenade"), text_size=16)
    smoke["children"].append(badge("Smoke", "0"))
    # The magazine of the gun in hand above the shoot button, "RELOADING" over it while it reloads.
    ammo = text("AmmoCount", rect((1, 0), (-170, 355), (160, 28)), "", 20)
    ammo["components"].append({"type": "WeaponAmmoWidget", "ammoText": {"ref": "MainUI/PlayerControls/AmmoCount"},
                               "reloadIndicator": {"ref": "MainUI/PlayerControls/AmmoCount/Reloading"}})
    ammo["children"] = [text("Reloading", rect((0.5, 1), (0, 12), (160, 22)), L("reloading"), 16, color="#FFC040",
                             active=False)]
    picker = weapon_selection("MainUI/PlayerControls/WeaponSelection")
    fuel_gauge, message_line = jetpack_widgets()
    controls = group("PlayerControls", [stretch()], [
        joystick,
        round_button("ShootButton", (-170, 250), 170, "#C83C3CC0", L("fire"),
                     [relay("ShootBtnDown", "ShootBtnUp")], text_size=28),
        round_button("JumpButton", (-90, 100), 130, "#3C8CC8C0", L("jump"), [relay("OnJumpBtn", "OnJumpBtnUp")]),
        grenade, smoke,
        # Dimmed until there is something to reload, or another owned gun to take.
        round_button("ReloadButton", (-440, 90), 84, "#505050A0", L("reload"), [click("ReloadBtnClick")] + action("Reload"),
                     text_size=14),
        round_button("NextWeaponButton", (-440, 190), 84, "#505050A0", L("next_weapon"),
                     [{"type": "Button", "onClick": {"calls": [{"target": {"ref": ""}, "method": "OnNextWeapon",
                                                                "argument": "Int", "intArgument": 1}]}}]
                     + action("NextWeapon"), text_size=16),
        round_button("JetpackButton", (-42, 250), 76, "#E0A020C0", L("jetpack"), [relay("JetpackBtnDown", "JetpackBtnUp")],
                     active=False),
        ammo,
        picker,
        fuel_gauge,
        bodyguards("MainUI/PlayerControls/Bodyguards"),
    ])
    chat = group("ChatLines", [rect((0, 1), (16, -124), (460, 5 * 26), pivot=(0, 1))], [
        group(f"Line{i}", [rect((0, 1), (0, -26 * i), (460, 24), pivot=(0, 1)), image("#000000A0", raycast=False)],
              [text("Text", stretch(), "", 16, align="MiddleLeft", style="Normal")], active=False)
        for i in range(5)])
    main_ui = group("MainUI", [stretch()], [
        # Under everything: the free part of the screen turns the view.
        {"name": "LookArea", "components": [
            stretch(), image("#00000000"),
            relay("GeneralListenerAreaTouchDown", "GeneralListenerAreaTouchUp", tint=False)]},
        controls,
        {"name": "Crosshair", "components": [rect((0.5, 0.5), (0, 0), (40, 40)),
                                             image("#FFFFFF", "crosshair", raycast=False), {"type": "AimCrosshair"}]},
        # Shown near a free vehicle (E on a keyboard); in a vehicle the get-out button takes its place.
        round_button("VehicleButton", (-440, 200), 84, "#3CA07AC0", L("get_in"),
                     [{"type": "Button", "interactable": False, "onClick": call("", "OnVehicleBtn")}] + action("Vehicle"),
                     active=False, text_size=14),
        round_button("LeaveCarButton", (-440, 330), 84, "#A0503CC0", L("get_out"), [click("OnVehicleBtn")], active=False,
                     text_size=14),
        bar_button("CameraButton", (-70, -60), (110, 60), L("view"), [click("ChangeCameraType")]),
        bar_button("CamDistanceButton", (-190, -60), (110, 60), L("near_far"), [click("OnToggleCamerasBtnTap")],
                   active=False),
        # Offered by sniper guns.
        bar_button("SniperButton", (-310, -60), (110, 60), L("zoom"), [click("SwitchCameraToSniperMode")], active=False),
        bar_button("PauseButton", (61, -46), (90, 60), L("pause"), [click("OnPause")], anchor=(0, 1)),
        bar_button("PlayersButton", (166, -46), (100, 60), L("players"),
                   [{"type": "Button", "onClick": call("PlayersList", "ShowPlayersList")}], anchor=(0, 1)),
        autoshoot,
        top_info(),
        group("ConnectionPanel", [rect((0.5, 1), (0, -74), (300, 32), pivot=(0.5, 1)), image("#00000070", raycast=False)],
              [text("Log", stretch(), L("joining_match"), 16, style="Normal")]),
        chat,
        message_line,
        legend,
        car_controls(), flight_controls("HeliControls", "HeliInputController", L("lift_up"), L("lift_down")),
        flight_controls("PlaneControls", "PlaneInputController", L("engine_up"), L("engine_down")),
        horse_controls(), minimap_frame(), placeholder("SniperAim"), sandbox_panel(), inventary_widget(),
        chat_widget(),
        bar_button("ChatButton", (271, -46), (90, 60), L("chat"), [click("OnWriteChatMeesgeBtn")], anchor=(0, 1)),
    ])
    respawn = {"name": "RespawnFlash", "active": False, "components": [
        stretch(), {"type": "Image", "color": "#FFFFFF00", "raycastTarget": False},
        {"type": "RespawnFadePanel", "fadeImg": {"ref": "RespawnFlash"}}]}
    children = [
        main_ui,
        team_panel(),
        players_list(),
        pause_panel(),
        team_table(), flag_table(), deathmatch_table(),
        placeholder("RaceResults"), kick_window(), placeholder("WaitingOtherPlayers"),
        survival_end_window(),
        respawn,
    ]
    window = {"type": "GameWindow",
              "TopInfoPanel": {"ref": "MainUI/TopInfo"}, "RaceResultsPanel": {"ref": "RaceResults"},
              "CarControlsPanel": {"ref": "MainUI/CarControls"}, "PlayerControlsPanel": {"ref": "MainUI/PlayerControls"},
              "PlaneControlsPanel": {"ref": "MainUI/PlaneControls"}, "HorseControlsPanel": {"ref": "MainUI/HorseControls"},
              "HeliControlsPanel": {"ref": "MainUI/HeliControls"}, "PausePanel": {"ref": "PausePanel"},
              "ammoCount": {"ref": "MainUI/PlayerControls/AmmoCount"},
              "grenadesCount": {"ref": "MainUI/PlayerControls/GrenadeButton/GrenadeBadge/Count"},
              "smokeGrenadesCount": {"ref": "MainUI/PlayerControls/SmokeButton/SmokeBadge/Count"},
              "AimSprite": {"ref": "MainUI/Crosshair"},
              "ConnectionLog": {"ref": "MainUI/ConnectionPanel/Log"}, "ConnectionPanel": {"ref": "MainUI/ConnectionPanel"},
              "MainUI": {"ref": "MainUI"},
              "teamFightFinalTable": {"ref": "TeamFightFinalTable"},
              "captureFlagFinalTable": {"ref": "CaptureFlagFinalTable"}, "FinalTable": {"ref": "FinalTable"},
              "fragsWidget": {"ref": "MainUI/TopInfo"},
              "chatLines": [{"ref": f"MainUI/ChatLines/Line{i}/Text"} for i in range(5)],
              "ChatWidget": {"ref": "MainUI/ChatWidget"}, "chatInput": {"ref": "MainUI/ChatWidget/Input"},
              "gameWindowCanvas": {"ref": ""},
              "teamSelectionPanel": {"ref": "TeamPanel"},
              "getInCarButton": {"ref": "MainUI/VehicleButton"}, "leaveCarButton": {"ref": "MainUI/LeaveCarButton"},
              "inventaryWidget": {"ref": "MainUI/InventaryWidget/Window"},
              "inventaryCallButton": {"ref": "MainUI/InventaryWidget/CallButton"},
              "inventoryInputController": {"ref": "MainUI/SandboxPanel"}, "gameInputController": {"ref": ""},
              "sniperAimPanel": {"ref": "MainUI/SniperAim"}, "cameraModeBtn": {"ref": "MainUI/CameraButton"},
              "sniperModeBtn": {"ref": "MainUI/SniperButton"}, "crosshair": {"ref": "MainUI/Crosshair"},
              "kickOutWindow": {"ref": "KickOutWindow"}, "respawnPanel": {"ref": "RespawnFlash"},
              "WaitingOtherPlayersPanel": {"ref": "WaitingOtherPlayers"}, "survivalEndPanel": {"ref": "SurvivalEnd"},
              "playersListWidget": {"ref": "PlayersList"},
              "jetpackFuelIndicator": {"ref": "MainUI/PlayerControls/JetpackFuel/Fill"}}
    return {
        "name": "MatchScreen",
        "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 10},
            {"type": "GameInputController", "myJoystick": {"ref": "MainUI/PlayerControls/JoystickArea"},
             "shootNormalBtn": {"ref": "MainUI/PlayerControls/ShootButton"},
             "sniperModeBtn": {"ref": "MainUI/SniperButton"},
             "autoshootToggle": {"ref": "MainUI/AutoshootToggle"}},
            {"type": "MatchScreen", "keyLegend": {"ref": "MainUI/KeyLegend"},
             "jetpackButton": {"ref": "MainUI/PlayerControls/JetpackButton"},
             "cameraDistanceButton": {"ref": "MainUI/CamDistanceButton"}},
            window,
        ],
        "children": children,
    }


def main():
    write_pictures()
    path = os.path.join(ASSETS, "templates", "MatchScreen.json")
    with open(path, "w") as f:
        json.dump(attach_labels(screen()), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote MatchScreen and its pictures")


if __name__ == "__main__":
    main()
