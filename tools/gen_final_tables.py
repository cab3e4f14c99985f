"""The match's final tables, a part of the match screen (tools/gen_match_screen.py places them):
the deathmatch ranking with our reward, the team fight's two columns with win, defeat or
draw, and capture the flag's flags with win, defeat or draw. Both start hidden; the game window opens the mode's table when a match ends.
After changing a table run: python3 tools/gen_match_screen.py
"""
from l10n import L, localized

PANEL = "#101820E8"
ROW = "#FFFFFF18"
HIGHLIGHT = "#FFD24C90"


def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(left=0.0, bottom=0.0, right=1.0, top=1.0):
    return {"type": "RectTransform", "anchorMin": [left, bottom], "anchorMax": [right, top], "sizeDelta": [0, 0]}


def text(name, transform, value, size=22, align="MiddleCenter", style="Bold", color="#FFFFFF"):
    return {"name": name, "components": [transform, localized({
        "type": "Text", "text": value, "fontSize": size, "fontStyle": style, "alignment": align, "color": color,
        "raycastTarget": False}, value)]}


# The column captions' keys; the captions stay the objects' names.
HEADER_KEYS = {"NAME": "player_name", "K": "kills_short", "A": "assists_short", "D": "deaths_short", "SCORE": "score",
               "KILLS": "frags", "REWARD": "reward"}


def button(name, pos, label, target, method, color="#3C8CC8"):
    return {"name": name, "components": [
        rect((0.5, 0), pos, (220, 64)), {"type": "Image", "color": color},
        {"type": "Button", "onClick": {"calls": [{"target": {"ref": target}, "method": method}]}}],
        "children": [text("Label", stretch(), label, 24)]}


def header(name, transform, columns):
    """Column captions over the rows, at the rows' own column bounds."""
    children = []
    for c in columns:
        caption, left, right = c[0], c[1], c[2]
        align = c[3] if len(c) > 3 else "MiddleCenter"
        shown = L(HEADER_KEYS[caption]) if caption in HEADER_KEYS else caption
        children.append(text(caption, stretch(left, 0, right, 1), shown, 16, align=align, style="Normal",
                             color="#C0C8D0"))
    return {"name": name, "components": [transform], "children": children}


TEAM_COLUMNS = [("NAME", 0.02, 0.5, "MiddleLeft"), ("K", 0.5, 0.62), ("A", 0.62, 0.74), ("D", 0.74, 0.86),
                ("SCORE", 0.86, 0.98)]


def lock():
    # Takes every touch while the table is being built.
    return {"name": "Lock", "active": False, "components": [stretch(), {"type": "Image", "color": "#00000000"}]}


def column(name, left, right):
    return {"name": name, "components": [
        stretch(left, 0.22, right, 0.78),
        {"type": "VerticalLayoutGroup", "spacing": 6, "childControlWidth": True}]}


def totals_and_buttons(table):
    """The foot both final tables share: the match's exp and coins, menu, play again, the lock."""
    return [
        {"name": "Totals", "components": [rect((0.5, 0), (0, 130), (600, 40))], "children": [
            text("ExpCaption", stretch(0.0, 0, 0.25, 1), L("exp"), 20, style="Normal"),
            text("Exp", stretch(0.25, 0, 0.5, 1), "0", 26),
            text("CoinsCaption", stretch(0.5, 0, 0.75, 1), L("coins"), 20, style="Normal"),
            text("Coins", stretch(0.75, 0, 1.0, 1), "0", 26)]},
        button("Menu", (-130, 50), L("menu"), table, "OnLoadMenu", color="#505a64"),
        button("PlayAgain", (130, 50), L("play_again"), table, "OnPlayAgain"),
        lock()]


def deathmatch_table():
    row = {"name": "RowTemplate", "active": False, "components": [
        rect((0.5, 1), (0, 0), (760, 44)), {"type": "Image", "color": ROW},
        {"type": "FinalTableRow", "orderLabel": {"ref": "FinalTable/RowTemplate/Order"},
         "nameLabel": {"ref": "FinalTable/RowTemplate/Name"}, "fragsLabel": {"ref": "FinalTable/RowTemplate/Frags"},
         "rewardLabel": {"ref": "FinalTable/RowTemplate/Reward"}, "highlightColor": HIGHLIGHT}],
        "children": [text("Order", stretch(0.0, 0, 0.1, 1), "1"),
                     text("Name", stretch(0.12, 0, 0.6, 1), "", align="MiddleLeft", style="Normal"),
                     text("Frags", stretch(0.6, 0, 0.8, 1), "0"),
                     text("Reward", stretch(0.8, 0, 1.0, 1), "1")]}
    return {"name": "FinalTable", "active": False, "components": [
        stretch(), {"type": "Image", "color": PANEL},
        {"type": "FinalTable", "scrollContent": {"ref": "FinalTable/Rows"},
         "finalTableRowTemplate": {"ref": "FinalTable/RowTemplate"},
         "totalExpLabel": {"ref": "FinalTable/Totals/Exp"}, "totalCoinsLabel": {"ref": "FinalTable/Totals/Coins"},
         "lockPanel": {"ref": "FinalTable/Lock"}}],
        "children": [
            text("Title", rect((0.5, 1), (0, -50), (700, 60)), L("raund_completed"), 40),
            header("Header", rect((0.5, 1), (0, -105), (760, 30)),
                   [("#", 0.0, 0.1), ("NAME", 0.12, 0.6, "MiddleLeft"), ("KILLS", 0.6, 0.8), ("REWARD", 0.8, 1.0)]),
            column("Rows", 0.2, 0.8),
            row,
            *totals_and_buttons("FinalTable")]}


def team_table():
    base = "TeamFightFinalTable/RowTemplate/"
    row = {"name": "RowTemplate", "active": False, "components": [
        rect((0.5, 1), (0, 0), (500, 40)), {"type": "Image", "color": ROW},
        {"type": "TeamPlayerRowFinal", "background": {"ref": "TeamFightFinalTable/RowTemplate"},
         "playerName": {"ref": base + "Name"}, "kills": {"ref": base + "Kills"},
         "killAssists": {"ref": base + "Assists"}, "deaths": {"ref": base + "Deaths"},
         "score": {"ref": base + "Score"}, "highlightColor": HIGHLIGHT}],
        "children": [text("Name", stretch(0.02, 0, 0.5, 1), "", 18, align="MiddleLeft", style="Normal"),
                     text("Kills", stretch(0.5, 0, 0.62, 1), "0", 18, style="Normal"),
                     text("Assists", stretch(0.62, 0, 0.74, 1), "0", 18, style="Normal"),
                     text("Deaths", stretch(0.74, 0, 0.86, 1), "0", 18, style="Normal"),
                     text("Score", stretch(0.86, 0, 0.98, 1), "0", 18, style="Normal")]}
    t = "TeamFightFinalTable/"
    return {"name": "TeamFightFinalTable", "active": False, "components": [
        stretch(), {"type": "Image", "color": PANEL},
        {"type": "TeamFightFinalTable", "teamPlayerRowFinal": {"ref": t + "RowTemplate"},
         "teamAPlayersScrollContent": {"ref": t + "TeamA"}, "teamBPlayersScrollContent": {"ref": t + "TeamB"},
         "totalExpLabel": {"ref": t + "Totals/Exp"}, "totalCoinsLabel": {"ref": t + "Totals/Coins"},
         "teamAScoreText": {"ref": t + "TeamAScore"}, "teamBScoreText": {"ref": t + "TeamBScore"},
         "lockPanel": {"ref": t + "Lock"}, "winLabel": {"ref": t + "Win"}, "defeatLabel": {"ref": t + "Defeat"},
         "drawLabel": {"ref": t + "Draw"},
         "winRewards": [30, 20, 15, 10, 8, 6, 5, 4, 3, 2], "defeatRewards": [10, 8, 6, 5, 4, 3, 2, 2, 1, 1]}],
        "children": [
            dict(text("Win", rect((0.5, 1), (0, -50), (600, 60)), L("victory"), 44, color="#70E070"), active=False),
            dict(text("Defeat", rect((0.5, 1), (0, -50), (600, 60)), L("defeat"), 44, color="#E07070"), active=False),
            dict(text("Draw", rect((0.5, 1), (0, -50), (600, 60)), L("it_is_a_draw"), 44, color="#E0E070"), active=False),
            header("HeaderA", stretch(0.04, 0.78, 0.48, 0.82), TEAM_COLUMNS),
            header("HeaderB", stretch(0.52, 0.78, 0.96, 0.82), TEAM_COLUMNS),
            text("TeamAScore", rect((0.25, 1), (0, -110), (200, 50)), "0", 36),
            text("TeamBScore", rect((0.75, 1), (0, -110), (200, 50)), "0", 36),
            column("TeamA", 0.04, 0.48),
            column("TeamB", 0.52, 0.96),
            row,
            *totals_and_buttons("TeamFightFinalTable")]}


def flag_table():
    """Capture the flag: both teams' flags (ours on the left), win, defeat or draw, and our reward."""
    t = "CaptureFlagFinalTable/"
    return {"name": "CaptureFlagFinalTable", "active": False, "components": [
        stretch(), {"type": "Image", "color": PANEL},
        {"type": "CaptureFlagFinalTable", "totalExpLabel": {"ref": t + "Totals/Exp"},
         "totalCoinsLabel": {"ref": t + "Totals/Coins"}, "teamAScoreText": {"ref": t + "OurFlags"},
         "teamBScoreText": {"ref": t + "TheirFlags"}, "lockPanel": {"ref": t + "Lock"},
         "winLabel": {"ref": t + "Win"}, "defeatLabel": {"ref": t + "Defeat"}, "drawLabel": {"ref": t + "Draw"}}],
        "children": [
            dict(text("Win", rect((0.5, 1), (0, -60), (600, 60)), L("victory"), 44, color="#70E070"), active=False),
            dict(text("Defeat", rect((0.5, 1), (0, -60), (600, 60)), L("defeat"), 44, color="#E07070"), active=False),
            dict(text("Draw", rect((0.5, 1), (0, -60), (600, 60)), L("it_is_a_draw"), 44, color="#E0E070"), active=False),
            text("Caption", rect((0.5, 1), (0, -130), (600, 40)), L("flags_captured"), 24, style="Normal",
                 color="#C0C8D0"),
            text("OurCaption", rect((0.5, 0.5), (-150, 90), (260, 40)), L("your_team"), 22, style="Normal"),
            text("TheirCaption", rect((0.5, 0.5), (150, 90), (260, 40)), L("enemy_team"), 22, style="Normal"),
            text("OurFlags", rect((0.5, 0.5), (-150, 20), (260, 100)), "0", 72),
            text("Dash", rect((0.5, 0.5), (0, 20), (60, 100)), ":", 72),
            text("TheirFlags", rect((0.5, 0.5), (150, 20), (260, 100)), "0", 72),
            *totals_and_buttons("CaptureFlagFinalTable")]}


def survival_end_window():
    """The end of a survival run: the score, the best and the coins earned; play again stays in the room."""
    s = "SurvivalEnd/"
    return {"name": "SurvivalEnd", "active": False, "components": [
        stretch(), {"type": "Image", "color": PANEL},
        {"type": "SurvivalEndWindow", "currentScore": {"ref": s + "Score"}, "bestScore": {"ref": s + "Best"},
         "rewardLabel": {"ref": s + "Reward"}}],
        "children": [
            text("Title", rect((0.5, 1), (0, -80), (700, 70)), L("survival_over"), 44, color="#B8D890"),
            text("Score", rect((0.5, 0.5), (0, 80), (700, 60)), "", 34),
            text("Best", rect((0.5, 0.5), (0, 20), (700, 50)), "", 26, style="Normal", color="#FFD24C"),
            text("Reward", rect((0.5, 0.5), (0, -40), (700, 50)), "", 26, style="Normal"),
            button("Menu", (-130, 50), L("menu"), "SurvivalEnd", "OnMenuBtn", color="#505a64"),
            button("PlayAgain", (130, 50), L("play_again"), "SurvivalEnd", "OnPlayAgain")]}
