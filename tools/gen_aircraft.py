#!/usr/bin/env python3
"""Writes the aircraft under assets/templates/ (Heli1, Plane1), their sounds under
assets/sounds/vehicles/, and gives tools/gen_maps.py the same objects as scene aircraft with
fixed view ids (350-379).

A helicopter's root is its body: a kinematic Rigidbody that HelicopterController flies (level
always), the transform synchroniser (SyncMove, yaw only: it never tilts), the seat, the camera
pivot behind and above it that the helicopter camera rides on, the sensing zone that offers it
and the pivots of fire, explosion and the floating display. Its main and tail rotors turn
(RotateObjest) while somebody sits in it. Under its stub wings hang two rocket pods
(MissileTurretGun): the pool's missile from each in turn while the button is held.

A plane's root is its body too: a Rigidbody on a fuselage, wings and three wheels (spheres of
little friction), the fixed-wing model (FixedWingFlight) that PlaneController feeds, SyncMove
with every axis, the seat and the spinning propeller. Two machine guns in the wings
(MissileTurretGun with the pool's small bullet) fire in turn along the nose.

Run it after changing one of them: python3 tools/gen_aircraft.py (and then tools/gen_maps.py)
"""
import json
import math
import os
import random
import struct
import wave

from l10n import L

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")
SOUNDS = os.path.join(HERE, "..", "assets", "sounds", "vehicles")
RATE = 22050

GLASS = {"color": "#2A3A4C"}
DARK = "#26282C"
METAL = "#8C9096"
VIEW_FIRST, VIEW_LAST = 350, 379


def part(name, primitive, pos, scale, material, rot=(0, 0, 0), children=None):
    if isinstance(material, str):
        material = {"color": material}
    o = {"name": name, "layer": "Vehicle", "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "primitive": primitive, "material": material}]}
    if children:
        o["children"] = children
    return o


def pivot(name, pos, components=None, children=None, rot=(0, 0, 0)):
    o = {"name": name, "layer": "Vehicle", "position": list(pos), "rotation": list(rot)}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, center, size, friction=0.3):
    return pivot(name, center, [{"type": "BoxCollider", "size": list(size), "friction": friction}])


def with_prefix(node, prefix):
    """A scene's references run from the scene's roots: the aircraft's own paths get its path in front."""
    if isinstance(node, dict):
        if set(node) == {"ref"}:
            return {"ref": prefix + ("/" + node["ref"] if node["ref"] else "")}
        return {k: with_prefix(v, prefix) for k, v in node.items()}
    if isinstance(node, list):
        return [with_prefix(v, prefix) for v in node]
    return node


def audio(clip, volume):
    return {"type": "AudioSource", "clip": f"sounds/vehicles/{clip}", "loop": True, "playOnAwake": False,
            "spatialBlend": 1, "minDistance": 4, "maxDistance": 70, "volume": volume}


def network_view(view_id):
    return dict({"type": "NetworkView", "ownershipTransfer": "Request"}, **({"viewID": view_id} if view_id else {}))


def mounted_gun(name, muzzles, bullet, params, sound, loop_sound, ammo, interval, reload, children, converge=None):
    """A vehicle's gun on its own child: the vehicle relays its shots (gunController). The muzzles
    are at the barrels' ends, ahead of the aircraft's colliders; with `converge` (metres ahead)
    they are turned in so that their lines cross there, on the centre line."""
    def toe_in(m):
        return (0, math.degrees(math.atan2(-m[0], converge - m[2])), 0) if converge else (0, 0, 0)
    pivots = [pivot(f"Muzzle{i}", m, rot=toe_in(m)) for i, m in enumerate(muzzles)]
    return pivot(name, (0, 0, 0), [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 6, "maxDistance": 90},
        {"type": "MissileTurretGun", "shootType": "ByQueue", "bulletPivots": [{"ref": f"{name}/Muzzle{i}"} for i in range(len(muzzles))],
         "MAX_AMMO": ammo, "shotInterval": interval, "reloadTime": reload, "isLoopShooting": True,
         "isLoopSound": loop_sound, "shootSound": {"ref": name}, "shootClip": f"sounds/guns/{sound}",
         "reloadSound": "sounds/guns/reload.wav", "dryFireClip": "sounds/guns/dry_fire.wav",
         "gunInfoOverrided": {"gunId": name, "bulletType": bullet, "errorDelta": [0, 0, 0],
                              "gunParams": [dict(params, accurancy=1, upgradePrice=0)]}}],
        children=children + pivots)


def rocket_pods(paint):
    """A rocket a 0.9 s from each pod in turn, eight to a load, four seconds to load again."""
    pods = []
    for side, x in (("L", -1.55), ("R", 1.55)):
        pods += [part(f"Pod{side}", "Cylinder", (x, 0.95, 0.7), (0.42, 0.8, 0.42), DARK, rot=(90, 0, 0)),
                 part(f"PodCap{side}", "Sphere", (x, 0.95, 1.5), (0.42, 0.42, 0.3), METAL)]
    pods.append(part("StubWing", "Cube", (0, 1.05, 0.6), (3.0, 0.1, 0.7), paint))
    return mounted_gun("RocketPods", [(-1.55, 0.95, 1.7), (1.55, 0.95, 1.7)], "Missile1",
                       {"damage": 60, "damagePerSecond": 66, "firerate": 1.1}, "launcher.wav", False, 8, 0.9, 4, pods)


def wing_guns():
    """Ten shots a second from the two wings in turn, 120 to a belt, four seconds to load again; the
    two lines cross 80 m ahead, so a target dead ahead is hit."""
    barrels = [part(f"Barrel{s}", "Cylinder", (x, 1.1, 2.05), (0.13, 0.5, 0.13), DARK, rot=(90, 0, 0))
               for s, x in (("L", -2.4), ("R", 2.4))]
    return mounted_gun("WingGuns", [(-2.4, 1.1, 2.6), (2.4, 1.1, 2.6)], "SmallBullet",
                       {"damage": 8, "damagePerSecond": 80, "firerate": 10}, "minigun_loop.wav", True, 120, 0.1, 4,
                       barrels, converge=80)


def helicopter(name, paint, view_id=0):
    paint = {"color": paint}
    body = [
        # A rounded cabin with a glass nose, the engine hump and the mast on top.
        part("Cabin", "Sphere", (0, 1.35, 0.2), (2.2, 2.1, 3.8), paint),
        part("Nose", "Sphere", (0, 1.25, 1.35), (1.7, 1.5, 1.7), GLASS),
        part("Door", "Cube", (-1.02, 1.2, 0.1), (0.06, 1.0, 1.3), GLASS),
        part("DoorR", "Cube", (1.02, 1.2, 0.1), (0.06, 1.0, 1.3), GLASS),
        part("Engine", "Cube", (0, 2.45, -0.3), (1.1, 0.5, 1.8), DARK),
        part("Mast", "Cylinder", (0, 2.75, 0.1), (0.22, 0.25, 0.22), METAL),
        # The tail boom, its fins and a stripe.
        part("Boom", "Cube", (0, 1.75, -3.6), (0.42, 0.42, 4.4), paint),
        part("Stripe", "Cube", (0, 1.75, -2.6), (0.44, 0.44, 0.5), "#F0F0F0"),
        part("Fin", "Cube", (0, 2.35, -5.6), (0.1, 1.2, 0.7), paint, rot=(-20, 0, 0)),
        part("Stabiliser", "Cube", (0, 1.8, -5.2), (1.4, 0.08, 0.45), paint),
        # Skids on struts.
        part("SkidL", "Cube", (-0.95, 0.06, 0.2), (0.12, 0.12, 3.4), DARK),
        part("SkidR", "Cube", (0.95, 0.06, 0.2), (0.12, 0.12, 3.4), DARK),
        part("StrutLF", "Cube", (-0.8, 0.35, 1.0), (0.08, 0.6, 0.08), DARK, rot=(0, 0, -25)),
        part("StrutLB", "Cube", (-0.8, 0.35, -0.6), (0.08, 0.6, 0.08), DARK, rot=(0, 0, -25)),
        part("StrutRF", "Cube", (0.8, 0.35, 1.0), (0.08, 0.6, 0.08), DARK, rot=(0, 0, 25)),
        part("StrutRB", "Cube", (0.8, 0.35, -0.6), (0.08, 0.6, 0.08), DARK, rot=(0, 0, 25)),
    ]
    rotor = pivot("Rotor", (0, 3.0, 0.1), [{"type": "RotateObjest", "angles": [0, 720, 0]}], [
        part("Hub", "Cylinder", (0, 0, 0), (0.45, 0.08, 0.45), DARK),
        part("BladeA", "Cube", (0, 0.02, 0), (9.6, 0.05, 0.32), DARK),
        part("BladeB", "Cube", (0, 0.02, 0), (0.32, 0.05, 9.6), DARK),
    ])
    tail_rotor = pivot("TailRotor", (0.28, 2.2, -5.75), [{"type": "RotateObjest", "angles": [1440, 0, 0]}], [
        part("BladeA", "Cube", (0, 0, 0), (0.05, 1.5, 0.16), DARK),
        part("BladeB", "Cube", (0, 0, 0), (0.05, 0.16, 1.5), DARK),
    ])
    o = {"name": name, "layer": "Vehicle", "components": [
        network_view(view_id),
        # Kinematic until somebody flies it; the controller levels it and holds its height.
        {"type": "Rigidbody", "mass": 1400, "drag": 0, "angularDrag": 0.5, "isKinematic": True, "useGravity": False,
         "constraints": "FreezeRotation", "automaticCenterOfMass": False, "centerOfMass": [0, 1.2, 0]},
        {"type": "SyncMove", "syncPeriod": 0.1, "SmoothingDelay": 8, "syncRotX": False, "syncRotZ": False},
        {"type": "HelicopterController", "vehicleType": "Heli", "maxHP": 260, "expPoints": 10, "carName": name,
         "maxSpeed": 5, "PlayerPlacePivot": {"ref": "Seat"}, "FumePivot": {"ref": "FumePivot"},
         "hudPivot": {"ref": "HudPivot"}, "heliBody": {"ref": "Body"}, "camPivot": {"ref": "CamPivot"},
         "HelicopterSound": {"ref": ""}, "rotors": [{"ref": "Rotor"}, {"ref": "TailRotor"}],
         "gunController": {"ref": "RocketPods"}},
        audio("rotor.wav", 0.8),
        {"type": "DamageReciver2"},
    ], "children": [
        pivot("Body", (0, 0, 0), children=body),
        rotor, tail_rotor, rocket_pods(paint),
        box("Hull", (0, 1.3, 0.2), (2.2, 2.1, 3.8)),
        box("SkidsCollider", (0, 0.1, 0.2), (2.0, 0.2, 3.4)),
        box("TailCollider", (0, 1.75, -3.9), (0.5, 0.6, 4.0)),
        # Standing in the cabin's left side (there is no sitting pose).
        pivot("Seat", (-0.45, 0.35, 0.55)),
        # The helicopter camera rides here: behind, above, looking down over the cabin.
        pivot("CamPivot", (0, 4.6, -11.5), rot=(14, 0, 0)),
        pivot("FumePivot", (0, 2.4, -0.6)),
        pivot("HudPivot", (0, 3.6, 0)),
        {"name": "Sens", "layer": "Vehicle", "tag": "HeliSensTrigger", "position": [0, 1.2, 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [7.4, 2.6, 7.2]}]},
    ]}
    return o


def plane(name, paint, view_id=0):
    paint = {"color": paint}
    trim = {"color": "#F2F2F2"}
    shell = [
        part("Fuselage", "Cylinder", (0, 1.6, 0), (1.3, 3.4, 1.3), paint, rot=(90, 0, 0)),
        part("Cowling", "Sphere", (0, 1.6, 3.35), (1.3, 1.3, 1.4), DARK),
        part("TailCone", "Sphere", (0, 1.7, -3.4), (0.7, 0.8, 1.6), paint),
        part("Canopy", "Sphere", (0, 2.25, 0.5), (0.95, 0.8, 2.0), GLASS),
        part("Wing", "Cube", (0, 1.15, 0.7), (10.4, 0.18, 1.8), paint),
        part("TipL", "Cube", (-5.0, 1.15, 0.7), (0.5, 0.2, 1.82), trim),
        part("TipR", "Cube", (5.0, 1.15, 0.7), (0.5, 0.2, 1.82), trim),
        part("Stabiliser", "Cube", (0, 1.75, -3.7), (3.8, 0.12, 1.0), paint),
        part("Fin", "Cube", (0, 2.5, -3.8), (0.12, 1.5, 1.1), paint),
        part("FinStripe", "Cube", (0, 2.9, -3.8), (0.14, 0.3, 1.12), trim),
        part("WheelL", "Cylinder", (-1.3, 0.35, 0.55), (0.7, 0.12, 0.7), DARK, rot=(0, 0, 90)),
        part("WheelR", "Cylinder", (1.3, 0.35, 0.55), (0.7, 0.12, 0.7), DARK, rot=(0, 0, 90)),
        part("WheelNose", "Cylinder", (0, 0.3, 2.6), (0.6, 0.1, 0.6), DARK, rot=(0, 0, 90)),
        part("StrutL", "Cube", (-1.2, 0.75, 0.6), (0.1, 0.8, 0.1), METAL, rot=(0, 0, 15)),
        part("StrutR", "Cube", (1.2, 0.75, 0.6), (0.1, 0.8, 0.1), METAL, rot=(0, 0, -15)),
        part("StrutNose", "Cube", (0, 0.7, 2.6), (0.1, 0.8, 0.1), METAL),
    ]
    prop = pivot("Propeller", (0, 1.6, 4.05), [{"type": "RotateObjest", "angles": [0, 0, 1800]}], [
        part("Spinner", "Sphere", (0, 0, 0), (0.4, 0.4, 0.5), "#D0D0D0"),
        part("BladeA", "Cube", (0, 0, 0), (0.2, 2.6, 0.06), DARK),
        part("BladeB", "Cube", (0, 0, 0), (2.6, 0.2, 0.06), DARK),
    ])
    friction = 0.04  # a body takes its colliders' average: the wheels roll, the belly slides
    wheel = lambda n, pos, r: pivot(n, pos, [{"type": "SphereCollider", "radius": r, "friction": friction}])
    o = {"name": name, "layer": "Vehicle", "components": [
        network_view(view_id),
        {"type": "Rigidbody", "mass": 900, "drag": 0, "angularDrag": 0.3, "isKinematic": True, "useGravity": False,
         "automaticCenterOfMass": False, "centerOfMass": [0, 1.3, 0.75]},
        {"type": "FixedWingFlight"},
        {"type": "SyncMove", "syncPeriod": 0.1, "SmoothingDelay": 8},
        {"type": "PlaneController", "vehicleType": "Plane", "maxHP": 240, "expPoints": 10, "carName": name,
         "maxSpeed": 45, "PlayerPlacePivot": {"ref": "Seat"}, "FumePivot": {"ref": "FumePivot"},
         "hudPivot": {"ref": "HudPivot"}, "engineAudio": {"ref": ""}, "propellers": [{"ref": "Propeller"}],
         "gunController": {"ref": "WingGuns"}},
        audio("propeller.wav", 0.7),
        {"type": "DamageReciver2"},
    ], "children": shell + [
        prop, wing_guns(),
        box("FuselageCollider", (0, 1.6, 0), (1.3, 1.3, 7.2), friction),
        box("WingCollider", (0, 1.15, 0.7), (10.4, 0.2, 1.8), friction),
        box("TailCollider", (0, 2.1, -3.7), (3.8, 1.4, 1.0), friction),
        wheel("MainGearL", (-1.3, 0.35, 0.55), 0.35),
        wheel("MainGearR", (1.3, 0.35, 0.55), 0.35),
        wheel("NoseGear", (0, 0.3, 2.6), 0.3),
        # In the cockpit under the canopy, standing low (no sitting pose).
        pivot("Seat", (0, 0.75, 0.4)),
        pivot("FumePivot", (0, 1.9, 2.6)),
        pivot("HudPivot", (0, 3.4, 0)),
        {"name": "Sens", "layer": "Vehicle", "tag": "PlaneSensTrigger", "position": [0, 1.2, 0.5], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [15, 2.8, 9]}]},
    ]}
    return o


KINDS = {"Heli": helicopter, "Plane": plane}
PAINTS = {"Heli": ["#D2462D", "#2F5A3A", "#30507A", "#C8A030"], "Plane": ["#E0E0DA", "#C83C30", "#3C64B4", "#E8B830"]}


def scene_aircraft(kind, i, view_id, pos, yaw, container):
    """A map's aircraft in `container`, standing on the ground at `pos` (x, z) facing `yaw`."""
    if not VIEW_FIRST <= view_id <= VIEW_LAST:
        raise SystemExit(f"aircraft view {view_id} is outside {VIEW_FIRST}-{VIEW_LAST}")
    name = f"{kind}{i}"
    o = KINDS[kind](name, PAINTS[kind][i % len(PAINTS[kind])], view_id)
    o["position"] = [pos[0], 0.02, pos[1]]
    o["rotation"] = [0, yaw, 0]
    o["components"] = with_prefix(o["components"], f"{container}/{name}")
    o["children"] = with_prefix(o["children"], f"{container}/{name}")
    return o


# ---- sounds: ours, made here (mono, 22050 Hz, 16-bit), seamless loops ----

def write_wav(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(os.path.join(SOUNDS, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(26000 * s / peak)) for s in samples))


def rotor_loop(rng, seconds=1.2, beats=5.0):
    """Blade slaps: a low thump with a burst of noise at each blade's pass, over a turbine whine."""
    n = int(seconds * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        phase = (t * beats) % 1.0  # beats a second, a whole number of them in the loop
        env = math.exp(-phase * 9)
        lp += (rng.uniform(-1, 1) - lp) * 0.08
        thump = math.sin(2 * math.pi * 55 * t) * env
        whine = 0.08 * math.sin(2 * math.pi * 1320 * t) + 0.05 * math.sin(2 * math.pi * 2650 * t)
        out.append(0.9 * thump + 1.6 * lp * env + whine)
    return out


def propeller_loop(rng, seconds=1.0):
    """A piston engine's drone: harmonics of the firing rate, a buzz of the propeller over it."""
    n = int(seconds * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += (rng.uniform(-1, 1) - lp) * 0.2
        drone = sum(math.sin(2 * math.pi * 90 * k * t) / k for k in range(1, 7))
        buzz = 0.3 * math.sin(2 * math.pi * 180 * t) * (0.6 + 0.4 * math.sin(2 * math.pi * 30 * t))
        out.append(drone * 0.6 + buzz + 0.25 * lp)
    return out


# The sandbox's aircraft: template, the item's rough size (placed half of it further forward).
SANDBOX = {"Heli1": 11.0, "Plane1": 10.0}


def write_sandbox_items(templates):
    """Inventory/Heli1 and Inventory/Plane1, and their entries: the catalogue's OtherVehicles."""
    os.makedirs(os.path.join(TEMPLATES, "Inventory"), exist_ok=True)
    for t in templates:
        item = json.loads(json.dumps(t))
        item["components"].append({"type": "InventoryCarObject", "linearSize": SANDBOX[t["name"]], "isPhysicsObject": True})
        with open(os.path.join(TEMPLATES, "Inventory", t["name"] + ".json"), "w") as f:
            json.dump(item, f, indent=1)
            f.write("\n")
    path = os.path.join(HERE, "..", "assets", "scenes", "MainMenu.json")
    with open(path) as f:
        scene = json.load(f)
    dm = next(o for o in scene["objects"] if o.get("name") == "DataModel")
    data = next(c for c in dm["components"] if c["type"] == "DataModel")
    entries = next(c for c in dm["children"] if c["name"] == "Entries")
    inventory = next(c for c in entries["children"] if c["name"] == "Inventory")
    records = [{"name": name, "components": [{"type": "InventoryEntry", "linearSize": size, "order": 60,
                                              "isPhysicsObject": True, "itemIcon": f"ui/inventory/{name}.png",
                                              "nameKey": L("item_" + name.lower()).key}]}
               for name, size in SANDBOX.items()]
    inventory["children"] = [c for c in inventory["children"] if c["name"] != "OtherVehicles"]
    inventory["children"].append({"name": "OtherVehicles", "children": records})
    category = next(r for r in data["InventoryCategories"] if r["categoryType"] == "OtherVehicles")
    category["items"] = [{"ref": "DataModel/Entries/Inventory/OtherVehicles/" + r["name"]} for r in records]
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def main():
    templates = (helicopter("Heli1", PAINTS["Heli"][0]), plane("Plane1", PAINTS["Plane"][0]))
    for t in templates:
        with open(os.path.join(TEMPLATES, t["name"] + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
        print("wrote", t["name"])
    write_sandbox_items(templates)
    print("wrote Inventory/Heli1 and Inventory/Plane1")
    rng = random.Random(35)
    write_wav("rotor.wav", rotor_loop(rng))
    write_wav("propeller.wav", propeller_loop(rng))
    with open(os.path.join(SOUNDS, "LICENSE.md"), "w") as f:
        f.write("# Vehicle sounds\n\nrotor.wav and propeller.wav are synthesised by tools/gen_aircraft.py "
                "for this game and are released under CC0.\n")
    print("wrote the rotor and propeller sounds")


if __name__ == "__main__":
    main()
