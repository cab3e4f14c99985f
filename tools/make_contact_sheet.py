#!/usr/bin/env python3
"""Draws every catalogue map under the virtual X server and gathers the pictures in one sheet.

For each map (rows, in catalogue order) three pictures: the overview the scene's camera shows
before the character exists, the first-person view from a team A spawn point, and the
third-person view after the view key. Each run's --report must show the character (or, for
the overview, none yet); a run that does not is an error. The sheet is written as a PNG
(docs/map-contact-sheet.png by default).

Needs xvfb-run and a built game: python3 tools/make_contact_sheet.py [--build build] [--out FILE]
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
MAPS = ["Farm", "Dust2", "SmallTown", "House", "RuinedCity"]
RUN_W, RUN_H = 640, 360  # each run's window; the sheet keeps every other pixel
VIEWS = [  # name, frames, script, character expected
    ("overview", 4, "# no input\n", False),  # the map is in, the character not yet
    ("first-person", 200, "# the default view\n", True),
    ("third-person", 420, "at 2.0 press c 0.1\n", True),
]


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shoot(game, map_name, view, work):
    name, frames, script, wants_character = view
    png = os.path.join(work, f"{map_name}-{name}.png")
    report = os.path.join(work, f"{map_name}-{name}.json")
    script_file = os.path.join(work, "run.script")
    with open(script_file, "w") as f:
        f.write(script)
    cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {RUN_W}x{RUN_H}x24", "env", "LIBGL_ALWAYS_SOFTWARE=1", game,
           "--offline", "--map", map_name, "--team", "A", "--size", f"{RUN_W}x{RUN_H}", "--frames", str(frames),
           "--screenshot", png, "--report", report, "--script", script_file,
           "--profile", os.path.join(work, "profile"), "--log", "warning"]
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{map_name} {name}: the game failed:\n{done.stdout}")
    with open(report) as f:
        r = json.load(f)
    if r.get("scene") != map_name or (r.get("ourPlayer") is not None) != wants_character:
        raise SystemExit(f"{map_name} {name}: the report shows scene {r.get('scene')} and character "
                         f"{r.get('ourPlayer')}; expected {map_name} and {'one' if wants_character else 'none yet'}")
    return read_png(png)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "map-contact-sheet.png"))
    args = ap.parse_args()
    game = os.path.join(args.build, "bin", "game")
    if not os.path.exists(game):
        raise SystemExit(f"no game at {game}: build first")
    tile_w, tile_h, gap = RUN_W // 2, RUN_H // 2, 4
    width = len(VIEWS) * tile_w + (len(VIEWS) + 1) * gap
    height = len(MAPS) * tile_h + (len(MAPS) + 1) * gap
    sheet = [bytearray(b"\x20\x20\x24" * width) for _ in range(height)]
    with tempfile.TemporaryDirectory() as work:
        for row, map_name in enumerate(MAPS):
            for col, view in enumerate(VIEWS):
                w, h, ch, rows = shoot(game, map_name, view, work)
                x0, y0 = gap + col * (tile_w + gap), gap + row * (tile_h + gap)
                for y in range(tile_h):
                    src, dst = rows[min(h - 1, y * 2)], sheet[y0 + y]
                    for x in range(tile_w):
                        s = min(w - 1, x * 2) * ch
                        dst[(x0 + x) * 3:(x0 + x) * 3 + 3] = src[s:s + 3]
                print(f"{map_name} {view[0]}", file=sys.stderr)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    write_png(args.out, width, height, sheet)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
