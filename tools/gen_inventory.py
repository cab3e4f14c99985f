#!/usr/bin/env python3
"""Writes the sandbox item templates and their catalogue entries.

- assets/templates/Inventory/NAME.json: one template per item, instantiated by the master
  client as a room object under the name "Inventory/NAME". Each is built of primitives so it
  reads as what it is: a crate with its planks, a dog with legs, ears and a tail, a burger in
  its layers.
- assets/scenes/MainMenu.json: the catalogue's categories (DataModel.InventoryCategories) get
  their entries, objects under DataModel/Entries/Inventory carrying the item's flags; the
  catalogue numbers them at start-up.

Vehicles and horses are the vehicle scripts' (gen_vehicles.py, gen_horses.py); the zombie's template is
tools/gen_zombies.py's, its entry (under Memes) is made here.
Every item is a free good until the shop sells them.

Pets stroll about on their own (SandboxPet); the windmill's sails turn on a spinner (RotateObjest).
Each entry names its catalogue picture, ui/inventory/NAME.png, which tools/gen_inventory_icons.py
draws from the template: run that after this.

Run it after changing an item: python3 tools/gen_inventory.py
"""
import json
import os

from l10n import L

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
TEMPLATES = os.path.join(ROOT, "assets", "templates", "Inventory")
MENU = os.path.join(ROOT, "assets", "scenes", "MainMenu.json")


def part(name, pos, size, color, primitive="Cube", rot=(0, 0, 0), texture=None, metres=1.0):
    material = {"color": color}
    if texture:
        material.update({"mainTexture": f"textures/{texture}.png", "mainTextureScale": [1 / metres, 1 / metres],
                         "worldUv": False})
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(size),
            "components": [{"type": "MeshRenderer", "primitive": primitive, "material": material}]}


# ---- props -----------------------------------------------------------------------------------

def crate():
    wood, dark = "#C8A070", "#8A6440"
    parts = [part("Box", (0, 0.5, 0), (1, 1, 1), wood, texture="wood")]
    for i, y in enumerate((0.05, 0.95)):
        parts.append(part(f"BandF{i}", (0, y, 0.51), (1.02, 0.1, 0.02), dark))
        parts.append(part(f"BandB{i}", (0, y, -0.51), (1.02, 0.1, 0.02), dark))
    parts.append(part("Diagonal", (0, 0.5, 0.52), (1.3, 0.1, 0.02), dark, rot=(0, 0, 45)))
    return parts, (1, 1, 1)


def barrel():
    return [part("Drum", (0, 0.55, 0), (0.8, 0.55, 0.8), "#3A6AA0", primitive="Cylinder"),
            part("RimTop", (0, 1.08, 0), (0.84, 0.03, 0.84), "#2A4A70", primitive="Cylinder"),
            part("RimMid", (0, 0.55, 0), (0.84, 0.03, 0.84), "#2A4A70", primitive="Cylinder"),
            part("RimLow", (0, 0.03, 0), (0.84, 0.03, 0.84), "#2A4A70", primitive="Cylinder")], (0.8, 1.1, 0.8)


def traffic_cone():
    parts = [part("Base", (0, 0.03, 0), (0.6, 0.06, 0.6), "#202020")]
    for i, (y, w, col) in enumerate([(0.2, 0.42, "#F06010"), (0.45, 0.32, "#F8F8F8"), (0.65, 0.22, "#F06010")]):
        parts.append(part(f"Ring{i}", (0, y, 0), (w, 0.13, w), col, primitive="Cylinder"))
    parts.append(part("Tip", (0, 0.82, 0), (0.12, 0.06, 0.12), "#F06010", primitive="Cylinder"))
    return parts, (0.6, 0.9, 0.6)


def bench():
    wood, iron = "#9A6A40", "#303030"
    parts = [part(f"Slat{i}", (0, 0.45, -0.2 + i * 0.2), (1.8, 0.05, 0.16), wood) for i in range(3)]
    parts += [part(f"Back{i}", (0, 0.7 + i * 0.18, -0.3), (1.8, 0.12, 0.04), wood) for i in range(2)]
    for x in (-0.8, 0.8):
        parts.append(part(f"Leg{x:+.0f}", (x, 0.22, 0), (0.06, 0.44, 0.5), iron))
        parts.append(part(f"BackLeg{x:+.0f}", (x, 0.75, -0.32), (0.06, 0.6, 0.04), iron))
    return parts, (1.8, 1.1, 0.6)


def ball():
    return [part("Ball", (0, 0.35, 0), (0.7, 0.7, 0.7), "#E03030", primitive="Sphere"),
            part("Stripe", (0, 0.35, 0), (0.72, 0.12, 0.72), "#F8F8F8", primitive="Sphere")], (0.7, 0.7, 0.7)


# ---- buildings -------------------------------------------------------------------------------

def wall():
    parts = [part("Bricks", (0, 1.25, 0), (4, 2.5, 0.3), "#B8604A", texture="brick", metres=0.8),
             part("Coping", (0, 2.55, 0), (4.1, 0.1, 0.4), "#C8C0B0")]
    return parts, (4, 2.6, 0.4)


def ramp():
    return [part("Slope", (0, 0.75, 0), (2.5, 0.15, 3.4), "#909090", rot=(-26, 0, 0), texture="concrete", metres=2),
            part("Side", (0, 0.35, -0.4), (2.5, 0.7, 2.2), "#808080", texture="concrete", metres=2)], (2.5, 1.5, 3.2)


def tower():
    parts = []
    for x in (-1, 1):
        for z in (-1, 1):
            parts.append(part(f"Post{x:+d}{z:+d}", (x, 2, z), (0.2, 4, 0.2), "#7A5A3A", texture="wood"))
    parts.append(part("Deck", (0, 4, 0), (2.4, 0.15, 2.4), "#9A7A50", texture="wood"))
    for i, (x, z, sx, sz) in enumerate([(0, 1.15, 2.4, 0.08), (0, -1.15, 2.4, 0.08), (1.15, 0, 0.08, 2.4),
                                        (-1.15, 0, 0.08, 2.4)]):
        parts.append(part(f"Rail{i}", (x, 4.5, z), (sx, 0.1, sz), "#7A5A3A"))
    parts.append(part("Roof", (0, 5.6, 0), (2.8, 0.8, 2.8), "#A03A2A", primitive="Sphere"))
    return parts, (2.4, 6, 2.4)


def hut():
    parts = [part("Walls", (0, 1.2, 0), (3, 2.4, 3), "#D8C8A0", texture="plaster", metres=2),
             part("Door", (0, 1.0, 1.51), (0.9, 2.0, 0.04), "#6A4A30"),
             part("Window", (-0.9, 1.5, 1.51), (0.6, 0.6, 0.04), "#3B5566"),
             part("RoofL", (-0.85, 2.85, 0), (2.1, 0.15, 3.4), "#A04A30", rot=(0, 0, 35)),
             part("RoofR", (0.85, 2.85, 0), (2.1, 0.15, 3.4), "#A04A30", rot=(0, 0, -35))]
    return parts, (3, 3.6, 3)


def platform():
    parts = [part("Top", (0, 1.0, 0), (3, 0.2, 3), "#8A8A90", texture="metal")]
    for x in (-1.3, 1.3):
        for z in (-1.3, 1.3):
            parts.append(part(f"Leg{x:+.0f}{z:+.0f}", (x, 0.45, z), (0.15, 0.9, 0.15), "#404040"))
    return parts, (3, 1.1, 3)


def windmill():
    """A stone mill with four sails on a hub that the spinner turns about its own axle."""
    parts = [part("Tower", (0, 1.8, 0), (1.8, 1.8, 1.8), "#C8BCA8", primitive="Cylinder", texture="plaster", metres=2),
             part("Cap", (0, 3.8, 0), (1.9, 0.9, 1.9), "#7A4A30", primitive="Sphere"),
             part("Door", (0, 0.7, 0.9), (0.6, 1.4, 0.06), "#6A4A30")]
    blades = [{"name": f"Blade{i}", "rotation": [0, 0, 90 * i], "children": [
        part("Arm", (0, 1.2, 0), (0.12, 2.4, 0.06), "#6A4A30"),
        part("Sail", (0.22, 1.45, 0), (0.4, 1.8, 0.03), "#F0E8D8")]} for i in range(4)]
    parts.append({"name": "Sails", "position": [0, 3.6, 1.05], "rotation": [0, 0, 0],
                  "components": [{"type": "RotateObjest", "angles": [0, 0, 60]}],
                  "children": [part("Hub", (0, 0, 0), (0.3, 0.3, 0.3), "#404040", primitive="Sphere")] + blades})
    return parts, (1.9, 4.3, 1.9)


# ---- pets ------------------------------------------------------------------------------------

def four_legs(body, head, fur, dark, size, ears):
    sx, sy, sz = size
    parts = [part("Body", (0, sy * 0.55, 0), (sx, sy * 0.4, sz), fur),
             part("Head", (0, sy * 0.85, sz * 0.55), head, fur),
             part("Nose", (0, sy * 0.82, sz * 0.55 + head[2] / 2), (0.08, 0.06, 0.04), "#101010"),
             part("EyeL", (-head[0] * 0.25, sy * 0.9, sz * 0.55 + head[2] / 2), (0.05, 0.05, 0.02), "#101010"),
             part("EyeR", (head[0] * 0.25, sy * 0.9, sz * 0.55 + head[2] / 2), (0.05, 0.05, 0.02), "#101010"),
             part("Tail", (0, sy * 0.7, -sz * 0.55), (0.06, 0.06, sz * 0.35), dark, rot=(-35, 0, 0))]
    for x in (-sx * 0.35, sx * 0.35):
        for z in (-sz * 0.35, sz * 0.35):
            parts.append(part(f"Leg{x:+.1f}{z:+.1f}", (x, sy * 0.2, z), (0.1, sy * 0.4, 0.1), fur))
    for i, x in enumerate((-head[0] * 0.3, head[0] * 0.3)):
        parts.append(part(f"Ear{i}", (x, sy * 0.85 + head[1] * 0.55, sz * 0.55), ears, dark, rot=(0, 0, 20 - 40 * i)))
    return parts


def dog():
    return four_legs("Dog", (0.3, 0.28, 0.34), "#B07A40", "#6A4420", (0.34, 0.75, 0.8), (0.08, 0.14, 0.06)), (0.4, 0.9, 1.0)


def cat():
    return four_legs("Cat", (0.24, 0.22, 0.22), "#808080", "#404040", (0.22, 0.5, 0.5), (0.06, 0.1, 0.04)), (0.3, 0.6, 0.7)


# ---- memes -----------------------------------------------------------------------------------

def smiley():
    # The unit cylinder stands 2 tall: 0.15 of it is the face's 0.3 thickness once it is turned upright.
    return [part("Face", (0, 0.8, 0), (1.6, 0.15, 1.6), "#F8D020", primitive="Cylinder", rot=(90, 0, 0)),
            part("EyeL", (-0.3, 1.05, 0.17), (0.18, 0.3, 0.04), "#202020"),
            part("EyeR", (0.3, 1.05, 0.17), (0.18, 0.3, 0.04), "#202020"),
            part("Mouth", (0, 0.5, 0.17), (0.8, 0.12, 0.04), "#202020"),
            part("MouthL", (-0.42, 0.6, 0.17), (0.12, 0.25, 0.04), "#202020", rot=(0, 0, 30)),
            part("MouthR", (0.42, 0.6, 0.17), (0.12, 0.25, 0.04), "#202020", rot=(0, 0, -30))], (1.6, 1.6, 0.3)


def rubber_duck():
    return [part("Body", (0, 0.3, 0), (0.7, 0.5, 0.9), "#F8D820", primitive="Sphere"),
            part("Head", (0, 0.72, 0.25), (0.42, 0.42, 0.42), "#F8D820", primitive="Sphere"),
            part("Beak", (0, 0.68, 0.5), (0.22, 0.08, 0.18), "#F08020"),
            part("EyeL", (-0.12, 0.8, 0.44), (0.06, 0.06, 0.03), "#101010"),
            part("EyeR", (0.12, 0.8, 0.44), (0.06, 0.06, 0.03), "#101010")], (0.7, 0.95, 0.9)


# ---- food ------------------------------------------------------------------------------------

def burger():
    layers = [("BunLow", 0.08, 0.16, "#D09040"), ("Patty", 0.22, 0.12, "#5A3018"), ("Cheese", 0.3, 0.04, "#F8C020"),
              ("Salad", 0.34, 0.04, "#50A030"), ("Tomato", 0.38, 0.04, "#D03020")]
    parts = [part(n, (0, y, 0), (0.9, h, 0.9), c, primitive="Cylinder") for n, y, h, c in layers]
    parts.append(part("BunTop", (0, 0.5, 0), (0.92, 0.36, 0.92), "#D89848", primitive="Sphere"))
    return parts, (0.9, 0.7, 0.9)


def pizza():
    parts = [part("Crust", (0, 0.04, 0), (1.2, 0.04, 1.2), "#D8A050", primitive="Cylinder"),
             part("Sauce", (0, 0.085, 0), (1.08, 0.01, 1.08), "#C03020", primitive="Cylinder"),
             part("Cheese", (0, 0.095, 0), (1.0, 0.01, 1.0), "#F0D060", primitive="Cylinder")]
    for i, (x, z) in enumerate([(0.25, 0.2), (-0.3, 0.1), (0.05, -0.3), (-0.1, 0.35), (0.3, -0.2)]):
        parts.append(part(f"Pepperoni{i}", (x, 0.105, z), (0.16, 0.01, 0.16), "#A02018", primitive="Cylinder"))
    return parts, (1.2, 0.2, 1.2)


def watermelon():
    return [part("Rind", (0, 0.4, 0), (0.8, 0.75, 1.0), "#2A7A30", primitive="Sphere"),
            part("Stripes", (0, 0.4, 0), (0.82, 0.5, 1.02), "#1A5020", primitive="Sphere")], (0.8, 0.8, 1.0)


def donut():
    parts = []
    for i in range(10):
        import math
        a = i * 36
        x, z = 0.3 * math.sin(math.radians(a)), 0.3 * math.cos(math.radians(a))
        parts.append(part(f"Dough{i}", (x, 0.12, z), (0.24, 0.2, 0.24), "#D89850", primitive="Sphere"))
        parts.append(part(f"Icing{i}", (x, 0.18, z), (0.22, 0.1, 0.22), "#F070A0", primitive="Sphere"))
    return parts, (0.85, 0.3, 0.85)


# name: (category, build, flags). linearSize is the rough size the placing moves large items by.
ITEMS = {
    "Crate": ("Props", crate, {"isPhysicsObject": True, "linearSize": 1.0, "order": 60}),
    "Barrel": ("Props", barrel, {"isPhysicsObject": True, "linearSize": 1.1, "order": 50}),
    "TrafficCone": ("Props", traffic_cone, {"isPhysicsObject": True, "linearSize": 0.9, "order": 40}),
    "Bench": ("Props", bench, {"isPhysicsObject": True, "linearSize": 1.8, "order": 30}),
    "Ball": ("Props", ball, {"isPhysicsObject": True, "linearSize": 0.7, "order": 20}),
    "BrickWall": ("Buildings", wall, {"linearSize": 4.0, "order": 60}),
    "Ramp": ("Buildings", ramp, {"linearSize": 3.4, "order": 50}),
    "WatchTower": ("Buildings", tower, {"linearSize": 4.0, "order": 40}),
    "Hut": ("Buildings", hut, {"linearSize": 3.6, "order": 30}),
    "Platform": ("Buildings", platform, {"linearSize": 3.0, "order": 20}),
    "Windmill": ("Buildings", windmill, {"linearSize": 3.0, "order": 10}),
    "Dog": ("Pets", dog, {"isPhysicsObject": True, "linearSize": 1.0, "order": 60, "walks": 1.2}),
    "Cat": ("Pets", cat, {"isPhysicsObject": True, "linearSize": 0.7, "order": 50, "walks": 0.9}),
    "Smiley": ("Memes", smiley, {"linearSize": 1.6, "order": 60}),
    "RubberDuck": ("Memes", rubber_duck, {"isPhysicsObject": True, "linearSize": 1.0, "order": 50}),
    "Burger": ("Food", burger, {"isPhysicsObject": True, "linearSize": 0.9, "order": 60}),
    "Pizza": ("Food", pizza, {"isPhysicsObject": True, "linearSize": 1.2, "order": 50}),
    "Watermelon": ("Food", watermelon, {"isPhysicsObject": True, "linearSize": 1.0, "order": 40}),
    "Donut": ("Food", donut, {"isPhysicsObject": True, "linearSize": 0.85, "order": 30}),
}


# Items whose templates another script writes: name: (category, flags).
OTHERS = {
    # tools/gen_zombies.py writes Inventory/Zombie; at most five stand in a scene.
    "Zombie": ("Memes", {"linearSize": 1.0, "order": 10, "isZombie": True}),
}


def zombie_icon_model():
    """What the catalogue's picture of the zombie is drawn from: its meshes in primitives."""
    skin, shirt, trousers = "#7FA05A", "#5A6E8C", "#4A3C30"
    return [part("Head", (0, 1.62, 0), (0.34, 0.36, 0.34), skin),
            part("Body", (0, 1.18, 0), (0.5, 0.62, 0.28), shirt),
            part("ArmL", (-0.32, 1.36, 0.26), (0.14, 0.14, 0.6), skin),
            part("ArmR", (0.32, 1.36, 0.26), (0.14, 0.14, 0.6), skin),
            part("LegL", (-0.13, 0.44, 0), (0.18, 0.86, 0.2), trousers),
            part("LegR", (0.13, 0.44, 0), (0.18, 0.86, 0.2), trousers),
            part("EyeL", (-0.08, 1.66, 0.17), (0.06, 0.05, 0.02), "#E02020"),
            part("EyeR", (0.08, 1.66, 0.17), (0.06, 0.05, 0.02), "#E02020")]


def item_component(flags):
    c = {"type": "InventoryObject", "linearSize": flags["linearSize"], "order": flags["order"],
         "isPhysicsObject": flags.get("isPhysicsObject", False)}
    return c


def template(name, category, build, flags):
    parts, (sx, sy, sz) = build()
    comps = [{"type": "NetworkView", "ownershipTransfer": "Request"},
             {"type": "BoxCollider", "center": [0, sy / 2, 0], "size": [sx, sy, sz]}]
    if flags.get("isPhysicsObject"):
        comps.append({"type": "Rigidbody", "mass": max(1.0, sx * sy * sz * 40)})
    comps.append(item_component(flags))
    if flags.get("walks"):
        # A pet strolls round its spot on its own; its stream moves the copies.
        comps.append({"type": "SandboxPet", "walkSpeed": flags["walks"], "wanderRadius": 3.0})
    comps.append({"type": "SyncMove", "syncPeriod": 0.1})
    return {"name": name, "components": comps, "children": parts}


def main():
    os.makedirs(TEMPLATES, exist_ok=True)
    for name, (category, build, flags) in ITEMS.items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
            json.dump(template(name, category, build, flags), f, indent=1)
            f.write("\n")
    with open(MENU) as f:
        scene = json.load(f)
    dm = next(o for o in scene["objects"] if o.get("name") == "DataModel")
    data = next(c for c in dm["components"] if c["type"] == "DataModel")
    entries = next(c for c in dm["children"] if c["name"] == "Entries")
    folders = {}
    listed = [(name, category, flags) for name, (category, _, flags) in ITEMS.items()]
    listed += [(name, category, flags) for name, (category, flags) in OTHERS.items()]
    for name, category, flags in listed:
        entry = dict(item_component(flags), type="InventoryEntry", itemIcon=f"ui/inventory/{name}.png",
                     nameKey=L("item_" + name.lower()).key)
        if flags.get("isZombie"):
            entry["isZombie"] = True
        folders.setdefault(category, []).append({"name": name, "components": [entry]})
    # Only the categories made here are replaced: the vehicles' entries are another script's.
    inventory = next((c for c in entries["children"] if c["name"] == "Inventory"), None)
    if inventory is None:
        inventory = {"name": "Inventory", "children": []}
        entries["children"].append(inventory)
    inventory["children"] = [c for c in inventory["children"] if c["name"] not in folders]
    inventory["children"] += [{"name": cat, "children": items} for cat, items in folders.items()]
    for record in data["InventoryCategories"]:
        if record["name"] in folders:
            record["items"] = [{"ref": f"DataModel/Entries/Inventory/{record['name']}/{i['name']}"}
                               for i in folders[record["name"]]]
    with open(MENU, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")
    print("wrote", len(ITEMS), "items")


if __name__ == "__main__":
    main()
