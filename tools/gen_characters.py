#!/usr/bin/env python3
"""Writes the playable characters: templates under assets/templates/ (each also as "<id>Bot", the
same character run by a bot), their body meshes under
assets/models/characters/, the colour palette and blob shadow textures, and the animator graph
with its clips under assets/anim/character/.

A character is a skeleton of named bones under "Model" (Hips, legs, Spine, Chest, Neck, Head,
arms and hands) with low-poly body parts bound to the bones: each clothing set part is one
mesh file whose vertex groups ("g Bone") follow their bones (SkinnedMesh). Colours come from
one palette texture, each face sampling the middle of its colour's cell.
Run it after changing a character: python3 tools/gen_characters.py
"""
import json
import math
import os
import struct
import zlib

from gen_guns import GUN_IDS

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
TEMPLATES = os.path.join(ASSETS, "templates")
MODELS = "models/characters"
ANIM = "anim/character"
PALETTE = MODELS + "/palette.png"
BLOB = MODELS + "/blob_shadow.png"
CONTROLLER = ANIM + "/Character.json"

# --- small vector helpers -------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    n = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


# --- palette ----------------------------------------------------------------------------------

PALETTE_CELLS = 16  # 16 x 16 cells of 4 x 4 pixels
_palette = []


def colour_uv(hex_colour):
    if hex_colour not in _palette:
        _palette.append(hex_colour)
    i = _palette.index(hex_colour)
    col, row = i % PALETTE_CELLS, i // PALETTE_CELLS
    # (0, 0) is the picture's bottom-left; row 0 of the file is its top.
    return ((col + 0.5) / PALETTE_CELLS, 1 - (row + 0.5) / PALETTE_CELLS)


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rgba_rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_palette():
    assert len(_palette) <= PALETTE_CELLS * PALETTE_CELLS, "palette full"
    cell = 4
    size = PALETTE_CELLS * cell
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            i = (y // cell) * PALETTE_CELLS + x // cell
            h = _palette[i] if i < len(_palette) else "#FF00FF"
            row += [int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16), 255]
        rows.append(row)
    write_png(os.path.join(ASSETS, PALETTE), size, size, rows)


def write_blob_shadow():
    """A round shadow, darkest in the middle and fading softly to nothing at the rim."""
    size = 64
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
            a = 0.0 if r >= 1 else (1 - r * r) ** 1.6
            row += [0, 0, 0, int(round(200 * a))]
        rows.append(row)
    write_png(os.path.join(ASSETS, BLOB), size, size, rows)


# --- meshes -----------------------------------------------------------------------------------


class Part:
    """Triangles grouped by bone, written as one OBJ whose groups name the bones."""

    def __init__(self):
        self.groups = {}  # bone -> list of (a, b, c, normal, uv)

    def tri(self, bone, a, b, c, outward, colour):
        n = cross(sub(b, a), sub(c, a))
        if dot(n, outward) < 0:
            b, c = c, b
            n = mul(n, -1)
        self.groups.setdefault(bone, []).append((a, b, c, norm(n), colour_uv(colour)))

    def quad(self, bone, a, b, c, d, outward, colour):
        self.tri(bone, a, b, c, outward, colour)
        self.tri(bone, a, c, d, outward, colour)

    def box(self, bone, centre, size, colour, tilt=0.0):
        """An axis box, optionally tilted about X by `tilt` degrees around its centre."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        ca, sa = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

        def p(x, y, z):
            y2, z2 = y * ca - z * sa, y * sa + z * ca
            return add(centre, (x, y2, z2))

        corners = {(i, j, k): p(i * hx, j * hy, k * hz) for i in (-1, 1) for j in (-1, 1) for k in (-1, 1)}
        for axis in range(3):
            for sign in (-1, 1):
                face = [c for c in corners if c[axis] == sign]
                o, u, v = [q for q in range(3) if q != axis][0], axis, [q for q in range(3) if q != axis][1]
                face.sort(key=lambda c: math.atan2(c[v], c[o]))
                pts = [corners[c] for c in face]
                fc = mul(add(add(pts[0], pts[1]), add(pts[2], pts[3])), 0.25)
                self.quad(bone, pts[0], pts[1], pts[2], pts[3], sub(fc, centre), colour)

    def prism(self, bone, p0, p1, r0, r1, colour, sides=6, cap0=True, cap1=True):
        """A tapered prism between two points; radii are (x, z) pairs for oval sections."""
        axis = norm(sub(p1, p0))
        ref = (0, 0, 1) if abs(axis[2]) < 0.9 else (1, 0, 0)
        u = norm(cross(ref, axis))
        w = norm(cross(axis, u))
        # Keep "x" radius along world X for upright parts so shoulders read wide.
        if abs(axis[1]) > 0.7:
            u, w = (1, 0, 0), norm(cross(axis, (1, 0, 0)))
        ring0, ring1 = [], []
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5) / sides
            d = (math.cos(a), math.sin(a))
            ring0.append(add(p0, add(mul(u, d[0] * r0[0]), mul(w, d[1] * r0[1]))))
            ring1.append(add(p1, add(mul(u, d[0] * r1[0]), mul(w, d[1] * r1[1]))))
        mid = mul(add(p0, p1), 0.5)
        for i in range(sides):
            j = (i + 1) % sides
            fc = mul(add(add(ring0[i], ring0[j]), add(ring1[i], ring1[j])), 0.25)
            out = sub(fc, add(mid, mul(axis, dot(sub(fc, mid), axis))))
            self.quad(bone, ring0[i], ring0[j], ring1[j], ring1[i], out, colour)
        for ring, centre, cap, sign in ((ring0, p0, cap0, -1), (ring1, p1, cap1, 1)):
            if not cap:
                continue
            for i in range(sides):
                self.tri(bone, centre, ring[i], ring[(i + 1) % sides], mul(axis, sign), colour)

    def ellipsoid(self, bone, centre, radii, colour, seg=8, rings=6, top_only=False, colour_fn=None):
        for r in range(rings):
            if top_only and r >= rings // 2:
                break
            t0, t1 = math.pi * r / rings, math.pi * (r + 1) / rings
            for s in range(seg):
                a0, a1 = 2 * math.pi * s / seg, 2 * math.pi * (s + 1) / seg

                def pt(t, a):
                    return add(centre, (radii[0] * math.sin(t) * math.sin(a), radii[1] * math.cos(t),
                                        radii[2] * math.sin(t) * math.cos(a)))

                q = [pt(t0, a0), pt(t0, a1), pt(t1, a1), pt(t1, a0)]
                fc = mul(add(add(q[0], q[1]), add(q[2], q[3])), 0.25)
                c = colour_fn(sub(fc, centre)) if colour_fn else colour
                if r == 0:
                    self.tri(bone, q[0], q[2], q[3], sub(fc, centre), c)
                elif r == rings - 1:
                    self.tri(bone, q[0], q[1], q[2], sub(fc, centre), c)
                else:
                    self.quad(bone, q[0], q[1], q[2], q[3], sub(fc, centre), c)

    def write(self, asset_id):
        path = os.path.join(ASSETS, asset_id)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        lines = ["# made by tools/gen_characters.py"]
        index = {"v": {}, "vt": {}, "vn": {}}

        def ref(kind, text):
            table = index[kind]
            if text not in table:
                table[text] = len(table) + 1
                lines.append(kind + " " + text)
            return table[text]

        for bone, tris in self.groups.items():
            faces = []
            for a, b, c, n, uv in tris:
                # OBJ is right-handed: X mirrored, and the corner order turned so that the
                # reader's own turn gives back a, b, c.
                t = ref("vt", "%.4f %.4f" % uv)
                m = ref("vn", "%.3f %.3f %.3f" % (-n[0], n[1], n[2]))
                corners = [ref("v", "%.4f %.4f %.4f" % (-p[0], p[1], p[2])) for p in (a, c, b)]
                faces.append("f " + " ".join("%d/%d/%d" % (v, t, m) for v in corners))
            lines.append("g " + bone)
            lines += faces
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")


# --- skeleton ---------------------------------------------------------------------------------

BONE_TREE = [
    ("Hips", None), ("LeftUpLeg", "Hips"), ("LeftLeg", "LeftUpLeg"), ("LeftFoot", "LeftLeg"),
    ("RightUpLeg", "Hips"), ("RightLeg", "RightUpLeg"), ("RightFoot", "RightLeg"),
    ("Spine", "Hips"), ("Chest", "Spine"), ("Neck", "Chest"), ("Head", "Neck"),
    ("LeftArm", "Chest"), ("LeftForeArm", "LeftArm"), ("LeftHand", "LeftForeArm"),
    ("RightArm", "Chest"), ("RightForeArm", "RightArm"), ("RightHand", "RightForeArm"),
]
PARENT = dict(BONE_TREE)


def bone_path(b):
    return b if PARENT[b] is None else bone_path(PARENT[b]) + "/" + b


def skeleton(s, build):
    """Local offsets of each bone from its parent; the hips sit at the model's origin."""
    hip, sh = 0.09 * s * build["hips"], 0.19 * s * build["shoulders"]
    local = {
        "Hips": (0, 0, 0),
        "LeftUpLeg": (-hip, -0.03 * s, 0), "LeftLeg": (0, -0.44 * s, 0), "LeftFoot": (0, -0.43 * s, 0),
        "RightUpLeg": (hip, -0.03 * s, 0), "RightLeg": (0, -0.44 * s, 0), "RightFoot": (0, -0.43 * s, 0),
        "Spine": (0, 0.08 * s, 0), "Chest": (0, 0.2 * s, 0), "Neck": (0, 0.24 * s, 0), "Head": (0, 0.07 * s, 0),
        "LeftArm": (-sh, 0.2 * s, 0), "LeftForeArm": (0, -0.28 * s, 0), "LeftHand": (0, -0.25 * s, 0),
        "RightArm": (sh, 0.2 * s, 0), "RightForeArm": (0, -0.28 * s, 0), "RightHand": (0, -0.25 * s, 0),
    }
    world = {}
    for b, p in BONE_TREE:
        world[b] = local[b] if p is None else add(world[p], local[b])
    return local, world


# --- body parts -------------------------------------------------------------------------------


def legs_part(W, s, build, o):
    p = Part()
    t = build["limbs"]
    p.prism("Hips", (0, 0.1 * s, 0), (0, -0.1 * s, 0), (0.17 * s * build["hips"], 0.11 * s),
            (0.16 * s * build["hips"], 0.1 * s), o["pants"], sides=8)
    p.box("Hips", (0, 0.07 * s, 0), (0.35 * s * build["hips"], 0.045 * s, 0.23 * s), o["belt"])
    for side in ("Left", "Right"):
        up, knee, foot = W[side + "UpLeg"], W[side + "Leg"], W[side + "Foot"]
        p.prism(side + "UpLeg", add(up, (0, 0.04 * s, 0)), add(knee, (0, 0.02 * s, 0)), (0.085 * s * t, 0.09 * s * t),
                (0.065 * s * t, 0.07 * s * t), o["pants"])
        p.prism(side + "Leg", add(knee, (0, 0.03 * s, 0)), add(foot, (0, 0.1 * s, 0)), (0.065 * s * t, 0.07 * s * t),
                (0.05 * s * t, 0.055 * s * t), o["pants"])
        # The knee pad of a uniform reads at a distance as a bent leg.
        if o.get("kneepads"):
            p.box(side + "Leg", add(knee, (0, -0.02 * s, 0.055 * s * t)), (0.09 * s * t, 0.1 * s, 0.03 * s), o["kneepads"])
        # Boots: a shaft and a foot box reaching forward from the ankle to the ground.
        p.prism(side + "Foot", add(foot, (0, 0.12 * s, 0)), add(foot, (0, -0.02 * s, 0)), (0.058 * s * t, 0.062 * s * t),
                (0.06 * s * t, 0.066 * s * t), o["boots"])
        p.box(side + "Foot", add(foot, (0, -0.045 * s, 0.05 * s)), (0.11 * s * t, 0.07 * s, 0.24 * s), o["boots"])
        p.box(side + "Foot", add(foot, (0, -0.078 * s, 0.05 * s)), (0.115 * s * t, 0.02 * s, 0.25 * s), "#1A1A1A")
    return p


def arm(p, W, s, build, o, side, with_shoulder):
    t = build["limbs"] * build["arms"]
    sh, el, wr = W[side + "Arm"], W[side + "ForeArm"], W[side + "Hand"]
    if with_shoulder:
        p.ellipsoid(side + "Arm", add(sh, (0, -0.01 * s, 0)), (0.075 * s * t, 0.07 * s, 0.075 * s * t), o["shirt"], seg=6, rings=4)
    p.prism(side + "Arm", add(sh, (0, 0.0, 0)), add(el, (0, 0.01 * s, 0)), (0.058 * s * t, 0.06 * s * t),
            (0.05 * s * t, 0.052 * s * t), o["shirt"])
    p.prism(side + "ForeArm", add(el, (0, 0.02 * s, 0)), add(wr, (0, 0.03 * s, 0)), (0.05 * s * t, 0.052 * s * t),
            (0.04 * s * t, 0.042 * s * t), o.get("sleeve", o["shirt"]))
    # A hand: a palm block, a thumb and closed fingers, in the gloves' colour or bare.
    hand = o.get("gloves") or o["skin"]
    p.box(side + "Hand", add(wr, (0, -0.045 * s, 0.005 * s)), (0.05 * s, 0.085 * s, 0.085 * s), hand)
    p.box(side + "Hand", add(wr, (0, -0.1 * s, 0.012 * s)), (0.045 * s, 0.04 * s, 0.075 * s), hand)
    sx = -1 if side == "Left" else 1
    p.box(side + "Hand", add(wr, (-sx * 0.0 * s, -0.05 * s, 0.055 * s)), (0.03 * s, 0.06 * s, 0.025 * s), hand)


def body_part(W, s, build, o):
    p = Part()
    sh = build["shoulders"]
    chest = W["Chest"]
    # Torso: waist to chest to shoulders, a little deeper in front.
    p.prism("Spine", add(W["Spine"], (0, -0.1 * s, 0)), add(chest, (0, 0.02 * s, 0)), (0.16 * s * build["hips"], 0.11 * s),
            (0.17 * s * sh, 0.12 * s * build["chest"]), o["shirt"], sides=8)
    p.prism("Chest", add(chest, (0, 0.0, 0)), add(chest, (0, 0.22 * s, 0)), (0.17 * s * sh, 0.12 * s * build["chest"]),
            (0.2 * s * sh, 0.1 * s * build["chest"]), o["shirt"], sides=8, cap1=False)
    p.prism("Chest", add(chest, (0, 0.22 * s, 0)), add(chest, (0, 0.25 * s, 0)), (0.2 * s * sh, 0.1 * s * build["chest"]),
            (0.09 * s, 0.06 * s), o["shirt"], sides=8)
    p.prism("Neck", add(W["Neck"], (0, -0.02 * s, 0)), add(W["Head"], (0, 0.03 * s, 0)), (0.05 * s, 0.05 * s),
            (0.045 * s, 0.045 * s), o["skin"])
    if o.get("collar"):
        p.prism("Chest", add(chest, (0, 0.2 * s, 0)), add(chest, (0, 0.27 * s, 0)), (0.08 * s, 0.07 * s),
                (0.07 * s, 0.065 * s), o["collar"])
    for side in ("Left", "Right"):
        arm(p, W, s, build, o, side, True)
    return p


def arm_part(W, s, build, o, side):
    p = Part()
    arm(p, W, s, build, o, side, False)
    return p


def head_part(W, s, build, o):
    p = Part()
    hs = s * build["head"]
    c = add(W["Head"], (0, 0.11 * hs, 0.01 * hs))
    r = (0.095 * hs, 0.118 * hs, 0.105 * hs)
    hair = o.get("hair", "#3A2A1E")
    gear = o.get("headgear")

    def skin_or_hair(d):
        # Hair on the crown and the back of the head; the face in front stays bare.
        if d[1] > 0.05 * hs and (d[2] < 0.05 * hs or d[1] > 0.085 * hs):
            return hair
        if d[1] > -0.02 * hs and d[2] < -0.04 * hs:
            return hair
        return o["skin"]

    p.ellipsoid("Head", c, r, o["skin"], seg=10, rings=8, colour_fn=skin_or_hair)
    # The face: brows, eyes with pupils, a nose, a mouth, ears, a jaw.
    fz = c[2] + r[2]
    for sx in (-1, 1):
        p.box("Head", (c[0] + sx * 0.035 * hs, c[1] + 0.022 * hs, fz - 0.012 * hs), (0.032 * hs, 0.022 * hs, 0.012 * hs), "#F2F2EE")
        p.box("Head", (c[0] + sx * 0.035 * hs, c[1] + 0.021 * hs, fz - 0.006 * hs), (0.016 * hs, 0.018 * hs, 0.006 * hs), o.get("eyes", "#2B3A55"))
        p.box("Head", (c[0] + sx * 0.036 * hs, c[1] + 0.046 * hs, fz - 0.012 * hs), (0.04 * hs, 0.011 * hs, 0.014 * hs), hair)
        p.box("Head", (c[0] + sx * (r[0] + 0.004 * hs), c[1] + 0.0, c[2] - 0.005 * hs), (0.016 * hs, 0.045 * hs, 0.03 * hs), o["skin"])
    p.prism("Head", (c[0], c[1] + 0.02 * hs, fz - 0.01 * hs), (c[0], c[1] - 0.022 * hs, fz + 0.012 * hs),
            (0.012 * hs, 0.008 * hs), (0.018 * hs, 0.016 * hs), o.get("nose", o["skin"]), sides=4)
    p.box("Head", (c[0], c[1] - 0.052 * hs, fz - 0.016 * hs), (0.044 * hs, 0.01 * hs, 0.01 * hs), "#8A3A34")
    if o.get("beard"):
        p.ellipsoid("Head", add(c, (0, -0.062 * hs, 0.035 * hs)), (0.075 * hs, 0.05 * hs, 0.07 * hs), o["beard"], seg=8, rings=4)
        p.box("Head", (c[0], c[1] - 0.052 * hs, fz - 0.003 * hs), (0.044 * hs, 0.01 * hs, 0.01 * hs), "#6A2A24")
    top = add(c, (0, 0.02 * hs, 0))
    if gear == "helmet":
        p.ellipsoid("Head", add(top, (0, 0.0, -0.005 * hs)), (0.118 * hs, 0.12 * hs, 0.128 * hs), o["gear"], seg=10, rings=8, top_only=True)
        p.box("Head", add(top, (0, 0.0, 0.115 * hs)), (0.2 * hs, 0.02 * hs, 0.03 * hs), o["gear"])
        # Goggles pushed up on the helmet's front, over the brow, leaving the eyes clear.
        p.box("Head", add(c, (0, 0.075 * hs, r[2] + 0.012 * hs)), (0.13 * hs, 0.032 * hs, 0.016 * hs), o.get("visor", "#222831"))
    elif gear == "cap":
        p.ellipsoid("Head", add(top, (0, 0.01 * hs, -0.004 * hs)), (0.103 * hs, 0.1 * hs, 0.112 * hs), o["gear"], seg=10, rings=8, top_only=True)
        p.box("Head", add(top, (0, 0.012 * hs, 0.14 * hs)), (0.15 * hs, 0.014 * hs, 0.08 * hs), o["gear"])
    elif gear == "beanie":
        p.ellipsoid("Head", add(top, (0, 0.025 * hs, -0.004 * hs)), (0.104 * hs, 0.115 * hs, 0.112 * hs), o["gear"], seg=10, rings=8, top_only=True)
        p.prism("Head", add(top, (0, -0.005 * hs, -0.004 * hs)), add(top, (0, 0.03 * hs, -0.004 * hs)),
                (0.107 * hs, 0.115 * hs), (0.106 * hs, 0.114 * hs), o.get("gear2", o["gear"]), sides=10)
    elif gear == "scarf":
        # A head scarf wrapped over the crown and across the mouth, eyes left clear.
        p.ellipsoid("Head", add(top, (0, 0.005 * hs, -0.004 * hs)), (0.104 * hs, 0.11 * hs, 0.112 * hs), o["gear"], seg=10, rings=8, top_only=True)
        p.prism("Head", add(c, (0, -0.085 * hs, 0.005 * hs)), add(c, (0, -0.02 * hs, 0.005 * hs)),
                (0.09 * hs, 0.1 * hs), (0.1 * hs, 0.112 * hs), o["gear"], sides=10)
    return p


def equips_parts(W, s, build, o):
    parts = []
    chest = W["Chest"]
    sh, cd = build["shoulders"], build["chest"]
    if o.get("vest"):
        p = Part()
        p.box("Chest", add(chest, (0, 0.1 * s, 0.085 * s * cd)), (0.3 * s * sh, 0.26 * s, 0.07 * s), o["vest"])
        p.box("Chest", add(chest, (0, 0.1 * s, -0.085 * s * cd)), (0.3 * s * sh, 0.26 * s, 0.06 * s), o["vest"])
        for sx in (-1, 1):
            p.box("Chest", add(chest, (sx * 0.08 * s, 0.04 * s, 0.13 * s * cd)), (0.075 * s, 0.08 * s, 0.04 * s), o.get("pouch", o["vest"]))
        p.box("Chest", add(chest, (0, 0.04 * s, 0.13 * s * cd)), (0.06 * s, 0.08 * s, 0.04 * s), o.get("pouch", o["vest"]))
        parts.append(("Vest", p))
    if o.get("backpack"):
        p = Part()
        p.box("Chest", add(chest, (0, 0.1 * s, -0.17 * s * cd)), (0.26 * s, 0.32 * s, 0.13 * s), o["backpack"])
        p.box("Chest", add(chest, (0, 0.0, -0.245 * s * cd)), (0.2 * s, 0.12 * s, 0.04 * s), o.get("pouch", o["backpack"]))
        parts.append(("Backpack", p))
    if o.get("armband"):
        p = Part()
        for side in ("Left", "Right"):
            a = W[side + "Arm"]
            p.prism(side + "Arm", add(a, (0, -0.07 * s, 0)), add(a, (0, -0.12 * s, 0)),
                    (0.063 * s * build["limbs"] * build["arms"], 0.065 * s * build["limbs"] * build["arms"]),
                    (0.061 * s * build["limbs"] * build["arms"], 0.063 * s * build["limbs"] * build["arms"]), o["armband"])
        parts.append(("Armband", p))
    return parts


# --- characters -------------------------------------------------------------------------------

BUILDS = {
    "Ranger": {"height": 1.8, "shoulders": 1.0, "hips": 1.0, "chest": 1.0, "limbs": 1.0, "arms": 1.0, "head": 1.0, "speed": 5.0},
    "Scout": {"height": 1.7, "shoulders": 0.88, "hips": 0.92, "chest": 0.85, "limbs": 0.85, "arms": 0.9, "head": 1.04, "speed": 5.6},
    "Heavy": {"height": 1.95, "shoulders": 1.25, "hips": 1.15, "chest": 1.35, "limbs": 1.3, "arms": 1.2, "head": 0.95, "speed": 4.4},
}

SKIN = {"Ranger": "#D8AC88", "Scout": "#B88466", "Heavy": "#8E6248"}

# Outfits per team: Terr (team A) in warm earth tones, Swat (team B and no team) in cool blues
# and greens; each character its own look (a scout's cap and pack, a heavy's helmet and vest).
OUTFITS = {
    "Ranger": {
        "Swat": [
            {"shirt": "#4B5D3A", "pants": "#3E4A30", "boots": "#2A2420", "belt": "#2B2B26", "gloves": "#2A2A2A",
             "headgear": "cap", "gear": "#3E4A30", "vest": "#5B6446", "pouch": "#4A5238", "armband": "#2F6DB5", "kneepads": "#2E3526"},
            {"shirt": "#2F3F58", "pants": "#2A3448", "boots": "#1E1E22", "belt": "#1A1A1A", "gloves": "#1E1E1E",
             "headgear": "helmet", "gear": "#2D3A4E", "visor": "#1A2028", "vest": "#334256", "armband": "#2F6DB5", "kneepads": "#1E2530"},
        ],
        "Terr": [
            {"shirt": "#7A5A3C", "pants": "#5A4A36", "boots": "#3A2A1E", "belt": "#2E2418", "sleeve": "#6E5034",
             "headgear": "scarf", "gear": "#A8463A", "armband": "#B8402E", "beard": "#3A2A1E", "hair": "#2A1E14"},
            {"shirt": "#5C5C4E", "pants": "#463E34", "boots": "#2E241C", "belt": "#241E16", "gloves": "#2A241E",
             "headgear": "beanie", "gear": "#7A2E26", "gear2": "#5E221C", "vest": "#6E5A3E", "armband": "#B8402E", "hair": "#1E1610"},
        ],
    },
    "Scout": {
        "Swat": [
            {"shirt": "#8C9A78", "pants": "#5E6A52", "boots": "#6A5440", "belt": "#3A3A30", "headgear": "cap",
             "gear": "#3A5A86", "backpack": "#5C6A4A", "pouch": "#4C583C", "armband": "#2F6DB5", "hair": "#6A4A2A"},
            {"shirt": "#4E6A8A", "pants": "#3A4A5E", "boots": "#2A2A2E", "belt": "#202024", "gloves": "#30343A",
             "headgear": "cap", "gear": "#1E2A3A", "backpack": "#3A4A5A", "armband": "#2F6DB5", "hair": "#1A1410"},
        ],
        "Terr": [
            {"shirt": "#A08660", "pants": "#6E5C44", "boots": "#4A3A2A", "belt": "#3A2E22", "headgear": "scarf",
             "gear": "#C8B68E", "backpack": "#7A6A4E", "armband": "#B8402E", "hair": "#2A1E14"},
            {"shirt": "#6A4E3A", "pants": "#4E4438", "boots": "#30261E", "belt": "#2A221A", "collar": "#A83A2E",
             "headgear": "beanie", "gear": "#3E3A36", "gear2": "#2E2A26", "backpack": "#5A4A36", "armband": "#B8402E", "hair": "#3A2A1E"},
        ],
    },
    "Heavy": {
        "Swat": [
            {"shirt": "#263244", "pants": "#222A38", "boots": "#141418", "belt": "#111111", "gloves": "#141414",
             "headgear": "helmet", "gear": "#1E2836", "visor": "#0E1218", "vest": "#1A2230", "pouch": "#232D3C",
             "armband": "#2F6DB5", "kneepads": "#151A22", "collar": "#1A2230"},
            {"shirt": "#3C4A32", "pants": "#323C2A", "boots": "#1A1814", "belt": "#161612", "gloves": "#1A1A16",
             "headgear": "helmet", "gear": "#46533A", "visor": "#1A1E16", "vest": "#2E3826", "pouch": "#3A4630",
             "armband": "#2F6DB5", "kneepads": "#22281C"},
        ],
        "Terr": [
            {"shirt": "#3A3430", "pants": "#2E2A26", "boots": "#1A1614", "belt": "#141210", "gloves": "#181614",
             "headgear": "scarf", "gear": "#2A2624", "vest": "#5A4632", "pouch": "#4A3A2A", "armband": "#B8402E",
             "kneepads": "#2A2420"},
            {"shirt": "#6A3A2A", "pants": "#3A302A", "boots": "#221A16", "belt": "#1A1410", "gloves": "#221C18",
             "headgear": "beanie", "gear": "#2A2A2A", "gear2": "#1E1E1E", "vest": "#4A3E30", "beard": "#1E1610",
             "armband": "#B8402E", "hair": "#140E0A"},
        ],
    },
}


def cam_settings():
    """Over-the-shoulder camera records: near (the default) and far."""
    return {"type": "TPSCamSettingsList", "camSettingsList": [
        {"mode": "TPSnear", "normalDistanceFromPivotToCamera": 2.0, "pivotShoulderLength": 0.6,
         "pivotHeight": 1.65, "pivotXAngle": 3.28, "maxTopAng": 75, "maxBottompAng": -85, "camDistanceSpeed": 3},
        {"mode": "TPSnormal", "normalDistanceFromPivotToCamera": 3.4, "pivotShoulderLength": 0.7,
         "pivotHeight": 1.8, "pivotXAngle": 6, "maxTopAng": 75, "maxBottompAng": -85, "camDistanceSpeed": 3},
    ]}


def bone_objects(local, spine_components, chest_children=(), head_children=()):
    """The bone hierarchy as template objects (the hand carries the gun and the grenade)."""
    def node(b):
        children = [node(c) for c, p in BONE_TREE if p == b]
        o = {"name": b, "position": [round(x, 4) for x in local[b]], "children": children}
        if b == "Spine":
            o["components"] = spine_components
        if b == "Chest":
            children.extend(chest_children)
        if b == "Head":
            children.extend(head_children)
        if b == "RightHand":
            # Every gun the game has (tools/gen_guns.py), held in the hand with the barrel
            # forward in the aim pose; the weapon manager shows one at a time.
            children.append({"name": "Guns", "position": [0, -0.08, 0.04], "rotation": [90, 0, 0],
                             "children": [{"template": "Guns/" + g, "active": False} for g in GUN_IDS]})
            children.append({"name": "Grenade", "active": False, "position": [0, -0.1, 0.05], "scale": [0.08, 0.1, 0.08],
                             "components": [{"type": "MeshRenderer", "primitive": "Sphere", "material": {"color": "#3E4A2E"}}]})
            # Turned so that at the throw's release (tools/gen_characters.py: throw_clip, 0.55 s)
            # the grenade leaves along the character's forward, 20 degrees up.
            children.append({"name": "GrenadePivot", "position": [0, -0.1, 0.1], "rotation": [30.9, 190.95, 192.81]})
        return o
    return node("Hips")


def jetpack(s):
    """The jetpack on the chest bone's back, so it lies down and turns with the body: two tanks
    and a nozzle under each with its flame, which burns only in flight (the jetpack plays and
    stops it)."""
    def tank(name, x):
        return {"name": name, "position": [x, 0, 0], "scale": [0.11 * s, 0.17 * s, 0.11 * s], "components": [
            {"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#7A8088"}}]}

    def flame(name, x):
        # The cone emits along +Z; the nozzle turns it downwards.
        return {"name": name, "position": [x, -0.2 * s, 0], "rotation": [90, 0, 0], "components": [{
            "type": "ParticleSystem", "looping": True, "playOnAwake": False, "duration": 1, "startLifetime": 0.34,
            "startSpeed": 4.5, "startSize": 0.2 * s, "startColor": "#FFB040FF", "rateOverTime": 70, "shape": "Cone",
            "shapeAngle": 8, "shapeRadius": 0.03, "simulationSpace": "Local", "sizeOverLifetimeStart": 1.0,
            "sizeOverLifetimeEnd": 0.5, "colorOverLifetimeStart": "#FFF0A0FF", "colorOverLifetimeEnd": "#FF602040",
            "maxParticles": 40, "material": {"lit": False, "transparent": True}}]}

    x = 0.09 * s
    at = "Model/" + bone_path("Chest") + "/JetPack/"
    return {"name": "JetPack", "position": [0, round(-0.14 * s, 4), round(-0.17 * s, 4)],
            "components": [{"type": "JetPack", "jetFlames": [{"ref": at + "FlameL"}, {"ref": at + "FlameR"}]}],
            "children": [tank("TankL", -x), tank("TankR", x), flame("FlameL", -x), flame("FlameR", x)]}


# What a head shot is worth against a hit on the body. Our value: two head shots of the rifle
# or three of the pistol take a fresh character down.
HEAD_MULTIPLIER = 2.0
BODY_MULTIPLIER = 1.0


def hit_part(name, kind, multiplier, collider, position=(0, 0, 0)):
    """A collider that bullets hit: a trigger on the "BodyPart" layer (which the physics keeps out
    of every contact and which the sight rays do not see), tagged "BodyPart" so that its hits
    bleed, with a receiver that scales the damage and hands it to the character."""
    return {"name": name, "tag": "BodyPart", "layer": "BodyPart", "position": [round(x, 4) for x in position],
            "components": [dict(collider, isTrigger=True),
                           {"type": "BodyPartDmgReceiver", "damageMultiplier": multiplier,
                            "myPlayer": {"ref": ""}, "bodyPart": kind}]}


def head_hit(s, b):
    hs = s * b["head"]
    # Around the head's mesh (head_part): its centre above the head bone.
    return hit_part("HeadHit", "Head", HEAD_MULTIPLIER,
                     {"type": "SphereCollider", "center": [0, round(0.11 * hs, 4), round(0.01 * hs, 4)],
                      "radius": round(0.125 * hs, 4)})


def body_hit(s, b, W, offset):
    # From the soles to the base of the neck, as wide as the shoulders; it stays upright
    # while the character lives (the dead take no bullets).
    top = offset + W["Neck"][1]
    radius = round(0.21 * s * max(b["shoulders"], b["hips"]), 4)
    return hit_part("BodyHit", "Body", BODY_MULTIPLIER,
                     {"type": "CapsuleCollider", "center": [0, round(top / 2, 4), 0], "radius": radius,
                      "height": round(top, 4), "direction": 1})


def character(cid):
    b = BUILDS[cid]
    height = b["height"]
    s = height / 1.8
    offset = round(0.98 * s, 4)
    local, W = skeleton(s, b)
    hand_path = "Model/" + bone_path("RightHand")
    model_children = [bone_objects(local, [{"type": "SpineRotation"}], [jetpack(s)], [head_hit(s, b)])]
    sets = {"Swat": [], "Terr": []}
    for team in ("Swat", "Terr"):
        for i, outfit in enumerate(OUTFITS[cid][team]):
            o = dict(outfit, skin=SKIN[cid])
            prefix = "%s%d" % (team, i)
            files = [("FullBody", body_part(W, s, b, o)), ("Head", head_part(W, s, b, o)), ("Legs", legs_part(W, s, b, o)),
                     ("LeftArm", arm_part(W, s, b, o, "Left")), ("RightArm", arm_part(W, s, b, o, "Right"))]
            equips = equips_parts(W, s, b, o)
            record = {"Equips": []}
            for name, part in files + equips:
                asset = "%s/%s/%s_%s.obj" % (MODELS, cid, prefix, name)
                part.write(asset)
                obj_name = prefix + "_" + name
                model_children.append({"name": obj_name, "components": [
                    {"type": "MeshRenderer", "mesh": asset, "material": {"mainTexture": PALETTE}},
                    {"type": "SkinnedMesh", "rootBone": {"ref": "Model/Hips"}}]})
                ref = {"ref": "Model/" + obj_name}
                if name in ("FullBody", "Head", "Legs", "LeftArm", "RightArm"):
                    record[name] = ref
                else:
                    record["Equips"].append(ref)
            sets[team].append(record)

    return {
        "name": cid, "tag": "Player", "layer": "Player",
        "components": [
            {"type": "CharacterController", "height": height, "radius": 0.35 * s * max(1.0, b["shoulders"] * 0.9),
             "center": [0, height / 2, 0], "stepOffset": 0.4, "slopeLimit": 45},
            {"type": "NetworkView"},
            {"type": "CharacterInputController"},
            {"type": "PlayerWeaponManager", "gunsContainer": {"ref": hand_path + "/Guns"}},
            {"type": "CharacterMotor", "characterController": {"ref": ""}, "SpeedValue": b["speed"],
             "shadowPlane": {"ref": "Shadow"}, "hudPivot": {"ref": "HudPivot"},
             "grenagePivot": {"ref": hand_path + "/GrenadePivot"}, "shadowPlaneLayers": 1024,
             "characterAnimation": {"ref": ""}},
            {"type": "CharacterAnimation", "characterMotor": {"ref": ""}, "animator": {"ref": "Model"},
             "spineBoneRot": {"ref": "Model/Hips/Spine"}, "offsetY": offset, "deathAnimCount": 5,
             "grenade": {"ref": hand_path + "/Grenade"}},
            {"type": "PlayerClothingManager", "SwatSets": sets["Swat"], "TerrSets": sets["Terr"]},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 3, "maxDistance": 80},
            {"type": "CharacterAudioController", "audioSource": {"ref": ""},
             "makeKillSound": "sounds/character/make_kill.wav", "deathSound": "sounds/character/death.wav"},
            {"type": "BlobShadow"},
            {"type": "CharacterSync", "spineBone": {"ref": "Model/Hips/Spine"}},
            {"type": "CharacterCounters"},
            # Hits on the character's capsule (blasts, run-overs, bites), summed, and the hit
            # points they take; bullets land on the body parts (BodyHit, the head's HeadHit).
            {"type": "DamageReciver2"},
            {"type": "CharacterDamage"},
            {"type": "CharacterLives"},
            {"type": "CharacterSeat"},
            # Its player's chat: joins, departures, typed lines (bots have none).
            {"type": "ChatController"},
            # The sandbox companion: items picked up, carried and placed (game/sandbox).
            {"type": "PlayerInventaryManager"},
            cam_settings(),
        ],
        "children": [
            {"name": "Model", "position": [0, offset, 0], "components": [
                {"type": "Animator", "controller": CONTROLLER},
                {"type": "AnimationsEventsHandler", "characterMotor": {"ref": ""}, "grenade": {"ref": hand_path + "/Grenade"}},
                {"type": "RootMotionOff"}],
             "children": model_children},
            # The plane primitive is 10 units across: a soft round blob of about 0.9 m.
            {"name": "Shadow", "position": [0, 0.02, 0], "scale": [0.09 * s * b["shoulders"], 1, 0.09 * s],
             "components": [
                 {"type": "MeshRenderer", "primitive": "Plane", "shadowCastingMode": "Off", "receiveShadows": False,
                  "material": {"color": "#FFFFFFFF", "mainTexture": BLOB, "lit": False, "transparent": True}}]},
            {"name": "HudPivot", "position": [0, height + 0.3, 0]},
            body_hit(s, b, W, offset),
            # The first-person view: the root pitches with the look at eye height, the camera sits
            # on the pivot just in front of the face (guns bring their own pivot later).
            {"name": "FPSCameraRoot", "position": [0, 1.68 * s, 0], "children": [
                {"name": "FPSCameraPivot", "position": [0, 0, 0.22 * s]}]},
        ],
    }


# --- animation --------------------------------------------------------------------------------

LEG_BONES = ["LeftUpLeg", "LeftLeg", "LeftFoot", "RightUpLeg", "RightLeg", "RightFoot"]
UPPER_BONES = ["Spine", "Chest", "Neck", "Head", "LeftArm", "LeftForeArm", "LeftHand", "RightArm", "RightForeArm", "RightHand"]


def clip(name, length, loop, pose_at, bones, samples, events=(), hips_position=None):
    """Samples `pose_at(t) -> {bone: euler}` at `samples` keys (the last equal to the first when looping)."""
    curves = {b: [] for b in bones}
    hips = []
    for k in range(samples + 1):
        t = length * k / samples
        pose = pose_at(t if not loop or k < samples else 0.0)
        for b in bones:
            curves[b].append({"t": round(t, 4), "v": [round(x, 2) for x in pose.get(b, (0, 0, 0))]})
        if hips_position:
            hips.append({"t": round(t, 4), "v": [round(x, 4) for x in hips_position(t if not loop or k < samples else 0.0)]})
    out = {"name": name, "length": length, "loop": loop,
           "curves": [{"path": bone_path(b), "property": "localEulerAngles", "keys": keys} for b, keys in curves.items()],
           "events": [{"time": round(t, 4), "function": f} for t, f in events]}
    if hips:
        out["curves"].append({"path": "Hips", "property": "localPosition", "keys": hips})
    return out


def legs_cycle(stride, knee, bob, lean):
    """A walking or running pose at phase u in [0, 1): the left leg forward at u = 0.25."""
    def pose(u):
        a = math.sin(2 * math.pi * u)
        p = {"Hips": (lean, 0, 0)}
        for side, ph in (("Left", 0.0), ("Right", 0.5)):
            sw = math.sin(2 * math.pi * (u + ph))        # +1: leg fully forward
            lift = max(0.0, math.cos(2 * math.pi * (u + ph)))  # swinging through: knee bent
            p[side + "UpLeg"] = (-stride * sw - lean, 0, 0)
            p[side + "Leg"] = (knee * lift + 6, 0, 0)
            p[side + "Foot"] = (-6 * sw, 0, 0)
        return p, bob * abs(a)
    return pose


def movement_clip(name, length, stride, knee, bob, lean, backwards=False):
    cyc = legs_cycle(stride, knee, bob, lean)

    def pose_at(t):
        u = t / length
        return cyc(1 - u if backwards else u)[0]

    def hips_at(t):
        u = t / length
        return (0, cyc(1 - u if backwards else u)[1], 0)

    return clip(name, length, True, pose_at, ["Hips"] + LEG_BONES, 16, hips_position=hips_at)


def idle_legs():
    def pose_at(t):
        return {"Hips": (0, 0, 0), "LeftUpLeg": (0, 0, -3), "RightUpLeg": (0, 0, 3), "LeftLeg": (3, 0, 0),
                "RightLeg": (3, 0, 0), "LeftFoot": (-2, 0, 3), "RightFoot": (-2, 0, -3)}
    return clip("StandLegs", 2.0, True, pose_at, ["Hips"] + LEG_BONES, 4,
                hips_position=lambda t: (0, -0.006 * (1 - math.cos(2 * math.pi * t / 2.0)), 0))


def sit_legs():
    """A rider's legs: thighs forward, shins down, the hips lowered by a thigh's length, so the feet
    stay at the character's origin (the vehicle's seat pivot is where they rest)."""
    pose = {"LeftUpLeg": (-84, 0, -6), "RightUpLeg": (-84, 0, 6), "LeftLeg": (88, 0, 0), "RightLeg": (88, 0, 0),
            "LeftFoot": (-4, 0, 0), "RightFoot": (-4, 0, 0)}
    return clip("SitLegs", 1.0, True, lambda t: pose, LEG_BONES, 1, hips_position=lambda t: (0, -0.44, -0.1))


# Upper body poses: the gun level in the right hand, the left hand under the barrel.
# At the ready the gun points 35 degrees down in front of the hips; aiming, level at the shoulder.
LOW_READY = {"Spine": (4, 12, 0), "Chest": (0, 6, 0), "Neck": (0, -10, 0), "Head": (-2, -8, 0),
             "RightArm": (-12, -8, 8), "RightForeArm": (-43, 0, 0), "RightHand": (0, 0, 0),
             "LeftArm": (-30, 34, -4), "LeftForeArm": (-36, 0, 0), "LeftHand": (0, 0, 0)}
AIM = {"Spine": (0, 18, 0), "Chest": (0, 10, 0), "Neck": (0, -14, 0), "Head": (4, -12, 0),
       "RightArm": (-78, -12, 10), "RightForeArm": (-14, 0, 0), "RightHand": (0, 0, 0),
       "LeftArm": (-80, 40, -6), "LeftForeArm": (-18, 0, 0), "LeftHand": (0, 0, 0)}
RELAXED = {"Spine": (0, 0, 0), "Chest": (0, 0, 0), "Neck": (0, 0, 0), "Head": (0, 0, 0),
           "RightArm": (0, 0, 8), "RightForeArm": (-12, 0, 0), "RightHand": (0, 0, 0),
           "LeftArm": (0, 0, -8), "LeftForeArm": (-12, 0, 0), "LeftHand": (0, 0, 0)}


def lerp_pose(a, b, u):
    return {k: tuple(a[k][i] + (b[k][i] - a[k][i]) * u for i in range(3)) for k in a}


def with_kick(base, kick):
    p = dict(base)
    p["Chest"] = (base["Chest"][0] - 4 * kick, base["Chest"][1], base["Chest"][2])
    p["RightArm"] = (base["RightArm"][0] - 6 * kick, base["RightArm"][1], base["RightArm"][2])
    p["RightForeArm"] = (base["RightForeArm"][0] - 8 * kick, base["RightForeArm"][1], base["RightForeArm"][2])
    p["LeftArm"] = (base["LeftArm"][0] - 5 * kick, base["LeftArm"][1], base["LeftArm"][2])
    return p


# Gun kinds by "WeaponIndex": one shot a cycle, so the cycle length is the rate of fire.
# Kinds with a cycle end fire once a press (the cycle's end returns to idle unless auto-shoot).
ATTACKS = [
    ("AttackRifle", 0.1, False),    # 600 shots a minute while held
    ("AttackPistol", 0.3, True),
    ("AttackShotgun", 0.9, True),
    ("AttackSniper", 1.4, True),
    ("AttackMelee", 0.6, True),
]


def attack_clip(name, length, cycle_end):
    if name == "AttackMelee":
        def pose_at(t):
            u = t / length
            swing = math.sin(math.pi * min(1.0, u / 0.6))
            p = dict(LOW_READY)
            p["RightArm"] = (-40 - 80 * swing, -20 + 40 * swing, 20)
            p["Spine"] = (4, 12 - 30 * swing, 0)
            return p
        events = [(round(length * 0.35, 4), "MeleeAttackEvent")]
    else:
        def pose_at(t):
            u = t / length
            kick = max(0.0, 1 - u / 0.35) if u > 0.02 else u / 0.02
            return with_kick(AIM, kick * (0.6 if length < 0.2 else 1.0))
        events = [(round(length * 0.02, 4), "ShootEvent")]
    if cycle_end:
        events.append((length, "ShootCycleEnded"))
    return clip(name, length, True, pose_at, UPPER_BONES, 8 if length > 0.2 else 4, events)


def reload_clip():
    length = 1.5

    def pose_at(t):
        u = t / length
        down = math.sin(math.pi * min(1.0, max(0.0, (u - 0.1) / 0.8)))
        p = lerp_pose(LOW_READY, LOW_READY, 0)
        p["LeftArm"] = (-30 + 25 * down, 34 - 20 * down, -4)
        p["LeftForeArm"] = (-36 - 40 * down, 0, 0)
        p["Head"] = (-2 + 20 * down, -8, 0)
        p["RightArm"] = (-12 - 20 * down, -8, 8)
        return p
    return clip("Reload", length, False, pose_at, UPPER_BONES, 10,
                [(0.1, "PlayReloadSound"), (1.4, "OnReloadFinished")])


def throw_clip():
    length = 1.0

    def pose_at(t):
        u = t / length
        p = dict(LOW_READY)
        if u < 0.4:
            w = math.sin(0.5 * math.pi * u / 0.4)
            p["RightArm"] = (-12 - 146 * w, -8 - 20 * w, 30 * w)
            p["RightForeArm"] = (-43 - 49 * w, 0, 0)
            p["Spine"] = (4 - 10 * w, 12 - 30 * w, 0)
        else:
            w = min(1.0, (u - 0.4) / 0.25)
            back = 1 - min(1.0, max(0.0, (u - 0.7) / 0.3))
            p["RightArm"] = (-158 + 90 * w + 30 * (1 - back) * 0, -28, 30 * back)
            p["RightForeArm"] = (-92 + 60 * w, 0, 0)
            p["Spine"] = (-6 + 20 * w, -18 + 40 * w, 0)
            if u > 0.7:
                p = lerp_pose(p, LOW_READY, (u - 0.7) / 0.3)
        return p
    return clip("GrenadeThrow", length, False, pose_at, UPPER_BONES, 12,
                [(0.55, "TwrowGrenadeEvent"), (0.95, "TwrowGrenadeEventEnd")])


def top_pose_clip(name, pose):
    return clip(name, 1.0, True, lambda t: pose, UPPER_BONES, 1)


DEATHS = [
    # name, hips end rotation, hips end position (x, y, z), legs, arms
    ("DeathBack", (-90, 0, 0), (0, 0.13, -0.45), (10, 25), (8, 55)),
    ("DeathForward", (88, 0, 0), (0, 0.14, 0.5), (-5, 10), (-8, 50)),
    ("DeathLeft", (0, 0, 88), (-0.5, 0.15, 0), (30, 50), (-40, 30)),
    ("DeathRight", (0, 0, -88), (0.5, 0.15, 0), (35, 45), (-45, 25)),
    ("DeathCrumple", (-86, 35, 0), (0, 0.14, -0.3), (70, 90), (5, 75)),
]


def death_clip(name, rot, end, legs, arms, stand):
    length = 1.0

    def ease(u):
        return 1 - (1 - u) ** 2

    def pose_at(t):
        u = t / length
        kneel = ease(min(1.0, u / 0.35))
        fall = ease(min(1.0, max(0.0, (u - 0.2) / 0.6)))
        p = {"Hips": tuple(r * fall for r in rot)}
        for side, sx in (("Left", -1), ("Right", 1)):
            p[side + "UpLeg"] = (-legs[0] * kneel * 0.6 - legs[0] * 0.4 * fall, 0, -sx * 6 * fall)
            p[side + "Leg"] = (legs[1] * kneel * (1 - 0.6 * fall) + legs[1] * 0.3 * fall, 0, 0)
            p[side + "Foot"] = (-10 * fall, 0, 0)
            # The arms drop beside the body, spread on the ground.
            p[side + "Arm"] = (arms[0] * fall, 0, -sx * abs(arms[1]) * fall)
            p[side + "ForeArm"] = (-15 * fall, 0, 0)
            p[side + "Hand"] = (0, 0, 0)
        p["Spine"] = (-10 * fall, 0, 0)
        p["Chest"] = (-5 * fall, 0, 0)
        p["Neck"] = (0, 0, 0)
        p["Head"] = (-15 * fall, 20 * fall, 0)
        return p

    def hips_at(t):
        u = t / length
        kneel = ease(min(1.0, u / 0.35))
        fall = ease(min(1.0, max(0.0, (u - 0.2) / 0.6)))
        y = stand - 0.25 * stand * kneel * (1 - fall)
        return (end[0] * fall, y + (end[1] - y) * fall, end[2] * fall)

    return clip(name, length, False, pose_at, ["Hips"] + LEG_BONES + UPPER_BONES, 12, hips_position=hips_at)


def guard_walk():
    length = 1.1
    cyc = legs_cycle(22, 35, 0.025, 2)

    def pose_at(t):
        u = t / length
        p = dict(cyc(u)[0])
        swing = math.sin(2 * math.pi * u)
        r = dict(RELAXED)
        r["LeftArm"] = (18 * swing, 0, -8)
        r["RightArm"] = (-18 * swing, 0, 8)
        p.update(r)
        return p
    return clip("GuardWalk", length, True, pose_at, ["Hips"] + LEG_BONES + UPPER_BONES, 16,
                hips_position=lambda t: (0, cyc(t / length)[1], 0))


def write_json(asset_id, data):
    path = os.path.join(ASSETS, asset_id)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_animations():
    clips = {
        "back": movement_clip("WalkBack", 1.0, 20, 30, 0.02, 2, backwards=True),
        "stand": idle_legs(),
        "sit": sit_legs(),
        "walk": movement_clip("Walk", 1.0, 26, 38, 0.025, 3),
        "run": movement_clip("Run", 0.66, 38, 70, 0.045, 8),
        "idle": top_pose_clip("Idle", LOW_READY),
        "reload": reload_clip(),
        "throw": throw_clip(),
        "guard_walk": guard_walk(),
        "empty": {"name": "Empty", "length": 1.0, "loop": True},
    }
    for name, length, cycle_end in ATTACKS:
        clips[name] = attack_clip(name, length, cycle_end)
    for name, rot, end, legs, arms in DEATHS:
        # The model lies at the character's origin after death: the hips start from their
        # standing height above it.
        clips[name] = death_clip(name, rot, end, legs, arms, 0.98)
    for key, data in clips.items():
        write_json("%s/%s.json" % (ANIM, key), data)

    def c(key):
        return "%s/%s.json" % (ANIM, key)

    graph = {
        "parameters": [
            {"name": "Speed_f", "type": "float", "default": 0.5}, {"name": "IsAttack", "type": "bool"},
            {"name": "Death_b", "type": "bool"}, {"name": "DeathAnimIndex", "type": "float"},
            {"name": "WeaponIndex", "type": "float"}, {"name": "InCar_b", "type": "bool"}],
        "layers": [
            # From backward or left at 0 through standing at 0.5 to forward or right at 1.
            {"name": "Movement", "defaultState": "Move", "states": [
                {"name": "Move", "blendTree": {"parameter": "Speed_f", "motions": [
                    {"threshold": 0, "clip": c("back")}, {"threshold": 0.5, "clip": c("stand")},
                    {"threshold": 0.75, "clip": c("walk")}, {"threshold": 1, "clip": c("run")}]}}]},
            # In a vehicle's seat the legs sit, whatever the movement says.
            {"name": "Seat", "defaultState": "Off", "states": [
                {"name": "Off", "clip": c("empty")}, {"name": "Sit", "clip": c("sit")}],
             "transitions": [
                 {"from": "Off", "to": "Sit", "conditions": [{"parameter": "InCar_b", "mode": "If"}]},
                 {"from": "Sit", "to": "Off", "conditions": [{"parameter": "InCar_b", "mode": "IfNot"}]}]},
            # Only the spine and what hangs from it: the arms shoot and reload while the legs walk.
            {"name": "TopMovement", "defaultState": "Idle", "mask": ["Hips/Spine"], "states": [
                {"name": "Idle", "clip": c("idle")},
                {"name": "Attack", "blendTree": {"parameter": "WeaponIndex", "motions": [
                    {"threshold": i, "clip": c(name)} for i, (name, _, _) in enumerate(ATTACKS)]}},
                {"name": "Reload", "clip": c("reload")},
                {"name": "GrenadeThrow", "clip": c("throw")}],
             "transitions": [
                 {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "IsAttack", "mode": "If"}]},
                 {"from": "Attack", "to": "Idle", "duration": 0.1, "conditions": [{"parameter": "IsAttack", "mode": "IfNot"}]},
                 {"from": "Reload", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.15},
                 {"from": "GrenadeThrow", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.15}]},
            {"name": "Death", "defaultState": "Alive", "states": [
                {"name": "Alive", "clip": c("empty")},
                {"name": "Death", "blendTree": {"parameter": "DeathAnimIndex", "motions": [
                    {"threshold": i, "clip": c(d[0])} for i, d in enumerate(DEATHS)]},
                 "onEnter": [{"function": "RootMotionOffEnter"}], "onExit": [{"function": "RootMotionOffExit"}]}],
             "transitions": [
                 {"from": "Alive", "to": "Death", "conditions": [{"parameter": "Death_b", "mode": "If"}]},
                 {"from": "Death", "to": "Alive", "conditions": [{"parameter": "Death_b", "mode": "IfNot"}]}]},
            # The shop's preview walks in place; nothing else plays there.
            {"name": "MenuLayer", "defaultState": "Off", "states": [
                {"name": "Off", "clip": c("empty")}, {"name": "GuardWalk", "clip": c("guard_walk")}]},
        ],
    }
    write_json(CONTROLLER, graph)


def bot(cid):
    """The same character run by the master's brain (ShooterBot) instead of a player."""
    t = character(cid)
    t["name"] = cid + "Bot"
    motor = next(c for c in t["components"] if c["type"] == "CharacterMotor")
    motor["isBot"] = True
    t["components"] = [c for c in t["components"] if c["type"] != "ChatController"]
    t["components"].append({"type": "ShooterBot"})
    return t


def main():
    os.makedirs(TEMPLATES, exist_ok=True)
    for cid in BUILDS:
        for name, data in ((cid, character(cid)), (cid + "Bot", bot(cid))):
            with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
                json.dump(data, f, indent=1)
                f.write("\n")
        print("wrote", cid, "and its bot")
    write_palette()
    write_blob_shadow()
    write_animations()
    print("wrote palette, shadow and animations")


if __name__ == "__main__":
    main()
