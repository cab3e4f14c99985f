#!/usr/bin/env python3
"""Writes the drivable vehicles under assets/templates/ (Car1, Moto1, Tank1, PlaneCar1) and gives tools/gen_maps.py
the same objects as scene vehicles with fixed view ids. A vehicle's root is its body: a
Rigidbody on ray-cast wheels (WheeledVehicle), its CarController (or MotoController, PlaneCarController), the
copies' tyre animation (CarCloneAssist), the seat, the sensing zone that offers it and the
pivots of fire, explosion and the floating display. The tank is a car on four hidden wheels
with a gun in its turret (TankGun): the turret turns after the driver's crosshair and the pool's
missile goes to the point under it.
It also gives the templates their shop records in assets/scenes/MainMenu.json (the catalogue's
Vehicles category, under DataModel/Entries/Inventory/Vehicles); the shop previews them on its car
pivot. Ours: Moto1, 300 coins, from level 2, 15 experience; Car1, 600 coins, from level 3, 30.
The car and the motorbike are sandbox items too: assets/templates/Inventory/NAME.json is the same
vehicle with an InventoryCarObject, and its record carries an InventoryEntry (placed as "Inventory/Car1", its
picture drawn by tools/gen_inventory_icons.py). Shop items: the catalogue shows them locked until
bought.
Run it after changing one of them: python3 tools/gen_vehicles.py (and then tools/gen_maps.py)
"""
import json
import os

from l10n import L

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")
MENU = os.path.join(HERE, "..", "assets", "scenes", "MainMenu.json")

# template, kind, paint, price, opening level, experience
SHOP = [("Car1", "Car", "#B03030", 600, 3, 30), ("Moto1", "Moto", "#2050C0", 300, 2, 15)]
# The sandbox's vehicles: template, the item's rough size (placed half of it further forward).
SANDBOX = {"Car1": 4.2, "Moto1": 2.4}

TYRE = "#1C1C1E"
RIM = "#B8BCC4"
GLASS = {"color": "#24303C"}
HEADLIGHT = {"color": "#FFF6D0", "lit": False}
TAILLIGHT = {"color": "#E01818", "lit": False}


def part(name, primitive, pos, scale, material, rot=(0, 0, 0)):
    if isinstance(material, str):
        material = {"color": material}
    return {"name": name, "layer": "Vehicle", "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "primitive": primitive, "material": material}]}


def wheel(name, pos, radius, width):
    """A pivot at the wheel's centre with the tyre model under it; the model's axle is its x."""
    d = radius * 2
    return {"name": name, "layer": "Vehicle", "position": list(pos), "children": [
        {"name": "Tyre", "layer": "Vehicle", "children": [
            part("Rubber", "Cylinder", (0, 0, 0), (d, width / 2, d), TYRE, rot=(0, 0, 90)),
            part("Rim", "Cylinder", (0, 0, 0), (d * 0.6, width / 2 + 0.01, d * 0.6), RIM, rot=(0, 0, 90)),
            # A spoke shows the tyre turning.
            part("Spoke", "Cube", (0, 0, 0), (width + 0.03, d * 0.55, 0.08), "#70747A")]}]}


def with_prefix(node, prefix):
    """A scene's references run from the scene's roots: the vehicle's own paths get its path in front."""
    if isinstance(node, dict):
        if set(node) == {"ref"}:
            return {"ref": prefix + ("/" + node["ref"] if node["ref"] else "")}
        return {k: with_prefix(v, prefix) for k, v in node.items()}
    if isinstance(node, list):
        return [with_prefix(v, prefix) for v in node]
    return node


def tank_gun():
    """The turret on the hull's roof and its gun: one shell a 1.2 s while the button is held,
    twelve to a load, three seconds to load again."""
    olive, dark = {"color": "#4E5A34"}, {"color": "#2E3424"}
    return {"name": "Turret", "layer": "Vehicle", "position": [0, 0.78, -0.2], "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 6, "maxDistance": 80},
        {"type": "TankGun", "shootType": "SingleOne", "bulletPivots": [{"ref": "Turret/Muzzle"}], "MAX_AMMO": 12,
         "shotInterval": 1.2, "reloadTime": 3, "isLoopShooting": True, "shootSound": {"ref": "Turret"},
         "shootClip": "sounds/guns/launcher.wav", "reloadSound": "sounds/guns/reload.wav",
         "dryFireClip": "sounds/guns/dry_fire.wav",
         # The turret turns after the driver's crosshair; the shell goes to the point under it.
         "useCamRaycastedBulletPoint": True, "turret": {"ref": "Turret"}, "turretTurnSpeed": 90,
         "gunInfoOverrided": {"gunId": "TankGun", "bulletType": "Missile1", "errorDelta": [0, 0, 0],
                              "gunParams": [{"damage": 80, "damagePerSecond": 66, "firerate": 0.83, "accurancy": 1,
                                             "upgradePrice": 0}]}}],
        "children": [
            part("Dome", "Cube", (0, -0.05, 0), (1.5, 0.65, 1.8), olive),  # down onto the hull
            part("Hatch", "Cylinder", (0.3, 0.3, -0.3), (0.5, 0.05, 0.5), dark),
            part("Barrel", "Cylinder", (0, 0.05, 1.9), (0.18, 1.2, 0.18), dark, rot=(90, 0, 0)),
            part("Brake", "Cylinder", (0, 0.05, 3.05), (0.28, 0.12, 0.28), dark, rot=(90, 0, 0)),
            # Past the brake, clear of the hull: the shell starts outside the tank.
            {"name": "Muzzle", "position": [0, 0.05, 3.35]}]}


# The engine loop of each kind (tools/gen_engine_sounds.py) and how its note and loudness run from
# standing to the speed where they top out: idle pitch, top pitch, idle volume, top volume, top
# speed (m/s; the stream carries speeds up to 16, so no higher, or the copies would fall short).
ENGINE = {"Car": ("car_engine.wav", 0.8, 1.9, 0.45, 1.0, 16),
          "Moto": ("moto_engine.wav", 0.9, 2.2, 0.4, 1.0, 16),
          "Tank": ("tank_engine.wav", 0.7, 1.4, 0.6, 1.0, 14)}


def add_engine(o, kind):
    """The engine's speaker in the body, and the controller's fields that drive it."""
    clip, idle_pitch, top_pitch, idle_volume, top_volume, top_speed = ENGINE[kind]
    controller = next(c for c in o["components"] if c["type"] in ("CarController", "MotoController", "PlaneCarController"))
    controller.update({"engineAudio": {"ref": "Engine"}, "engineIdlePitch": idle_pitch, "engineTopPitch": top_pitch,
                       "engineIdleVolume": idle_volume, "engineTopVolume": top_volume, "engineTopSpeed": top_speed})
    o["children"] = [c for c in o["children"] if c["name"] != "Engine"] + [{"name": "Engine", "position": [0, 0, 0.8], "components": [
        {"type": "AudioSource", "clip": f"sounds/engines/{clip}", "loop": True, "playOnAwake": False,
         "spatialBlend": 1, "minDistance": 2, "maxDistance": 12, "volume": idle_volume}]}]


# The catalogue name of each kind (the driver's health panel names it, localized as "vehicle_" + name).
CATALOGUE_NAME = {"Car": "Car1", "Moto": "Moto1", "Tank": "Tank1", "PlaneCar": "PlaneCar1"}


def vehicle(kind, name, colour, view_id=0, position=None, yaw=0, scene_path=None):
    if kind == "Tank":
        return tank(name, colour, view_id, position, yaw, scene_path)
    if kind == "PlaneCar":
        return plane_car(name, colour, view_id, position, yaw, scene_path)
    car = kind == "Car"
    if car:
        body, radius, width, track, base, wheel_y = (1.8, 0.7, 4.2), 0.36, 0.26, 0.82, 1.35, -0.39
        mass, hp, tag, controller = 1200, 220, "CarSensTrigger", "CarController"
    else:
        body, radius, width, track, base, wheel_y = (0.5, 0.5, 1.9), 0.33, 0.14, 0.12, 0.72, -0.22
        mass, hp, tag, controller = 260, 120, "MotoSensTrigger", "MotoController"
    wheels = [("WheelFL", -track, base), ("WheelFR", track, base), ("WheelBL", -track, -base), ("WheelBR", track, -base)]
    paint = {"color": colour}
    if car:
        shell = [
            part("Body", "Cube", (0, 0, 0), body, paint),
            part("Cabin", "Cube", (0, 0.62, -0.35), (1.6, 0.56, 2.1), GLASS),
            part("Roof", "Cube", (0, 0.92, -0.35), (1.62, 0.07, 1.9), paint),
            part("Bumper", "Cube", (0, -0.22, 2.12), (1.84, 0.22, 0.12), "#2A2A2E"),
            part("BumperRear", "Cube", (0, -0.22, -2.12), (1.84, 0.22, 0.12), "#2A2A2E"),
            part("LightL", "Cube", (-0.6, 0.08, 2.11), (0.36, 0.16, 0.04), HEADLIGHT),
            part("LightR", "Cube", (0.6, 0.08, 2.11), (0.36, 0.16, 0.04), HEADLIGHT),
            part("TailL", "Cube", (-0.64, 0.1, -2.11), (0.3, 0.14, 0.04), TAILLIGHT),
            part("TailR", "Cube", (0.64, 0.1, -2.11), (0.3, 0.14, 0.04), TAILLIGHT),
        ]
        # Where the seated driver's feet rest: his seat at the body's middle, his head under the roof.
        seat = (-0.42, -0.48, -0.25)
    else:
        shell = [
            part("Frame", "Cube", (0, 0, 0), (0.22, 0.3, 1.3), "#2A2A2E"),
            part("Tank", "Cube", (0, 0.24, 0.3), (0.42, 0.26, 0.6), paint),
            part("SeatPad", "Cube", (0, 0.2, -0.3), (0.32, 0.1, 0.62), "#18181A"),
            part("Fork", "Cube", (0, 0.1, 0.72), (0.08, 0.6, 0.08), RIM, rot=(-25, 0, 0)),
            part("Bars", "Cube", (0, 0.46, 0.6), (0.8, 0.05, 0.05), "#18181A"),
            part("Light", "Cube", (0, 0.34, 0.8), (0.18, 0.14, 0.06), HEADLIGHT),
            part("Tail", "Cube", (0, 0.26, -0.64), (0.14, 0.08, 0.04), TAILLIGHT),
        ]
        seat = (0, -0.12, -0.3)  # astride the pad
    o = {"name": name, "layer": "Vehicle", "components": [
        dict({"type": "NetworkView", "ownershipTransfer": "Request"}, **({"viewID": view_id} if view_id else {})),
        {"type": "Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.6,
         "automaticCenterOfMass": False, "centerOfMass": [0, -0.25, 0.0]},
        {"type": "BoxCollider", "size": list(body), "friction": 0.3},
        {"type": "WheeledVehicle", "frontWheels": [{"ref": "WheelFL"}, {"ref": "WheelFR"}],
         "backWheels": [{"ref": "WheelBL"}, {"ref": "WheelBR"}], "wheelRadius": radius,
         "suspensionRestLength": 0.25, "suspensionStiffness": 40 if car else 60, "rollInfluence": 0.08 if car else 0.0,
         "maxSteerAngle": 32 if car else 26, "acceleration": 7 if car else 8, "maxSpeed": 26 if car else 24,
         "groundLayers": -1 ^ (1 << 8) ^ (1 << 9) ^ (1 << 12)},
        {"type": "SmoothMove"},
        {"type": controller, "vehicleType": kind, "maxHP": hp, "expPoints": 10, "carName": CATALOGUE_NAME[kind],
         "maxSpeed": 26 if car else 24, "PlayerPlacePivot": {"ref": "Seat"}, "FumePivot": {"ref": "FumePivot"},
         "hudPivot": {"ref": "HudPivot"}, "FrontWheelPivots": [{"ref": "WheelFL"}, {"ref": "WheelFR"}],
         "BackWheelPivots": [{"ref": "WheelBL"}, {"ref": "WheelBR"}], "mainCollider": {"ref": ""},
         "wheelWidth": width},
        {"type": "CarCloneAssist", "FrontWheelBodyes": [{"ref": "WheelFL/Tyre"}, {"ref": "WheelFR/Tyre"}],
         "BackWheelBodies": [{"ref": "WheelBL/Tyre"}, {"ref": "WheelBR/Tyre"}], "wheelPivot": {"ref": "WheelFL"}},
        # Blasts and bullets on the body land here and reach the controller's hit points.
        {"type": "DamageReciver2"},
    ], "children": shell + [wheel(n, (x, wheel_y, z), radius, width) for n, x, z in wheels] + [
        {"name": "Seat", "position": list(seat)},
        {"name": "FumePivot", "position": [0, 0.2, body[2] * 0.4]},
        {"name": "HudPivot", "position": [0, 1.6 if car else 1.5, 0]},
        {"name": "Sens", "layer": "Vehicle", "tag": tag, "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [body[0] + 2.4, 2.4, body[2] + 1.6]}]},
    ]}
    add_engine(o, kind)
    if position is not None:
        # The wheels' centres one radius above the ground.
        o["position"] = [position[0], position[1] + radius - wheel_y + 0.05, position[2]]
        o["rotation"] = [0, yaw, 0]
    if scene_path:
        o["components"] = with_prefix(o["components"], scene_path)
    return o


def tank(name, colour, view_id=0, position=None, yaw=0, scene_path=None):
    """A car's body, heavier and slower, with tracks over its road wheels and the turret's gun."""
    o = vehicle("Car", name, colour, view_id, position, yaw)
    o["name"] = name
    comps = {c["type"]: c for c in o["components"]}
    comps["Rigidbody"]["mass"] = 2600
    comps["BoxCollider"]["size"] = [2.4, 0.8, 4.4]
    comps["WheeledVehicle"].update({"acceleration": 5, "maxSpeed": 14, "maxSteerAngle": 24, "rollInfluence": 0.02,
                                    "suspensionStiffness": 55})
    comps["CarController"].update({"maxHP": 600, "expPoints": 40, "maxSpeed": 14, "gunController": {"ref": "Turret"},
                                   "carName": CATALOGUE_NAME["Tank"]})
    paint, dark = {"color": colour}, {"color": "#26282A"}
    hull = [part("Body", "Cube", (0, 0, 0), (2.4, 0.8, 4.4), paint),
            part("Glacis", "Cube", (0, 0.1, 2.25), (2.3, 0.5, 0.5), paint, rot=(-35, 0, 0)),
            part("TrackL", "Cube", (-1.3, -0.3, 0), (0.5, 0.9, 4.6), dark),
            part("TrackR", "Cube", (1.3, -0.3, 0), (0.5, 0.9, 4.6), dark),
            part("LightL", "Cube", (-0.8, 0.2, 2.2), (0.3, 0.14, 0.04), HEADLIGHT),
            part("LightR", "Cube", (0.8, 0.2, 2.2), (0.3, 0.14, 0.04), HEADLIGHT),
            part("TailL", "Cube", (-0.9, 0.1, -2.21), (0.24, 0.12, 0.04), TAILLIGHT),
            part("TailR", "Cube", (0.9, 0.1, -2.21), (0.24, 0.12, 0.04), TAILLIGHT)]
    keep = [c for c in o["children"] if c["name"].startswith("Wheel") or c["name"] in ("Seat", "FumePivot", "HudPivot", "Sens")]
    for c in keep:
        if c["name"] == "HudPivot":
            c["position"] = [0, 2.2, 0]
        if c["name"] == "Sens":
            c["components"][0]["size"] = [4.8, 2.6, 6.0]
        if c["name"] == "Seat":
            c["position"] = [0, -0.55, 0.4]  # the driver's head inside the turret
    o["children"] = hull + keep + [with_prefix(tank_gun(), scene_path) if scene_path else tank_gun()]
    add_engine(o, "Tank")
    if scene_path:
        o["components"] = with_prefix(o["components"], scene_path)
    return o


def plane_car(name, colour, view_id=0, position=None, yaw=0, scene_path=None):
    """A car with stub wings and a tail, and a propeller on its nose that turns while it is driven
    (PlaneCarController switches the spinner)."""
    o = vehicle("Car", name, colour, view_id, position, yaw)
    o["name"] = name
    controller = next(c for c in o["components"] if c["type"] == "CarController")
    controller.update({"type": "PlaneCarController", "carName": CATALOGUE_NAME["PlaneCar"], "expPoints": 15,
                       "rotor": {"ref": "Propeller"}})
    paint = {"color": colour}
    blades = [part(f"Blade{i}", "Cube", (0, 0, 0), (0.16, 1.5, 0.04), "#2A2A2E", rot=(0, 0, a))
              for i, a in enumerate((0, 90))]
    o["children"] += [
        part("WingL", "Cube", (-1.55, 0.18, -0.2), (1.4, 0.08, 0.9), paint),
        part("WingR", "Cube", (1.55, 0.18, -0.2), (1.4, 0.08, 0.9), paint),
        part("Fin", "Cube", (0, 0.85, -1.9), (0.08, 0.7, 0.5), paint),
        part("Spinner", "Sphere", (0, 0.1, 2.2), (0.28, 0.28, 0.3), RIM),
        {"name": "Propeller", "layer": "Vehicle", "position": [0, 0.1, 2.3], "rotation": [0, 0, 0],
         "components": [{"type": "RotateObjest", "angles": [0, 0, 1440]}], "children": blades},
    ]
    add_engine(o, "Car")
    if scene_path:
        o["components"] = with_prefix(o["components"], scene_path)
    return o


COLOURS = ["#B03030", "#3060B0", "#E0C040", "#E8E8E8", "#308050", "#404048", "#8A4AA0"]


def scene_vehicle(i, pos, container, yaw=0, view_base=301, kinds=None):
    """A map's drivable vehicle in `container`: the second of every three a motorbike, unless the
    map names the kinds in turn."""
    kind = kinds[i % len(kinds)] if kinds else ("Moto" if i % 3 == 1 else "Car")
    name = f"{kind}{i}"
    colour = {"Tank": "#5A6638", "PlaneCar": "#E08A20"}.get(kind, COLOURS[i % len(COLOURS)])
    return vehicle(kind, name, colour, view_base + i, (pos[0], 0, pos[1]), yaw,
                   scene_path=f"{container}/{name}")


def write_shop_records():
    """The shop's records only: these entries are no sandbox items (they carry no InventoryEntry)."""
    with open(MENU) as f:
        scene = json.load(f)
    dm = next(o for o in scene["objects"] if o.get("name") == "DataModel")
    data = next(c for c in dm["components"] if c["type"] == "DataModel")
    entries = next(c for c in dm["children"] if c["name"] == "Entries")
    inventory = next(c for c in entries["children"] if c["name"] == "Inventory")
    records = [{"name": name, "components": [{"type": "ShopItem", "id": name, "price": price, "isFreeGood": False,
                                              "openingLevel": level, "experience": exp}]}
               for name, _, _, price, level, exp in SHOP]
    for r in records:
        if r["name"] in SANDBOX:
            r["components"].append({"type": "InventoryEntry", "linearSize": SANDBOX[r["name"]], "order": 60,
                                    "isPhysicsObject": True, "itemIcon": f"ui/inventory/{r['name']}.png",
                                    "nameKey": L("item_" + r["name"].lower()).key})
    inventory["children"] = [c for c in inventory["children"] if c["name"] != "Vehicles"]
    inventory["children"].append({"name": "Vehicles", "children": records})
    category = next(r for r in data["InventoryCategories"] if r["categoryType"] == "Vehicles")
    category["items"] = [{"ref": "DataModel/Entries/Inventory/Vehicles/" + r["name"]} for r in records]
    with open(MENU, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def main():
    for name, kind, paint in [(n, k, c) for n, k, c, *_ in SHOP] + [("Tank1", "Tank", "#5A6638"),
                                                                     ("PlaneCar1", "PlaneCar", "#E08A20")]:
        t = vehicle(kind, name, paint)
        with open(os.path.join(TEMPLATES, t["name"] + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
        print("wrote", t["name"])
        if name in SANDBOX:
            item = vehicle(kind, name, paint)
            item["components"].append({"type": "InventoryCarObject", "linearSize": SANDBOX[name], "isPhysicsObject": True})
            os.makedirs(os.path.join(TEMPLATES, "Inventory"), exist_ok=True)
            with open(os.path.join(TEMPLATES, "Inventory", name + ".json"), "w") as f:
                json.dump(item, f, indent=1)
                f.write("\n")
            print("wrote Inventory/" + name)
    write_shop_records()


if __name__ == "__main__":
    main()
