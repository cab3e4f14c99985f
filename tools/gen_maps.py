#!/usr/bin/env python3
"""Writes the map scenes under assets/scenes/ (one per map id).

Each map is a walled ground with cover and ramps of different heights, general and team
spawn points, a hidden point for paused characters, jetpack fuel pickups, a sun, and the
match objects. Run it after changing a layout: python3 tools/gen_maps.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "assets", "scenes")


def box(name, pos, size, color, rot=(0, 0, 0), layer="Ground"):
    return {
        "name": name, "layer": layer, "position": list(pos), "rotation": list(rot), "scale": list(size),
        "components": [
            {"type": "BoxCollider"},
            {"type": "MeshRenderer", "primitive": "Cube", "material": {"color": color}},
        ],
    }


def points(name, coords, y=0.1):
    return {"name": name, "children": [
        {"name": f"{name}{i}", "position": [x, y, z], "rotation": [0, yaw, 0]}
        for i, (x, z, yaw) in enumerate(coords)]}


def fuel(i, x, z, y=0.6):
    return {"name": f"JPFuel{i}", "tag": "JPFuel", "position": [x, y, z], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
        {"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#FFC020"}},
    ]}


def ring(n, radius, start=0.0):
    out = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        x, z = round(radius * math.cos(a), 2), round(radius * math.sin(a), 2)
        yaw = round(math.degrees(math.atan2(-x, -z)) % 360, 1)  # facing the centre
        out.append((x, z, yaw))
    return out


def arena(half, ground_color, wall_color, cover, ramps, fuel_spots):
    objs = [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "intensity": 1.1, "shadows": "Hard"}]},
        {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": "#606070", "skyColor": "#87B5E0"}]},
        box("Ground", (0, -0.5, 0), (half * 2, 1, half * 2), ground_color),
    ]
    wall_h = 4
    for i, (x, z, sx, sz) in enumerate([(0, half, half * 2, 1), (0, -half, half * 2, 1),
                                         (half, 0, 1, half * 2), (-half, 0, 1, half * 2)]):
        objs.append(box(f"Wall{i}", (x, wall_h / 2, z), (sx, wall_h, sz), wall_color))
    for i, (x, z, sx, h, sz) in enumerate(cover):
        objs.append(box(f"Cover{i}", (x, h / 2, z), (sx, h, sz), "#8A7A66"))
    for i, (x, z, yaw, pitch, length) in enumerate(ramps):
        # A tilted slab whose low end touches the ground.
        rise = math.sin(math.radians(pitch)) * length / 2
        objs.append(box(f"Ramp{i}", (x, rise, z), (3, 0.3, length), "#6F8F6F", rot=(-pitch, yaw, 0)))
    objs.append(points("SpawnPoints", ring(8, half * 0.6, 0.2)))
    objs.append(points("TeamASpawnPoints", [(x, -half * 0.75, 0) for x in (-6, -2, 2, 6)]))
    objs.append(points("TeamBSpawnPoints", [(x, half * 0.75, 180) for x in (-6, -2, 2, 6)]))
    objs.append({"name": "HiddenPoint", "position": [0, 150, 0]})
    for i, (x, z) in enumerate(fuel_spots):
        objs.append(fuel(i, x, z))
    objs.append({"name": "Arena", "components": [{
        "type": "ArenaScript",
        "RespawnPointsContainer": {"ref": "SpawnPoints"},
        "TeamAPointsContainer": {"ref": "TeamASpawnPoints"},
        "TeamBPointsContainer": {"ref": "TeamBSpawnPoints"},
        "HiddenPoint": {"ref": "HiddenPoint"},
    }]})
    objs.append({"template": "GameController"})
    # The main camera overlooks the map until the local character exists; then the first-person
    # camera takes it onto the character (the third-person one is switched on by the controls).
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [0, half * 0.9, -half * 1.1],
                 "rotation": [40, 0, 0], "components": [
                     {"type": "Camera", "fieldOfView": 60},
                     {"type": "FPSCamera"},
                     {"type": "TPSCamera", "enabled": False}]})
    objs.append({"template": "MatchScreen"})
    return {"objects": objs}


MAPS = {
    "Farm": arena(
        30, "#5E8C3A", "#7A5A3A",
        cover=[(-8, 4, 4, 1.0, 1), (8, -4, 4, 1.0, 1), (0, 0, 2, 2.0, 2), (-15, -10, 6, 3.0, 6),
               (14, 12, 5, 2.5, 3), (5, 14, 1, 0.3, 3), (-5, -14, 1, 0.5, 3)],
        ramps=[(-15, -2, 0, 20, 8), (20, 0, 90, 30, 6)],
        fuel_spots=[(0, 10), (-20, 15), (20, -15)]),
    "Dust2": arena(
        35, "#C8A86A", "#A08050",
        cover=[(-10, 0, 2, 1.2, 8), (10, 0, 2, 1.2, 8), (0, 12, 10, 3, 2), (0, -12, 10, 3, 2),
               (-20, 20, 4, 2, 4), (20, -20, 4, 2, 4), (6, 6, 1, 0.3, 2)],
        ramps=[(-20, 8, 180, 15, 10), (20, -8, 0, 25, 8)],
        fuel_spots=[(0, 0), (-25, -25), (25, 25)]),
    "SmallTown": arena(
        40, "#777777", "#555560",
        cover=[(-15, 15, 8, 5, 8), (15, 15, 8, 4, 8), (-15, -15, 8, 6, 8), (15, -15, 8, 3, 8),
               (0, 0, 3, 1, 3), (0, 25, 12, 1.5, 1), (8, 0, 1, 0.3, 3)],
        ramps=[(-25, 0, 90, 20, 10), (25, 0, 270, 35, 6)],
        fuel_spots=[(0, 10), (-30, -30), (30, 30), (0, -30)]),
    "House": arena(
        25, "#4A5A6A", "#3A4A5A",
        cover=[(-6, 6, 3, 1, 3), (6, -6, 3, 2, 3), (0, 0, 1, 0.3, 4), (-12, -12, 4, 3, 4)],
        ramps=[(10, 8, 0, 15, 8)],
        fuel_spots=[(0, 12), (-15, 5)]),
}


def main():
    os.makedirs(SCENES, exist_ok=True)
    for name, scene in MAPS.items():
        with open(os.path.join(SCENES, name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
