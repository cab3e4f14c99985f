#!/usr/bin/env python3
"""Draws the catalogue's picture of every sandbox item from its own template.

Reads the item templates that tools/gen_inventory.py writes (assets/templates/Inventory/*.json)
and draws each from the front left and a little above (turned 55 degrees, tipped 20), with the
weapon pictures' projection, shading and rim (tools/gen_gun_icons.py). Writes
assets/ui/inventory/<name>.png (128 x 128, RGBA, 4x supersampled); the catalogue's entries name
them (InventoryEntry.itemIcon).

Run after tools/gen_inventory.py: python3 tools/gen_inventory_icons.py
"""
import glob
import json
import os

import gen_gun_icons as g
import gen_inventory

STAND_INS = {"Zombie": gen_inventory.zombie_icon_model}

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
ITEMS = os.path.join(ASSETS, "templates", "Inventory")
OUT = os.path.join(ASSETS, "ui", "inventory")
FOLDER = "ui/inventory"
SIZE = 128
YAW, TIP = 55, -20


def icon_path(name):
    return f"{FOLDER}/{name}.png"


def view():
    """The frame that turns an item's front (+z) towards the viewer on +x and shows its top."""
    import math
    t = math.radians(TIP)
    rz = [[math.cos(t), -math.sin(t), 0], [math.sin(t), math.cos(t), 0], [0, 0, 1]]
    return g.Frame(g.mul(rz, g.rot_matrix((0, YAW, 0))))


def render(template):
    parts = g.pieces(template, view())
    if not parts:
        return None
    zs = [p[0] for _, poly, _ in parts for p in poly]
    ys = [p[1] for _, poly, _ in parts for p in poly]
    span = max(max(zs) - min(zs), max(ys) - min(ys)) or 1e-3
    scale = (SIZE - 2 * g.MARGIN) / span * g.SS
    cz, cy = (max(zs) + min(zs)) / 2, (max(ys) + min(ys)) / 2
    w = h = SIZE * g.SS
    buf = [-1] * (w * h)
    colours = []
    for _, poly, rgb in sorted(parts, key=lambda p: p[0]):
        colours.append(rgb)
        g.fill_polygon(buf, w, h, [(w / 2 + (z - cz) * scale, h / 2 - (y - cy) * scale) for z, y in poly],
                       len(colours) - 1)
    return g.downsample(buf, w, h, colours)


def main():
    g.W = g.H = SIZE  # the weapon pictures' helpers draw at the module's size
    os.makedirs(OUT, exist_ok=True)
    written = []
    for path in sorted(glob.glob(os.path.join(ITEMS, "*.json"))):
        with open(path) as f:
            template = json.load(f)
        name = os.path.splitext(os.path.basename(path))[0]
        # A template of meshes (the zombie) is drawn from its stand-in in primitives.
        if name in STAND_INS:
            template = {"name": name, "children": STAND_INS[name]()}
        rows = render(template)
        if rows is None:
            print("no model in", path)
            continue
        g.write_png(os.path.join(OUT, name + ".png"), rows)
        written.append(name)
    with open(os.path.join(OUT, "LICENSE.md"), "w") as f:
        f.write("# Sandbox item pictures\n\nDrawn by `tools/gen_inventory_icons.py` from the item templates' own "
                "models; no outside\nartwork. Dedicated to the public domain under CC0 1.0 Universal\n"
                "(https://creativecommons.org/publicdomain/zero/1.0/).\n")
    print("wrote", ", ".join(written))


if __name__ == "__main__":
    main()
