#!/usr/bin/env python3
"""Writes the rideable horse (a chestnut): assets/templates/Horse1.json, its gait clips and animator graph
under assets/anim/horse/, its hoof sound under assets/sounds/horse/, and gives tools/gen_maps.py
the same horse as a scene horse with a fixed view id (380 up).

The horse is built from primitives on pivots, so its clips turn the pivots: a barrel body with
chest and rump, a neck and head that nod, a swishing tail, four legs of two joints each ending
in a dark hoof, a saddle on a red blanket with stirrups, a bridle and reins. Its root walks on a
character controller (HorseController), SyncMove carries its position and heading to the
copies, the sensing zone offers it ("HorseSensTrigger"), and a trigger box over the body takes
hits for its hit points. The gallop raises "HoofStep" four times a cycle.
The same horse is the sandbox's Horses item: assets/templates/Inventory/Horse1.json with an
InventoryCarObject (carried on the beam, ridden like the farm's), and its entry in the catalogue's
Horses category of assets/scenes/MainMenu.json (a free good; its picture drawn by
tools/gen_inventory_icons.py).
Run it after changing the horse: python3 tools/gen_horses.py (then tools/gen_inventory_icons.py and
tools/gen_maps.py)
"""
import json
import math
import os
import random
import struct
import wave

from l10n import L

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
ANIM = "anim/horse"
CONTROLLER = ANIM + "/Horse.json"
HOOF_SOUND = "sounds/horse/hoof.wav"
VIEW_BASE = 380  # scene horses take 380..399

COAT = "#8C4A22"  # a chestnut: redder than the fields' soil, so it stands out on it
DARK = "#2A1A12"
HOOF = "#1E1A18"
LEATHER = "#4E2E16"
BLANKET = "#A02828"
METAL = "#B8BCC4"
BLAZE = "#E8E0D0"

# Where the pivots stand (metres, the horse faces +z, the root on the ground).
BODY_Y = 1.25
LEG_TOP = 1.05          # the hip and shoulder joints, from the ground
UPPER, LOWER = 0.5, 0.46  # thigh and shank lengths
LEGS = {"LegFL": (-0.2, 0.66), "LegFR": (0.2, 0.66), "LegBL": (-0.2, -0.7), "LegBR": (0.2, -0.7)}
SEAT = (0, -0.51, -0.08)  # the rider's feet from the body pivot: his hips on the saddle


def part(name, primitive, pos, scale, colour, rot=(0, 0, 0)):
    return {"name": name, "layer": "Vehicle", "position": [round(v, 4) for v in pos], "rotation": list(rot),
            "scale": [round(v, 4) for v in scale],
            "components": [{"type": "MeshRenderer", "primitive": primitive, "material": {"color": colour}}]}


def pivot(name, pos, children, rot=(0, 0, 0)):
    return {"name": name, "layer": "Vehicle", "position": [round(v, 4) for v in pos], "rotation": list(rot),
            "children": children}


def leg(name, x, z):
    """Hip or shoulder pivot, the thigh under it, the knee pivot, the shank and the hoof."""
    front = z > 0
    knee = pivot("Knee", (0, -UPPER, 0), [
        part("Shank", "Capsule", (0, -LOWER / 2, 0), (0.12, LOWER / 2 + 0.04, 0.13), COAT),
        part("Fetlock", "Sphere", (0, -LOWER + 0.02, 0), (0.14, 0.12, 0.15), DARK),
        part("Hoof", "Cylinder", (0, -LOWER - 0.04, 0.02), (0.15, 0.05, 0.17), HOOF),
    ])
    return pivot(name, (x, LEG_TOP - BODY_Y, z), [
        part("Thigh", "Capsule", (0, -UPPER / 2 + 0.05, 0), (0.2 if front else 0.24, UPPER / 2 + 0.1, 0.26 if front else 0.32),
             COAT),
        knee,
    ])


def head():
    """The neck rises forward from the chest; the head hangs from its top, muzzle down."""
    skull = pivot("Head", (0, 0.78, 0.12), [
        part("Skull", "Cube", (0, 0.0, 0.12), (0.24, 0.26, 0.36), COAT, rot=(35, 0, 0)),
        part("Muzzle", "Capsule", (0, -0.2, 0.38), (0.2, 0.2, 0.22), COAT, rot=(125, 0, 0)),
        part("Nose", "Sphere", (0, -0.33, 0.5), (0.17, 0.13, 0.14), DARK),
        part("Blaze", "Cube", (0, -0.02, 0.28), (0.06, 0.04, 0.3), BLAZE, rot=(62, 0, 0)),
        part("EarL", "Cube", (-0.08, 0.2, -0.02), (0.05, 0.16, 0.05), COAT, rot=(-10, 0, -12)),
        part("EarR", "Cube", (0.08, 0.2, -0.02), (0.05, 0.16, 0.05), COAT, rot=(-10, 0, 12)),
        part("EyeL", "Sphere", (-0.125, 0.03, 0.12), (0.045, 0.05, 0.05), "#0A0A0A"),
        part("EyeR", "Sphere", (0.125, 0.03, 0.12), (0.045, 0.05, 0.05), "#0A0A0A"),
        part("Bridle", "Cube", (0, -0.12, 0.3), (0.27, 0.04, 0.04), LEATHER, rot=(35, 0, 0)),
        part("Noseband", "Cube", (0, -0.22, 0.36), (0.23, 0.04, 0.04), LEATHER, rot=(35, 0, 0)),
    ])
    return pivot("Neck", (0, 0.22, 0.8), [
        part("NeckMass", "Capsule", (0, 0.36, 0.06), (0.3, 0.42, 0.4), COAT, rot=(-32, 0, 0)),
        part("Mane", "Cube", (0, 0.44, -0.06), (0.07, 0.62, 0.1), DARK, rot=(-32, 0, 0)),
        part("Forelock", "Cube", (0, 0.98, 0.14), (0.07, 0.1, 0.08), DARK),
        # The reins from the bit back to the saddle's pommel.
        part("ReinL", "Cube", (-0.13, 0.3, 0.12), (0.02, 0.02, 0.75), LEATHER, rot=(-48, 0, 0)),
        part("ReinR", "Cube", (0.13, 0.3, 0.12), (0.02, 0.02, 0.75), LEATHER, rot=(-48, 0, 0)),
        skull,
    ])


def saddle():
    return [
        part("Blanket", "Cube", (0, 0.36, -0.08), (0.74, 0.05, 0.8), BLANKET),
        part("Saddle", "Cube", (0, 0.41, -0.08), (0.56, 0.09, 0.56), LEATHER),
        part("Pommel", "Cube", (0, 0.49, 0.18), (0.2, 0.12, 0.08), LEATHER),
        part("Cantle", "Cube", (0, 0.5, -0.33), (0.4, 0.14, 0.07), LEATHER),
        part("Girth", "Cube", (0, 0.0, 0.08), (0.66, 0.72, 0.08), LEATHER),
        part("StrapL", "Cube", (-0.36, 0.05, -0.06), (0.02, 0.62, 0.04), LEATHER),
        part("StrapR", "Cube", (0.36, 0.05, -0.06), (0.02, 0.62, 0.04), LEATHER),
        part("StirrupL", "Cube", (-0.37, -0.27, -0.06), (0.05, 0.05, 0.14), METAL),
        part("StirrupR", "Cube", (0.37, -0.27, -0.06), (0.05, 0.05, 0.14), METAL),
    ]


def body():
    tail = pivot("Tail", (0, 0.2, -1.02), [
        part("TailRoot", "Capsule", (0, -0.06, -0.06), (0.1, 0.14, 0.1), DARK, rot=(-40, 0, 0)),
        part("TailHair", "Capsule", (0, -0.4, -0.16), (0.14, 0.36, 0.1), DARK, rot=(-12, 0, 0)),
    ])
    return pivot("Body", (0, BODY_Y, 0), [
        part("Barrel", "Capsule", (0, 0, 0), (0.64, 0.9, 0.74), COAT, rot=(90, 0, 0)),
        part("Chest", "Sphere", (0, 0.04, 0.66), (0.6, 0.72, 0.58), COAT),
        part("Rump", "Sphere", (0, 0.06, -0.66), (0.66, 0.7, 0.62), COAT),
        head(), tail,
        {"name": "Seat", "position": list(SEAT)},
    ] + saddle() + [leg(n, x, z) for n, (x, z) in LEGS.items()])


# --- clips ------------------------------------------------------------------------------------

def key(t, v):
    return {"t": round(t, 4), "v": [round(x, 3) for x in v]}


def curves(length, samples, pose_at):
    """Samples `pose_at(t) -> {path: (property, vector)}` into curves; the last key equals the first."""
    out = {}
    for k in range(samples + 1):
        t = length * k / samples
        for path, (prop, v) in pose_at(t if k < samples else 0.0).items():
            out.setdefault((path, prop), []).append(key(t, v))
    return [{"path": p, "property": prop, "keys": keys} for (p, prop), keys in out.items()]


LEG_PATH = "Model/Body/"
# A transverse gallop: the legs' phases in the cycle and the order their hooves strike.
GALLOP_PHASE = {"LegBL": 0.0, "LegBR": 0.12, "LegFL": 0.42, "LegFR": 0.54}


def gallop_clip():
    length = 0.6

    def pose(t):
        u = t / length
        p = {}
        for name, ph in GALLOP_PHASE.items():
            a = 2 * math.pi * (u - ph)
            swing = math.sin(a)                  # +1: reaching forward
            lift = max(0.0, math.cos(a))          # in the air: the lower leg folds
            front = name.startswith("LegF")
            p[LEG_PATH + name] = ("localEulerAngles", (-34 * swing, 0, 0))
            fold = (-70 if front else 75) * lift
            p[LEG_PATH + name + "/Knee"] = ("localEulerAngles", (fold, 0, 0))
        rock = math.sin(2 * math.pi * u)
        p["Model/Body"] = ("localPosition", (0, BODY_Y + 0.07 * abs(math.sin(2 * math.pi * u)), 0))
        p["Model/Body/Neck"] = ("localEulerAngles", (8 * rock, 0, 0))
        p["Model/Body/Neck/Head"] = ("localEulerAngles", (-6 * rock, 0, 0))
        p["Model/Body/Tail"] = ("localEulerAngles", (-25 + 8 * rock, 0, 0))
        return p
    # A hoof meets the ground when its leg swings back through the vertical.
    events = sorted((round(((ph + 0.5) % 1.0) * length, 4), "HoofStep") for ph in GALLOP_PHASE.values())
    return {"name": "HorseGallop", "length": length, "loop": True, "curves": curves(length, 24, pose),
            "events": [{"time": t, "function": f} for t, f in events]}


def idle_clip():
    length = 3.2

    def pose(t):
        u = t / length
        p = {LEG_PATH + n: ("localEulerAngles", (0, 0, 0)) for n in LEGS}
        p.update({LEG_PATH + n + "/Knee": ("localEulerAngles", (0, 0, 0)) for n in LEGS})
        p["Model/Body"] = ("localPosition", (0, BODY_Y + 0.01 * math.sin(2 * math.pi * u), 0))
        # Grazes a little: the neck dips and rises, the tail swishes from side to side.
        p["Model/Body/Neck"] = ("localEulerAngles", (10 + 8 * math.sin(2 * math.pi * u), 0, 0))
        p["Model/Body/Neck/Head"] = ("localEulerAngles", (4 * math.sin(4 * math.pi * u), 0, 0))
        p["Model/Body/Tail"] = ("localEulerAngles", (-8, 18 * math.sin(2 * math.pi * u * 2), 0))
        return p
    return {"name": "HorseIdle", "length": length, "loop": True, "curves": curves(length, 16, pose), "events": []}


def die_clip():
    """Folds its legs and rolls onto its side."""
    length = 1.2

    def pose(t):
        u = min(1.0, t / length)
        e = 1 - (1 - u) ** 2
        p = {LEG_PATH + n: ("localEulerAngles", (-20 * e if n.startswith("LegF") else 20 * e, 0, 0)) for n in LEGS}
        p.update({LEG_PATH + n + "/Knee": ("localEulerAngles", ((-80 if n.startswith("LegF") else 80) * e, 0, 0))
                  for n in LEGS})
        p["Model/Body"] = ("localPosition", (0, BODY_Y - 0.7 * e, 0))
        p["Model"] = ("localEulerAngles", (0, 0, 80 * max(0.0, (u - 0.4) / 0.6)))
        p["Model/Body/Neck"] = ("localEulerAngles", (40 * e, 0, 0))
        p["Model/Body/Neck/Head"] = ("localEulerAngles", (0, 0, 0))
        p["Model/Body/Tail"] = ("localEulerAngles", (-10, 0, 0))
        return p
    return {"name": "HorseDie", "length": length, "loop": False, "curves": curves(length, 12, pose), "events": []}


def write_json(asset_id, data, indent=1):
    path = os.path.join(ASSETS, asset_id)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


def write_animations():
    clips = {"idle": idle_clip(), "gallop": gallop_clip(), "die": die_clip()}
    for name, data in clips.items():
        write_json("%s/%s.json" % (ANIM, name), data)

    def c(name):
        return "%s/%s.json" % (ANIM, name)
    write_json(CONTROLLER, {
        "parameters": [{"name": "moveK", "type": "float"}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": c("idle")},
            {"name": "Run", "clip": c("gallop")},
            {"name": "Die", "clip": c("die")}],
            "transitions": [
                {"from": "Idle", "to": "Run", "duration": 0.15, "conditions": [{"parameter": "moveK", "mode": "Greater",
                                                                               "threshold": 0.5}]},
                {"from": "Run", "to": "Idle", "duration": 0.25, "conditions": [{"parameter": "moveK", "mode": "Less",
                                                                               "threshold": 0.5}]}]}],
    })


# --- sound ------------------------------------------------------------------------------------

def write_hoof_sound():
    """One hoof on packed earth: a dull knock (a falling low tone) with a short gritty scrape."""
    rate = 22050
    rng = random.Random(7)
    out, lp = [], 0.0
    for i in range(int(0.16 * rate)):
        t = i / rate
        knock = math.sin(2 * math.pi * (140 - 260 * t) * t) * math.exp(-t / 0.028)
        lp += (rng.uniform(-1, 1) - lp) * 0.25
        grit = lp * math.exp(-t / 0.012) * 0.7
        out.append((knock + grit) * min(1.0, t / 0.001))
    peak = max(abs(s) for s in out)
    path = os.path.join(ASSETS, HOOF_SOUND)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(30000 * s / peak)) for s in out))
    with open(os.path.join(os.path.dirname(path), "LICENSE.md"), "w") as f:
        f.write("# Horse sounds\n\n| file | made by | licence |\n| --- | --- | --- |\n"
                "| `hoof.wav` | synthesized by `tools/gen_horses.py` | CC0 1.0 (our own work, public domain dedication) |\n")


# --- the template -----------------------------------------------------------------------------

def with_prefix(node, prefix):
    """A scene's references run from the scene's roots: the horse's own paths get its path in front."""
    if isinstance(node, dict):
        if set(node) == {"ref"}:
            return {"ref": prefix + ("/" + node["ref"] if node["ref"] else "")}
        return {k: with_prefix(v, prefix) for k, v in node.items()}
    if isinstance(node, list):
        return [with_prefix(v, prefix) for v in node]
    return node


def horse(name, view_id=0, position=None, yaw=0, scene_path=None):
    o = {"name": name, "layer": "Vehicle", "components": [
        dict({"type": "NetworkView", "ownershipTransfer": "Request"}, **({"viewID": view_id} if view_id else {})),
        # Copies follow the position and the heading; the horse stays upright.
        {"type": "SyncMove", "syncRotX": False, "syncRotZ": False, "syncPeriod": 0.1, "SmoothingDelay": 8},
        {"type": "CharacterController", "height": 1.7, "radius": 0.5, "center": [0, 0.93, 0], "stepOffset": 0.45,
         "slopeLimit": 50},
        {"type": "Animator", "controller": CONTROLLER},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 35},
        {"type": "HorseController", "vehicleType": "Horse", "maxHP": 150, "expPoints": 10, "carName": name,
         "maxSpeed": 11, "maxRotationSpeed": 2.1, "PlayerPlacePivot": {"ref": "Model/Body/Seat"},
         "hudPivot": {"ref": "HudPivot"}, "characterController": {"ref": ""}, "animator": {"ref": ""},
         "hoofAudio": {"ref": ""}, "hoofClip": HOOF_SOUND,
         "camFollowSettings": {"height": 2.94, "diastance": 7.12, "angle": 10, "speedDistanceK": 0.25}},
        {"type": "DamageReciver2"},
    ], "children": [
        {"name": "Model", "layer": "Vehicle", "children": [body()]},
        {"name": "HudPivot", "position": [0, 2.6, 0]},
        # Bullets and blasts find the horse here, from nose to tail.
        {"name": "BodyHit", "layer": "Vehicle", "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.25, 0.1], "size": [0.7, 1.2, 2.5]}]},
        # The zone that offers the horse lies on the layer bullets' rays leave out: a shot at
        # someone beside the horse is not stopped by the air around it.
        {"name": "Sens", "layer": "Bullet", "tag": "HorseSensTrigger", "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [3.8, 2.4, 3.8]}]},
    ]}
    if position is not None:
        o["position"] = [position[0], position[1] + 0.02, position[2]]
        o["rotation"] = [0, yaw, 0]
    if scene_path:
        o["components"] = with_prefix(o["components"], scene_path)
    return o


def scene_horse(i, pos, container, yaw=0):
    """A map's horse in `container`, scene view 380 + i."""
    name = f"Horse{i}"
    if not 0 <= i < 20:
        raise ValueError("scene horses take the views 380..399")
    return horse(name, VIEW_BASE + i, (pos[0], 0, pos[1]), pos[2] if len(pos) > 2 else yaw,
                 scene_path=f"{container}/{name}")


SANDBOX_SIZE = 2.6  # the item's rough length: under 2.8, so placed where the player stands


def write_sandbox_item():
    """Inventory/Horse1 and its entry, the only one of the catalogue's Horses category."""
    item = horse("Horse1")
    item["components"].append({"type": "InventoryCarObject", "linearSize": SANDBOX_SIZE, "isPhysicsObject": False})
    write_json("templates/Inventory/Horse1.json", item)
    path = os.path.join(ASSETS, "scenes", "MainMenu.json")
    with open(path) as f:
        scene = json.load(f)
    dm = next(o for o in scene["objects"] if o.get("name") == "DataModel")
    data = next(c for c in dm["components"] if c["type"] == "DataModel")
    entries = next(c for c in dm["children"] if c["name"] == "Entries")
    inventory = next(c for c in entries["children"] if c["name"] == "Inventory")
    entry = {"type": "InventoryEntry", "linearSize": SANDBOX_SIZE, "order": 60, "isPhysicsObject": False,
             "itemIcon": "ui/inventory/Horse1.png", "nameKey": L("item_horse1").key}
    inventory["children"] = [c for c in inventory["children"] if c["name"] != "Horses"]
    inventory["children"].append({"name": "Horses", "children": [{"name": "Horse1", "components": [entry]}]})
    category = next(r for r in data["InventoryCategories"] if r["categoryType"] == "Horses")
    category["items"] = [{"ref": "DataModel/Entries/Inventory/Horses/Horse1"}]
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def main():
    write_animations()
    write_hoof_sound()
    write_json("templates/Horse1.json", horse("Horse1"))
    print("wrote Horse1")
    write_sandbox_item()
    print("wrote Inventory/Horse1")


if __name__ == "__main__":
    main()
