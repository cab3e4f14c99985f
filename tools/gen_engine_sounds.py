#!/usr/bin/env python3
"""Writes the ground vehicles' engine loops under assets/sounds/engines/ (car, motorbike, tank),
synthesised here for this game and released under CC0, with their licence note beside them.
Each is a seamless loop at idle revs: the vehicle raises its pitch and volume with its speed
(CarController's engine fields, set by tools/gen_vehicles.py).
Run it after changing a sound: python3 tools/gen_engine_sounds.py
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "assets", "sounds", "engines")
RATE = 22050


def write_wav(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(os.path.join(SOUNDS, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(24000 * s / peak)) for s in samples))


def engine_loop(rng, seconds, firing, harmonics, rasp, rumble):
    """Cylinder firings: a pulse train at `firing` Hz (a whole number of pulses in the loop, so it
    joins up) through a few harmonics, a rasp of noise on each pulse and a low rumble under it."""
    n = int(seconds * RATE)
    fade = int(0.01 * RATE)
    out, lp = [], 0.0
    for i in range(n + fade):
        t = i / RATE
        phase = (t * firing) % 1.0
        pulse = math.exp(-phase * 6)
        lp += (rng.uniform(-1, 1) - lp) * 0.15
        tone = sum(math.sin(2 * math.pi * firing * k * t) / k for k in range(1, harmonics + 1))
        low = math.sin(2 * math.pi * firing * 0.5 * t)
        out.append(0.6 * tone * (0.5 + 0.5 * pulse) + rasp * lp * pulse + rumble * low)
    # The noise's ends meet too: what runs past the loop's end fades into its start.
    for j in range(fade):
        k = j / fade
        out[j] = out[j] * k + out[n + j] * (1 - k)
    return out[:n]


def main():
    rng = random.Random(34)
    # (file, loop seconds, firings a second, harmonics, rasp, rumble)
    sounds = [("car_engine.wav", 1.0, 40, 6, 0.5, 0.3),    # a four-cylinder's steady hum
              ("moto_engine.wav", 1.0, 55, 8, 0.9, 0.15),  # a single's buzzing bark
              ("tank_engine.wav", 1.0, 25, 5, 0.7, 0.8)]   # a diesel's deep rumble
    for name, seconds, firing, harmonics, rasp, rumble in sounds:
        write_wav(name, engine_loop(rng, seconds, firing, harmonics, rasp, rumble))
        print("wrote", name)
    with open(os.path.join(SOUNDS, "LICENSE.md"), "w") as f:
        f.write("# Engine sounds\n\n| file | made by | licence |\n| --- | --- | --- |\n")
        for name, *_ in sounds:
            f.write(f"| `{name}` | synthesized by `tools/gen_engine_sounds.py` | "
                    "CC0 1.0 (our own work, public domain dedication) |\n")


if __name__ == "__main__":
    main()
