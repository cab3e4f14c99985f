#!/usr/bin/env python3
"""Writes the arena's pickup and hazard templates under assets/templates/: the fall-out floor
every map makes far under itself, the life heart and the ammunition box that a map's
AmmoGenerator puts on its points.
Run it after changing one of them: python3 tools/gen_arena_pickups.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")


def floor_trigger():
    # Made at (0, -90, 0) turned -90 degrees about X, so the box's local Z is the world's up:
    # a slab 4 km across and 20 m thick that nothing on a map reaches but a fall.
    return {"name": "FloorTrigger", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [4000, 4000, 20]},
        {"type": "FloorTrigger"}]}


def bonus(name, kind, parts, size):
    return {"name": name, "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": size, "center": [0, size[1] / 2, 0]},
        {"type": "ArenaBonus", "bonusType": kind}] + ([{"type": "LifeHeart"}] if kind == "LifeHeart" else []),
        "children": parts}


def piece(name, primitive, pos, scale, colour, rot=(0, 0, 0)):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale), "components": [
        {"type": "MeshRenderer", "primitive": primitive, "material": {"color": colour}}]}


def life_heart():
    red = "#E0283C"
    # Two lobes and a point, turned to stand upright.
    return bonus("LifeHeart", "LifeHeart", [
        piece("LobeL", "Sphere", (-0.14, 0.62, 0), (0.34, 0.34, 0.22), red),
        piece("LobeR", "Sphere", (0.14, 0.62, 0), (0.34, 0.34, 0.22), red),
        piece("Point", "Cube", (0, 0.46, 0), (0.3, 0.3, 0.2), red, rot=(0, 0, 45)),
    ], [0.9, 1.0, 0.9])


def ammo_box():
    return bonus("AmmoBox", "Ammo", [
        piece("Crate", "Cube", (0, 0.22, 0), (0.6, 0.4, 0.4), "#4E5A30"),
        piece("Band", "Cube", (0, 0.22, 0), (0.62, 0.1, 0.42), "#C8A040"),
    ], [0.9, 0.8, 0.9])


def main():
    for t in (floor_trigger(), life_heart(), ammo_box()):
        with open(os.path.join(TEMPLATES, t["name"] + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
        print("wrote", t["name"])


if __name__ == "__main__":
    main()
