#!/usr/bin/env python3
"""Synthesises the guns' sounds into assets/sounds/guns/ (mono, 22050 Hz, 16-bit WAV).

Each is shaped noise and tones made here, so they are ours to licence (CC0, see
assets/sounds/guns/LICENSE.md). The same seed gives the same files.
Run: python3 tools/gen_gun_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds", "guns")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32000 * s / peak)) for s in samples))


def shot(rng, length, decay, low, crack=0.0):
    """A bang: filtered noise with a fast attack and an exponential tail, plus a low thump."""
    out, lp = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        env = math.exp(-t / decay) * min(1.0, t / 0.002)
        lp += (rng.uniform(-1, 1) - lp) * 0.35
        thump = math.sin(2 * math.pi * low * t) * math.exp(-t / (decay * 0.6))
        out.append(env * (lp + crack * rng.uniform(-1, 1) * math.exp(-t / 0.01)) + 0.6 * thump)
    return out


def loop(rng, length, rate, decay, low):
    """A seamless loop of evenly spaced bangs (the minigun)."""
    out = [0.0] * int(length * RATE)
    period = 1.0 / rate
    n = int(round(length / period))
    for k in range(n):
        b = shot(rng, period * 1.5, decay, low)
        start = int(k * period * RATE)
        for j, s in enumerate(b):
            out[(start + j) % len(out)] += s
    return out


def flame(rng, length):
    """A roar: low-passed noise with slow wobble, looping without a click (ends fade into each other)."""
    n = int(length * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += (rng.uniform(-1, 1) - lp) * 0.08
        out.append(lp * (0.8 + 0.2 * math.sin(2 * math.pi * 3 * t)))
    fade = int(0.1 * RATE)
    for i in range(fade):
        a = i / fade
        out[i] = out[i] * a + out[n - fade + i] * (1 - a)
    return out[: n - fade]


def zap(length, f0, f1):
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = f0 + (f1 - f0) * t / length
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-t / (length * 0.5)) + 0.3 * math.sin(phase * 2.01))
    return out


def click(rng, length, at):
    out = [0.0] * int(length * RATE)
    for t0, strength in at:
        s = int(t0 * RATE)
        for j in range(int(0.02 * RATE)):
            if s + j < len(out):
                out[s + j] += strength * rng.uniform(-1, 1) * math.exp(-j / (0.003 * RATE))
    return out


def main():
    rng = random.Random(20)
    write("pistol.wav", shot(rng, 0.35, 0.05, 110, crack=0.5))
    write("rifle.wav", shot(rng, 0.3, 0.04, 90, crack=0.7))
    write("shotgun.wav", shot(rng, 0.6, 0.12, 60, crack=0.3))
    write("sniper.wav", shot(rng, 0.9, 0.2, 50, crack=1.0))
    write("minigun_loop.wav", loop(rng, 0.6, 1 / 0.06, 0.02, 120))
    write("flame_loop.wav", flame(rng, 1.2))
    write("blaster.wav", zap(0.25, 1800, 300))
    write("dry_fire.wav", click(rng, 0.1, [(0.0, 1.0)]))
    write("reload.wav", click(rng, 0.9, [(0.05, 0.8), (0.35, 1.0), (0.7, 0.9)]))
    write("rocket.wav", shot(rng, 1.0, 0.35, 45, crack=0.2))
    write("launcher.wav", shot(rng, 0.4, 0.07, 70, crack=0.1))
    print("wrote the gun sounds to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
