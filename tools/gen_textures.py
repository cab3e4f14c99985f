#!/usr/bin/env python3
"""Writes the tiling surface textures under assets/textures/ (PNG, 128 x 128, seamless).

Each texture is made from periodic noise and simple patterns, so it repeats without seams
when a material lays it on in world units (materials say how many metres one tile covers).
Run it after changing a recipe: python3 tools/gen_textures.py
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "textures")
N = 128


def write_png(path, pixels):
    rows = b"".join(b"\x00" + bytes(v for px in pixels[y * N:(y + 1) * N] for v in px) for y in range(N))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Noise:
    """Value noise on a lattice that wraps, so the texture tiles."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.tables = {}

    def lattice(self, period):
        if period not in self.tables:
            self.tables[period] = [[self.rng.random() for _ in range(period)] for _ in range(period)]
        return self.tables[period]

    def value(self, u, v, period):
        t = self.lattice(period)
        x, y = u * period, v * period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = t[y0 % period][x0 % period]
        b = t[y0 % period][(x0 + 1) % period]
        c = t[(y0 + 1) % period][x0 % period]
        d = t[(y0 + 1) % period][(x0 + 1) % period]
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy

    def fbm(self, u, v, base=4, octaves=4):
        total, amp, norm = 0.0, 1.0, 0.0
        for o in range(octaves):
            total += self.value(u, v, base << o) * amp
            norm += amp
            amp *= 0.5
        return total / norm


def clamp(c):
    return tuple(max(0, min(255, int(round(x)))) for x in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(x * k for x in c)


def image(fn):
    return [clamp(fn(x / N, y / N, x, y)) for y in range(N) for x in range(N)]


def grass():
    n, r = Noise(1), random.Random(11)
    blades = {(r.randrange(N), r.randrange(N)): r.uniform(0.75, 1.3) for _ in range(1400)}
    def px(u, v, x, y):
        c = mix((72, 112, 44), (104, 142, 58), n.fbm(u, v, 4, 4))
        return shade(c, blades.get((x, y), 1.0) * (0.9 + 0.2 * n.value(u, v, 32)))
    return image(px)


def dirt():
    n, r = Noise(2), random.Random(12)
    stones = [(r.random(), r.random(), r.uniform(0.008, 0.02)) for _ in range(40)]
    def px(u, v, x, y):
        c = mix((104, 80, 56), (140, 112, 80), n.fbm(u, v, 4, 5))
        for sx, sy, sr in stones:
            dx, dy = min(abs(u - sx), 1 - abs(u - sx)), min(abs(v - sy), 1 - abs(v - sy))
            if dx * dx + dy * dy < sr * sr:
                return shade((150, 138, 120), 0.9 + 0.2 * n.value(u, v, 64))
        return c
    return image(px)


def sand():
    n = Noise(3)
    def px(u, v, x, y):
        ripple = 0.5 + 0.5 * math.sin((v * 6 + n.fbm(u, v, 2, 3) * 1.5) * 2 * math.pi)
        c = mix((198, 168, 116), (224, 196, 146), n.fbm(u, v, 8, 4) * 0.7 + ripple * 0.3)
        return shade(c, 0.94 + 0.12 * n.value(u, v, 64))
    return image(px)


def plaster():
    n = Noise(4)
    def px(u, v, x, y):
        k = 0.88 + 0.14 * n.fbm(u, v, 4, 5)
        return shade((226, 218, 200), k)
    return image(px)


def sandstone():
    n = Noise(5)
    def px(u, v, x, y):
        # Big dressed blocks: four courses, two blocks a course, offset every other course.
        row = int(v * 4)
        bu = (u + (0.25 if row % 2 else 0)) % 1.0
        edge = min(abs(v * 4 - round(v * 4)), abs(bu * 2 - round(bu * 2))) < 0.04
        base = mix((196, 158, 104), (222, 186, 130), n.fbm(u, v, 4, 4))
        return shade(base, 0.72 if edge else 0.92 + 0.14 * n.value(u, v, 32))
    return image(px)


def brick():
    n, r = Noise(6), random.Random(16)
    tones = {(row, col): r.uniform(0.82, 1.12) for row in range(8) for col in range(4)}
    def px(u, v, x, y):
        row = int(v * 8)
        bu = (u + (0.125 if row % 2 else 0)) % 1.0
        col = int(bu * 4)
        mortar = (v * 8 - row) < 0.14 or (bu * 4 - col) < 0.06
        if mortar:
            return shade((188, 182, 170), 0.9 + 0.15 * n.value(u, v, 64))
        return shade((152, 70, 50), tones[(row, col)] * (0.9 + 0.18 * n.fbm(u, v, 16, 3)))
    return image(px)


def wood():
    n, r = Noise(7), random.Random(17)
    tones = [r.uniform(0.85, 1.1) for _ in range(4)]
    def px(u, v, x, y):
        plank = int(u * 4)
        seam = (u * 4 - plank) < 0.05
        grain = 0.5 + 0.5 * math.sin((u * 4 * 7 + n.fbm(u, v, 2, 4) * 4 + plank) * 2 * math.pi)
        c = mix((116, 78, 46), (150, 106, 64), grain * 0.6 + n.value(u, v, 16) * 0.4)
        return shade(c, 0.55 if seam else tones[plank])
    return image(px)


def concrete():
    n, r = Noise(8), random.Random(18)
    pits = {(r.randrange(N), r.randrange(N)) for _ in range(260)}
    def px(u, v, x, y):
        k = 0.85 + 0.18 * n.fbm(u, v, 4, 5)
        if (x, y) in pits:
            k *= 0.7
        # A joint across the slab at its edge.
        if x < 2 or y < 2:
            k *= 0.75
        return shade((168, 166, 160), k)
    return image(px)


def asphalt():
    n, r = Noise(9), random.Random(19)
    grit = {(r.randrange(N), r.randrange(N)): r.uniform(0.6, 1.5) for _ in range(2000)}
    def px(u, v, x, y):
        return shade((74, 74, 78), (0.9 + 0.15 * n.fbm(u, v, 4, 4)) * grit.get((x, y), 1.0))
    return image(px)


def rooftiles():
    n, r = Noise(10), random.Random(20)
    tones = {(row, col): r.uniform(0.85, 1.12) for row in range(4) for col in range(4)}
    def px(u, v, x, y):
        row = int(v * 4)
        fu = (u + (0.125 if row % 2 else 0)) % 1.0
        col = int(fu * 4)
        across = fu * 4 - col  # rounded tile: light in the middle, dark at its sides
        down = v * 4 - row     # each course lies over the one below: a shadow line at its foot
        k = 0.7 + 0.4 * math.sin(across * math.pi) - (0.35 if down > 0.88 else 0)
        return shade((166, 72, 48), k * tones[(row, col)] * (0.92 + 0.12 * n.value(u, v, 32)))
    return image(px)


def metal():
    n = Noise(11)
    def px(u, v, x, y):
        ribs = 0.8 + 0.25 * math.cos(u * 8 * 2 * math.pi)
        rust = n.fbm(u, v, 4, 4)
        c = mix((150, 156, 160), (140, 92, 60), max(0.0, rust - 0.62) * 2.5)
        return shade(c, ribs * (0.94 + 0.1 * n.value(u, v, 64)))
    return image(px)


TEXTURES = {
    "grass": grass, "dirt": dirt, "sand": sand, "plaster": plaster, "sandstone": sandstone,
    "brick": brick, "wood": wood, "concrete": concrete, "asphalt": asphalt,
    "rooftiles": rooftiles, "metal": metal,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in TEXTURES.items():
        write_png(os.path.join(OUT, name + ".png"), make())
        print("wrote", name)


if __name__ == "__main__":
    main()
