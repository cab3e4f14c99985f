#!/usr/bin/env python3
"""Writes the map scenes under assets/scenes/ (one per catalogue map id).

Each map is built from a small set of pieces (boxes with a material, cylinders, spheres) put
together into the things a player recognises: barns, silos and fences on the Farm, sandstone
walls, arches and courtyards in Dust2, streets, houses and parked cars in SmallTown, rooms,
stairs and floors in the House. A map is one Python function that fills a `MapBuilder`; the
builder writes the match objects every map needs (spawn points, hidden point, arena, game
controller, camera, match screen, sun and lighting) from the map's data.

Points that other features place things at are lists in each map's data (`hooks`): jetpack
fuel, explosive barrels, kill zones, pickups, flag bases, vehicle spots and zombie spawn
points. A feature adds a builder to `HOOK_BUILDERS`; points without one are written as empty
marker objects under a container named after the list, so regenerating keeps them.

The script checks each spawn point as it writes it: on open ground, inside the map, facing
into the map with the first metres of its view free. A failing point stops the script.

Run it after changing a layout: python3 tools/gen_maps.py
"""
import json
import math
import os

import ctf_content
import gen_aircraft
import gen_explosives
import gen_vehicles
import gen_horses
from arena_content import kill_zone, pickup_generator

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "assets", "scenes")


# ---------------------------------------------------------------------------------------------
# Materials: a texture tiled in world units (metres per tile), a tint and colour variation.

def mat(texture=None, tint="#FFFFFF", metres=2.0, variation=0.0):
    m = {"color": tint}
    if texture:
        m.update({"mainTexture": f"textures/{texture}.png", "mainTextureScale": [1 / metres, 1 / metres],
                  "worldUv": True})
    if variation:
        m["variation"] = variation
    return m


GRASS = mat("grass", metres=4, variation=0.45)
DIRT = mat("dirt", metres=3, variation=0.35)
SAND = mat("sand", metres=4, variation=0.4)
PLASTER = mat("plaster", metres=2, variation=0.15)
SANDSTONE = mat("sandstone", metres=2, variation=0.2)
BRICK = mat("brick", metres=1.6, variation=0.12)
WOOD = mat("wood", metres=1.5)
BARN_WOOD = mat("wood", "#C85A48", metres=2, variation=0.1)
CONCRETE = mat("concrete", metres=3, variation=0.25)
ASPHALT = mat("asphalt", metres=3, variation=0.3)
ROOF = mat("rooftiles", metres=1.2, variation=0.1)
METAL = mat("metal", metres=1.0)
GLASS = {"color": "#3B5566"}
DOOR = mat("wood", "#8A6A50", metres=1.0)
HAY = mat("sand", "#F4D070", metres=0.8, variation=0.2)


def solid(name, pos, size, material, rot=(0, 0, 0), primitive="Cube", collide=True, cast=True):
    comps = []
    if collide:
        # A cylinder is two units tall, a box one: the collider spans the whole trunk, post or silo,
        # not a block floating at its middle that a character walks under and wedges against.
        comps.append({"type": "BoxCollider", "size": [1, 2, 1]} if primitive == "Cylinder" else {"type": "BoxCollider"})
    r = {"type": "MeshRenderer", "primitive": primitive, "material": material}
    if not cast:
        r["shadowCastingMode"] = "Off"
    comps.append(r)
    return {"name": name, "layer": "Ground", "position": list(pos), "rotation": list(rot), "scale": list(size),
            "components": comps}


def group(name, pos, yaw, children):
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0], "children": children}


def blocker(name, pos, size):
    """An invisible wall: keeps players in without hiding the view beyond."""
    return {"name": name, "layer": "Ground", "position": list(pos), "scale": list(size),
            "components": [{"type": "BoxCollider"}]}


# ---------------------------------------------------------------------------------------------
# Pieces in a piece's own frame (x right, z forward, y up; the group turns and places them).

def gable_roof(w, d, h, pitch, material, overhang=0.4):
    """Two tilted slabs meeting over the middle of a w x d building whose walls are h high."""
    p = math.radians(pitch)
    run = w / 2 + overhang
    slab = run / math.cos(p)
    rise = (w / 4) * math.tan(p)
    y = h + rise - overhang / 2 * math.tan(p) + 0.1
    return [solid("RoofL", (-run / 2 + overhang / 2, y, 0), (slab, 0.2, d + 2 * overhang), material, rot=(0, 0, pitch)),
            solid("RoofR", (run / 2 - overhang / 2, y, 0), (slab, 0.2, d + 2 * overhang), material, rot=(0, 0, -pitch))]


def gable(name, z, w, h, pitch, material, t=0.3):
    """The triangle under a gable roof: a cube turned 45 degrees inside a group scaled to the
    triangle, whose lower half hides in the walls below."""
    rise = (w / 2) * math.tan(math.radians(pitch))
    k = math.sqrt(0.5)
    return {"name": name, "position": [0, h, z], "scale": [w / 2 / k, rise / k, t], "children": [
        solid("Face", (0, 0, 0), (1, 1, 1), material, rot=(0, 0, 45), collide=False)]}


GABLE_MESH = "models/props/Gable.obj"


def write_gable_mesh():
    """A triangular prism, base 1 wide from y 0, apex 1 up, 1 deep: a gable that stops at the
    top of its walls, so doorways and windows under it stay open."""
    pts = {"bl": (-0.5, 0, 0), "br": (0.5, 0, 0), "top": (0, 1, 0)}
    faces = []  # corners and the outward normal
    for z, nz in ((0.5, 1), (-0.5, -1)):
        faces.append(([(*pts[k][:2], z) for k in ("bl", "br", "top")], (0, 0, nz)))
    quad = lambda a, b: [(*a[:2], -0.5), (*b[:2], -0.5), (*b[:2], 0.5), (*a[:2], 0.5)]
    slope = 1 / math.sqrt(1.25)
    faces.append((quad(pts["bl"], pts["br"]), (0, -1, 0)))
    faces.append((quad(pts["bl"], pts["top"]), (-slope, 0.5 * slope, 0)))
    faces.append((quad(pts["br"], pts["top"]), (slope, 0.5 * slope, 0)))
    lines, v, vn, fs = ["# made by tools/gen_maps.py", "vt 0 0"], [], [], []
    for corners, n in faces:
        vn.append("vn %.4f %.4f %.4f" % (-n[0], n[1], n[2]))
        for tri in [[corners[0], corners[k], corners[k + 1]] for k in range(1, len(corners) - 1)]:
            a, b, c = tri
            e1 = [b[i] - a[i] for i in range(3)]
            e2 = [c[i] - a[i] for i in range(3)]
            cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
            if sum(cr[i] * n[i] for i in range(3)) < 0:
                b, c = c, b
            # OBJ is right-handed: X mirrored and the corners turned, as the reader turns them back.
            ids = []
            for q in (a, c, b):
                v.append("v %.4f %.4f %.4f" % (-q[0], q[1], q[2]))
                ids.append(len(v))
            fs.append("f " + " ".join("%d/1/%d" % (i, len(vn)) for i in ids))
    path = os.path.join(HERE, "..", "assets", GABLE_MESH)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines + v + vn + fs) + "\n")


def gable_prism(name, z, w, h, pitch, material, t=0.3):
    rise = (w / 2) * math.tan(math.radians(pitch))
    return {"name": name, "layer": "Ground", "position": [0, h, z], "rotation": [0, 0, 0], "scale": [w, rise, t],
            "components": [{"type": "MeshRenderer", "mesh": GABLE_MESH, "material": material}]}


def wall_with_openings(name, length, height, thick, material, openings, axis="x"):
    """A straight wall along its local x from -length/2 to length/2, with openings
    (centre, width, bottom, top) cut as gaps: segments beside them and lintels above."""
    parts, cursor = [], -length / 2
    for i, (c, wdt, bottom, top) in enumerate(sorted(openings)):
        left, right = c - wdt / 2, c + wdt / 2
        if left > cursor:
            parts.append(((cursor + left) / 2, height / 2, left - cursor, height))
        if top < height:
            parts.append((c, (top + height) / 2, wdt, height - top))
        if bottom > 0:
            parts.append((c, bottom / 2, wdt, bottom))
        cursor = right
    if cursor < length / 2:
        parts.append(((cursor + length / 2) / 2, height / 2, length / 2 - cursor, height))
    out = []
    for i, (x, y, sx, sy) in enumerate(parts):
        pos, size = ((x, y, 0), (sx, sy, thick)) if axis == "x" else ((0, y, x), (thick, sy, sx))
        out.append(solid(f"{name}{i}", pos, size, material))
    return out


GLASS_PANE = {"color": "#6F90A4B0", "transparent": True}
# Unlit: the lamp and the windows light a ceiling the sky never reaches.
CEILING = dict(mat("plaster", "#C8C0B2", metres=2), lit=False)
INNER_FLOOR = mat("wood", "#B08A60", metres=1.2)
CEILING_LAMP = {"color": "#FFF2C8", "lit": False}


def furnishing(kind, w, d, h, t):
    """What stands in an open house (a living room) or shed (a workbench), kept off the way
    from the door to the middle of the room."""
    y = 0.1
    wood = lambda col: mat("wood", col, metres=1.0)
    if kind == "shed":
        return [solid("Workbench", (0, y + 0.45, -d / 2 + t / 2 + 0.35), (min(2.0, w - 1.6), 0.9, 0.6), wood("#7A5A40")),
                crate("Crate", (w / 2 - t - 0.45, y, d / 2 - t - 0.6), s=0.7, yaw=10),
                solid("Rake", (-w / 2 + t + 0.1, y + 0.8, -d / 2 + t + 0.3), (0.05, 1.6, 0.05), WOOD, rot=(0, 0, 8),
                      collide=False)]
    return [solid("Table", (-w / 4, y + 0.4, 0), (1.4, 0.8, 1.0), wood("#8A6A48")),
            solid("Sofa", (w / 2 - t - 0.5, y + 0.45, -d / 8), (0.9, 0.9, 2.2), wood("#7A4A5A")),
            solid("Shelf", (0, y + 1.0, -d / 2 + t / 2 + 0.3), (1.6, 2.0, 0.5), wood("#6A5038")),
            solid("Rug", (w / 8, y + 0.005, d / 8), (2.2, 0.01, 1.6), mat("wood", "#9A4A3A", metres=0.5), collide=False,
                  cast=False)]


def house(name, pos, yaw, w, d, h, wall, roof, door_side=1, storeys=1, windows=True, enterable=None):
    """A house: walls, a door on the front (+z, or -z with door_side -1), windows, a roof.
    `enterable` ("room" or "shed") opens the ground storey: a doorway and windows cut through
    the walls, a floor, a ceiling with a lamp and something standing inside; the storeys above
    stay closed."""
    t = 0.3
    fz = door_side * d / 2
    top = h * storeys
    parts = []

    def facade(tag, z, openings):
        return [dict(p, position=[p["position"][0], p["position"][1], z]) for p in
                wall_with_openings(tag, w, top, t, wall, openings)]

    def side(tag, x, openings):
        # Up to the inner faces of the front and back: no slit of daylight in the corners.
        return [dict(p, position=[x, p["position"][1], p["position"][2]]) for p in
                wall_with_openings(tag, d - t, top, t, wall, openings, axis="z")]

    if enterable:
        # The doorway 2.4 high like the House's: the tallest character walks in upright.
        win = lambda c: (c, 1.2, 1.05, 2.15)
        ground_windows = windows
        parts += facade("Front", fz, [(0, 1.2, 0, 2.4)] + ([win(-w / 3), win(w / 3)] if windows else []))
        parts += facade("Back", -fz, [win(-w / 3), win(w / 3)] if windows else [])
        parts += side("Left", -w / 2 + t / 2, [win(-d / 4), win(d / 4)] if windows else [])
        parts += side("Right", w / 2 - t / 2, [win(-d / 4), win(d / 4)] if windows else [])
        # The door stands open into the room, against the wall beside the doorway.
        parts.append(solid("Door", (0.65, 1.1, fz - door_side * (t / 2 + 0.55)), (0.08, 2.15, 1.1), DOOR))
        inner_w, inner_d = w - 2 * t, d - t
        parts.append(solid("Floor", (0, 0.05, 0), (inner_w, 0.1, inner_d), INNER_FLOOR, cast=False))
        parts.append(solid("Ceiling", (0, h - 0.05, 0), (inner_w, 0.1, inner_d), CEILING, cast=False))
        parts.append(solid("Lamp", (0, h - 0.15, 0), (0.5, 0.08, 0.5), CEILING_LAMP, primitive="Cylinder",
                           collide=False, cast=False))
        parts += furnishing(enterable, w, d, h, t)
    else:
        ground_windows = False
        parts += facade("Front", fz, [(0, 1.2, 0, 2.2)])
        parts += facade("Back", -fz, [])
        parts.append(solid("Left", (-w / 2 + t / 2, top / 2, 0), (t, top, d - 2 * t), wall))
        parts.append(solid("Right", (w / 2 - t / 2, top / 2, 0), (t, top, d - 2 * t), wall))
        parts.append(solid("Door", (0, 1.1, fz + 0.1 * door_side), (1.1, 2.15, 0.08), DOOR, collide=True))
    if windows:
        for s in range(storeys):
            y = 1.6 + s * h
            # An open storey's windows are panes in the openings, seen from both sides; a closed
            # storey's are painted on the outside of the wall.
            inset, pane, collide = (0, GLASS_PANE, True) if s == 0 and ground_windows else (0.16, GLASS, False)
            for x in (-w / 3, w / 3):
                parts.append(solid(f"WinF{s}{x:+.0f}", (x, y, fz + inset * door_side), (1.2, 1.1, 0.06), pane,
                                   collide=collide, cast=False if collide else True))
                parts.append(solid(f"SillF{s}{x:+.0f}", (x, y - 0.62, fz + 0.22 * door_side), (1.4, 0.12, 0.2), CONCRETE,
                                   collide=False))
                parts.append(solid(f"WinB{s}{x:+.0f}", (x, y, -fz - inset * door_side), (1.2, 1.1, 0.06), pane,
                                   collide=collide, cast=False if collide else True))
            side_inset = t / 2 if s == 0 and ground_windows else -0.03
            for z in (-d / 4, d / 4):
                parts.append(solid(f"WinL{s}{z:+.0f}", (-w / 2 + side_inset, y, z), (0.06, 1.1, 1.2), pane,
                                   collide=collide, cast=False if collide else True))
                parts.append(solid(f"WinR{s}{z:+.0f}", (w / 2 - side_inset, y, z), (0.06, 1.1, 1.2), pane,
                                   collide=collide, cast=False if collide else True))
    parts += gable_roof(w, d, top, 32, roof)
    make_gable = gable_prism if enterable else gable
    parts += [make_gable("GableF", fz, w - 0.1, top, 32, wall), make_gable("GableB", -fz, w - 0.1, top, 32, wall)]
    return group(name, pos, yaw, parts)


def barn(name, pos, yaw):
    w, d, h = 12, 16, 5
    parts = wall_with_openings("Front", w, h, 0.3, BARN_WOOD, [(0, 4.5, 0, 3.6)])
    parts = [dict(p, position=[p["position"][0], p["position"][1], d / 2]) for p in parts]
    back = wall_with_openings("Back", w, h, 0.3, BARN_WOOD, [(0, 4.5, 0, 3.6)])
    parts += [dict(p, position=[p["position"][0], p["position"][1], -d / 2]) for p in back]
    parts.append(solid("Left", (-w / 2, h / 2, 0), (0.3, h, d), BARN_WOOD))
    parts.append(solid("Right", (w / 2, h / 2, 0), (0.3, h, d), BARN_WOOD))
    parts += gable_roof(w, d, h, 38, METAL, overhang=0.6)
    parts += [gable("GableF", d / 2, w - 0.1, h, 38, BARN_WOOD), gable("GableB", -d / 2, w - 0.1, h, 38, BARN_WOOD)]
    # White trim around the big doors: the barn's face from afar.
    for x in (-2.35, 2.35):
        parts.append(solid(f"Trim{x:+.0f}", (x, 1.8, d / 2 + 0.2), (0.25, 3.6, 0.1), mat(tint="#EEEEE6"), collide=False))
    parts.append(solid("TrimTop", (0, 3.7, d / 2 + 0.2), (4.95, 0.25, 0.1), mat(tint="#EEEEE6"), collide=False))
    # Hay bales and a loft inside: cover at two heights.
    parts.append(solid("Loft", (-3.5, 2.6, -3), (4.4, 0.3, 9), WOOD))
    parts.append(solid("LoftRamp", (-3.5, 1.25, 4.0), (2.0, 0.25, 5.4), WOOD, rot=(-28, 0, 0)))
    for i, (x, z) in enumerate([(3, -5), (3, -3.6), (3.8, 4), (-3.4, -6)]):
        parts.append(solid(f"Bale{i}", (x, 0.55, z), (1.2, 1.1, 1.3), HAY))
    return group(name, pos, yaw, parts)


def silo(name, pos, r=2.2, h=12):
    return group(name, pos, 0, [
        solid("Body", (0, h / 2, 0), (2 * r, h / 2, 2 * r), METAL, primitive="Cylinder"),
        solid("Cap", (0, h, 0), (2 * r, 1.6, 2 * r), mat(tint="#B8BCC0"), primitive="Sphere", collide=False),
        solid("Ladder", (0, h / 2, r + 0.05), (0.5, h, 0.1), mat(tint="#606060"), collide=False),
    ])


def fence(name, a, b, h=1.1, material=WOOD):
    """Posts and two rails from a to b (x, z): cover a crouching player can shoot over."""
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    n = max(1, int(length / 2.5))
    parts = [solid("RailLow", (0, h * 0.4, 0), (0.08, 0.14, length), material, cast=False),
             solid("RailHigh", (0, h * 0.85, 0), (0.08, 0.14, length), material)]
    for i in range(n + 1):
        parts.append(solid(f"Post{i}", (0, h / 2, -length / 2 + i * length / n), (0.16, h, 0.16), material, collide=False))
    return group(name, ((ax + bx) / 2, 0, (az + bz) / 2), yaw, parts)


def tree(name, pos, h=6.0, crown="#3F7A32"):
    return group(name, pos, 0, [
        solid("Trunk", (0, h * 0.3, 0), (0.5, h * 0.3, 0.5), mat("wood", "#7A5A40", metres=0.6), primitive="Cylinder"),
        solid("Crown", (0, h * 0.72, 0), (h * 0.55, h * 0.55, h * 0.55), mat("grass", crown, metres=1.2), primitive="Sphere",
              collide=False),
    ])


def billboard(name, pos, yaw, url="https://www.example.org/pocket-arena"):
    """A board on two posts that opens its link when our player shoots it (AdsCanvas). Only the
    board, high over the heads, collides: the ground below stays as it was for the navigation."""
    board = solid("Board", (0, 4.2, 0), (6, 3, 0.2), {"color": "#E8A317"})
    board["components"].append({"type": "AdsCanvas", "url": url})
    return group(name, pos, yaw, [
        board,
        solid("Band", (0, 4.2, 0.11), (6, 1, 0.02), {"color": "#3C78FF"}, collide=False),
        solid("PostL", (-2.6, 1.4, 0), (0.2, 2.8, 0.2), WOOD, collide=False),
        solid("PostR", (2.6, 1.4, 0), (0.2, 2.8, 0.2), WOOD, collide=False),
    ])


def crate(name, pos, s=1.2, yaw=0):
    return solid(name, (pos[0], pos[1] + s / 2, pos[2]), (s, s, s), mat("wood", "#D8B890", metres=s), rot=(0, yaw, 0))


def car(name, pos, yaw, color):
    paint = {"color": color}
    parts = [solid("Body", (0, 0.75, 0), (1.8, 0.8, 4.2), paint),
             solid("Cabin", (0, 1.45, -0.3), (1.6, 0.65, 2.2), GLASS),
             solid("Roof", (0, 1.8, -0.3), (1.62, 0.08, 2.0), paint, collide=False)]
    for i, (x, z) in enumerate([(-0.85, 1.35), (0.85, 1.35), (-0.85, -1.35), (0.85, -1.35)]):
        parts.append(solid(f"Wheel{i}", (x, 0.36, z), (0.72, 0.12, 0.72), {"color": "#1E1E1E"}, rot=(0, 0, 90),
                           primitive="Cylinder", collide=False))
    return group(name, pos, yaw, parts)


def arch(name, pos, yaw, span=4.0, h=5.0, depth=1.2, material=SANDSTONE):
    """Two piers and a lintel with a stepped crown: a gate between two parts of town."""
    return group(name, pos, yaw, [
        solid("PierL", (-span / 2 - 0.6, h / 2, 0), (1.2, h, depth), material),
        solid("PierR", (span / 2 + 0.6, h / 2, 0), (1.2, h, depth), material),
        solid("Lintel", (0, h - 0.5, 0), (span + 2.4, 1.0, depth), material),
        solid("Crown", (0, h + 0.25, 0), (span * 0.7, 0.5, depth * 0.8), material),
        solid("KeyL", (-span / 2 + 0.25, h - 1.25, 0), (0.5, 0.5, depth), material),
        solid("KeyR", (span / 2 - 0.25, h - 1.25, 0), (0.5, 0.5, depth), material),
    ])


# ---------------------------------------------------------------------------------------------
# A map under construction: pieces, footprints for the spawn checks, and the hook lists.

HOOK_BUILDERS = {
    "fuel": lambda i, p: {"name": f"JPFuel{i}", "tag": "JPFuel", "position": [p[0], 0.6, p[1]], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
        {"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#FFC020"}}]},
    # Scene views of their own, from 401 up (scene view ids are 1..499).
    "barrels": lambda i, p: gen_explosives.explosive_barrel(f"ExplosiveBarrel{i}", (p[0], 0, p[1]), 401 + i),
    # Kill zones (tools/arena_content.py); the pickup points stay plain, the map's generator uses them.
    "killZones": kill_zone,
    # Capture the flag's bases and points (tools/ctf_content.py); the flags follow in scene().
    "flagBases": ctf_content.flag_base,
    # Drivable vehicles (tools/gen_vehicles.py), scene views from 301 up.
    "vehicleSpots": lambda i, p: gen_vehicles.scene_vehicle(i, p, "VehicleSpots"),
    # Horses to ride (tools/gen_horses.py), scene views from 380 up; (x, z, yaw).
    "horseSpots": lambda i, p: gen_horses.scene_horse(i, p, "HorseSpots"),
}

HOOK_CONTAINERS = {"fuel": "FuelPickups", "barrels": "ExplosiveBarrels", "killZones": "KillZones",
                   "pickups": "PickupPoints", "flagBases": "FlagBases", "vehicleSpots": "VehicleSpots",
                   "horseSpots": "HorseSpots"}


# Small pieces that only dress a bigger one (fence posts, wheels, bare branches): a weak phone
# goes without them. They never collide, so the map plays the same.
DETAIL_PIECES = ("Post", "Wheel", "Branch")


def has_collider(obj):
    return any(c["type"].endswith("Collider") for c in obj.get("components", [])) or \
        any(has_collider(ch) for ch in obj.get("children", []))


def has_renderer(obj):
    return any(c["type"] == "MeshRenderer" for c in obj.get("components", [])) or \
        any(has_renderer(ch) for ch in obj.get("children", []))


def device_tiers(objs):
    """The device tier's parts: the lighting's switch, a ContentOptimizer on every drawn root
    (its shadows off on a weak phone) and on the detail pieces (gone there). Networked objects
    (the flags) are left as they are: every peer must hold the same components on them."""
    for o in objs:
        if o.get("name") == "Lighting":
            o["components"].append({"type": "WeakDeviceLighting"})
        elif has_renderer(o) and not any(c["type"] == "NetworkView" for c in o.get("components", [])):
            o.setdefault("components", []).append({"type": "ContentOptimizer"})
            for ch in o.get("children", []):
                if ch["name"].startswith(DETAIL_PIECES) and not has_collider(ch):
                    ch["components"].append({"type": "ContentOptimizer", "DestroyIfWeakDevice": True})


class MapBuilder:
    def __init__(self, name, half):
        self.name, self.half = name, half
        self.objects = []
        self.blocks = []  # (x0, z0, x1, z1, top) footprints that block walking and the view
        self.spawns = {"SpawnPoints": [], "TeamASpawnPoints": [], "TeamBSpawnPoints": [], "ZombieSpawnPoints": []}
        self.hooks = {k: [] for k in HOOK_CONTAINERS}
        # The vehicle spots' kinds in turn ("Car", "Moto", "Tank"); none: a motorbike every third.
        self.vehicle_kinds = None
        self.decals = 0
        self.clear = {}
        # A map walked by bots and zombies: its arena asks for a navigation mesh, which
        # tools/bake_navmeshes.sh must bake beside the scene after every change.
        self.nav_mesh = False
        # An overhead map on the match screen: the height its camera hovers above our character.
        self.minimap_height = None

    def add(self, obj, footprint=None, top=3.0):
        self.objects.append(obj)
        if footprint:
            self.block(*footprint, top=top)
        return obj

    def block(self, x0, z0, x1, z1, top=3.0):
        self.blocks.append((min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1), top))

    def block_rect(self, cx, cz, w, d, yaw=0, top=3.0):
        """The footprint of a w x d piece turned by yaw (0, 90, 180, 270) around its centre."""
        if int(round(yaw)) % 180 == 90:
            w, d = d, w
        self.block(cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2, top)

    def spawn(self, container, x, z, toward=None, yaw=None, y=0.1, clear=8.0):
        """A spawn point facing `toward` (default the centre) with `clear` metres free ahead."""
        if yaw is None:
            tx, tz = toward if toward is not None else (0, 0)
            yaw = math.degrees(math.atan2(tx - x, tz - z)) % 360
        self.spawns[container].append((x, y, z, round(yaw, 1)))
        self.clear[(container, len(self.spawns[container]) - 1)] = clear

    def check_spawns(self):
        errors = []
        for container, pts in self.spawns.items():
            for i, (x, y, z, yaw) in enumerate(pts):
                where = f"{self.name} {container}{i} at ({x}, {z})"
                if abs(x) > self.half - 1.5 or abs(z) > self.half - 1.5:
                    errors.append(f"{where}: outside the map")
                for (x0, z0, x1, z1, top) in self.blocks:
                    if top > y + 0.3 and x0 - 0.6 < x < x1 + 0.6 and z0 - 0.6 < z < z1 + 0.6:
                        errors.append(f"{where}: inside or against a solid piece")
                dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
                if dx * -x + dz * -z < 0 and (x * x + z * z) > 4:
                    errors.append(f"{where}: faces out of the map")
                steps = int(self.clear[(container, i)] * 2)
                ahead = [s for s in [k * 0.5 for k in range(1, steps + 1)]  # the first metres at eye height
                         if any(top > y + 1.4 and x0 < x + dx * s < x1 and z0 < z + dz * s < z1
                                for (x0, z0, x1, z1, top) in self.blocks)]
                if ahead:
                    errors.append(f"{where}: a wall {ahead[0]} m ahead fills the view")
        if errors:
            raise SystemExit("\n".join(errors))

    def scene(self, look):
        objs = [
            {"name": "Sun", "rotation": [look["sunPitch"], look["sunYaw"], 0], "components": [
                {"type": "Light", "intensity": look.get("sunIntensity", 1.1), "color": look.get("sunColor", "#FFF4E0"),
                 "shadows": "Soft", "shadowStrength": look.get("shadowStrength", 0.85)}]},
            {"name": "Lighting", "components": [{
                "type": "SceneLighting", "ambientLight": look["ambient"], "groundAmbient": look["groundAmbient"],
                "skyColor": look["sky"], "horizonColor": look["horizon"], "fogDensity": look["fog"],
                "shadowDistance": look.get("shadowDistance", 45)}]},
        ] + self.objects
        device_tiers(objs)
        h = self.half
        for i, (x, z, sx, sz) in enumerate([(0, h, 2 * h, 1), (0, -h, 2 * h, 1), (h, 0, 1, 2 * h), (-h, 0, 1, 2 * h)]):
            objs.append(blocker(f"Bound{i}", (x, 10, z), (sx, 20, sz)))
        self.check_spawns()
        for container, pts in self.spawns.items():
            if container == "ZombieSpawnPoints" and not pts:
                continue
            objs.append({"name": container, "children": [
                {"name": f"{container}{i}", "position": [x, y, z], "rotation": [0, yaw, 0]}
                for i, (x, y, z, yaw) in enumerate(pts)]})
        objs.append({"name": "HiddenPoint", "position": [0, 150, 0]})
        for hook, pts in self.hooks.items():
            if not pts:
                continue
            build = HOOK_BUILDERS.get(hook)
            if hook == "vehicleSpots":
                build = lambda i, p: gen_vehicles.scene_vehicle(i, p[:2], "VehicleSpots", yaw=p[2] if len(p) > 2 else 0,
                                                                kinds=self.vehicle_kinds)
            children = [build(i, p) if build else {"name": f"{HOOK_CONTAINERS[hook]}{i}", "position": [p[0], 0, p[1]]}
                        for i, p in enumerate(pts)]
            container = {"name": HOOK_CONTAINERS[hook], "children": children}
            # The container, not its networked children (vehicles), carries the tier: their
            # shadows go on a weak phone while every peer keeps the same components on them.
            if has_renderer(container):
                container["components"] = [{"type": "ContentOptimizer"}]
            objs.append(container)
        if self.hooks["pickups"]:
            objs.append(pickup_generator(HOOK_CONTAINERS["pickups"]))
        if len(self.hooks["flagBases"]) >= 2:
            objs += ctf_content.capture_the_flag(HOOK_CONTAINERS["flagBases"], self.hooks["flagBases"])
        arena = {"type": "ArenaScript", "RespawnPointsContainer": {"ref": "SpawnPoints"},
                 "TeamAPointsContainer": {"ref": "TeamASpawnPoints"},
                 "TeamBPointsContainer": {"ref": "TeamBSpawnPoints"}, "HiddenPoint": {"ref": "HiddenPoint"}}
        if self.spawns["ZombieSpawnPoints"]:
            arena["ZombieRespawnPointsContainer"] = {"ref": "ZombieSpawnPoints"}
        if self.nav_mesh:
            arena["isNavMeshArena"] = True
        objs.append({"name": "Arena", "components": [arena]})
        objs.append({"template": "GameController"})
        # Until the local character exists the main camera overlooks the map from a corner; then
        # the first-person camera takes it onto the character (the third-person one is switched
        # on by the controls); the switcher hands it to the killer camera while our character is dead.
        orbit = round(math.sqrt(2 * (h * 0.95) ** 2 + (h * 0.75) ** 2), 2)
        objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [-h * 0.95, h * 0.75, -h * 0.95],
                     "rotation": [34, 45, 0], "components": [
                         {"type": "Camera", "fieldOfView": 60, "farClipPlane": 400},
                         {"type": "FPSCamera"},
                         {"type": "TPSCamera", "enabled": False},
                         {"type": "KillerCamera", "enabled": False},
                         {"type": "CarCamera", "enabled": False},
                         {"type": "HeliCamera", "enabled": False},
                         {"type": "HorseCamera", "enabled": False},
                         # On a desktop the overview turns about the map's centre while the right
                         # mouse button is held, until our character's own view takes over.
                         {"type": "MouseOrbit2", "target": {"ref": "OverviewPivot"}, "distance": orbit,
                          "distanceMin": 10, "distanceMax": 2.5 * h, "yMinLimit": 10, "yMaxLimit": 80},
                         {"type": "CarOrPlayerSwitcher", "fpsCam": {"ref": "Main Camera"},
                          "tpsCam": {"ref": "Main Camera"}, "killerCamera": {"ref": "Main Camera"},
                          "carCamera": {"ref": "Main Camera"}, "heliCamera": {"ref": "Main Camera"},
                          "horseCamera": {"ref": "Main Camera"},
                          "cam": {"ref": "Main Camera"}}]})
        objs.append({"name": "OverviewPivot", "position": [0, 2, 0]})
        if self.minimap_height:
            objs.append(minimap_camera(self.minimap_height, look))
        objs.append({"template": "MatchScreen"})
        objs.append({"template": "CombatHUD"})
        objs.append({"template": "KillerWindow"})
        return {"objects": objs}


# The overhead map's place on the screen (fractions from the bottom left): the upper right,
# under the camera buttons; the match screen frames the same place (tools/gen_match_screen.py).
MINIMAP_RECT = {"x": 0.852, "y": 0.512, "width": 0.133, "height": 0.236}


def minimap_camera(height, look):
    """Hovers above our character, north up; drawn after the main camera into its corner."""
    return {"name": "MiniMapCamera", "position": [0, height, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 1, "farClipPlane": height + 20, "depth": 1,
         "clearFlags": "SolidColor", "backgroundColor": look["sky"], "rect": MINIMAP_RECT},
        {"type": "MiniMapCamera", "height": height}]}


def ground(m, material, half, name="Ground"):
    m.add(solid(name, (0, -0.5, 0), (half * 2, 1, half * 2), material, cast=False))
    # The land goes on past the bounds, so the horizon is land fading into the fog, not a void.
    m.add(solid("Surroundings", (0, -0.52, 0), (half * 8, 1, half * 8), material, collide=False, cast=False))


def decal(m, name, pos, size, material, yaw=0):
    """A flat patch a hair above the ground (a path, a field, a road): seen, not felt."""
    # Overlapping patches sit at different heights so neither flickers through the other.
    m.decals += 1
    m.add(solid(name, (pos[0], 0.01 + 0.004 * (m.decals % 4), pos[1]), (size[0], 0.02, size[1]), material,
                rot=(0, yaw, 0), collide=False, cast=False))


# ---------------------------------------------------------------------------------------------
# Farm: a farmyard between a red barn and a farmhouse, silos, fenced fields of crops and hay,
# a pond, an orchard; team A comes from the fields in the south, team B from the orchard in
# the north. Open fights across the fields, close ones in and around the barn.

def farm():
    h = 42
    m = MapBuilder("Farm", h)
    ground(m, GRASS, h)
    # The farm track from south to north and the yard of packed earth in the middle.
    decal(m, "Track", (0, 0), (4, 2 * h - 2), DIRT)
    decal(m, "Yard", (0, 2), (26, 20), DIRT)
    decal(m, "TrackEast", (20, 2), (28, 3.5), DIRT)
    # The barn on the west of the yard, doors facing east into it; the farmhouse on the east.
    m.add(barn("Barn", (-16, 0, 4), 90))
    for x0, z0, x1, z1 in [(-24.3, -2, -7.7, -1.4), (-24.3, 9.4, -7.7, 10)]:
        m.block(x0, z0, x1, z1, top=5)
    m.block(-24.3, -2, -23.7, 10, top=5)
    m.block(-8.3, -2, -7.7, 1.6, top=5)
    m.block(-8.3, 6.4, -7.7, 10, top=5)
    m.add(house("Farmhouse", (16, 0, 10), 270, 9, 8, 3.2, PLASTER, ROOF, storeys=2, enterable="room"))
    m.block_rect(16, 10, 9, 8, yaw=270, top=7)
    m.add(silo("SiloA", (-22, 0, 18)))
    m.add(silo("SiloB", (-16.5, 0, 19), r=1.8, h=10))
    m.block(-24.5, 15.5, -19.5, 20.5, top=12)
    m.block(-18.5, 17, -14.5, 21, top=10)
    # A tractor and a trailer in the yard: cover at car height.
    m.add(group("Tractor", (3, 0, 8), 30, [
        solid("Body", (0, 1.0, 0.6), (1.6, 1.2, 2.4), {"color": "#2E7D32"}),
        solid("Cab", (0, 2.2, -0.6), (1.4, 1.3, 1.4), GLASS),
        solid("CabRoof", (0, 2.9, -0.6), (1.6, 0.1, 1.6), {"color": "#2E7D32"}, collide=False),
        solid("BigWheelL", (-1.0, 0.8, -0.7), (1.6, 0.25, 1.6), {"color": "#222222"}, rot=(0, 0, 90), primitive="Cylinder"),
        solid("BigWheelR", (1.0, 0.8, -0.7), (1.6, 0.25, 1.6), {"color": "#222222"}, rot=(0, 0, 90), primitive="Cylinder"),
        solid("WheelL", (-0.9, 0.5, 1.4), (1.0, 0.2, 1.0), {"color": "#222222"}, rot=(0, 0, 90), primitive="Cylinder"),
        solid("WheelR", (0.9, 0.5, 1.4), (1.0, 0.2, 1.0), {"color": "#222222"}, rot=(0, 0, 90), primitive="Cylinder"),
    ]))
    m.block(1.4, 5.8, 4.6, 10.2, top=3)
    m.add(group("Trailer", (6.5, 0, -1), 0, [
        solid("Bed", (0, 0.9, 0), (2.4, 0.3, 4.5), WOOD),
        solid("SideL", (-1.15, 1.4, 0), (0.1, 0.8, 4.5), WOOD),
        solid("SideR", (1.15, 1.4, 0), (0.1, 0.8, 4.5), WOOD),
        solid("Hay", (0, 1.5, 0.3), (2.0, 0.9, 3.2), HAY),
        solid("Axle", (0, 0.45, 0), (2.4, 0.5, 0.6), {"color": "#333333"}),
    ]))
    m.block(5.2, -3.3, 7.8, 1.3, top=2)
    # Troughs, bales and crates scattered in the yard.
    for i, (x, z, yaw) in enumerate([(-4, -4, 0), (4, 14, 0)]):
        m.add(solid(f"Trough{i}", (x, 0.4, z), (3, 0.8, 1), METAL, rot=(0, yaw, 0)))
        m.block_rect(x, z, 3, 1, yaw, top=0.8)
    for i, (x, z) in enumerate([(-6, 10), (-5, 11.4), (10, -6), (-2, 12), (11.2, -7)]):
        m.add(solid(f"YardBale{i}", (x, 0.55, z), (1.3, 1.1, 1.3), HAY, rot=(0, 20 * i, 0)))
        m.block_rect(x, z, 1.6, 1.6, top=1.1)
    m.add(group("HayStack", (-6, 0, 16), 0, [
        solid(f"Bale{i}", (x, y, z), (1.3, 1.1, 2.4), HAY)
        for i, (x, y, z) in enumerate([(-1.4, 0.55, 0), (0, 0.55, 0), (1.4, 0.55, 0), (-0.7, 1.65, 0), (0.7, 1.65, 0),
                                       (0, 2.75, 0)])]))
    m.block(-8.2, 14.6, -3.8, 17.4, top=3.3)
    # Fields in the south-west and south-east: fenced, with crop rows to crouch in.
    for side, cx in (("W", -24), ("E", 24)):
        decal(m, f"Field{side}", (cx, -24), (26, 24), mat("dirt", "#8A6A48", metres=3, variation=0.3))
        for r in range(7):
            x = cx - 10.5 + r * 3.5
            m.add(solid(f"Crop{side}{r}", (x, 0.45, -24), (1.2, 0.9, 20), mat("sand", "#E8C860", metres=1.0, variation=0.5),
                        cast=False))
            m.block(x - 0.6, -34, x + 0.6, -14, top=0.9)
        m.add(fence(f"Fence{side}N", (cx - 13, -11.5), (cx + 13, -11.5)))
        m.add(fence(f"Fence{side}O", (cx - 13 * (1 if cx < 0 else -1), -11.5), (cx - 13 * (1 if cx < 0 else -1), -37)))
    # The pond in the north-east and the orchard in the north-west.
    m.add(solid("PondBank", (22, 0.15, 28), (15, 0.3, 10), mat("dirt", "#6E5A40", metres=2), cast=False))
    pond = solid("Pond", (22, 0.31, 28), (13, 0.02, 8), mat("plaster", "#3E6E8C", metres=3), collide=False, cast=False)
    pond["components"].append({"type": "TextureTilingAnimator", "texOffsetSpeed": [0.0004, 0.0002]})
    m.add(pond)
    for i in range(3):
        for j in range(4):
            x, z = -34 + j * 6, 26 + i * 6
            m.add(tree(f"Apple{i}{j}", (x, 0, z), h=5.0 + (i + j) % 3 * 0.6, crown="#4E8A38"))
            m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, top=5)
    # A tree line around the edge: the map's frame from every spawn.
    for k in range(16):
        a = k / 16 * 2 * math.pi
        x, z = (h - 3) * math.cos(a), (h - 3) * math.sin(a)
        if abs(x) < 8 and z < 0:
            continue
        x = max(-h + 3, min(h - 3, x * 1.3))
        z = max(-h + 3, min(h - 3, z * 1.3))
        m.add(tree(f"Edge{k}", (x, 0, z), h=8 + k % 3))
        m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, top=8)
    m.add(fence("FenceSouth", (-38, -38.5), (38, -38.5), h=1.3))
    m.add(billboard("Billboard", (-16, 0, -40.5), 0))
    # Team A in the track between the southern fields, team B in the orchard's shade.
    for x in (-5.5, -3.5, 3.5, 5.5):
        m.spawn("TeamASpawnPoints", x, -34, toward=(x, 0))
    for x in (-6, -2, 2, 6):
        m.spawn("TeamBSpawnPoints", x, 36, toward=(x, 0))
    for x, z, toward in [(0, -20, (0, 0)), (16, -8, (0, 0)), (-4, 4, (10, 4)), (0, 22, (0, 0)), (14, 22, (0, 0)),
                         (-30, -10, (-10, -20)), (30, -4, (0, 0)), (-12, 32, (0, 0))]:
        m.spawn("SpawnPoints", x, z, toward=toward)
    for x, z in [(-38, -8), (38, 12), (10, 38), (-20, -36), (20, -36)]:
        m.spawn("ZombieSpawnPoints", x, z)
    m.hooks["fuel"] = [(0, 14), (-28, 10), (28, -8)]
    # Team A's flag beside the south-west field, out of its spawn's view; team B's between the silos
    # and the orchard; the barn stands between them.
    m.hooks["flagBases"] = [(-10, -26), (-12, 23)]
    # A car and a motorbike by the barn, off the yard's lines of fire.
    m.hooks["vehicleSpots"] = [(12, 3), (26, 2)]
    # Horses: one beside each end of team A's row of spawns, out of the view of a player who
    # starts there facing north, turned a little so a ride north passes the trough, the barn's
    # corner, the trailer and the tractor; one by team B's way in.
    m.hooks["horseSpots"] = [(-9, -33, 5), (9, -33, -12), (-10.5, 36.5, 180)]
    m.minimap_height = 36
    m.hooks["pickups"] = [(-12, -6), (12, 18), (-24, -12), (24, -12)]
    # The pond is deep: whoever walks in drowns (the map draws the water).
    m.hooks["killZones"] = [(22, 28, 13, 8, None)]
    return m.scene({"sunPitch": 48, "sunYaw": -35, "sunColor": "#FFF2D8", "ambient": "#8FA6C8",
                    "groundAmbient": "#6A5E48", "sky": "#4A86D0", "horizon": "#B8D4EE", "fog": 0.005})


# ---------------------------------------------------------------------------------------------
# Dust2: a sandstone desert town of two bomb-site courtyards joined by a long street, a middle
# lane and arches; team A starts in the south, team B in the north. Long sight lines down the
# street, corners and crates in the courtyards.

def dust2():
    h = 42
    m = MapBuilder("Dust2", h)
    ground(m, SAND, h)
    decal(m, "Street", (0, 0), (8, 70), mat("sandstone", "#D8C090", metres=3, variation=0.3))
    decal(m, "PlazaA", (-22, 18), (20, 18), mat("concrete", "#D8C8A0", metres=3, variation=0.3))
    decal(m, "PlazaB", (22, 18), (20, 18), mat("concrete", "#D8C8A0", metres=3, variation=0.3))
    wall_h = 5.5

    def wall(name, x0, z0, x1, z1, hgt=wall_h, thick=1.0, material=SANDSTONE):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        sx, sz = (abs(x1 - x0) or thick), (abs(z1 - z0) or thick)
        m.add(solid(name, (cx, hgt / 2, cz), (sx, hgt, sz), material))
        m.block(cx - sx / 2, cz - sz / 2, cx + sx / 2, cz + sz / 2, top=hgt)

    # Blocks of houses that make the lanes: flat roofs, plaster and sandstone, dark doorways.
    blocks = [(-22, -6, 14, 10, 7, PLASTER), (22, -6, 14, 10, 6, SANDSTONE), (-10, 32, 10, 8, 6.5, SANDSTONE),
              (10, 32, 10, 8, 7.5, PLASTER), (-34, 2, 6, 14, 8, SANDSTONE), (34, 2, 6, 14, 8, PLASTER),
              (-12, -26, 10, 8, 6, SANDSTONE), (12, -26, 10, 8, 6.5, PLASTER)]
    for i, (x, z, w, d, hh, mtl) in enumerate(blocks):
        parts = [solid("Block", (0, hh / 2, 0), (w, hh, d), mtl),
                 solid("Parapet", (0, hh + 0.3, 0), (w + 0.3, 0.6, d + 0.3), mtl, collide=False)]
        faces = [(0, d / 2 + 0.03, True), (0, -d / 2 - 0.03, True), (w / 2 + 0.03, 0, False), (-w / 2 - 0.03, 0, False)]
        for k, (dx, dz, along_x) in enumerate(faces):
            size = (1.4, 2.4, 0.06) if along_x else (0.06, 2.4, 1.4)
            parts.append(solid(f"Doorway{k}", (dx, 1.2, dz), size, {"color": "#2A2018"}, collide=False))
            wx, wz = (dx + w / 4, dz) if along_x else (dx, dz + d / 4)
            wsize = (0.9, 0.9, 0.06) if along_x else (0.06, 0.9, 0.9)
            parts.append(solid(f"Window{k}", (wx, hh - 1.6, wz), wsize, {"color": "#2A2018"}, collide=False))
        m.add(group(f"Houses{i}", (x, 0, z), 0, parts))
        m.block(x - w / 2, z - d / 2, x + w / 2, z + d / 2, top=hh)
    # Courtyard walls with gaps, arches into the courtyards and the middle.
    wall("CourtAWallS", -32, 9, -18, 9)
    wall("CourtAWallE", -12, 9, -12, 22, hgt=4)
    wall("CourtBWallS", 18, 9, 32, 9)
    wall("CourtBWallW", 12, 9, 12, 22, hgt=4)
    m.add(arch("ArchA", (-15, 0, 9), 0))
    m.block(-18.8, 8.4, -16.4, 9.6, top=5)
    m.block(-13.6, 8.4, -11.2, 9.6, top=5)
    m.add(arch("ArchB", (15, 0, 9), 0))
    m.block(11.2, 8.4, 13.6, 9.6, top=5)
    m.block(16.4, 8.4, 18.8, 9.6, top=5)
    m.add(arch("ArchMid", (0, 0, -14), 0, span=6, h=6))
    m.block(-4.2, -14.6, -3.0, -13.4, top=6)
    m.block(3.0, -14.6, 4.2, -13.4, top=6)
    # Low walls along the street: waist-high cover with gaps.
    for i, (x, z0, z1) in enumerate([(-5.5, -10, -2), (5.5, 2, 10), (-5.5, 14, 22), (5.5, -22, -16)]):
        wall(f"LowWall{i}", x, z0, x, z1, hgt=1.1, thick=0.6, material=mat("sandstone", "#C8A878", metres=1.5))
    # Crates: stacks in the courtyards (the sites) and singles along the lanes.
    stacks = [(-24, 16), (-20, 21), (22, 15), (26, 20), (-8, -6), (9, 18), (-28, -18), (28, -16)]
    for i, (x, z) in enumerate(stacks):
        m.add(crate(f"Crate{i}", (x, 0, z), 1.4, yaw=10 * i))
        if i % 2 == 0:
            m.add(crate(f"CrateTop{i}", (x + 0.2, 1.4, z - 0.1), 1.0, yaw=35 + 10 * i))
        m.block_rect(x, z, 1.8, 1.8, top=2.4 if i % 2 == 0 else 1.4)
    for i, (x, z) in enumerate([(-2, 26), (-9, -34)]):
        m.add(solid(f"Cart{i}", (x, 0.7, z), (1.8, 1.4, 3.0), WOOD))
        m.block_rect(x, z, 1.8, 3.0, top=1.4)
    # Palms: tall landmarks over the roofs.
    for i, (x, z) in enumerate([(-22, 24), (22, 24), (-2, 6), (30, -30)]):
        m.add(group(f"Palm{i}", (x, 0, z), 0, [
            solid("Trunk", (0, 4, 0), (0.45, 4, 0.45), mat("wood", "#9A7A58", metres=0.5), primitive="Cylinder"),
            solid("Leaves", (0, 8.2, 0), (4.5, 0.8, 4.5), mat("grass", "#5E8A34", metres=1), primitive="Sphere", collide=False)]))
        m.block(x - 0.3, z - 0.3, x + 0.3, z + 0.3, top=8)
    for x in (-4, -1.5, 1.5, 4):
        m.spawn("TeamASpawnPoints", x, -36, toward=(x * 0.5, 0))
    for x in (-4, -1.5, 1.5, 4):
        m.spawn("TeamBSpawnPoints", x, 37, toward=(x * 0.5, 0))
    for x, z, toward in [(-22, 14, (0, 0)), (20, 20, (15, 9)), (0, -6, (0, 0)), (-20, -18, (0, 0)), (20, -18, (0, 0)),
                         (-28, 30, (0, 0)), (28, 30, (0, 0)), (0, 20, (0, 0))]:
        m.spawn("SpawnPoints", x, z, toward=toward)
    m.hooks["fuel"] = [(0, 0), (-22, 18), (22, 18)]
    # Team A's flag in the south-west corner, team B's in the courtyard's north end: off the
    # street's long sight line (the courtyard wall stands between) and away from the team spawns.
    m.hooks["flagBases"] = [(-28, -26), (26, 30)]
    m.hooks["pickups"] = [(-8, 2), (8, -2), (-26, 12), (26, 12)]
    m.hooks["barrels"] = [(-4, -20), (4, 24), (-16, 16), (16, 20)]
    return m.scene({"sunPitch": 58, "sunYaw": 20, "sunColor": "#FFE8C0", "sunIntensity": 1.25, "ambient": "#B4A890",
                    "groundAmbient": "#9A7A50", "sky": "#6A9AD0", "horizon": "#E6D6B8", "fog": 0.006})


# ---------------------------------------------------------------------------------------------
# SmallTown: a crossroads of asphalt streets with pavements, brick and plaster houses with
# doors and windows, a church tower, a square with a fountain, parked cars; streets wide
# enough for vehicles. Team A comes from the south end of the main street, team B from the north.

def smalltown():
    h = 46
    m = MapBuilder("SmallTown", h)
    ground(m, GRASS, h)
    decal(m, "MainStreet", (0, 0), (10, 2 * h - 2), ASPHALT)
    decal(m, "CrossStreet", (0, 4), (2 * h - 2, 10), ASPHALT)
    for i, (x, z, w, d) in enumerate([(-6.5, 0, 3, 2 * h - 2), (6.5, 0, 3, 2 * h - 2), (0, -1.5, 2 * h - 2, 3),
                                      (0, 9.5, 2 * h - 2, 3)]):
        m.add(solid(f"Pavement{i}", (x, 0.06, z), (w, 0.12, d), CONCRETE, cast=False))
    # Centre lines.
    for k in range(-8, 9):
        if abs(k * 5 - 4) > 6:
            decal(m, f"Line{k + 8}", (0, k * 5), (0.2, 2.2), {"color": "#E8E0C0"})
    colours = [(BRICK, ROOF), (PLASTER, ROOF), (mat("plaster", "#E8D0A0", metres=2, variation=0.15), ROOF),
               (BRICK, mat("rooftiles", "#707880", metres=1.2)), (mat("plaster", "#B8D0D8", metres=2, variation=0.15), ROOF)]
    houses = [(-16, -12, 0, 10, 8), (-16, -28, 0, 9, 8), (-30, -14, 0, 9, 9), (16, -13, 0, 10, 8), (16, -30, 0, 9, 8),
              (30, -20, 0, 9, 8), (-16, 24, 180, 10, 8), (-30, 22, 180, 9, 8), (16, 22, 180, 9, 9), (30, 26, 180, 9, 8),
              (-16, 38, 180, 9, 6), (16, 38, 180, 9, 6)]
    for i, (x, z, yaw, w, d) in enumerate(houses):
        wall, roof = colours[i % len(colours)]
        storeys = 2 if i % 3 == 0 else 1
        # Doors face the cross street: houses south of it open north, those north of it open south.
        m.add(house(f"House{i}", (x, 0, z), yaw, w, d, 3.2, wall, roof, storeys=storeys, enterable="room"))
        m.block_rect(x, z, w, d, top=3.2 * storeys)
    # The church with its tower on the west end of the cross street: the landmark of the map.
    m.add(group("Church", (-34, 0, 4), 90, [
        solid("Nave", (0, 3.5, 0), (8, 7, 6), mat("sandstone", "#C8C0B0", metres=2, variation=0.15)),
        solid("Tower", (0, 7.5, -4.5), (3.6, 15, 3.6), mat("sandstone", "#C8C0B0", metres=2, variation=0.15)),
        solid("Spire", (0, 16.5, -4.5), (2.6, 3, 2.6), mat("rooftiles", "#506070", metres=1), primitive="Sphere",
              collide=False),
        solid("Clock", (0, 12, -2.65), (1.6, 1.6, 0.1), {"color": "#F0F0E8"}, primitive="Cylinder", rot=(90, 0, 0),
              collide=False),
        solid("Door", (0, 1.4, 3.05), (1.8, 2.8, 0.1), DOOR, collide=False)] + gable_roof(8, 6, 7, 40, ROOF)))
    m.block(-38, 0, -30, 8, top=15)
    # A fountain by the crossing, south-east of it.
    m.add(group("Fountain", (24, 0, -6), 0, [
        solid("Basin", (0, 0.4, 0), (4, 0.4, 4), CONCRETE, primitive="Cylinder"),
        solid("Water", (0, 0.78, 0), (3.4, 0.02, 3.4), {"color": "#5A8AA8"}, primitive="Cylinder", collide=False),
        solid("Column", (0, 1.6, 0), (0.6, 1.2, 0.6), CONCRETE, primitive="Cylinder")]))
    m.block(22, -8, 26, -4, top=2.8)
    # Parked cars along the streets, lamp posts and a bus stop: cover at car height.
    cars = [(-9.5, -20, 0, "#B03030"), (9.5, -8, 180, "#3060B0"), (-9.5, 18, 0, "#E0C040"), (9.5, 30, 180, "#E8E8E8"),
            (20, 1.2, 90, "#308050"), (-22, 7, 270, "#404048"), (9.5, -36, 180, "#8A4AA0")]
    # They drive: scene vehicles from view 331 up; where they were parked still counts as blocked.
    for i, (x, z, yaw, col) in enumerate(cars):
        parked = gen_vehicles.vehicle("Car", f"ParkedCar{i}", col, 331 + i, (x, 0, z), yaw, scene_path=f"ParkedCar{i}")
        m.add(parked)
        m.block_rect(x, z, 1.8, 4.2, yaw, top=1.9)
    for i, z in enumerate([-30, -16, 16, 30]):
        for side in (-1, 1):
            x = side * 7.6
            m.add(group(f"Lamp{i}{side:+d}", (x, 0, z), 0, [
                solid("Post", (0, 2.5, 0), (0.15, 2.5, 0.15), mat(tint="#303030"), primitive="Cylinder"),
                solid("Head", (0, 5.1, 0), (0.5, 0.3, 0.5), {"color": "#F8F0C8", "lit": False}, collide=False)]))
            m.block(x - 0.1, z - 0.1, x + 0.1, z + 0.1, top=5)
    for i, (x, z) in enumerate([(-8, 26), (8, -24), (-26, -3), (30, 12)]):
        m.add(solid(f"Planter{i}", (x, 0.45, z), (1.4, 0.9, 1.4), BRICK))
        m.block_rect(x, z, 1.4, 1.4, top=0.9)
    # Gardens behind the houses with hedges and trees.
    for i, (x, z) in enumerate([(-38, -30), (38, -36), (-38, 36), (38, 38), (-24, -38), (26, 40), (-4, -40), (4, 41)]):
        m.add(tree(f"Tree{i}", (x, 0, z), h=7 + i % 3))
        m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, top=7)
    for i, (x0, z0, x1, z1) in enumerate([(-24, -20.5, -8, -20.5), (8, -21.5, 24, -21.5), (-24, 30.5, -8, 30.5),
                                          (8, 30.5, 22, 30.5)]):
        m.add(solid(f"Hedge{i}", ((x0 + x1) / 2, 0.6, z0), (x1 - x0, 1.2, 0.8), mat("grass", "#3A6A30", metres=1.5,
                                                                                   variation=0.3)))
        m.block(x0, z0 - 0.4, x1, z0 + 0.4, top=1.2)
    for x in (-3, -1, 1, 3):
        m.spawn("TeamASpawnPoints", x, -40, toward=(x, 0))
    for x in (-3, -1, 1, 3):
        m.spawn("TeamBSpawnPoints", x, 40, toward=(x, 0))
    for x, z in [(0, -24), (0, 24), (-24, 4), (24, 4), (-12, -4), (12, 12), (-40, -4), (40, 4)]:
        m.spawn("SpawnPoints", x, z)
    for x, z in [(-42, -42), (42, -42), (-42, 42), (42, 34), (-42, 12), (42, -10)]:
        m.spawn("ZombieSpawnPoints", x, z)
    m.hooks["fuel"] = [(0, 4), (-24, -6), (24, 16), (3, -18)]
    m.hooks["vehicleSpots"] = [(-2.5, -30), (2.5, -30), (-2.5, 30), (2.5, 30), (-30, 4), (30, 4)]
    m.hooks["pickups"] = [(-12, 4), (12, 4), (0, -12), (0, 18)]
    # Fuel drums by the parked cars, the fountain and the church, off the driving lanes.
    m.hooks["barrels"] = [(-9.5, -14.5), (9.5, -3.5), (27.5, -6), (-29, 12)]
    return m.scene({"sunPitch": 40, "sunYaw": 60, "sunColor": "#FFF8EC", "sunIntensity": 1.0, "ambient": "#98A4B8",
                    "groundAmbient": "#5E6054", "sky": "#6F94C4", "horizon": "#C6D2DE", "fog": 0.006,
                    "shadowStrength": 0.75})


# ---------------------------------------------------------------------------------------------
# House: a two-storey house in a walled garden. Downstairs a hall, a living room, a kitchen and
# a garage; a staircase to the landing and bedrooms upstairs; a terrace roof. Close fights room
# by room, with the garden around it for the longer ones.

def house_map():
    h = 28
    m = MapBuilder("House", h)
    ground(m, GRASS, h)
    W, D, H = 24, 16, 3.4  # footprint x, z and storey height; the house spans x -12..12, z -8..8
    floor = mat("wood", "#B08A60", metres=1.2)
    inner = mat("plaster", "#E8E0D0", metres=2, variation=0.1)
    outer = BRICK
    m.add(solid("GroundFloor", (0, 0.05, 0), (W, 0.1, D), floor, cast=False))
    t = 0.3

    def wall(name, x0, z0, x1, z1, openings, y0=0.0, hgt=H, material=inner):
        """A wall from (x0, z0) to (x1, z1) on one axis, openings as (offset, width, bottom, top)."""
        along_x = abs(x1 - x0) > abs(z1 - z0)
        length = abs(x1 - x0) if along_x else abs(z1 - z0)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        pieces = wall_with_openings(name, length, hgt, t, material, openings, axis="x" if along_x else "z")
        for p in pieces:
            px, py, pz = p["position"]
            p["position"] = [px + cx, py + y0, pz + cz]
            sx, sy, sz = p["scale"]
            m.add(p)
            if sy > 1.0 and y0 + py - sy / 2 < 1.8:
                m.block(px + cx - sx / 2, pz + cz - sz / 2, px + cx + sx / 2, pz + cz + sz / 2, top=y0 + py + sy / 2)

    # Doorways 2.4 high: the tallest character (1.95 m and the controller's skin both ends)
    # walks through standing on the floor slabs.
    door = lambda c: (c, 1.2, 0, 2.4)
    window = lambda c: (c, 1.4, 1.0, 2.3)
    # Outer walls, both storeys: the front (south, -z) has the door and a wide window.
    for s in range(2):
        y0 = s * H
        wall(f"OuterS{s}", -12, -8, 12, -8, [door(-2)] * (1 - s) + [window(-8), window(5), window(9)], y0, material=outer)
        wall(f"OuterN{s}", -12, 8, 12, 8, [window(-6), window(6)] + [door(0)] * (1 - s), y0, material=outer)
        wall(f"OuterW{s}", -12, -8, -12, 8, [window(-3), window(3)] if s else [door(0)], y0, material=outer)
        wall(f"OuterE{s}", 12, -8, 12, 8, [window(-4), window(4)], y0, material=outer)
    # Downstairs: hall in the middle, living room west, kitchen north-east, garage south-east.
    wall("HallW", -5, -8, -5, 8, [door(-3), door(4)])
    wall("HallE", 3, -8, 3, 8, [door(-4), door(3)])
    wall("KitchenS", 3, 1, 12, 1, [door(-1)])
    # Upstairs floor with the stairwell left open over the hall.
    m.add(solid("UpperFloorW", (-8.5, H, 0), (7, 0.25, D), floor))
    m.add(solid("UpperFloorE", (7.5, H, 0), (9, 0.25, D), floor))
    m.add(solid("UpperFloorHallS", (-1, H, -5.5), (8, 0.25, 5), floor))
    m.add(solid("UpperFloorHallN", (-1, H, 6.5), (8, 0.25, 3), floor))
    # The staircase up the hall: steps seen, a ramp walked.
    steps = 12
    for k in range(steps):
        z = -2.6 + k * (7.4 / steps)
        y = (k + 1) * H / steps
        m.add(solid(f"Step{k}", (-1, y / 2, z), (2.2, y, 7.4 / steps), floor, collide=False))
    run = math.hypot(7.4, H)
    m.add({"name": "StairRamp", "layer": "Ground", "position": [-1, H / 2, 1.1],
           "rotation": [-math.degrees(math.atan2(H, 7.4)), 0, 0], "scale": [2.2, 0.1, run],
           "components": [{"type": "BoxCollider"}]})
    m.block(-2.1, -2.6, 0.1, 4.8, top=H)
    m.add(solid("Banister", (0.15, H / 2 + 0.9, 1.1), (0.08, 0.08, run), WOOD, rot=(-math.degrees(math.atan2(H, 7.4)), 0, 0),
                collide=False))
    # Upstairs rooms: three bedrooms around the landing.
    wall("UpW", -5, -8, -5, 8, [door(-5.5), door(6.5)], H)  # into the landing, clear of the stairwell
    wall("UpE", 3, -8, 3, 8, [door(-5.5), door(6.5)], H)
    wall("UpBedroomsE", 3, 0, 12, 0, [door(2)], H)
    wall("UpBedroomsW", -12, 1, -5, 1, [door(0)], H)
    # Roof: a flat terrace with a parapet, reached by nothing but a jetpack; shade for the garden.
    m.add(solid("Roof", (0, 2 * H + 0.1, 0), (W + 0.6, 0.3, D + 0.6), CONCRETE))
    m.add(solid("Parapet", (0, 2 * H + 0.7, -8.2), (W + 0.6, 0.9, 0.25), outer))
    m.add(solid("ParapetN", (0, 2 * H + 0.7, 8.2), (W + 0.6, 0.9, 0.25), outer))
    # Furniture: cover at several heights.
    furniture = [("Sofa", -9, -3, 3.0, 0.9, 1.0, "#7A4A5A"), ("Table", -8.5, 3, 2.0, 0.8, 1.2, "#8A6A48"),
                 ("Shelf", -11.5, 5, 0.5, 2.0, 2.4, "#6A5038"), ("KitchenBlock", 8, 6.8, 6.0, 0.95, 0.9, "#D8D8D0"),
                 ("KitchenIsland", 8, 3.8, 2.6, 0.95, 1.1, "#A88A68"), ("Car", 8, -4.5, 1.9, 1.4, 4.2, "#B03030"),
                 ("Workbench", 11.2, -5, 1.0, 1.0, 3.0, "#6A5038"), ("Bed1", -9, -5, 2.0, 0.6, 2.4, "#5A78A8"),
                 ("Bed2", 8, -5, 2.0, 0.6, 2.4, "#A85A5A"), ("Bed3", 8, 5, 2.4, 0.6, 2.0, "#5AA86A"),
                 ("Wardrobe", -11.4, 6, 0.9, 2.1, 1.6, "#6A5038"), ("Desk", -7, 6.8, 2.0, 0.8, 0.8, "#8A6A48")]
    for i, (name, x, z, sx, sy, sz, col) in enumerate(furniture):
        y0 = H + 0.12 if name.startswith(("Bed", "Wardrobe", "Desk")) else 0.1
        m.add(solid(name, (x, y0 + sy / 2, z), (sx, sy, sz), mat("wood", col, metres=1.0) if "Car" not in name else
                    {"color": col}))
        if y0 < 1:
            m.block_rect(x, z, sx, sz, top=sy)
    # The garden: a wall round it, a path to the door, trees, a shed and a hedge maze of cover.
    for i, (x, z, sx, sz) in enumerate([(0, h - 1.5, 2 * h - 3, 0.4), (0, -h + 1.5, 2 * h - 3, 0.4),
                                        (h - 1.5, 0, 0.4, 2 * h - 3), (-h + 1.5, 0, 0.4, 2 * h - 3)]):
        m.add(solid(f"GardenWall{i}", (x, 1.0, z), (sx, 2.0, sz), mat("brick", "#C8B8A8", metres=1.6, variation=0.2)))
    decal(m, "Path", (-2, -17), (2.4, 18), mat("concrete", "#C8C0B0", metres=1.2))
    decal(m, "Patio", (0, 12), (14, 6), mat("concrete", "#C8C0B0", metres=1.2))
    m.add(house("Shed", (-19, 0, 18), 90, 5, 4, 2.6, WOOD, METAL, windows=False, enterable="shed"))
    m.block(-21.2, 15.3, -16.8, 20.7, top=2.6)
    for i, (x, z) in enumerate([(-20, -10), (20, -12), (18, 18), (-22, 6), (22, 4)]):
        m.add(tree(f"Tree{i}", (x, 0, z), h=6 + i % 2))
        m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, top=6)
    for i, (x, z, sx, sz) in enumerate([(-8, -15, 6, 0.9), (9, -17, 6, 0.9), (-18, -2, 0.9, 5), (17, 9, 0.9, 5)]):
        m.add(solid(f"Hedge{i}", (x, 0.7, z), (sx, 1.4, sz), mat("grass", "#3A6A30", metres=1.5, variation=0.3)))
        m.block_rect(x, z, sx, sz, top=1.4)
    m.add(solid("Pool", (12, 0.02, 20), (8, 0.04, 4), {"color": "#4AA0C8"}, collide=False, cast=False))
    # The teams start on paved corners of the garden, each looking up its side of the house.
    decal(m, "PavingA", (-19, -19), (14, 10), mat("concrete", "#D0CCC4", metres=1.2))
    decal(m, "PavingB", (19, 19), (14, 10), mat("concrete", "#D0CCC4", metres=1.2))
    for x in (-22, -19, -16, -13):
        m.spawn("TeamASpawnPoints", x, -22, toward=(x - 2, 20))
        m.spawn("TeamBSpawnPoints", -x, 22, toward=(-x + 2, -20))
    # Two in the garden before the front door, one on the patio, three in rooms downstairs, one
    # upstairs and two in the garden's corners; a room has less free view than the garden.
    for x, z, y, toward, clear in [(-2, -14, 0.1, (-2, 0), 8), (-8.5, -1, 0.2, (-8.5, 8), 6), (0, 12, 0.1, (12, 4), 6),
                                   (7.5, -1.5, 0.2, (3, -4), 5), (-1, -6, 0.2, (-1, 8), 3), (-8, 4, H + 0.2, (0, 0), 3),
                                   (-22, -20, 0.1, (0, 0), 8), (22, -20, 0.1, (0, 0), 8), (-22, 12, 0.1, (0, 0), 8)]:
        m.spawn("SpawnPoints", x, z, toward=toward, y=y, clear=clear)
    for x, z in [(-24, -24), (24, -24), (-10, 25), (24, 8)]:
        m.spawn("ZombieSpawnPoints", x, z)
    m.hooks["fuel"] = [(-22, -2), (18, 0)]
    m.hooks["pickups"] = [(-8, 0), (8, 2), (-1, 6)]
    return m.scene({"sunPitch": 32, "sunYaw": -60, "sunColor": "#FFD8A8", "sunIntensity": 1.15, "ambient": "#8E98B4",
                    "groundAmbient": "#5A4E40", "sky": "#5A7EB8", "horizon": "#E8C8A8", "fog": 0.007,
                    "shadowDistance": 35})


# ---------------------------------------------------------------------------------------------
# RuinedCity: the zombies' graveyard at night. A walled churchyard round a roofless chapel,
# rows of graves, three crypts, dead trees and an iron fence; fog hangs over it. The living
# start by the chapel, the dead come from the gates and the crypts in the corners.

STONE = mat("concrete", "#8A8C88", metres=2, variation=0.3)
DARK_STONE = mat("sandstone", "#6C6A64", metres=2, variation=0.3)
MOSS = mat("grass", "#3E4A30", metres=3, variation=0.5)
IRON = {"color": "#26262A"}


def dead_tree(name, pos, h=5.5):
    bark = mat("wood", "#4A3C30", metres=0.6)
    parts = [solid("Trunk", (0, h * 0.35, 0), (0.4, h * 0.35, 0.4), bark, primitive="Cylinder")]
    for i, (yaw, tilt, y, l) in enumerate([(0, 45, 0.55, 1.6), (120, 50, 0.65, 1.3), (240, 40, 0.75, 1.4),
                                            (60, 30, 0.85, 1.0)]):
        parts.append(solid(f"Branch{i}", (0, h * y, 0), (0.12, l, 0.12), bark, rot=(tilt, yaw, 0), collide=False))
    return group(name, pos, 0, parts)


def grave(name, pos, yaw, kind):
    if kind == 0:  # a headstone
        return group(name, pos, yaw, [solid("Stone", (0, 0.5, 0), (0.7, 1.0, 0.18), DARK_STONE),
                                      solid("Mound", (0, 0.08, 0.9), (0.8, 0.16, 1.6), DIRT, cast=False)])
    if kind == 1:  # a cross
        return group(name, pos, yaw, [solid("Post", (0, 0.7, 0), (0.16, 1.4, 0.16), STONE),
                                      solid("Bar", (0, 1.05, 0), (0.7, 0.14, 0.14), STONE, collide=False),
                                      solid("Mound", (0, 0.08, 0.9), (0.8, 0.16, 1.6), DIRT, cast=False)])
    return group(name, pos, yaw, [solid("Slab", (0, 0.3, 0.6), (1.0, 0.6, 2.0), STONE)])  # a tomb


def crypt(name, pos, yaw):
    """A stone crypt with a dark doorway and a gable roof; the door faces yaw."""
    return group(name, pos, yaw, [
        solid("Body", (0, 1.6, 0), (4, 3.2, 4.5), DARK_STONE),
        solid("Door", (0, 1.1, 2.27), (1.2, 2.2, 0.06), {"color": "#14120F"}, collide=False),
        solid("Step", (0, 0.1, 2.7), (2.0, 0.2, 0.8), STONE)] + gable_roof(4, 4.5, 3.2, 35, DARK_STONE))


def ruined_city():
    h = 32
    m = MapBuilder("RuinedCity", h)
    ground(m, MOSS, h)
    decal(m, "Path", (0, 0), (3, 2 * h - 4), DIRT)
    decal(m, "CrossPath", (0, 0), (2 * h - 4, 3), DIRT)
    # The churchyard wall, broken by gates in the middle of each side.
    for i, (x, z, w, d) in enumerate([(-17, h - 3, 24, 0.6), (17, h - 3, 24, 0.6), (-17, -h + 3, 24, 0.6),
                                      (17, -h + 3, 24, 0.6), (h - 3, -17, 0.6, 24), (h - 3, 17, 0.6, 24),
                                      (-h + 3, -17, 0.6, 24), (-h + 3, 17, 0.6, 24)]):
        m.add(solid(f"Wall{i}", (x, 1.0, z), (w, 2.0, d), STONE))
        m.block_rect(x, z, w, d, top=2.0)
    # Iron railings round the inner yard, open on the paths.
    for i, (a, b) in enumerate([((-14, 14), (-3, 14)), ((3, 14), (14, 14)), ((-14, -14), (-3, -14)),
                                ((3, -14), (14, -14)), ((14, 3), (14, 14)), ((14, -14), (14, -3)),
                                ((-14, 3), (-14, 14)), ((-14, -14), (-14, -3))]):
        m.add(fence(f"Railing{i}", a, b, h=1.3, material=IRON))
    # The chapel ruin in the middle: four broken walls, no roof, doors on every side.
    chapel = []
    for i, (x, z, yaw, length) in enumerate([(0, 4.5, 0, 8), (0, -4.5, 0, 8), (4, 0, 90, 9), (-4, 0, 90, 9)]):
        piece = wall_with_openings(f"ChapelWall{i}", length, 4.5 - i * 0.6, 0.5, DARK_STONE, [(0, 1.6, 0, 2.6)])
        chapel.append(group(f"ChapelSide{i}", (x, 0, z), yaw, piece if isinstance(piece, list) else [piece]))
    m.add(group("Chapel", (0, 0, 0), 0, chapel))
    for (x0, z0, x1, z1) in [(-4, 4.25, -0.8, 4.75), (0.8, 4.25, 4, 4.75), (-4, -4.75, -0.8, -4.25),
                             (0.8, -4.75, 4, -4.25), (3.75, -4.5, 4.25, -0.8), (3.75, 0.8, 4.25, 4.5),
                             (-4.25, -4.5, -3.75, -0.8), (-4.25, 0.8, -3.75, 4.5)]:
        m.block(x0, z0, x1, z1, top=4.0)
    m.add(solid("Altar", (0, 0.5, 2.8), (2.0, 1.0, 0.8), STONE))
    m.block_rect(0, 2.8, 2.0, 0.8, top=1.0)
    # Rows of graves in the four quarters of the yard.
    k = 0
    for qx in (-1, 1):
        for qz in (-1, 1):
            for row in range(3):
                for col in range(3):
                    x, z = qx * (6.5 + col * 2.6), qz * (6.5 + row * 2.6)
                    m.add(grave(f"Grave{k}", (x, 0, z), 0, (row + col + k) % 3))
                    m.block_rect(x, z + 0.4, 1.0, 1.9, top=1.2)
                    k += 1
    # Crypts in three corners outside the railings; their doors face the yard.
    for i, (x, z, yaw) in enumerate([(-22, 22, 135), (22, 22, 225), (22, -22, 315)]):
        m.add(crypt(f"Crypt{i}", (x, 0, z), yaw))
        m.block_rect(x, z, 5.2, 5.2, top=4.5)
    for i, (x, z) in enumerate([(-22, -20), (-20, 6), (20, -6), (8, 24), (-8, -24), (25, 10), (-25, -8)]):
        m.add(dead_tree(f"DeadTree{i}", (x, 0, z), h=5 + i % 3))
        m.block(x - 0.3, z - 0.3, x + 0.3, z + 0.3, top=5)
    # The living start round the chapel; the dead come in at the gates and the crypts.
    for x, z in [(0, 11), (0, -11), (11, 0), (-11, 0), (1.2, -12.5), (-1.2, 12.5)]:
        m.spawn("SpawnPoints", x, z, clear=3)
    for x, z in [(0, 27), (0, -27), (27, 0), (-27, 0), (-18, 18), (18, 18), (18, -18), (-22, -26)]:
        m.spawn("ZombieSpawnPoints", x, z, clear=3)
    # Between the railings and the churchyard wall, where the dead come in from the gates.
    m.hooks["barrels"] = [(-5, 20), (5, -20), (20, 4.5), (-20, -4.5)]
    m.nav_mesh = True
    scene = m.scene({"sunPitch": 35, "sunYaw": 150, "sunColor": "#AFC0E0", "sunIntensity": 0.45, "ambient": "#3A4458",
                     "groundAmbient": "#22281E", "sky": "#141A2A", "horizon": "#3A4250", "fog": 0.045,
                     "shadowStrength": 0.6, "shadowDistance": 30})
    # The waves of the survival mode; a scene view, so every peer has it.
    scene["objects"].append({"name": "ZombieManager", "components": [{"type": "NetworkView", "viewID": 2},
                                                                      {"type": "ZombieManager"}]})
    return scene


# ---------------------------------------------------------------------------------------------
# PolygonWar: an airfield in open country to fly from. A runway along the east side with two
# planes at its north end, a row of helipads with helicopters in the south, hangars, a tower and
# fuel tanks between them, and open grass all round. Team A starts beside the helicopters, team B
# beside the planes; the sky above is free.

AIRFIELD_HELIS = [(-14, -62), (0, -62), (14, -62), (-48, 10)]  # helipads, facing north
AIRFIELD_PLANES = [(34, 88), (50, 88)]                          # the runway's north end, facing south


def airfield_hangar(name, pos, yaw):
    w, d, h = 18, 14, 7
    wall = mat("metal", "#8A9098", metres=1.5, variation=0.1)
    return group(name, pos, yaw, [
        solid("Back", (0, h / 2, -d / 2), (w, h, 0.4), wall),
        solid("Left", (-w / 2, h / 2, 0), (0.4, h, d), wall),
        solid("Right", (w / 2, h / 2, 0), (0.4, h, d), wall),
        solid("Roof", (0, h + 0.2, 0), (w + 0.6, 0.4, d + 0.6), mat("metal", "#5C626A", metres=2)),
        solid("Lintel", (0, h - 0.6, d / 2), (w, 1.2, 0.4), wall),
        solid("Sign", (0, h - 0.6, d / 2 + 0.22), (6, 0.8, 0.05), {"color": "#E8C040"}, collide=False),
    ])


def polygon_war():
    h = 110
    m = MapBuilder("PolygonWar", h)
    m.nav_mesh = True
    ground(m, GRASS, h)
    # The runway: 20 m of asphalt from south to north with its centre line and end markings.
    rx = 42
    decal(m, "Runway", (rx, 0), (20, 2 * h - 6), ASPHALT)
    for k in range(-9, 10):
        decal(m, f"RunwayLine{k + 9}", (rx, k * 10.5), (0.5, 5), {"color": "#F0F0E8"})
    for end in (-1, 1):
        for j in range(-3, 4):
            if j:
                decal(m, f"Threshold{end + 1}{j + 3}", (rx + j * 2.4, end * (h - 12)), (1.0, 7), {"color": "#F0F0E8"})
    decal(m, "Taxiway", (14, 40), (36, 8), ASPHALT)
    decal(m, "Apron", (-6, 40), (40, 26), CONCRETE)
    # Helipads: a square of concrete with an H each.
    for i, (x, z) in enumerate(AIRFIELD_HELIS):
        decal(m, f"Helipad{i}", (x, z), (11, 11), CONCRETE)
        for dx in (-1.6, 1.6):
            decal(m, f"HelipadH{i}{int(dx > 0)}", (x + dx, z), (0.7, 4.6), {"color": "#F0F0E8"})
        decal(m, f"HelipadBar{i}", (x, z), (3.2, 0.7), {"color": "#F0F0E8"})
    # Hangars on the apron, the tower between them and the runway, fuel tanks and a fence of crates.
    m.add(airfield_hangar("HangarA", (-16, 0, 54), 180))
    m.block_rect(-16, 54, 18, 14, top=7.5)
    m.add(airfield_hangar("HangarB", (6, 0, 54), 180))
    m.block_rect(6, 54, 18, 14, top=7.5)
    m.add(group("Tower", (22, 0, 10), 0, [
        solid("Shaft", (0, 6, 0), (4, 12, 4), mat("concrete", "#C8C8C0", metres=2, variation=0.15)),
        solid("Cab", (0, 13.2, 0), (6, 2.4, 6), {"color": "#3A5068"}),
        solid("CabRoof", (0, 14.6, 0), (6.6, 0.4, 6.6), mat("metal", "#5C626A", metres=2)),
        solid("Mast", (0, 16.5, 0), (0.2, 3.4, 0.2), mat(tint="#D0D0D0"), primitive="Cylinder", collide=False),
        solid("Beacon", (0, 18.3, 0), (0.5, 0.5, 0.5), {"color": "#FF3020", "lit": False}, primitive="Sphere",
              collide=False)]))
    m.block(19.5, 7.5, 24.5, 12.5, top=15)
    for i, (x, z) in enumerate([(-40, 60), (-46, 66), (-34, 68)]):
        m.add(solid(f"FuelTank{i}", (x, 2.5, z), (5, 2.5, 5), mat("metal", "#D8D8D0", metres=2), primitive="Cylinder"))
        m.block(x - 2.5, z - 2.5, x + 2.5, z + 2.5, top=5)
    for i, (x, z, yaw) in enumerate([(-20, -20, 0), (-4, -8, 30), (10, 24, 15), (-30, 30, 0), (-60, -40, 45),
                                     (-70, 40, 0), (0, -90, 0), (-86, -4, 20)]):
        m.add(crate(f"Crate{i}", (x, 0, z), 1.4, yaw))
        m.add(crate(f"CrateTop{i}", (x + 0.2, 1.4, z), 1.2, yaw + 10))
        m.block_rect(x, z, 2.0, 2.0, top=2.6)
    for i, (x, z) in enumerate([(-96, -96), (-96, 96), (-80, -60), (-90, 30), (-70, 90), (80, -100), (-20, -100),
                                (-60, -90), (96, 0), (80, 100)]):
        m.add(tree(f"Tree{i}", (x, 0, z), h=7 + i % 4))
        m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, top=7)
    # Team A beside the helicopters (inside their sensing zones), team B beside the planes.
    for x, z in AIRFIELD_HELIS[:3]:
        m.spawn("TeamASpawnPoints", x + 3.3, z, yaw=0, clear=6)
    for x, z in AIRFIELD_PLANES:
        m.spawn("TeamBSpawnPoints", x + (-6.6 if x < rx else 6.6), z, yaw=180, clear=6)
    for x, z in [(-30, -30), (-10, 10), (-60, 0), (-30, 80), (10, -40), (-80, -80), (-74, 64), (20, 80)]:
        m.spawn("SpawnPoints", x, z)
    m.hooks["pickups"] = [(-20, 0), (0, 20), (-50, -50), (20, -20)]
    scene = m.scene({"sunPitch": 48, "sunYaw": 35, "sunColor": "#FFF6E6", "sunIntensity": 1.1, "ambient": "#9CAAC2",
                     "groundAmbient": "#5A6450", "sky": "#5E92D2", "horizon": "#CADCEC", "fog": 0.003,
                     "shadowDistance": 60})
    aircraft = [gen_aircraft.scene_aircraft("Heli", i, 350 + i, p, 0, "Aircraft") for i, p in enumerate(AIRFIELD_HELIS)]
    aircraft += [gen_aircraft.scene_aircraft("Plane", i, 360 + i, p, 180, "Aircraft") for i, p in enumerate(AIRFIELD_PLANES)]
    # The container carries the device tier; every peer keeps the same components on the aircraft.
    scene["objects"].append({"name": "Aircraft", "components": [{"type": "ContentOptimizer"}], "children": aircraft})
    return scene


# ---------------------------------------------------------------------------------------------
# Empty: the sandbox's open ground. A wide flat lawn with a paved square in the middle, a grid of
# paths to measure by, a few low hills at the edges and nothing else: the players build the map.

SANDBOX_CATEGORIES = ["Props", "Buildings", "Pets", "Memes", "Food", "Vehicles", "OtherVehicles", "Horses"]
SANDBOX_LIMITS = {"maxInvObjectsCount": 100, "maxVehiclesCount": 10}


def empty_map():
    h = 60
    m = MapBuilder("Empty", h)
    ground(m, GRASS, h)
    decal(m, "Square", (0, 0), (24, 24), mat("concrete", "#C8C4BC", metres=2, variation=0.15))
    for k in range(-2, 3):
        if k:
            decal(m, f"PathX{k + 2}", (0, k * 20), (2 * h - 6, 1.2), DIRT)
            decal(m, f"PathZ{k + 2}", (k * 20, 0), (1.2, 2 * h - 6), DIRT)
    for i, (x, z, r) in enumerate([(-45, -45, 8), (45, 40, 10), (-42, 38, 7), (40, -44, 9)]):
        m.add(solid(f"Hill{i}", (x, -r * 0.75, z), (2 * r, 2 * r, 2 * r), GRASS, primitive="Sphere"))
        m.block(x - r * 0.7, z - r * 0.7, x + r * 0.7, z + r * 0.7, top=r * 0.25)
    for x, z in [(-6, -6), (6, -6), (-6, 6), (6, 6), (0, -10), (0, 10), (-10, 0), (10, 0)]:
        m.spawn("SpawnPoints", x, z, clear=8)
    for x in (-3, 0, 3):
        m.spawn("TeamASpawnPoints", x, -14)
        m.spawn("TeamBSpawnPoints", x, 14)
    scene = m.scene({"sunPitch": 45, "sunYaw": 30, "sunColor": "#FFF6E8", "sunIntensity": 1.1, "ambient": "#9AA8C0",
                     "groundAmbient": "#5A6050", "sky": "#6A9AD0", "horizon": "#D0DCE8", "fog": 0.004})
    arena = next(c for o in scene["objects"] if o.get("name") == "Arena" for c in o["components"])
    arena.update(SANDBOX_LIMITS)
    arena["allowedInvCategories"] = SANDBOX_CATEGORIES
    return scene


# ---------------------------------------------------------------------------------------------
# BigParking: a shopping centre's car park in open country. A ring road runs round the park
# and the fields; a straight aisle runs north from the south road between the parking bays to
# the mall. Cars, motorbikes and two tanks stand ready: team A's first car waits on the aisle
# just north of its spawn, facing up it. Long fights across open ground, close ones among the
# parked vehicles and the mall's pillars.

def big_parking():
    h = 60
    m = MapBuilder("BigParking", h)
    m.nav_mesh = True
    ground(m, GRASS, h)
    line = {"color": "#E8E4D8"}
    decal(m, "Lot", (0, -2), (64, 44), ASPHALT)
    for z, w in [(-44, 2 * h - 10), (44, 2 * h - 10)]:
        decal(m, f"RingRoad{'S' if z < 0 else 'N'}", (0, z), (w, 8), ASPHALT)
    for x in (-44, 44):
        decal(m, f"RingRoad{'W' if x < 0 else 'E'}", (x, 0), (8, 2 * h - 10), ASPHALT)
    decal(m, "AisleSouth", (0, -32), (8, 16), ASPHALT)
    decal(m, "AisleNorth", (0, 26), (8, 12), ASPHALT)
    # Bay lines either side of the aisle, and the aisle's centre line.
    for side in (-1, 1):
        for k in range(9):
            x = side * (8 + 2.8 * k)
            for z in (-14, 10):
                decal(m, f"Bay{'W' if side < 0 else 'E'}{k}{'S' if z < 0 else 'N'}", (x, z), (0.15, 5.2), line)
    for k in range(-9, 8):
        decal(m, f"CentreLine{k + 9}", (0, k * 5), (0.18, 2.4), {"color": "#E8C840"})
    # The mall: a long low block on pillars along the north road, its front open to the park.
    mall_wall = mat("plaster", "#D8D4CC", metres=2, variation=0.1)
    m.add(group("Mall", (0, 0, 53), 0, [
        solid("Back", (0, 3.5, 4.5), (44, 7, 1), mall_wall),
        solid("EndW", (-21.5, 3.5, 0), (1, 7, 10), mall_wall),
        solid("EndE", (21.5, 3.5, 0), (1, 7, 10), mall_wall),
        solid("Roof", (0, 7.25, 0), (44, 0.5, 10), CONCRETE),
        solid("Sign", (0, 6.2, -5.1), (14, 1.4, 0.2), {"color": "#C83A30"}, collide=False),
        solid("Glass", (0, 2.4, 3.9), (40, 4.8, 0.1), GLASS, collide=False)] +
        [solid(f"Pillar{i}", (x, 3.5, -4.4), (0.8, 7, 0.8), CONCRETE) for i, x in enumerate(range(-18, 19, 6))]))
    m.block(-22, 57, 22, 58.5, top=7)
    m.block(-22, 48, -21, 58, top=7)
    m.block(21, 48, 22, 58, top=7)
    for x in range(-18, 19, 6):
        m.block(x - 0.4, 48.2, x + 0.4, 49, top=7)
    # Lamp posts on islands in the park and along the aisle: thin cover.
    for i, (x, z) in enumerate([(-20, -2), (20, -2), (-6, -22), (6, -22), (-6, 18), (6, 18), (-32, -2), (32, -2)]):
        m.add(group(f"Lamp{i}", (x, 0, z), 0, [
            solid("Island", (0, 0.1, 0), (1.6, 0.2, 1.6), CONCRETE, cast=False),
            solid("Post", (0, 3.5, 0), (0.2, 3.5, 0.2), mat(tint="#303030"), primitive="Cylinder"),
            solid("Head", (0, 7.1, 0), (0.7, 0.25, 0.7), {"color": "#F8F0C8", "lit": False}, collide=False)]))
        m.block(x - 0.2, z - 0.2, x + 0.2, z + 0.2, top=7)
    # Concrete barriers and a trolley shelter: cover at waist and head height.
    for i, (x, z, yaw) in enumerate([(-26, -18, 0), (26, -18, 0), (-26, 14, 0), (26, 14, 0), (-14, 28, 90), (14, 28, 90)]):
        m.add(solid(f"Barrier{i}", (x, 0.5, z), (4, 1.0, 0.6), CONCRETE, rot=(0, yaw, 0)))
        m.block_rect(x, z, 4, 0.6, yaw, top=1.0)
    m.add(group("Shelter", (-12, 0, -2), 0, [
        solid("Roof", (0, 2.6, 0), (6, 0.15, 2.4), METAL),
        solid("Back", (0, 1.3, 1.1), (6, 2.6, 0.1), GLASS, collide=True),
        solid("PostW", (-2.9, 1.3, -1.1), (0.12, 2.6, 0.12), METAL),
        solid("PostE", (2.9, 1.3, -1.1), (0.12, 2.6, 0.12), METAL)]))
    m.block(-15, -1, -9, 1, top=2.6)
    # Trees and hay bales in the fields between the park and the ring road.
    for i, (x, z) in enumerate([(-52, -52), (52, -52), (-52, 52), (52, 52), (-36, -30), (36, 30), (-36, 30), (36, -30),
                                (-52, 0), (52, 0), (-24, -52), (24, 52)]):
        m.add(tree(f"Tree{i}", (x, 0, z), h=6 + i % 3))
        m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, top=6)
    for i, (x, z) in enumerate([(-30, -30), (30, 32), (-30, 36), (30, -34)]):
        m.add(solid(f"Bale{i}", (x, 0.7, z), (1.4, 1.4, 1.4), HAY, primitive="Cylinder", rot=(0, 0, 90)))
        m.block_rect(x, z, 1.4, 1.4, top=1.4)
    # Team A comes from the south field, team B from under the mall's front.
    for x in (-1.5, -0.5, 0.5, 1.5):
        m.spawn("TeamASpawnPoints", x, -54, yaw=0, clear=5)
    for x in (-9, -3, 3, 9):
        m.spawn("TeamBSpawnPoints", x, 40, yaw=180)
    for x, z in [(-40, -20), (40, -20), (-40, 20), (40, 20), (-20, -30), (20, -30), (-20, 30), (20, 30)]:
        m.spawn("SpawnPoints", x, z)
    # Team A's car on the aisle facing north, then the bays west and east of it, then the ring road.
    m.vehicle_kinds = ["Car", "Moto", "Tank", "Car", "Car", "Moto", "PlaneCar", "Tank", "Moto", "Car"]
    m.hooks["vehicleSpots"] = [(0, -47, 0), (-10.8, -14, 0), (-19.2, -14, 0), (10.8, -14, 0), (16.4, 10, 180),
                               (-13.6, 10, 180), (-44, -10, 0), (44, 10, 180), (-30, -44, 90), (-44, 24, 0)]
    m.hooks["fuel"] = [(0, 2), (-40, -40), (40, 40)]
    m.hooks["pickups"] = [(-20, -8), (20, 4), (0, 30), (0, -26)]
    m.hooks["barrels"] = [(-24, -16), (24, 12)]
    return m.scene({"sunPitch": 42, "sunYaw": 35, "sunColor": "#FFF6E8", "sunIntensity": 1.1, "ambient": "#9AA6BC",
                    "groundAmbient": "#5C6052", "sky": "#6C98CC", "horizon": "#CCD8E4", "fog": 0.004,
                    "shadowStrength": 0.75, "shadowDistance": 60})


# The catalogue's record of each map this script adds to the menu (the older maps' records are
# kept in the menu scene as they are).
MAP_RECORDS = {"Empty": {"mapID": "Empty", "name": "Sandbox", "order": 10, "isZombie": False,
                         "teamFightCompatible": False, "captureFlagCompatible": False, "compModes": ["Sandbox", "PvP"]},
               "PolygonWar": {"mapID": "PolygonWar", "name": "Airfield", "order": 15, "isZombie": False,
                              "teamFightCompatible": True, "captureFlagCompatible": False,
                              "compModes": ["PvP", "TeamFight"]},
               "BigParking": {"mapID": "BigParking", "name": "Big parking", "order": 16, "isZombie": False,
                              "teamFightCompatible": True, "captureFlagCompatible": False,
                              "compModes": ["PvP", "TeamFight"], "icon": "ui/maps/BigParking.png"}}


def write_map_records():
    path = os.path.join(SCENES, "MainMenu.json")
    with open(path) as f:
        menu = json.load(f)
    data = next(c for o in menu["objects"] if o.get("name") == "DataModel" for c in o["components"]
                if c["type"] == "DataModel")
    for map_id, record in MAP_RECORDS.items():
        old = next((r for r in data["Maps"] if r["mapID"] == map_id), None)
        merged = dict(record, **({"icon": old["icon"]} if old and "icon" in old else {}))
        data["Maps"] = [r for r in data["Maps"] if r["mapID"] != map_id] + [merged]
    with open(path, "w") as f:
        json.dump(menu, f, indent=2)
        f.write("\n")


MAPS = {"Farm": farm, "Dust2": dust2, "SmallTown": smalltown, "House": house_map, "RuinedCity": ruined_city, "Empty": empty_map,
        "PolygonWar": polygon_war,
        "BigParking": big_parking}


def main():
    os.makedirs(SCENES, exist_ok=True)
    write_gable_mesh()
    for name, make in MAPS.items():
        scene = make()
        with open(os.path.join(SCENES, name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("wrote", name, len(scene["objects"]), "root objects")
    write_map_records()


if __name__ == "__main__":
    main()
