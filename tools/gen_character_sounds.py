#!/usr/bin/env python3
"""Synthesizes the character's own sounds into assets/sounds/character/ (16-bit mono WAV):
make_kill.wav, a short bright two-note chime for a kill, and death.wav, a falling grunt and
the thud of a body on the ground. Our own work, released as CC0 (assets/sounds/LICENSE.md).
Run it after changing a sound: python3 tools/gen_character_sounds.py
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sounds", "character")
RATE = 22050


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def chime():
    out = [0.0] * int(RATE * 0.45)
    for start, freq in ((0.0, 988.0), (0.11, 1480.0)):
        for i in range(int(RATE * 0.34)):
            t = i / RATE
            env = math.exp(-t * 11) * min(1.0, t / 0.004)
            s = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * freq * 2.01 * t) * math.exp(-t * 20)
            j = int(start * RATE) + i
            if j < len(out):
                out[j] += s * env
    return out


def grunt_and_thud():
    rng = random.Random(18)
    n = int(RATE * 0.9)
    out = [0.0] * n
    # A voiced grunt: a buzzy pulse falling in pitch, smoothed into a throaty vowel.
    phase, low, band = 0.0, 0.0, 0.0
    for i in range(int(RATE * 0.36)):
        t = i / RATE
        f = 150 - 70 * (t / 0.36)
        phase += f / RATE
        pulse = 2 * (phase % 1.0) - 1
        low += 0.12 * (pulse - low)
        band += 0.35 * (low - band)
        env = min(1.0, t / 0.02) * math.exp(-max(0.0, t - 0.08) * 7)
        out[i] += (low - 0.6 * band + 0.05 * rng.uniform(-1, 1)) * env
    # The body hits the ground: a low knock and a short burst of dull noise.
    start = int(RATE * 0.42)
    noise = 0.0
    for i in range(n - start):
        t = i / RATE
        noise += 0.08 * (rng.uniform(-1, 1) - noise)
        knock = math.sin(2 * math.pi * (70 - 25 * min(1.0, t / 0.2)) * t) * math.exp(-t * 14)
        out[start + i] += 1.3 * knock + 2.2 * noise * math.exp(-t * 30)
    return out


def main():
    write("make_kill.wav", chime())
    write("death.wav", grunt_and_thud())
    print("wrote make_kill.wav, death.wav")


if __name__ == "__main__":
    main()
