#!/usr/bin/env python3
"""Writes the bodyguards: the "Guard" template under assets/templates/ (the heavy build in a
black suit with a white collar and dark glasses, bare-handed, run by its Bodyguard component and
moved on copies by SyncMove), its body meshes under assets/models/characters/Guard/, and its
catalogue entry with its shop record in assets/scenes/MainMenu.json (DataModel's Bodyguards).

Shop records (ours): Guard, 250 coins, from level 2, 20 experience.
Run it after changing a guard: python3 tools/gen_bodyguards.py
"""
import copy
import json
import os

import gen_characters as gc

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "assets", "scenes", "MainMenu.json")

# Colours the characters' palette already has (it is shared and laid out by gen_characters.py).
SUIT = {"shirt": "#141418", "pants": "#111111", "boots": "#141210", "belt": "#0E1218", "gloves": "#141414",
        "collar": "#F2F2EE", "hair": "#140E0A"}
GUARDS = [
    # id, build, skin, hit points, damage per hit, reach, price, opening level, experience
    ("Guard", "Heavy", "#8E6248", 300, 18, 2.2, 250, 2, 20),
]
KEEP_COMPONENTS = {"MeshRenderer", "SkinnedMesh", "Animator"}
DROP_OBJECTS = {"Guns", "Grenade", "GrenadePivot", "JetPack", "HeadHit", "HudPivot", "BodyHit", "FPSCameraRoot"}


def strip(o):
    o["components"] = [c for c in o.get("components", []) if c["type"] in KEEP_COMPONENTS]
    o["children"] = [strip(c) for c in o.get("children", []) if c.get("name") not in DROP_OBJECTS and "template" not in c]
    return o


def find(o, name):
    if o.get("name") == name:
        return o
    for c in o.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def guard(gid, build, skin, hp, damage, reach):
    if not gc._palette:  # the palette's cells as the characters lay them out
        for cid in list(gc.BUILDS):
            gc.character(cid)
    known = len(gc._palette)
    gc.BUILDS[gid] = dict(gc.BUILDS[build], speed=6.0)
    gc.SKIN[gid] = skin
    gc.OUTFITS[gid] = {"Swat": [dict(SUIT)], "Terr": [dict(SUIT)]}
    t = gc.character(gid)
    assert len(gc._palette) == known, "a guard colour is not in the characters' palette"
    height = gc.BUILDS[gid]["height"]
    cc = next(c for c in t["components"] if c["type"] == "CharacterController")
    model = strip(next(c for c in t["children"] if c["name"] == "Model"))
    # One outfit: the clothing manager that picks among them is a player's.
    model["children"] = [c for c in model["children"] if not c["name"].startswith(("Terr", "Swat1"))]
    model["components"].append({"type": "BodyguardAnimEvents"})
    head = find(model, "Head")
    head.setdefault("children", []).append(
        {"name": "Sunglasses", "position": [0, 0.125, 0.115], "scale": [0.2, 0.045, 0.03],
         "components": [{"type": "MeshRenderer", "primitive": "Cube", "material": {"color": "#050506"}}]})
    shadow = next(c for c in t["children"] if c["name"] == "Shadow")
    folder = os.path.join(gc.ASSETS, gc.MODELS, gid)
    for f in os.listdir(folder):
        if f.startswith("Terr"):
            os.remove(os.path.join(folder, f))
    return {
        "name": gid,
        "components": [
            cc,
            {"type": "NetworkView"},
            {"type": "SyncMove", "syncRotX": False, "syncRotZ": False},
            # What shots hit; the guard itself takes the damage.
            {"type": "CapsuleCollider", "height": height, "radius": cc["radius"], "center": [0, height / 2, 0]},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 3, "maxDistance": 60},
            {"type": "Bodyguard", "hp": hp, "damagePerAttack": damage, "attackDist": reach, "animator": {"ref": "Model"},
             "characterController": {"ref": ""}, "hitAudio": {"ref": ""}},
        ],
        "children": [model, copy.deepcopy(shadow)],
    }


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    data_model = next(o for o in scene["objects"] if o["name"] == "DataModel")
    entries = next(c for c in data_model["children"] if c["name"] == "Entries")
    entries["children"] = [c for c in entries["children"] if c["name"] != "Bodyguards"]
    records = []
    for gid, build, skin, hp, damage, reach, price, level, exp in GUARDS:
        with open(os.path.join(gc.TEMPLATES, gid + ".json"), "w") as f:
            json.dump(guard(gid, build, skin, hp, damage, reach), f, indent=1)
            f.write("\n")
        records.append({"name": gid, "components": [{"type": "ShopItem", "id": gid, "price": price, "isFreeGood": False,
                                                      "openingLevel": level, "experience": exp}]})
        print("wrote", gid)
    entries["children"].append({"name": "Bodyguards", "children": records})
    comp = next(c for c in data_model["components"] if c["type"] == "DataModel")
    comp["Bodyguards"] = [{"ref": "DataModel/Entries/Bodyguards/" + r["name"]} for r in records]
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
