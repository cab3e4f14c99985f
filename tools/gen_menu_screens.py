#!/usr/bin/env python3
"""Writes the menu's screens behind the main menu into assets/scenes/MainMenu.json: the game type
screen (modes, maps, room size, title, password), the room browser (17 rows a page, paging, the
password window, the busy and failure panels, its own two creation panels), the settings and the
high-scores screens, the shop and its free-coins screen, and the message panel over them all; on
the main menu the level widget, the daily reward and the links to our other games; over it the
rating prompt and the advertising consent window; the advertising controller; and the house
advertisement's panel (assets/templates/HouseAd.json). It replaces only these objects of
"MenuCanvas" and the references to them, so the rest of the scene stays as it is.

The canvas is scaled from 1280x720 (half by width, half by height), so a wide phone sees as few as
644 units of height (2400x1080) and a 4:3 tablet 1108 of width: the screens keep within both and
anchor to the edges and the middle, so a wider screen only adds room at the sides.
Run it after changing the layout: python3 tools/gen_menu_screens.py
"""
import json
import os

from l10n import L, attach_labels, localized, set_key

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "assets", "scenes", "MainMenu.json")
CANVAS = "MenuCanvas"
OURS = ["GameTypeSelectScreen", "GameConnectionScreen", "SettingsScreen", "HighscoresScreen", "ShopScreen", "FreeMoneyScreen",
        "MessagePanel", "RemoteConfig", "RatePrompt", "LoadSavedGameScreen",
        "AdConsent"]  # the consent window stood here before it moved onto the main menu screen
MENU_OURS = ["HighscoresButton", "NewGameBanner", "LevelWidget", "DailyReward", "AppLinks", "AdConsent"]  # ours on the main menu screen
ADS = "AdsController"  # the advertising controller and adapter, kept across scene loads
HOUSE_AD = os.path.join(HERE, "..", "assets", "templates", "HouseAd.json")
APP_ID = "org.example.pocketarena"  # the game's identifier (engine/platform/device)
SHOP_STAGE = "ShopStage"  # the shop's own 3-D stage, away from the main menu's
SHOP_AT = (30.0, 0.0, 0.0)
ROWS = 17
ROW = 25     # a room row's height; rows stand 2 apart
WIDTH = 840  # the room list: with the buttons beside it, it fits a 4:3 tablet's 1108 units

DARK = "#141A26F2"
PANEL = "#2A3142"
BLUE = "#3C78FF"
GREEN = "#4E9A3E"
ORANGE = "#E8A317"
GREY = "#5A6270"
RED = "#C0392B"


def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(left=0.0, bottom=0.0, right=1.0, top=1.0, inset=(0, 0)):
    return {"type": "RectTransform", "anchorMin": [left, bottom], "anchorMax": [right, top],
            "sizeDelta": [-inset[0], -inset[1]]}


def image(color, raycast=True):
    return {"type": "Image", "color": color, "raycastTarget": raycast}


def text_c(value, size=22, color="#FFFFFF", align="MiddleCenter", bold=False, rich=True):
    t = localized({"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
                   "raycastTarget": False}, value)
    if bold:
        t["fontStyle"] = "Bold"
    if not rich:
        t["supportRichText"] = False
    return t


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, rc, value, size=22, color="#FFFFFF", align="MiddleCenter", bold=False, rich=True, active=True):
    return obj(name, [rc, text_c(value, size, color, align, bold, rich)], active=active)


def calls(target, method, arg=None):
    c = {"target": {"ref": target}, "method": method}
    if arg is not None:
        c["argument"] = "Int"
        c["intArgument"] = arg
    return {"calls": [c]}


def button(name, path, rc, color, caption, target, method, size=24, arg=None, extra=None, active=True, children=None):
    comps = [rc, image(color), {"type": "Button", "targetGraphic": {"ref": path}, "onClick": calls(target, method, arg)}]
    comps += extra or []
    kids = [label("Label", stretch(), caption, size, bold=True)] + (children or [])
    return obj(name, comps, kids, active)


def input_field(name, path, rc, placeholder, limit=0, password=False):
    field = {"type": "InputField", "characterLimit": limit, "textComponent": {"ref": path + "/Text"},
             "placeholder": {"ref": path + "/Placeholder"}}
    if password:
        field["contentType"] = "Password"
    return obj(name, [rc, image("#F2F2F2"), field], [
        label("Text", stretch(inset=(24, 0)), "", 24, "#202020", "MiddleLeft", rich=False),
        obj("Placeholder", [stretch(inset=(24, 0)), dict(text_c(placeholder, 24, "#8A8A8A", "MiddleLeft"),
                                                        fontStyle="Italic")]),
    ])


def screen(name, component, children):
    return obj(name, [stretch(), image(DARK), component], children, active=False)


def header(title, path, name="Header"):
    return [
        label(name, rect((0.5, 1), (0, -36), (700, 56)), title, 36, bold=True),
        button("BackButton", path + "/BackButton", rect((0, 1), (24, -16), (140, 56), pivot=(0, 1)), GREY, L("back"),
               path, "OnBackButtonClick"),
    ]


def window(name, path, size, children, active=False, shade="#000000A8"):
    """A panel over the screen: a shade over everything and a window in the middle."""
    return obj(name, [stretch(), image(shade)], [obj("Window", [rect((0.5, 0.5), (0, 0), size), image(PANEL)], children)],
               active)


# ---- the game type screen ----

def mode_button(name, path, x, caption, method, menu):
    sel = obj("Select", [rect((0.5, 0), (0, 4), (180, 8), pivot=(0.5, 0)), image(ORANGE, False)], active=False)
    # placed by the menu's grid, which centres the buttons of the modes that are built
    return button(name, path, rect((0, 1), (0, 0), (200, 64), pivot=(0, 1)), BLUE, caption, menu, method, 20, children=[sel])


def game_type_screen():
    p = f"{CANVAS}/GameTypeSelectScreen"
    menu = p + "/Modes"
    modes = [("DeathmatchButton", L("deathmatch"), "DeathmatchSelected"), ("TeamFightButton", L("team_fight"), "TeamfightSelected"),
             ("CaptureFlagButton", L("capture_flag"), "CaptureFlagSelected"),
             ("ZombieSurvivalButton", L("zombie_survival"), "ZombieSurvivalSelected"), ("SandboxButton", L("sandbox"), "SandboxSelected")]
    mode_objs = [mode_button(n, f"{menu}/{n}", 0, c, m, menu) for n, c, m in modes]
    mode_menu = obj("Modes", [rect((0.5, 1), (0, -90), (1060, 64), pivot=(0.5, 1)),
                              {"type": "GridLayoutGroup", "cellSize": [200, 64], "spacing": [10, 10],
                               "childAlignment": "UpperCenter"}, {
        "type": "GameModeSelectionMenu",
        "deathmatchSelect": {"ref": menu + "/DeathmatchButton/Select"},
        "TeamFightSelect": {"ref": menu + "/TeamFightButton/Select"},
        "SandboxSelect": {"ref": menu + "/SandboxButton/Select"},
        "CaptureFlagSelect": {"ref": menu + "/CaptureFlagButton/Select"},
        "ZombieSurvivalSelect": {"ref": menu + "/ZombieSurvivalButton/Select"},
        "deathmatchButton": {"ref": menu + "/DeathmatchButton"},
        "teamFightButton": {"ref": menu + "/TeamFightButton"},
        "sandboxButton": {"ref": menu + "/SandboxButton"},
        "captureFlagButton": {"ref": menu + "/CaptureFlagButton"},
        "zombieSurvivalButton": {"ref": menu + "/ZombieSurvivalButton"}}], mode_objs)

    tpl = p + "/MapItemTemplate"
    item = obj("MapItemTemplate", [rect((0, 1), (0, 0), (200, 120), pivot=(0, 1)), image("#34506E"),
                                   {"type": "Button", "targetGraphic": {"ref": tpl}},
                                   {"type": "MapItemButton", "icon": {"ref": tpl + "/Icon"},
                                    "nameLabel": {"ref": tpl + "/Name"}, "selectionImg": {"ref": tpl + "/Selection"}}], [
        obj("Icon", [stretch(0, 0.3, 1, 1, (8, 8)), image("#4A6D8F", False)]),
        obj("Selection", [stretch(0, 0, 1, 0, (0, -8)), image(ORANGE, False)], active=False),
        label("Name", stretch(0, 0.02, 1, 0.3), "", 22, bold=True, rich=False),
    ], active=False)
    maps = obj("Maps", [rect((0.5, 1), (0, -196), (1060, 124), pivot=(0.5, 1)),
                        {"type": "GridLayoutGroup", "cellSize": [200, 120], "spacing": [14, 14],
                         "childAlignment": "UpperCenter"}])

    online = p + "/OnlineOnly"
    online_only = obj("OnlineOnly", [stretch()], [
        label("TitleLabel", rect((0.5, 0), (-440, 230), (150, 52)), L("enter_game_title"), 24, align="MiddleLeft"),
        input_field("TitleInput", online + "/TitleInput", rect((0.5, 0), (-180, 230), (340, 52)), L("any_name"), 24),
        label("PasswordLabel", rect((0.5, 0), (-440, 166), (150, 52)), L("password"), 24, align="MiddleLeft"),
        input_field("PasswordInput", online + "/PasswordInput", rect((0.5, 0), (-180, 166), (340, 52)), L("no_password"),
                    24, password=True),
        label("SizeLabel", rect((0.5, 0), (110, 230), (140, 52)), L("map_players"), 24, align="MiddleLeft"),
        button("MinusButton", online + "/MinusButton", rect((0.5, 0), (230, 230), (60, 52)), GREY, "-", p,
               "MinusUpPlayersCount", 32),
        label("PlayersCount", rect((0.5, 0), (310, 230), (80, 52)), "10", 32, bold=True),
        button("PlusButton", online + "/PlusButton", rect((0.5, 0), (390, 230), (60, 52)), GREY, "+", p,
               "PlusUpPlayersCount", 32),
    ])
    failed = obj("CreationFailed", [rect((1, 0), (-32, 126), (500, 52), pivot=(1, 0)), image(RED)], [
        label("Text", stretch(), "", 22, bold=True)], active=False)
    component = {"type": "GameTypeSelectScreen", "playersCountLabel": {"ref": online + "/PlayersCount"},
                 "gameTitleInput": {"ref": online + "/TitleInput"}, "passwordInput": {"ref": online + "/PasswordInput"},
                 "MapItemButtonTemplate": {"ref": tpl}, "mapsContainer": {"ref": p + "/Maps"},
                 "gameModeSelectionMenu": {"ref": menu}, "onlineOnly": {"ref": online},
                 "headerLabel": {"ref": p + "/Header"}, "createButton": {"ref": p + "/CreateButton"},
                 "plusButton": {"ref": online + "/PlusButton"}, "minusButton": {"ref": online + "/MinusButton"},
                 "creationFailedPanel": {"ref": p + "/CreationFailed"},
                 "creationFailedText": {"ref": p + "/CreationFailed/Text"}}
    return screen("GameTypeSelectScreen", component, header(L("new_game_screen_title"), p) + [
        label("ModeLabel", rect((0.5, 1), (0, -74), (600, 30)), L("select_game_mode_lbl"), 22, "#B8C4D8"),
        mode_menu,
        label("MapLabel", rect((0.5, 1), (0, -174), (600, 30)), L("select_map_lbl"), 22, "#B8C4D8"),
        maps, item, online_only, failed,
        button("CreateButton", p + "/CreateButton", rect((1, 0), (-32, 32), (300, 84), pivot=(1, 0)), ORANGE, L("create_new_game_btn"),
               p, "CreateGameBtnClick", 34),
    ])


# ---- the room browser ----

COLUMNS = [("Name", "room_title", 12, 290), ("Mode", "mode", 306, 140), ("Map", "map", 472, 150),
           ("Players", "room_players_count", 630, 100)]


def room_row():
    p = f"{CANVAS}/GameConnectionScreen/Rooms/Content/RowTemplate"
    return obj("RowTemplate", [rect((0, 1), (0, 0), (WIDTH, ROW), pivot=(0, 1)), image("#2E3A52"),
                               {"type": "Button", "targetGraphic": {"ref": p}},
                               {"type": "AvaibleRoomRowItem", "roomName": {"ref": p + "/Name"},
                                "maxPlayersCount": {"ref": p + "/Max"}, "currentPlayersCount": {"ref": p + "/Current"},
                                "mode": {"ref": p + "/Mode"}, "mapTitle": {"ref": p + "/Map"},
                                "mapIcon": {"ref": p + "/MapIcon"}, "passswordLockImg": {"ref": p + "/Lock"}}], [
        label("Name", rect((0, 0.5), (12, 0), (290, ROW), pivot=(0, 0.5)), "", 18, align="MiddleLeft", rich=False),
        label("Mode", rect((0, 0.5), (306, 0), (140, ROW), pivot=(0, 0.5)), "", 18, "#B8C4D8", "MiddleLeft"),
        obj("MapIcon", [rect((0, 0.5), (448, 0), (22, 18), pivot=(0, 0.5)), image("#FFFFFF", False)], active=False),
        label("Map", rect((0, 0.5), (476, 0), (146, ROW), pivot=(0, 0.5)), "", 18, "#B8C4D8", "MiddleLeft"),
        label("Current", rect((0, 0.5), (626, 0), (40, ROW), pivot=(0, 0.5)), "", 18, align="MiddleRight"),
        label("Slash", rect((0, 0.5), (666, 0), (14, ROW), pivot=(0, 0.5)), "/", 18),
        label("Max", rect((0, 0.5), (680, 0), (40, ROW), pivot=(0, 0.5)), "", 18, align="MiddleLeft"),
        obj("Lock", [rect((0, 0.5), (740, 0), (84, 20), pivot=(0, 0.5)), image(ORANGE, False)], [
            label("Label", stretch(), L("locked"), 14, "#202020", bold=True)], active=False),
    ], active=False)


def browser_screen():
    p = f"{CANVAS}/GameConnectionScreen"
    content = p + "/Rooms/Content"
    heads = [label("Col" + n, rect((0, 1), (x, -2), (w, 26), pivot=(0, 1)), L(k), 17, "#8FA0BC", "MiddleLeft", True)
             for n, k, x, w in COLUMNS]
    # a header line of 30 units, the rows below it
    rows = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -30], "sizeDelta": [0, -30]}
    rooms = obj("Rooms", [rect((0, 1), (24, -84), (WIDTH, 30 + ROWS * (ROW + 2) + 2), pivot=(0, 1)), image("#0E131DC0")],
                heads + [obj("Content", [rows, {"type": "VerticalLayoutGroup", "spacing": 2}], [room_row()])])
    paging_y = -84 - (30 + ROWS * (ROW + 2) + 2) - 26
    mid = 24 + WIDTH // 2
    paging = [
        button("PrevPageButton", p + "/PrevPageButton", rect((0, 1), (mid - 120, paging_y), (66, 40)), GREY, "<", p,
               "PagingNextBtn", 28, arg=-1),
        label("PageIndex", rect((0, 1), (mid - 50, paging_y), (50, 40)), "1", 24, bold=True),
        label("PageSlash", rect((0, 1), (mid, paging_y), (30, 40)), "/", 24),
        label("PageCount", rect((0, 1), (mid + 50, paging_y), (50, 40)), "0", 24, bold=True),
        button("NextPageButton", p + "/NextPageButton", rect((0, 1), (mid + 120, paging_y), (66, 40)), GREY, ">", p,
               "PagingNextBtn", 28, arg=1),
    ]
    side = [  # along the right edge
        ("RandomButton", L("random_room"), "OnJoinRandomBtn", GREEN, 0),
        ("CreateGameButton", L("create_game_btn"), "OnCreateNewGameBtn", ORANGE, 1),
        ("NewDeathmatchButton", L("new_deathmatch"), "OpenNewDeathmatchPanel", BLUE, 2),
        ("NewTeamFightButton", L("new_team_fight"), "OpenNewTeamFightPanel", BLUE, 3),
    ]
    buttons = [button(n, f"{p}/{n}", rect((1, 1), (-24, -84 - 74 * i), (200, 62), pivot=(1, 1)), c, cap, p, m, 19)
               for n, cap, m, c, i in side]
    buttons.append(button("SavedGamesButton", p + "/SavedGamesButton", rect((1, 1), (-24, -84 - 74 * 4), (200, 62), pivot=(1, 1)),
                          GREY, L("load_game_btn"), p, "OnLoadSavedGameBtn", 19,
                          extra=[{"type": "ScreenSlotButton", "slot": "LoadSavedGame"}]))

    def creation_panel(name, title, field, team):
        w = f"{p}/{name}/Window"
        kids = [label("Title", rect((0.5, 1), (0, -40), (600, 50)), title, 30, bold=True),
                input_field("NameInput", w + "/NameInput", rect((0.5, 1), (0, -110), (460, 56)), L("room_name_any"), 24)]
        if team:
            kids += [button("TeamAButton", w + "/TeamAButton", rect((0.5, 1), (-120, -190), (200, 60)), BLUE, L("team_a"), p,
                            "SetNewGamePlayerTeamID_A", 22),
                     button("TeamBButton", w + "/TeamBButton", rect((0.5, 1), (120, -190), (200, 60)), RED, L("team_b"), p,
                            "SetNewGamePlayerTeamID_B", 22),
                     label("Side", rect((0.5, 1), (0, -245), (460, 36)), L("side_chosen_in_match"), 20, "#B8C4D8")]
        kids += [button("CreateButton", w + "/CreateButton", rect((0.5, 0), (-120, 40), (200, 64)), ORANGE, L("create"), p,
                        "CreateNewGame", 24),
                 button("CancelButton", w + "/CancelButton", rect((0.5, 0), (120, 40), (200, 64)), GREY, L("cancel"), p,
                        "CancelNewGameCreation", 24)]
        return window(name, p + "/" + name, (620, 380 if team else 300), kids)

    pw = p + "/PasswordPanel/Window"
    password = window("PasswordPanel", p + "/PasswordPanel", (620, 330), [
        label("Title", rect((0.5, 1), (0, -36), (560, 44)), L("room_has_password"), 26, bold=True),
        label("Room", rect((0.5, 1), (0, -80), (560, 36)), "", 22, "#B8C4D8", rich=False),
        input_field("PasswordInput", pw + "/PasswordInput", rect((0.5, 1), (0, -140), (460, 56)), L("password"), 0, True),
        label("WrongPassword", rect((0.5, 1), (0, -196), (460, 34)), L("incorrect_password"), 22, "#FF6A5C", bold=True,
              active=False),
        button("JoinButton", pw + "/JoinButton", rect((0.5, 0), (-120, 36), (200, 64)), GREEN, L("join_btn"),
               p + "/PasswordPanel", "OnJoinBtnClick", 24),
        button("CloseButton", pw + "/CloseButton", rect((0.5, 0), (120, 36), (200, 64)), GREY, L("close"),
               p + "/PasswordPanel", "CloseWindow", 24),
    ])
    password["components"].append({"type": "EnterPasswordPanel", "passInput": {"ref": pw + "/PasswordInput"},
                                   "passwordIsIncorrect": {"ref": pw + "/WrongPassword"},
                                   "gameConnectionScreen": {"ref": p}, "roomLabel": {"ref": pw + "/Room"},
                                   "joinButton": {"ref": pw + "/JoinButton"}})

    def note(name, message):
        return obj(name, [rect((0.5, 0.5), (0, 0), (560, 90)), image(RED)], [label("Text", stretch(), message, 26, bold=True)],
                   active=False)

    loading = obj("LoadingPanel", [stretch(), image("#000000A0")], [
        label("Text", rect((0.5, 0.5), (0, 40), (600, 60)), L("connecting"), 32, bold=True),
        button("CancelButton", p + "/LoadingPanel/CancelButton", rect((0.5, 0.5), (0, -50), (220, 64)), GREY, L("cancel"), p,
               "OnCancelConnectingBtn", 24),
    ], active=False)

    component = {"type": "GameConnectionScreen", "netDebugLog": {"ref": p + "/NetLog"},
                 "RoomRowTemplate": {"ref": content + "/RowTemplate"}, "avaiableRoomsScrollContent": {"ref": content},
                 "newDeathMatchGameNameInput": {"ref": p + "/NewDeathmatchGamePanel/Window/NameInput"},
                 "newTFGameNameInput": {"ref": p + "/NewTeamFightGamePanel/Window/NameInput"},
                 "NewDeathmatchGamePanel": {"ref": p + "/NewDeathmatchGamePanel"},
                 "NewTeamFightGamePanel": {"ref": p + "/NewTeamFightGamePanel"},
                 "LoadingPanel": {"ref": p + "/LoadingPanel"},
                 "NewGameCreationFailedPanel": {"ref": p + "/CreationFailed"},
                 "CameraPosForThisScreen": {"ref": "Stage/MainMenuCameraPos"},
                 "FailedToJoinRoomWindow": {"ref": p + "/JoinFailed"},
                 "roomsPageIndexLbl": {"ref": p + "/PageIndex"}, "maxRoomsCountLbl": {"ref": p + "/PageCount"},
                 "listLength": ROWS, "roomPasswordWindow": {"ref": p + "/PasswordPanel"},
                 "createNewGameButton": {"ref": p + "/CreateGameButton"}, "nextPageButton": {"ref": p + "/NextPageButton"},
                 "teamLabel": {"ref": p + "/NewTeamFightGamePanel/Window/Side"}}
    return screen("GameConnectionScreen", component, header(L("connection_screen_title"), p) + [rooms] + paging + buttons + [
        label("NetLog", rect((0, 0), (24, 2), (300, 22), pivot=(0, 0)), "", 14, "#8FA0BC", "MiddleLeft", rich=False),
        creation_panel("NewDeathmatchGamePanel", L("new_deathmatch"), "NameInput", False),
        creation_panel("NewTeamFightGamePanel", L("new_team_fight"), "NameInput", True),
        password, note("JoinFailed", L("could_not_join")), note("CreationFailed", L("room_not_created")),
        loading,
    ])


# ---- settings, high scores, the message ----

def settings_screen():
    p = f"{CANVAS}/SettingsScreen"
    toggle = obj("VibroToggle", [rect((0.5, 0.5), (60, 80), (64, 64)), image("#F2F2F2"),
                                 {"type": "Toggle", "graphic": {"ref": p + "/VibroToggle/Check"},
                                  "onValueChanged": calls(p, "handleVibroChange")}], [
        obj("Check", [stretch(inset=(20, 20)), image(GREEN, False)])])
    name = input_field("NameInput", p + "/NameInput", rect((0.5, 0.5), (150, -20), (360, 60)), L("toch_to_enter_name"), 13)
    name["components"][2]["onEndEdit"] = calls(p, "handlePlayerNameInput")
    language = button("LanguageButton", p + "/LanguageButton", rect((0.5, 0.5), (150, -120), (360, 60)), BLUE,
                      L("language_name"), p, "handleLanguageChange", 26)
    return screen("SettingsScreen", {"type": "SettingsScreen", "vibroToggle": {"ref": p + "/VibroToggle"},
                                     "nameInput": {"ref": p + "/NameInput"}}, header(L("settings"), p) + [
        label("LanguageLabel", rect((0.5, 0.5), (-150, -120), (300, 60)), L("language"), 28, align="MiddleLeft"),
        language,
        label("VibroLabel", rect((0.5, 0.5), (-150, 80), (300, 60)), L("vibration"), 28, align="MiddleLeft"),
        toggle,
        label("NameLabel", rect((0.5, 0.5), (-150, -20), (300, 60)), L("name"), 28, align="MiddleLeft"),
        name,
    ])


def highscores_screen():
    p = f"{CANVAS}/HighscoresScreen"
    return screen("HighscoresScreen", {"type": "HighscoresScreen"}, header(L("high_scores"), p) + [
        label("Empty", rect((0.5, 0.5), (0, 0), (800, 60)), L("no_high_scores"), 28, "#B8C4D8")])


def saved_games_screen():
    """The profile's saved sandbox games: a row per title (the row loads it, DELETE removes it)."""
    p = f"{CANVAS}/LoadSavedGameScreen"
    content = p + "/List/Content"
    tpl = content + "/RowTemplate"
    row = obj("RowTemplate", [rect((0, 1), (0, 0), (900, 56), pivot=(0, 1)), image("#2E3A52"),
                              {"type": "Button", "targetGraphic": {"ref": tpl}}], [
        label("Title", rect((0, 0.5), (20, 0), (680, 56), pivot=(0, 0.5)), "", 24, align="MiddleLeft", rich=False),
        button("DeleteButton", tpl + "/DeleteButton", rect((1, 0.5), (-10, 0), (160, 44), pivot=(1, 0.5)), RED, L("delete"),
               "", "", 20),
    ], active=False)
    # The delete button's press is bound by the screen, one title each.
    row["children"][1]["components"][2]["onClick"] = {"calls": []}
    # More saves than fit scroll by dragging.
    listing = obj("List", [rect((0.5, 1), (0, -100), (920, 480), pivot=(0.5, 1)), image("#0E131DC0"), {"type": "RectMask2D"},
                           {"type": "ScrollRect", "content": {"ref": content}, "viewport": {"ref": p + "/List"},
                            "movementType": "Clamped"}], [
        obj("Content", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "anchoredPosition": [0, -10], "sizeDelta": [-20, 0]},
                        {"type": "VerticalLayoutGroup", "spacing": 8},
                        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [row])])
    return screen("LoadSavedGameScreen", {"type": "LoadSavedGameScreen", "rowTemplate": {"ref": tpl},
                                          "container": {"ref": content}, "emptyLabel": {"ref": p + "/Empty"}},
                  header(L("saved_game_screen_title"), p) + [
        listing,
        label("Empty", rect((0.5, 0.5), (0, 0), (800, 60)), L("no_saved_games"), 28, "#B8C4D8", active=False)])


def message_panel():
    p = f"{CANVAS}/MessagePanel"
    return window("MessagePanel", p, (760, 300), [
        label("Message", rect((0.5, 0.5), (0, 40), (700, 180)), "", 26),
        button("OkButton", p + "/Window/OkButton", rect((0.5, 0.5), (0, -100), (200, 70)), ORANGE, L("ok"), CANVAS,
               "HideMessage", 28),
    ])


def new_game_banner():
    """The promoted game's banner on the main menu: its picture, title, a try and a close button.
    Off until a configuration document names a banner to show."""
    path = f"{CANVAS}/MainMenuScreen/NewGameBanner"
    win = path + "/Window"
    return obj("NewGameBanner", [rect((0, 0.5), (40, -40), (440, 330), pivot=(0, 0.5)),
                                 {"type": "NewGameBanner", "previewImage": {"ref": win + "/Picture"},
                                  "gameTitle": {"ref": win + "/Title"}, "window": {"ref": win}}], [
        obj("Window", [stretch(), image(PANEL)], [
            obj("Picture", [rect((0.5, 1), (0, -12), (416, 208), pivot=(0.5, 1)), image("#FFFFFF", False)]),
            label("Title", rect((0.5, 0), (0, 70), (416, 40), pivot=(0.5, 0)), "", 24, bold=True, rich=False),
            button("TryButton", win + "/TryButton", rect((0.5, 0), (-60, 12), (200, 52), pivot=(0.5, 0)), GREEN, L("try_it"),
                   path, "OnTryBtn"),
            button("HideButton", win + "/HideButton", rect((0.5, 0), (130, 12), (140, 52), pivot=(0.5, 0)), GREY, L("close"),
                   path, "OnHideBtn"),
        ], active=False),
    ])


# ---- the shop ----

# Category buttons: caption key and the ProductMode number they pass.
CATEGORIES = [("shop_weapons", 0), ("shop_characters", 1), ("shop_bodyguards", 10), ("shop_vehicles", 6), ("shop_pets", 7),
              ("shop_horses", 11)]


def shop_screen():
    p = f"{CANVAS}/ShopScreen"
    ctl = SHOP_STAGE
    cats = [button(f"Cat{mode}Button", f"{p}/Categories/Cat{mode}Button", rect((0, 1), (0, 0), (200, 54), pivot=(0, 1)),
                   BLUE, L(cap), ctl, "OnBtnChangeMode", 20, arg=mode) for cap, mode in CATEGORIES]
    categories = obj("Categories", [rect((0, 1), (24, -90), (200, 6 * 62), pivot=(0, 1)),
                                    {"type": "GridLayoutGroup", "cellSize": [200, 54], "spacing": [8, 8],
                                     "childAlignment": "UpperLeft"}], cats)
    tpl = p + "/Items/Content/ItemTemplate"
    item = obj("ItemTemplate", [rect((0, 1), (0, 0), (150, 112), pivot=(0, 1)), image("#34506E"),
                                {"type": "Button", "targetGraphic": {"ref": tpl}},
                                {"type": "ShopItemButton", "icon": {"ref": tpl + "/Icon"}, "lockImg": {"ref": tpl + "/Lock"},
                                 "openeingLevelText": {"ref": tpl + "/Lock/Level"}, "nameText": {"ref": tpl + "/Name"}}], [
        obj("Icon", [stretch(0, 0.28, 1, 1, (10, 10)), image("#4A6D8F", False)]),
        label("Name", stretch(0, 0.0, 1, 0.28), "", 15, bold=True, rich=False),
        obj("Lock", [stretch(0, 0.28, 1, 1), image("#000000B0", False)], [
            label("Caption", rect((0.5, 0.5), (0, 12), (140, 26)), L("locked"), 18, ORANGE, bold=True),
            label("Level", rect((0.5, 0.5), (0, -14), (140, 26)), "", 18, bold=True)], active=False),
    ], active=False)
    items = obj("Items", [rect((0.5, 0), (0, 16), (1000, 236), pivot=(0.5, 0)), image("#0E131DC0")], [
        obj("Content", [stretch(inset=(16, 16)), {"type": "GridLayoutGroup", "cellSize": [150, 112], "spacing": [10, 8],
                                                  "childAlignment": "UpperLeft"}], [item])])
    panel = p + "/GunProps"
    gun_props = obj("GunProps", [rect((1, 1), (-24, -150), (280, 170), pivot=(1, 1)), image("#0E131DC0")], [
        label("Title", rect((0.5, 1), (0, -22), (260, 32)), "", 24, bold=True, rich=False),
        label("LevelLabel", rect((0, 1), (14, -60), (140, 30), pivot=(0, 0.5)), L("gun_level"), 20, "#B8C4D8", "MiddleLeft"),
        label("Level", rect((1, 1), (-14, -60), (110, 30), pivot=(1, 0.5)), "", 20, align="MiddleRight"),
        label("DamageLabel", rect((0, 1), (14, -96), (140, 30), pivot=(0, 0.5)), L("gun_damage"), 20, "#B8C4D8", "MiddleLeft"),
        label("Damage", rect((1, 1), (-14, -96), (110, 30), pivot=(1, 0.5)), "", 20, align="MiddleRight"),
        label("AccuracyLabel", rect((0, 1), (14, -132), (140, 30), pivot=(0, 0.5)), L("gun_accuracy"), 20, "#B8C4D8", "MiddleLeft"),
        label("Accuracy", rect((1, 1), (-14, -132), (110, 30), pivot=(1, 0.5)), "", 20, align="MiddleRight"),
    ], active=False)
    gun_props["components"].append({"type": "GunPropsWidget", "gunTitle": {"ref": panel + "/Title"},
                                     "currentLevel": {"ref": panel + "/Level"}, "damage": {"ref": panel + "/Damage"},
                                     "accurancy": {"ref": panel + "/Accuracy"}})
    nm = p + "/NotEnoughMoney"
    not_enough = window("NotEnoughMoney", nm, (560, 240), [
        label("Text", rect((0.5, 0.5), (0, 40), (520, 80)), L("not_enough_money"), 30, bold=True),
        button("OkButton", nm + "/Window/OkButton", rect((0.5, 0.5), (0, -60), (200, 64)), ORANGE, L("ok"), ctl,
               "HideNotEnoughMoney", 26)])
    # Transparent: the preview stage shows through.
    root = obj("ShopScreen", [stretch(), {"type": "ShopScreen", "CameraPosForThisScreen": {"ref": f"{SHOP_STAGE}/GeneralCamPos"}}],
               header(L("shop"), p) + [
        label("CoinsLabel", rect((1, 1), (-150, -36), (120, 40), pivot=(1, 0.5)), L("balance"), 24, "#B8C4D8", "MiddleRight"),
        label("Balance", rect((1, 1), (-24, -36), (120, 40), pivot=(1, 0.5)), "0", 30, ORANGE, "MiddleRight", True),
        button("FreeCoinsButton", p + "/FreeCoinsButton", rect((1, 1), (-290, -12), (150, 54), pivot=(1, 1)), GREEN,
               L("free_coins_title"), p, "OnFreeCoinsBtn", 18, extra=[{"type": "ScreenSlotButton", "slot": "FreeMoney"}]),
        categories, gun_props, items,
        label("PriceLabel", rect((1, 0), (-250, 290), (110, 40), pivot=(1, 0.5)), L("price"), 24, "#B8C4D8", "MiddleRight"),
        label("Price", rect((1, 0), (-120, 290), (110, 40), pivot=(1, 0.5)), "", 30, ORANGE, "MiddleRight", True),
        button("BuyButton", p + "/BuyButton", rect((1, 0), (-24, 266), (220, 0), pivot=(1, 0)), GREEN, L("buy"), ctl,
               "OmBuyBtnClick", 28, active=False),
        button("ApplyButton", p + "/ApplyButton", rect((1, 0), (-24, 266), (220, 0), pivot=(1, 0)), ORANGE, L("apply"), ctl,
               "OmApplyBtnClick", 28, active=False),
        not_enough,
    ], active=False)
    for b in ("BuyButton", "ApplyButton"):
        o = next(c for c in root["children"] if c["name"] == b)
        o["components"][0]["sizeDelta"] = [220, 64]
        o["components"][0]["anchoredPosition"] = [-24, 330]
    return root


def shop_stage():
    """The shop's stage: pivots for the character, a guard and a vehicle or pet, the camera poses."""
    p = SHOP_STAGE
    ui = f"{CANVAS}/ShopScreen"

    def pose(name, pos, rot):
        return {"name": name, "position": list(pos), "rotation": list(rot)}
    controller = {"type": "ShopController", "scrollViewContent": {"ref": ui + "/Items/Content"},
                  "ShopItemButtonTemplate": {"ref": ui + "/Items/Content/ItemTemplate"},
                  "BuyButton": {"ref": ui + "/BuyButton"}, "ApplyButton": {"ref": ui + "/ApplyButton"},
                  "BalanceLabel": {"ref": ui + "/Balance"}, "PriceLabel": {"ref": ui + "/Price"},
                  "ApplyBtnLabel": {"ref": ui + "/ApplyButton/Label"}, "NotEnoughMoneyPanel": {"ref": ui + "/NotEnoughMoney"},
                  "menuPlayerPivot": {"ref": p + "/PlayerPivot"}, "shopCarPivot": {"ref": p + "/CarPivot"},
                  "shopBogyguardPivot": {"ref": p + "/GuardPivot"}, "shopPetPivot": {"ref": p + "/PetPivot"},
                  "mainCamPosForGeneralMode": {"ref": p + "/GeneralCamPos"},
                  "mainCamPosForGuardMode": {"ref": p + "/GuardCamPos"},
                  "mainCamPosForVehicleMode": {"ref": p + "/VehicleCamPos"},
                  "gunPropsWidget": {"ref": ui + "/GunProps"}}
    floor = {"name": "Floor", "position": [0, -0.05, 0], "scale": [4.4, 0.1, 4.4],
             "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#3B4558"}}]}
    return {"name": p, "position": list(SHOP_AT), "components": [controller], "children": [
        floor,
        pose("PlayerPivot", (0, 0, 0), (0, 200, 0)),
        pose("GuardPivot", (0, 0, 0), (0, 200, 0)),
        pose("CarPivot", (0, 0, 0), (0, 215, 0)),
        pose("PetPivot", (0, 0, 0), (0, 200, 0)),
        # The preview stands a little right of the middle: the categories take the left.
        pose("GeneralCamPos", (-0.55, 2.3, -4.9), (17, 0, 0)),
        pose("GuardCamPos", (-0.6, 2.4, -5.3), (17, 0, 0)),
        pose("VehicleCamPos", (-1.2, 2.6, -8.5), (12, 0, 0)),
    ]}
# ---- free coins, advertising, the menu's small rewards ----

def free_money_screen():
    p = f"{CANVAS}/FreeMoneyScreen"
    main = p + "/MainWindow"
    return screen("FreeMoneyScreen", {"type": "FreeMoneyScreen", "rewardCoins": 5, "mainWindow": {"ref": main},
                                      "RewardWindow": {"ref": p + "/RewardWindow"},
                                      "FailedLoadWindow": {"ref": p + "/FailedLoadWindow"},
                                      "balanceLabel": {"ref": p + "/Balance"}, "rewardLabel": {"ref": main + "/Reward"},
                                      "rewardLabelSuccess": {"ref": p + "/RewardWindow/Reward"}},
                  header(L("free_coins_title"), p) + [
        label("CoinsLabel", rect((1, 1), (-150, -36), (120, 40), pivot=(1, 0.5)), L("balance"), 24, "#B8C4D8", "MiddleRight"),
        label("Balance", rect((1, 1), (-24, -36), (120, 40), pivot=(1, 0.5)), "0", 30, ORANGE, "MiddleRight", True),
        obj("MainWindow", [rect((0.5, 0.5), (0, -20), (620, 380)), image(PANEL)], [
            label("Message", rect((0.5, 1), (0, -60), (580, 60)), L("watch_clips_msg"), 30, bold=True),
            obj("Coin", [rect((0.5, 0.5), (-70, 20), (96, 96)), image(ORANGE, False)]),
            label("Reward", rect((0.5, 0.5), (60, 20), (160, 96)), "+5", 54, ORANGE, bold=True, rich=False),
            button("WatchButton", main + "/WatchButton", rect((0.5, 0), (0, 40), (320, 84), pivot=(0.5, 0)), GREEN,
                   L("watch_video"), p, "OnWatchVideoBtnClick", 32),
        ]),
        obj("RewardWindow", [rect((0.5, 0.5), (0, -20), (620, 380)), image(PANEL)], [
            label("Message", rect((0.5, 0.5), (0, 70), (580, 60)), L("reward_received"), 34, bold=True),
            label("Reward", rect((0.5, 0.5), (0, -40), (300, 110)), "+5", 72, ORANGE, bold=True, rich=False),
        ], active=False),
        obj("FailedLoadWindow", [rect((0.5, 0.5), (0, -20), (620, 380)), image(PANEL)], [
            label("Message", rect((0.5, 0.5), (0, 0), (580, 160)), L("failed_to_load_video"), 32, RED, bold=True),
        ], active=False),
    ])


def level_widget():
    """The level and a bar towards the next: the fill slides inside a mask (full at x = 0)."""
    p = f"{CANVAS}/MainMenuScreen/LevelWidget"
    return obj("LevelWidget", [rect((0, 1), (40, -190), (470, 36), pivot=(0, 1)), image("#00000080", False),
                               {"type": "PlayerLevelWidget", "playerLevelLabel": {"ref": p + "/Level"},
                                "progressLine": {"ref": p + "/Bar/Fill"}}], [
        label("Caption", rect((0, 0.5), (10, 0), (110, 36), pivot=(0, 0.5)), L("level"), 22, "#B8C4D8", "MiddleLeft"),
        label("Level", rect((0, 0.5), (120, 0), (50, 36), pivot=(0, 0.5)), "1", 26, ORANGE, "MiddleLeft", True, rich=False),
        obj("Bar", [rect((0, 0.5), (180, 0), (280, 18), pivot=(0, 0.5)), image("#2A3142", False), {"type": "RectMask2D"}], [
            obj("Fill", [rect((0, 0.5), (0, 0), (280, 18), pivot=(0, 0.5)), image(GREEN, False)])]),
    ])


def daily_reward():
    p = f"{CANVAS}/MainMenuScreen/DailyReward"
    return obj("DailyReward", [rect((1, 1), (-56, -24), (380, 110), pivot=(1, 1)), image("#00000080", False),
                               {"type": "DaillyRewardWidget", "rewardCoins": 10, "takeButton": {"ref": p + "/TakeButton"},
                                "takenLabel": {"ref": p + "/Taken"}, "rewardLabel": {"ref": p + "/Reward"}}], [
        label("Title", rect((0, 1), (14, -8), (240, 40), pivot=(0, 1)), L("daily_reward"), 24, bold=True, align="MiddleLeft"),
        label("Reward", rect((1, 1), (-14, -8), (110, 40), pivot=(1, 1)), "+10", 28, ORANGE, "MiddleRight", True, rich=False),
        button("TakeButton", p + "/TakeButton", rect((0.5, 0), (0, 8), (352, 50), pivot=(0.5, 0)), GREEN, L("take"), p,
               "OnTakeBtn", 26),
        label("Taken", rect((0.5, 0), (0, 8), (352, 50), pivot=(0.5, 0)), L("come_back_tomorrow"), 22, "#B8C4D8", active=False),
    ])


def app_links():
    """Our other games from the remote configuration; off until a document has them."""
    p = f"{CANVAS}/MainMenuScreen/AppLinks"
    win = p + "/Window"
    tpl = win + "/Apps/AppTemplate"
    template = obj("AppTemplate", [rect((0, 1), (0, 0), (170, 52), pivot=(0, 1)), image("#34506E"),
                                   {"type": "Button", "targetGraphic": {"ref": tpl}}], [
        obj("Icon", [rect((0, 0.5), (4, 0), (44, 44), pivot=(0, 0.5)), image("#4A6D8F", False)]),
        label("Name", stretch(0.3, 0, 1, 1), "", 16, bold=True, rich=False),
    ], active=False)
    return obj("AppLinks", [rect((0, 0), (40, 86), (560, 92), pivot=(0, 0)),
                            {"type": "AdsWidget", "adsButtonTemplate": {"ref": tpl}, "container": {"ref": win + "/Apps"},
                             "window": {"ref": win}}], [
        obj("Window", [stretch(), image("#00000080")], [
            label("Title", rect((0, 1), (10, -2), (300, 28), pivot=(0, 1)), L("our_games"), 18, "#B8C4D8", "MiddleLeft"),
            button("CloseButton", p + "/Window/CloseButton", rect((1, 1), (-4, -4), (90, 26), pivot=(1, 1)), GREY, L("close"),
                   p, "Close", 16),
            obj("Apps", [rect((0, 0), (6, 6), (548, 52), pivot=(0, 0)),
                         {"type": "GridLayoutGroup", "cellSize": [170, 52], "spacing": [8, 0], "childAlignment": "UpperLeft"}],
                [template]),
        ], active=False),
    ])


def rate_prompt():
    p = f"{CANVAS}/RatePrompt"
    return obj("RatePrompt", [stretch(), {"type": "ReviewGameWidget", "window": {"ref": p + "/Shade"}, "askingLauchPeriod": 5}], [
        window("Shade", p + "/Shade", (620, 300), [
            label("Title", rect((0.5, 1), (0, -44), (580, 50)), L("rate_title"), 32, bold=True),
            label("Text", rect((0.5, 0.5), (0, 20), (580, 60)), L("rate_text"), 24, "#B8C4D8"),
            button("YesButton", p + "/Shade/Window/YesButton", rect((0.5, 0), (-190, 24), (180, 64), pivot=(0.5, 0)), GREEN,
                   L("rate_yes"), p, "OnBtnYes", 26),
            button("LaterButton", p + "/Shade/Window/LaterButton", rect((0.5, 0), (0, 24), (180, 64), pivot=(0.5, 0)), BLUE,
                   L("later"), p, "OnBtnLater", 26),
            button("NeverButton", p + "/Shade/Window/NeverButton", rect((0.5, 0), (190, 24), (180, 64), pivot=(0.5, 0)), GREY,
                   L("never"), p, "OnBtnNever", 26),
        ]),
    ])


def ad_consent():
    """The consent question on the main menu, right of the stage's figure: asked once, and it
    leaves the menu usable while it waits (no shade over the screen)."""
    p = f"{CANVAS}/MainMenuScreen/AdConsent"
    win = p + "/Window"
    return obj("AdConsent", [rect((0.5, 0.5), (30, -30), (340, 310)),
                             {"type": "AdConsentWindow", "window": {"ref": win}, "adNetworkPrivacyUrl": "",
                              "privacyButton": {"ref": win + "/PrivacyButton"}}], [
        obj("Window", [stretch(), image(PANEL)], [
            label("Title", rect((0.5, 1), (0, -38), (320, 64)), L("consent_title"), 22, bold=True),
            label("Text", rect((0.5, 0.5), (0, 18), (316, 110)), L("consent_text"), 19, "#D8E0EC"),
            button("YesButton", win + "/YesButton", rect((0.5, 0), (-78, 56), (144, 56), pivot=(0.5, 0)), GREEN, L("yes"), p,
                   "OnYesBtn", 26),
            button("NoButton", win + "/NoButton", rect((0.5, 0), (78, 56), (144, 56), pivot=(0.5, 0)), GREY, L("no"), p,
                   "OnNoBtn", 26),
            button("PrivacyButton", win + "/PrivacyButton", rect((0.5, 0), (0, 10), (220, 36), pivot=(0.5, 0)), "#00000000",
                   L("privacy"), p, "OpenMyGamePrivacy", 18),
        ], active=False),
    ])


def ads_controller():
    return {"name": ADS, "components": [{"type": "AdsController", "videoAds": {"ref": ADS}}, {"type": "VideoAdsController"}]}


def house_ad():
    """The house advertisement's panel: on its own canvas over every other, kept across scenes."""
    win = "Window"
    return {"name": "HouseAd", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 900},
        {"type": "HouseAdPanel", "window": {"ref": win}, "countdownLabel": {"ref": win + "/Countdown"}}], "children": [
        obj("Window", [stretch(), image("#0B0F18")], [
            label("Title", rect((0.5, 1), (0, -40), (600, 50)), L("ad_title"), 26, "#8A93A6"),
            obj("Poster", [rect((0.5, 0.5), (0, 10), (900, 420)), image("#E8A317", False)], [
                obj("Band", [rect((0.5, 0.5), (0, 0), (900, 140)), image("#3C78FF", False)]),
                label("Text", rect((0.5, 0.5), (0, 0), (860, 120)), L("ad_house_text"), 40, bold=True),
            ]),
            label("Countdown", rect((0, 1), (40, -40), (80, 60), pivot=(0, 0.5)), "", 40, ORANGE, "MiddleLeft", True, rich=False),
            button("CloseButton", win + "/CloseButton", rect((1, 1), (-24, -16), (160, 56), pivot=(1, 1)), GREY, L("close"),
                   "", "OnCloseBtn", 24),
        ], active=False),
    ]}


# The hand-made parts of the scene (the main menu screen, the loading window, the small panels):
# their texts by what they read in English before they had a key.
HAND_MADE_KEYS = {"POCKET ARENA": "game_title", "Name": "name", "Your name": "toch_to_enter_name",
                  "QUICK TEAM FIGHT": "play_teamfight", "ONLINE ROOMS": "play", "PLAY OFFLINE": "play_offline",
                  "SHOP": "shop", "SETTINGS": "settings", "Rate us": "rate_us", "Community": "community",
                  "Privacy": "privacy", "Loading": "loading", "Connecting...": "connecting",
                  "Not enough coins": "not_enough_money", "OK": "ok"}


def localize_hand_made(o):
    comps = o.get("components", [])
    text = next((c for c in comps if c.get("type") == "Text"), None)
    if text is not None and not any(c.get("type") == "LocalizedLabel" for c in comps):
        key = HAND_MADE_KEYS.get(text.get("text", ""))
        if key:
            set_key(o, key)
    for ch in o.get("children", []):
        localize_hand_made(ch)


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    for o in scene["objects"]:
        if o["name"] != CANVAS:
            localize_hand_made(o)
    if not any(o["name"] == "LocalizatioManager" for o in scene["objects"]):
        at = next(i for i, o in enumerate(scene["objects"]) if o["name"] == "DataModel")
        scene["objects"].insert(at, {"name": "LocalizatioManager", "components": [
            {"type": "LocalizatioManager", "EnFont": {"font": "DejaVuSans"}, "RuFont": {"font": "DejaVuSans"}}]})
    canvas = next(o for o in scene["objects"] if o["name"] == CANVAS)
    kids = [c for c in canvas["children"] if c["name"] not in OURS]
    menu_at = next(i for i, c in enumerate(kids) if c["name"] == "MainMenuScreen")
    kids[menu_at + 1:menu_at + 1] = [game_type_screen(), browser_screen(), settings_screen(), highscores_screen(),
                                     shop_screen(), free_money_screen(), saved_games_screen()]
    kids.append(rate_prompt())
    kids.append(message_panel())  # over every screen and panel
    # The remote configuration's loader: on while the menu is, whatever screen is up.
    kids.append(obj("RemoteConfig", [{"type": "RectTransform"}, {"type": "NetworkManager"}]))
    canvas["children"] = kids
    for k in kids:
        if k["name"] not in OURS:
            localize_hand_made(k)

    manager = next(c for c in canvas["components"] if c["type"] == "ScreenManager")
    for field, name in [("gameTypeSelectScreen", "GameTypeSelectScreen"), ("gameConnectionScreen", "GameConnectionScreen"),
                        ("settingsScreen", "SettingsScreen"), ("highscoresScreen", "HighscoresScreen"),
                        ("shopScreen", "ShopScreen"), ("freeMoneyScreen", "FreeMoneyScreen"),
                        ("loadSavedGameScreen", "LoadSavedGameScreen"),
                        ("messagePanel", "MessagePanel")]:
        manager[field] = {"ref": f"{CANVAS}/{name}"}
    manager["messageText"] = {"ref": f"{CANVAS}/MessagePanel/Window/Message"}

    menu = kids[menu_at]
    menu_c = next(c for c in menu["components"] if c["type"] == "MainMenuScreen")
    menu_c["roomsButton"] = {"ref": f"{CANVAS}/MainMenuScreen/RoomsButton"}
    buttons = [c for c in menu["children"] if c["name"] not in MENU_OURS]
    at = next(i for i, c in enumerate(buttons) if c["name"] == "SettingsButton") + 1
    hp = f"{CANVAS}/MainMenuScreen/HighscoresButton"
    buttons.insert(at, button("HighscoresButton", hp, rect((1, 0.5), (-56, -250), (380, 60), pivot=(1, 0.5)), GREY,
                              L("high_scores"), hp, "Open", 24, extra=[{"type": "ScreenSlotButton", "slot": "Highscores"}]))
    buttons.append(new_game_banner())
    buttons += [level_widget(), daily_reward(), app_links(), ad_consent()]
    menu["children"] = buttons

    # The rating prompt's store page on Android; the iPhone's stays configuration (no id there yet).
    data = next(c for o in scene["objects"] if o["name"] == "DataModel" for c in o["components"] if c["type"] == "DataModel")
    data["gameUrlAndroid"] = "market://details?id=" + APP_ID
    scene["objects"] = [o for o in scene["objects"] if o["name"] != ADS]
    at_ads = next(i for i, o in enumerate(scene["objects"]) if o["name"] == "LocalStore") + 1
    scene["objects"].insert(at_ads, ads_controller())

    scene["objects"] = [o for o in scene["objects"] if o["name"] != SHOP_STAGE]
    at_stage = next(i for i, o in enumerate(scene["objects"]) if o["name"] == "Stage") + 1
    scene["objects"].insert(at_stage, shop_stage())

    attach_labels(scene)
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=2, ensure_ascii=False)
        f.write("\n")
    with open(HOUSE_AD, "w") as f:
        json.dump(attach_labels(house_ad()), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
