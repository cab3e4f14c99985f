#!/usr/bin/env python3
"""Writes what explodes and what is swung, with their sounds.

- assets/templates/Weapons/: the hand and smoke grenades, the missile, the grenade guns' shell,
  the ground mine, the barrel bomb, the fire and plain bottles, and the effects: the
  explosion (flash, fireball, smoke, debris, a bang), the smoke cloud, the vehicle explosion
  and the fire a bottle leaves;
- assets/templates/Props/ExplosiveBarrel.json: the barrel that blows up when shot;
- assets/templates/Guns/Chainsaw.json, BoxingGloves.json: the melee weapons, carried by the
  characters with the guns (tools/gen_guns.py lists MELEE_IDS with its own);
- assets/sounds/explosives/*.wav, synthesised here (CC0, see the LICENSE.md written beside).
tools/gen_guns.py takes POOL_FIELDS into the bullet pool and CATALOGUE into the catalogue.
Run: python3 tools/gen_explosives.py, then tools/gen_guns.py and tools/gen_characters.py.
"""
import json
import math
import os
import random
import struct
import wave

import gen_gun_icons

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
TEMPLATES = os.path.join(ASSETS, "templates")
SOUND_DIR = os.path.join(ASSETS, "sounds", "explosives")
SOUNDS = "sounds/explosives/"
RATE = 22050

# The pool's templates of the charges and effects (field of WeaponsPoolManager: template).
POOL_FIELDS = {
    "grenadeTemplate": "Weapons/HandGrenade", "smokeGrenadeTemplate": "Weapons/SmokeGrenade",
    "Missile1Template": "Weapons/Missile", "BigMissileTemplate": "Weapons/BigMissile",
    "grenadeBullet": "Weapons/GrenadeShell", "missile1ExplosionTemplate": "Weapons/Explosion",
    "smokExplosionTemplate": "Weapons/SmokeCloud", "molotovExplosionTemplate": "Weapons/MolotovFire",
    "carExplosion": "Weapons/CarExplosion",
}
MELEE_IDS = ["Chainsaw", "BoxingGloves"]
MELEE_ANIM_INDEX = 4  # "AttackMelee" of the characters' attack blend (tools/gen_characters.py)


# --- sounds

def write_wav(name, samples):
    os.makedirs(SOUND_DIR, exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(os.path.join(SOUND_DIR, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32000 * s / peak)) for s in samples))


def explosion_sound(rng):
    """A bang with a long rumble: low-passed noise, a falling thump and a slow tail."""
    n, out, lp, lp2 = int(RATE * 1.8), [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        env = (min(1.0, t / 0.004)) * math.exp(-t * 3.2)
        lp += 0.25 * (rng.uniform(-1, 1) - lp)
        lp2 += 0.04 * (lp - lp2)
        thump = math.sin(2 * math.pi * (55 - 25 * min(1.0, t / 0.5)) * t) * math.exp(-t * 5)
        crack = rng.uniform(-1, 1) * math.exp(-t * 40)
        out.append(env * (2.2 * lp2 + 0.5 * lp) + 0.9 * thump + 0.35 * crack)
    return out


def hiss_sound(rng):
    n, out, lp = int(RATE * 2.5), [], 0.0
    for i in range(n):
        t = i / RATE
        lp += 0.6 * (rng.uniform(-1, 1) - lp)
        out.append((rng.uniform(-1, 1) - lp) * min(1.0, t / 0.05) * math.exp(-t * 1.2))
    return out


def chainsaw_sound(rng):
    """An engine buzz, a whole number of cycles so it loops."""
    f, n = 92.0, int(RATE * 0.5)
    n = int(round(n * f / RATE) * RATE / f)
    out = []
    for i in range(n):
        ph = (i * f / RATE) % 1.0
        saw = 2 * ph - 1
        out.append(0.7 * saw + 0.25 * math.sin(2 * math.pi * 3 * f * i / RATE) + 0.15 * rng.uniform(-1, 1))
    return out


def punch_sound(rng):
    n, out, lp = int(RATE * 0.18), [], 0.0
    for i in range(n):
        t = i / RATE
        lp += 0.3 * (rng.uniform(-1, 1) - lp)
        out.append((lp * 1.5 + math.sin(2 * math.pi * 120 * t)) * math.exp(-t * 30))
    return out


def sounds():
    rng = random.Random(21)
    write_wav("explosion.wav", explosion_sound(rng))
    write_wav("smoke_hiss.wav", hiss_sound(rng))
    write_wav("chainsaw_loop.wav", chainsaw_sound(rng))
    write_wav("punch.wav", punch_sound(rng))
    with open(os.path.join(SOUND_DIR, "LICENSE.md"), "w") as f:
        f.write("# Explosion and melee sounds\n\nEvery file here is synthesised by `tools/gen_explosives.py` "
                "(shaped noise and tones, no\nrecordings). They are dedicated to the public domain under CC0 1.0 "
                "Universal\n(https://creativecommons.org/publicdomain/zero/1.0/).\n")


# --- models and effects

def piece(name, pos, size, colour, primitive="Cube", rot=None, lit=True):
    o = {"name": name, "position": list(pos), "scale": list(size), "components": [
        {"type": "MeshRenderer", "primitive": primitive, "material": {"color": colour, "lit": lit}}]}
    if rot:
        o["rotation"] = list(rot)
    return o


def particles(name, colour, end, *, count=0, rate=0, speed=3.0, size=1.0, size_end=1.0, life=1.0,
              duration=None, gravity=0.0, shape="Sphere", angle=25, radius=0.2, looping=False, max_n=None,
              delay=0.0):
    """`colour` is each particle's colour at birth; `end` multiplies it at its death (the
    multiplier runs from white)."""
    return {"name": name, "components": [{
        "type": "ParticleSystem", "looping": looping, "playOnAwake": False, "startDelay": delay,
        "duration": duration if duration is not None else life, "startLifetime": life, "startSpeed": speed,
        "startSize": size, "startColor": colour, "gravityModifier": gravity, "rateOverTime": rate,
        "bursts": [{"time": 0, "count": count}] if count else [], "shape": shape, "shapeAngle": angle,
        "shapeRadius": radius, "simulationSpace": "World", "sizeOverLifetimeStart": 1,
        "sizeOverLifetimeEnd": size_end, "colorOverLifetimeStart": "#FFFFFFFF", "colorOverLifetimeEnd": end,
        "maxParticles": max_n or max(count, int(rate * life) + 8)}]}


def sound_source(clip, loop=False, max_distance=150):
    return {"type": "AudioSource", "clip": SOUNDS + clip, "playOnAwake": False, "loop": loop, "spatialBlend": 1,
            "minDistance": 6, "maxDistance": max_distance}


def explosion(name, scale=1.0, recycle_after=None):
    """A white-hot flash that swells and fades, a yellow core in an orange fireball, debris
    thrown out, and grey smoke that rises once the fire is past."""
    s = scale
    comps = [{"type": "ExplosionEffect", "flash": {"ref": "Flash"}, "flashSize": round(5 * s, 2), "flashTime": 0.45},
             sound_source("explosion.wav")]
    if recycle_after:
        comps.append({"type": "RecycleAfteTime", "time": recycle_after})
    flash = piece("Flash", (0, 0.6 * s, 0), (1, 1, 1), "#FFF6D0F0", "Sphere", lit=False)
    flash["components"][0]["material"]["transparent"] = True
    flash["components"][0]["shadowCastingMode"] = "Off"
    flash["components"][0]["receiveShadows"] = False
    return {"name": name, "components": comps, "children": [
        flash,
        dict(particles("Fireball", "#FF9A28FF", "#B0200000", count=int(40 * s), speed=3.5 * s, size=1.3 * s,
                       size_end=2.2, life=0.8, radius=0.4 * s, gravity=-0.2), position=[0, 0.7 * s, 0]),
        dict(particles("Core", "#FFF0A0FF", "#FF903000", count=int(16 * s), speed=1.2 * s, size=1.8 * s,
                       size_end=1.4, life=0.45, radius=0.2 * s), position=[0, 0.7 * s, 0]),
        dict(particles("Debris", "#FFD070FF", "#60300000", count=int(30 * s), speed=9 * s, size=0.14 * s,
                       size_end=0.5, life=1.1, radius=0.1, gravity=1.0), position=[0, 0.4 * s, 0]),
        dict(particles("Smoke", "#6E665EC0", "#A0A0A000", count=int(24 * s), speed=1.4 * s, size=1.4 * s,
                       size_end=3.4, life=2.4, radius=0.6 * s, gravity=-0.06, delay=0.25),
             position=[0, 1.0 * s, 0])]}


def smoke_cloud():
    """Thick grey smoke for the smoke grenade's six seconds."""
    return {"name": "SmokeCloud", "components": [{"type": "ExplosionEffect"}, sound_source("smoke_hiss.wav")],
            "children": [dict(particles("Smoke", "#C8CACCE8", "#FFFFFF00", rate=14, speed=0.9, size=2.2, size_end=4.5,
                                        life=2.2, duration=3.6, radius=0.6, gravity=-0.02, max_n=48),
                              position=[0, 0.6, 0])]}


def molotov_fire():
    """Flames and a little smoke where a fire bottle broke, burning for a while."""
    fire = particles("Flames", "#FFA030FF", "#C0200000", rate=40, speed=1.6, size=0.7, size_end=0.2, life=0.8,
                     shape="Cone", angle=12, radius=1.2, looping=True, gravity=-0.3)
    fire["rotation"] = [-90, 0, 0]
    smoke = particles("Smoke", "#4A4640C0", "#FFFFFF00", rate=6, speed=1.2, size=1.0, size_end=2.5, life=2.0,
                      shape="Cone", angle=10, radius=1.0, looping=True)
    smoke["rotation"] = [-90, 0, 0]
    smoke["position"] = [0, 0.8, 0]
    return {"name": "MolotovFire", "components": [
        {"type": "ExplosionEffect"},
        {"type": "AudioSource", "clip": "sounds/guns/flame_loop.wav", "playOnAwake": False, "loop": True,
         "spatialBlend": 1, "minDistance": 3, "maxDistance": 50}], "children": [fire, smoke]}


def charge(name, cls, fields, model, radius, mass=0.4, layer="Bullet", view=False, extra=None):
    comps = [{"type": "Rigidbody", "mass": mass, "drag": 0.1, "angularDrag": 4,
              "collisionDetectionMode": "Continuous"},
             {"type": "SphereCollider", "radius": radius, "bounciness": 0.15, "friction": 1},
             dict({"type": cls}, **fields)]
    if view:
        comps.insert(0, {"type": "NetworkView"})
    o = {"name": name, "layer": layer, "components": comps, "children": model}
    if extra:
        o["children"] = o["children"] + extra
    return o


def grenade_model(colour):
    return [piece("Body", (0, 0, 0), (0.11, 0.13, 0.11), colour, "Sphere"),
            piece("Cap", (0, 0.07, 0), (0.04, 0.03, 0.04), "#2A2C2E", "Cylinder"),
            piece("Lever", (0.03, 0.05, 0), (0.015, 0.08, 0.02), "#8A8C8E", rot=(0, 0, -20))]


def missile_template(name, speed, damage, kind, scale=1.0):
    s = scale
    trail = {"name": "Trail", "position": [0, 0, -0.35 * s], "components": [{
        "type": "TrailRenderer", "time": 0.5, "startWidth": 0.18 * s, "endWidth": 0.6 * s,
        "startColor": "#E8E4DCB0", "endColor": "#A0A0A000", "minVertexDistance": 0.3,
        "material": {"color": "#FFFFFF", "lit": False, "transparent": True}}]}
    return {"name": name, "layer": "Bullet", "components": [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "radius": 0.14 * s, "isTrigger": True},
        {"type": "Missile", "speed": speed, "damage": damage, "bulletType": kind, "isCollider": True,
         "lifeTime": 4, "damageRadius": 5}], "children": [
        piece("Body", (0, 0, 0), (0.11 * s, 0.3 * s, 0.11 * s), "#5A6048", "Cylinder", rot=(90, 0, 0)),
        piece("Nose", (0, 0, 0.32 * s), (0.11 * s, 0.11 * s, 0.14 * s), "#B03020", "Sphere"),
        piece("FinH", (0, 0, -0.26 * s), (0.3 * s, 0.01, 0.1 * s), "#2E3236"),
        piece("FinV", (0, 0, -0.26 * s), (0.01, 0.3 * s, 0.1 * s), "#2E3236"),
        dict(particles("Exhaust", "#FFC060FF", "#FF400000", rate=60, speed=0.5, size=0.25 * s, size_end=0.05,
                       life=0.15, shape="Point", looping=True), position=[0, 0, -0.36 * s]),
        trail]}


def explosive_barrel(name="ExplosiveBarrel", position=None, view_id=0):
    """The barrel that blows up when shot: a scene object of a map (tools/gen_maps.py places
    them with fixed view ids) or a room object the master creates."""
    view = {"type": "NetworkView"}
    if view_id:
        view["viewID"] = view_id
    o = {"name": name, "tag": "Untagged", "components": [
        view, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.2, "center": [0, 0.6, 0]},
        {"type": "ExplodableObject", "hp": 40}], "children": [
        piece("Drum", (0, 0.6, 0), (0.8, 0.6, 0.8), "#B02818", "Cylinder"),
        piece("BandTop", (0, 0.95, 0), (0.82, 0.04, 0.82), "#2A2A2A", "Cylinder"),
        piece("BandLow", (0, 0.25, 0), (0.82, 0.04, 0.82), "#2A2A2A", "Cylinder"),
        piece("Mark", (0, 0.6, -0.405), (0.4, 0.25, 0.01), "#F0C020")]}
    if position is not None:
        o["position"] = list(position)
    return o


def templates():
    out = {}
    out["Weapons/HandGrenade"] = charge("HandGrenade", "ArmGrenade", {
        "damage": 40, "damageRadius": 5, "lifeTime": 2.6, "grenadeType": "Grenade"}, grenade_model("#4A5236"), 0.07)
    out["Weapons/SmokeGrenade"] = charge("SmokeGrenade", "ArmGrenade", {
        "damage": -1, "damageRadius": 5, "lifeTime": 2.6, "grenadeType": "SmokeGrenade"},
        grenade_model("#8A8E92"), 0.07)
    # What the grenade guns lob (the pool's grenadeBullet): a timed grenade; the grenade
    # launcher makes each one burst at its first contact instead.
    out["Weapons/GrenadeShell"] = charge("GrenadeShell", "ArmGrenade", {
        "explodeOnContact": False, "damage": 40, "damageRadius": 5, "lifeTime": 2.6, "grenadeType": "GrenadeBullet"},
        [piece("Shell", (0, 0, 0), (0.09, 0.09, 0.12), "#6A6A3A", "Sphere"),
         piece("Band", (0, 0, 0), (0.095, 0.02, 0.095), "#C0A030", "Cylinder", rot=(90, 0, 0))], 0.06, mass=0.3)
    out["Weapons/Missile"] = missile_template("Missile", 45, 60, "Missile1")
    out["Weapons/BigMissile"] = missile_template("BigMissile", 40, 90, "BigMissile", 1.6)
    # Placed by a player: a networked object whose owner removes it when it goes off. The
    # trigger is on the mine's own object, where its contacts reach the mine.
    out["Weapons/GroundMine"] = {"name": "GroundMine", "layer": "Bullet", "components": [
        {"type": "NetworkView"}, {"type": "SphereCollider", "radius": 0.9, "isTrigger": True},
        {"type": "GroundMine", "damage": 60, "damageRadius": 4, "grenadeType": "Grenade"}], "children": [
        dict(piece("Plate", (0, 0.03, 0), (0.4, 0.03, 0.4), "#3A4030", "Cylinder"),
             components=[{"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#3A4030"}},
                         {"type": "BoxCollider", "size": [2, 2, 2]}]),
        piece("Pin", (0, 0.08, 0), (0.06, 0.03, 0.06), "#B02010", "Cylinder")]}
    out["Weapons/BigBarrelBomb"] = charge("BigBarrelBomb", "BigBarrelBomb", {
        "damage": 80, "damageRadius": 7, "grenadeType": "BigBarrelBomb"}, [
        piece("Drum", (0, 0, 0), (0.6, 0.45, 0.6), "#2E3A2A", "Cylinder", rot=(0, 0, 90)),
        piece("Band", (0, 0, 0), (0.62, 0.06, 0.62), "#C0A020", "Cylinder", rot=(0, 0, 90))], 0.35, mass=40)
    out["Weapons/MolotovBottle"] = charge("MolotovBottle", "MolotovBullet", {
        "damage": 25, "damageRadius": 3, "grenadeType": "MolotovBottle"}, [
        piece("Bottle", (0, 0, 0), (0.08, 0.12, 0.08), "#5A8A40", "Cylinder"),
        piece("Rag", (0, 0.16, 0), (0.03, 0.06, 0.03), "#E0D0B0"),
        dict(particles("Flame", "#FFA030FF", "#FF300000", rate=30, speed=0.4, size=0.12, size_end=0.02, life=0.3,
                       shape="Point", looping=True), position=[0, 0.2, 0])], 0.08, mass=0.6)
    out["Weapons/Bottle"] = charge("Bottle", "BotteBullet", {
        "damage": 10, "damageRadius": 0, "grenadeType": "Bottle"}, [
        piece("Bottle", (0, 0, 0), (0.08, 0.12, 0.08), "#3A6A30", "Cylinder"),
        piece("Neck", (0, 0.15, 0), (0.03, 0.05, 0.03), "#3A6A30", "Cylinder")], 0.08, mass=0.5)
    out["Weapons/Explosion"] = explosion("Explosion")
    out["Weapons/CarExplosion"] = explosion("CarExplosion", 1.6, recycle_after=3.5)
    out["Weapons/SmokeCloud"] = smoke_cloud()
    out["Weapons/MolotovFire"] = molotov_fire()
    out["Props/ExplosiveBarrel"] = explosive_barrel()
    for mid in MELEE_IDS:
        out["Guns/" + mid] = melee_template(mid)
    return out


# --- melee weapons: the origin is the grip, the business end along +Z

def chainsaw_model():
    return [piece("Motor", (0, 0.03, 0.02), (0.12, 0.14, 0.22), "#D86A10"),
            piece("Handle", (0, 0.13, 0.0), (0.03, 0.03, 0.16), "#1C1E20"),
            piece("Bar", (0, 0.02, 0.34), (0.02, 0.07, 0.46), "#9AA0A6"),
            piece("Chain", (0, 0.02, 0.34), (0.026, 0.08, 0.47), "#3A3C3E")]


def gloves_model():
    return [piece("Glove", (0, 0.0, 0.05), (0.11, 0.11, 0.13), "#C01818", "Sphere"),
            piece("Cuff", (0, 0.0, -0.04), (0.08, 0.08, 0.06), "#F0F0F0", "Cylinder", rot=(90, 0, 0))]


MELEE = {
    "Chainsaw": dict(cls="Chainsaw", title="Chainsaw", model=chainsaw_model, damage=14, price=400,
                     clip="chainsaw_loop.wav", loopSound=True, trigger=((0, 0.02, 0.36), (0.3, 0.4, 0.7))),
    "BoxingGloves": dict(cls="BoxingGloves", title="Boxing gloves", model=gloves_model, damage=12, price=150,
                         clip="punch.wav", loopSound=False, trigger=((0, 0, 0.2), (0.4, 0.4, 0.5))),
}


def melee_template(mid):
    m = MELEE[mid]
    centre, size = m["trigger"]
    attack = {"name": "AttackCollider", "position": list(centre), "components": [
        {"type": "BoxCollider", "size": list(size), "isTrigger": True}, {"type": "MeleeAttackCollider"}]}
    weapon = {"type": m["cls"], "weaponClass": "Melee", "bulletType": "SmallBullet", "shootBtnMode": "ShootOnDown",
              "bulletPivots": [], "shootType": "SingleOne", "showCrosshair": False, "animIndex": MELEE_ANIM_INDEX,
              "MAX_AMMO": 1, "shootSound": {"ref": ""}, "shootClip": SOUNDS + m["clip"], "isLoopSound": m["loopSound"],
              "isLoopShooting": True, "hasShootCycle": True, "fpsCameraPivot": {"ref": "FPSCameraPivot"},
              "shotInterval": 0.6, "reloadTime": 0, "damagePerHit": m["damage"],
              "meleeAttackCollider": {"ref": "AttackCollider"}}
    return {"name": mid, "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 3, "maxDistance": 60},
        weapon, {"type": "ShopItem", "id": mid, "price": m["price"], "isFreeGood": m["price"] == 0}],
        "children": m["model"]() + [attack, {"name": "FPSCameraPivot", "position": [-0.1, 0.12, -0.4]}]}


def catalogue_records():
    """GunInfo records of the melee weapons for the menu's catalogue (tools/gen_guns.py)."""
    out = []
    for mid, m in MELEE.items():
        out.append({"name": mid, "components": [{"type": "GunInfoMB", "gunInfo": {
            "price": m["price"], "isFreeItem": m["price"] == 0, "gunId": mid, "bulletType": "SmallBullet",
            "gunParams": [{"damage": m["damage"], "damagePerSecond": round(m["damage"] / 0.6, 1), "firerate": 1.67,
                           "accurancy": 100, "upgradePrice": 0}],
            "errorDelta": [0, 0, 0], "gunTitle": m["title"],
            "gunIcon": gen_gun_icons.icon_path(mid)}}]})
    return out


def write(rel, obj):
    path = os.path.join(TEMPLATES, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    sounds()
    t = templates()
    for rel, obj in t.items():
        write(rel, obj)
    print("wrote", len(t), "templates and the explosion and melee sounds")


if __name__ == "__main__":
    main()
