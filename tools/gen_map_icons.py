#!/usr/bin/env python3
"""Draws each catalogue map's overview (a zombie map: the view from a spawn point) without the
interface under the virtual X server and keeps it, at half size,
as the map's picture for the menus: assets/ui/maps/MAPID.png (192 x 108), named by the map's
catalogue record ("icon" in scenes/MainMenu.json). Each run's --report must show the map and no
character yet. Run it after a map's look changes; needs xvfb-run and a built game:
python3 tools/gen_map_icons.py [--build build]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from make_contact_sheet import read_png, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
SCENE = os.path.join(ROOT, "assets", "scenes", "MainMenu.json")
RUN_W, RUN_H = 384, 216
FOLDER = "ui/maps"


def overview(game, map_name, zombie, work):
    # A zombie map's overview is its fog: its picture is the view from a spawn point instead.
    frames, wants_character = ("200", True) if zombie else ("4", False)
    png = os.path.join(work, f"{map_name}.png")
    report = os.path.join(work, f"{map_name}.json")
    cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {RUN_W}x{RUN_H}x24", "env", "LIBGL_ALWAYS_SOFTWARE=1", game,
           "--offline", "--map", map_name, "--size", f"{RUN_W}x{RUN_H}", "--frames", frames, "--screenshot", png, "--no-interface",
           "--report", report, "--profile", os.path.join(work, "profile"), "--log", "warning"]
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{map_name}: the game failed:\n{done.stdout}")
    with open(report) as f:
        r = json.load(f)
    if r.get("scene") != map_name or (r.get("ourPlayer") is not None) != wants_character:
        raise SystemExit(f"{map_name}: the report shows scene {r.get('scene')} and character {r.get('ourPlayer')}")
    return read_png(png)


def half(w, h, ch, rows):
    """Each 2x2 block of pixels averaged into one."""
    out = []
    for y in range(h // 2):
        a, b = rows[2 * y], rows[2 * y + 1]
        line = bytearray()
        for x in range(w // 2):
            for c in range(3):
                i, j = 2 * x * ch + c, (2 * x + 1) * ch + c
                line.append((a[i] + a[j] + b[i] + b[j] + 2) // 4)
        out.append(line)
    return w // 2, h // 2, out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = ap.parse_args()
    game = os.path.join(args.build, "bin", "game")
    if not os.path.exists(game):
        raise SystemExit(f"no game at {game}: build first")
    with open(SCENE) as f:
        scene = json.load(f)
    data = next(c for o in scene["objects"] if o["name"] == "DataModel" for c in o["components"] if c["type"] == "DataModel")
    os.makedirs(os.path.join(ROOT, "assets", FOLDER), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for record in data["Maps"] + data["ZombieMaps"]:
            map_name = record["mapID"]
            w, h, rows = half(*overview(game, map_name, record.get("isZombie", False), work))
            write_png(os.path.join(ROOT, "assets", FOLDER, f"{map_name}.png"), w, h, rows)
            record["icon"] = f"{FOLDER}/{map_name}.png"
            print(map_name, file=sys.stderr)
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
