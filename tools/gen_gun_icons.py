#!/usr/bin/env python3
"""Draws a side-view picture of every carried weapon for the weapon buttons and the shop.

Reads the weapon templates that tools/gen_guns.py and tools/gen_explosives.py write
(assets/templates/Guns/*.json), so a new gun gets its picture by running this again. Each
primitive of the model is projected onto the side plane (the barrel points right), filled in
its own colour lifted towards white so dark metal still reads on a dark button, lit from above,
and the whole silhouette gets a dark rim. Writes assets/ui/guns/<id>.png (RGBA, 4x supersampled).

Run after the gun generators: python3 tools/gen_gun_icons.py
"""
import glob
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
GUNS = os.path.join(ASSETS, "templates", "Guns")
OUT = os.path.join(ASSETS, "ui", "guns")
FOLDER = "ui/guns"  # as the templates refer to it, relative to assets/

W, H = 256, 96  # the button's picture area is about this shape
SS = 4  # supersampling per axis
MARGIN = 8  # pixels kept free round the silhouette
RIM = (18, 22, 28)
LIFT = 0.42  # how far each colour moves towards white


def icon_path(gun_id):
    return f"{FOLDER}/{gun_id}.png"


# --- a little linear algebra: rotations are degrees applied Z, then X, then Y (the engine's order)

def rot_matrix(e):
    x, y, z = (math.radians(a) for a in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


class Frame:
    """A transform as matrix (rotation times scale) and offset, composed parent to child."""

    def __init__(self, m=None, t=(0, 0, 0)):
        self.m = m or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.t = t

    def child(self, o):
        s = o.get("scale", [1, 1, 1])
        r = rot_matrix(o.get("rotation", [0, 0, 0]))
        local = [[r[i][j] * s[j] for j in range(3)] for i in range(3)]
        p = apply(self.m, o.get("position", [0, 0, 0]))
        return Frame(mul(self.m, local), tuple(self.t[i] + p[i] for i in range(3)))

    def point(self, v):
        p = apply(self.m, v)
        return tuple(self.t[i] + p[i] for i in range(3))


def unit_points(primitive):
    """Points on the primitive's surface in its own space (unit cube, unit sphere, the
    cylinder 2 tall); the convex hull of their projection is the primitive's outline."""
    if primitive == "Cube":
        return [(x, y, z) for x in (-.5, .5) for y in (-.5, .5) for z in (-.5, .5)]
    if primitive == "Sphere":
        pts = []
        for i in range(10):
            th = math.pi * i / 9
            for j in range(16):
                ph = 2 * math.pi * j / 16
                pts.append((.5 * math.sin(th) * math.cos(ph), .5 * math.cos(th), .5 * math.sin(th) * math.sin(ph)))
        return pts
    if primitive == "Cylinder":
        return [(.5 * math.cos(a), y, .5 * math.sin(a)) for y in (-1, 1)
                for a in (2 * math.pi * k / 20 for k in range(20))]
    if primitive == "Capsule":  # 2 tall: a cylinder between two half spheres
        return [(.5 * math.sin(t) * math.cos(a), (.5 if t < math.pi / 2 else -.5) + .5 * math.cos(t),
                 .5 * math.sin(t) * math.sin(a)) for t in (math.pi * i / 8 for i in range(9))
                for a in (2 * math.pi * k / 16 for k in range(16))]
    return []


def parse_colour(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)), (int(c[6:8], 16) if len(c) >= 8 else 255)


def pieces(obj, frame):
    """(depth, outline in side-view coordinates, colour) of every visible primitive."""
    out = []
    for c in obj.get("components", []):
        if c.get("type") != "MeshRenderer":
            continue
        pts = [frame.point(p) for p in unit_points(c.get("primitive", "Cube"))]
        if not pts:
            continue
        rgb, alpha = parse_colour(c.get("material", {}).get("color", "#808080"))
        if alpha < 40:
            continue
        depth = sum(p[0] for p in pts) / len(pts)
        out.append((depth, hull([(p[2], p[1]) for p in pts]), rgb))
    for ch in obj.get("children", []):
        if ch.get("active", True) is False:
            continue
        out += pieces(ch, frame.child(ch))
    return out


def hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def fill_polygon(buf, w, h, poly, value):
    """Scanline fill of a convex polygon given in pixel coordinates."""
    ys = [p[1] for p in poly]
    y0, y1 = max(0, int(math.floor(min(ys)))), min(h - 1, int(math.ceil(max(ys))))
    n = len(poly)
    for y in range(y0, y1 + 1):
        yc = y + 0.5
        xs = []
        for i in range(n):
            (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
            if (ay <= yc < by) or (by <= yc < ay):
                xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
        if len(xs) < 2:
            continue
        xa, xb = max(0, int(math.ceil(min(xs) - 0.5))), min(w - 1, int(math.floor(max(xs) - 0.5)))
        row = y * w
        for x in range(xa, xb + 1):
            buf[row + x] = value


def render(template):
    parts = pieces(template, Frame())
    if not parts:
        return None
    zs = [p[0] for _, poly, _ in parts for p in poly]
    ys = [p[1] for _, poly, _ in parts for p in poly]
    span_z, span_y = max(zs) - min(zs) or 1e-3, max(ys) - min(ys) or 1e-3
    scale = min((W - 2 * MARGIN) / span_z, (H - 2 * MARGIN) / span_y) * SS
    cz, cy = (max(zs) + min(zs)) / 2, (max(ys) + min(ys)) / 2
    w, h = W * SS, H * SS
    buf = [-1] * (w * h)  # index into `colours`, -1 empty
    colours = []
    # Far pieces first: the viewer stands on +X.
    for depth, poly, rgb in sorted(parts, key=lambda p: p[0]):
        px = [(w / 2 + (z - cz) * scale, h / 2 - (y - cy) * scale) for z, y in poly]
        colours.append(rgb)
        fill_polygon(buf, w, h, px, len(colours) - 1)
    return downsample(buf, w, h, colours)


def shade(rgb, v):
    """Lifted towards white and lit from above (v: 0 top to 1 bottom of the picture)."""
    light = 1.12 - 0.3 * v
    return tuple(min(255, int((c + (255 - c) * LIFT) * light)) for c in rgb)


def seam(buf, w, h, x, y):
    """True where a piece meets another piece or the outside: drawn darker, so parts of one
    colour stay apart and the outline is crisp."""
    me = buf[y * w + x]
    for dx, dy in ((SS, 0), (-SS, 0), (0, SS), (0, -SS)):
        xx, yy = x + dx, y + dy
        if not (0 <= xx < w and 0 <= yy < h) or buf[yy * w + xx] != me:
            return True
    return False


def downsample(buf, w, h, colours):
    inside = [i >= 0 for i in buf]
    # The rim: every supersample within RIM_WIDTH of the silhouette that is not inside it.
    rim_width = 2 * SS
    near = [False] * (w * h)
    rows = [[x for x in range(w) if inside[y * w + x]] for y in range(h)]
    for y in range(h):
        for x in rows[y]:
            for dy in range(-rim_width, rim_width + 1, SS // 2):
                yy = y + dy
                if 0 <= yy < h:
                    base = yy * w
                    for dx in range(-rim_width, rim_width + 1, SS // 2):
                        xx = x + dx
                        if 0 <= xx < w:
                            near[base + xx] = True
    out = bytearray()
    for Y in range(H):
        out.append(0)
        for X in range(W):
            r = g = b = a = 0
            for sy in range(SS):
                row = (Y * SS + sy) * w
                for sx in range(SS):
                    i = row + X * SS + sx
                    if buf[i] >= 0:
                        cr, cg, cb = shade(colours[buf[i]], (Y * SS + sy) / h)
                        if seam(buf, w, h, X * SS + sx, Y * SS + sy):
                            cr, cg, cb = int(cr * 0.55), int(cg * 0.55), int(cb * 0.55)
                        r, g, b, a = r + cr, g + cg, b + cb, a + 255
                    elif near[i]:
                        r, g, b, a = r + RIM[0], g + RIM[1], b + RIM[2], a + 230
            n = SS * SS
            if a:
                k = 255 * n / a  # colours as premultiplied sums: divide by coverage
                out += bytes((min(255, int(r / n * k)), min(255, int(g / n * k)), min(255, int(b / n * k)),
                              int(a / n)))
            else:
                out += b"\0\0\0\0"
    return bytes(out)


def write_png(path, rgba_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rgba_rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    written = []
    for path in sorted(glob.glob(os.path.join(GUNS, "*.json"))):
        with open(path) as f:
            template = json.load(f)
        gun_id = os.path.splitext(os.path.basename(path))[0]
        # Only the model: muzzles, flames and attack volumes draw nothing or are not the gun.
        rows = render(template)
        if rows is None:
            print("no model in", path)
            continue
        write_png(os.path.join(OUT, gun_id + ".png"), rows)
        written.append(gun_id)
    with open(os.path.join(OUT, "LICENSE.md"), "w") as f:
        f.write("# Weapon pictures\n\nDrawn by `tools/gen_gun_icons.py` from the weapon templates' own "
                "models; no outside\nartwork. Dedicated to the public domain under CC0 1.0 Universal\n"
                "(https://creativecommons.org/publicdomain/zero/1.0/).\n")
    print("wrote", ", ".join(written))


if __name__ == "__main__":
    main()
