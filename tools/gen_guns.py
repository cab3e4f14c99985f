#!/usr/bin/env python3
"""Writes the character guns, their projectiles and impact effects, and the bullet pool.

- assets/templates/Guns/<id>.json: one gun each, a model of primitives that reads as its kind,
  the weapon component with its muzzles (bulletPivots), muzzle flash, first-person camera pivot,
  sounds and shop item;
- assets/templates/Weapons/*.json: a projectile for every BulletType the guns fire, sparks,
  blood, a bullet hole, and the pool (WeaponsPool) that the GameController template carries;
- the guns' GunInfo records in the catalogue of assets/scenes/MainMenu.json.
The characters carry every gun (tools/gen_characters.py puts GUN_IDS under their container).
Sounds come from tools/gen_gun_sounds.py. Run: python3 tools/gen_guns.py
"""
import json
import math
import os

import gen_explosives
import gen_gun_icons

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
TEMPLATES = os.path.join(ASSETS, "templates")
SOUNDS = "sounds/guns/"

METAL, DARK, WOOD, OLIVE = "#2E3236", "#1C1E20", "#6A4A30", "#4A5236"


def piece(name, pos, size, colour, primitive="Cube", rot=None):
    o = {"name": name, "position": list(pos), "scale": list(size), "components": [
        {"type": "MeshRenderer", "primitive": primitive, "material": {"color": colour}}]}
    if rot:
        o["rotation"] = list(rot)
    return o


def barrel(name, pos, length, radius, colour=DARK):
    """A cylinder lying along +Z (the primitive stands along Y, 2 units tall)."""
    return piece(name, (pos[0], pos[1], pos[2] + length / 2), (radius * 2, length / 2, radius * 2), colour,
                 "Cylinder", rot=(90, 0, 0))


def muzzle_flash(name, pos, size=0.16, looping=False):
    return {"name": name, "position": list(pos), "components": [{
        "type": "ParticleSystem", "looping": looping, "playOnAwake": False, "duration": 0.06,
        "startLifetime": 0.06, "startSpeed": 1.5, "startSize": size, "startColor": "#FFD070FF",
        "rateOverTime": 120 if looping else 0, "bursts": [] if looping else [{"time": 0, "count": 6}],
        "shape": "Cone", "shapeAngle": 18, "shapeRadius": 0.01, "simulationSpace": "Local",
        "sizeOverLifetimeStart": 1.0, "sizeOverLifetimeEnd": 0.3,
        "colorOverLifetimeStart": "#FFF0A0FF", "colorOverLifetimeEnd": "#FF600000", "maxParticles": 40}]}


# Models: the gun's origin is the grip, the barrel points along +Z.
def pistol():
    return [piece("Slide", (0, 0.05, 0.06), (0.035, 0.035, 0.18), METAL),
            piece("Frame", (0, 0.025, 0.05), (0.03, 0.02, 0.15), DARK),
            piece("Grip", (0, -0.03, 0.0), (0.03, 0.1, 0.045), DARK, rot=(-12, 0, 0)),
            piece("Trigger", (0, 0.0, 0.04), (0.008, 0.025, 0.008), DARK)], [(0, 0.05, 0.16)]


def rifle():
    return [piece("Receiver", (0, 0.04, 0.12), (0.05, 0.08, 0.32), METAL),
            barrel("Barrel", (0, 0.05, 0.28), 0.34, 0.014),
            piece("Handguard", (0, 0.045, 0.34), (0.055, 0.055, 0.18), OLIVE),
            piece("Stock", (0, 0.01, -0.14), (0.045, 0.09, 0.22), WOOD),
            piece("Magazine", (0, -0.06, 0.16), (0.035, 0.13, 0.06), DARK, rot=(15, 0, 0)),
            piece("Grip", (0, -0.04, 0.0), (0.035, 0.09, 0.04), DARK, rot=(-15, 0, 0)),
            piece("Sight", (0, 0.1, 0.12), (0.012, 0.03, 0.06), DARK)], [(0, 0.05, 0.63)]


def shotgun():
    pivots = []
    for i in range(6):
        a = i * math.pi / 3
        pivots.append((round(0.012 * math.cos(a), 4), round(0.05 + 0.012 * math.sin(a), 4), 0.66))
    # A fan of pellets: each muzzle leans a little outwards.
    return [piece("Receiver", (0, 0.04, 0.1), (0.055, 0.08, 0.24), METAL),
            barrel("Barrel", (0, 0.055, 0.2), 0.46, 0.02),
            barrel("Tube", (0, 0.02, 0.2), 0.38, 0.015, METAL),
            piece("Pump", (0, 0.02, 0.38), (0.06, 0.05, 0.14), WOOD),
            piece("Stock", (0, 0.0, -0.15), (0.05, 0.1, 0.24), WOOD)], pivots


def sniper():
    return [piece("Receiver", (0, 0.04, 0.12), (0.05, 0.07, 0.3), OLIVE),
            barrel("Barrel", (0, 0.05, 0.27), 0.62, 0.012),
            barrel("Scope", (0, 0.12, 0.02), 0.26, 0.025, DARK),
            piece("ScopeMount", (0, 0.09, 0.12), (0.02, 0.04, 0.08), DARK),
            piece("Stock", (0, 0.0, -0.16), (0.045, 0.11, 0.26), OLIVE),
            piece("Bipod", (0, -0.02, 0.55), (0.08, 0.01, 0.01), DARK),
            piece("Grip", (0, -0.04, 0.0), (0.035, 0.09, 0.04), DARK, rot=(-15, 0, 0))], [(0, 0.05, 0.9)]


def minigun():
    pivots, parts = [], [piece("Housing", (0, 0.05, 0.08), (0.12, 0.12, 0.24), METAL),
                         piece("Handle", (0, 0.15, 0.06), (0.03, 0.03, 0.16), DARK),
                         piece("Drum", (-0.09, 0.0, 0.06), (0.06, 0.14, 0.14), OLIVE)]
    for i in range(3):
        a = i * 2 * math.pi / 3
        x, y = round(0.035 * math.cos(a), 4), round(0.05 + 0.035 * math.sin(a), 4)
        parts.append(barrel("Barrel%d" % i, (x, y, 0.2), 0.5, 0.013))
        pivots.append((x, y, 0.71))
    parts.append(barrel("Clamp", (0, 0.05, 0.55), 0.04, 0.05, DARK))
    return parts, pivots


def flamethrower():
    return [piece("Body", (0, 0.04, 0.12), (0.06, 0.07, 0.3), "#7A2A1E"),
            barrel("Nozzle", (0, 0.05, 0.27), 0.32, 0.02),
            barrel("Tank", (0, -0.06, 0.02), 0.3, 0.045, "#B83A24"),
            piece("Grip", (0, -0.03, 0.25), (0.03, 0.08, 0.03), DARK)], [(0, 0.05, 0.6)]


def blaster():
    return [piece("Body", (0, 0.05, 0.08), (0.05, 0.06, 0.22), "#D8DCE0"),
            barrel("Emitter", (0, 0.05, 0.19), 0.1, 0.02, "#2A6AD8"),
            piece("Coil", (0, 0.05, 0.14), (0.062, 0.02, 0.02), "#40A0FF"),
            piece("Grip", (0, -0.03, 0.0), (0.03, 0.1, 0.045), "#30343A", rot=(-12, 0, 0))], [(0, 0.05, 0.3)]


# id, class, title, model, bullet, shoot type, button mode, anim index, magazine, loop shooting,
# shooting cycle, loop sound, shot interval, reload time, damage, price (0: free), spread, sounds.
GUNS = [
    dict(id="Pistol", cls="BaseWeaponScript", title="Pistol", model=pistol, bullet="SmallBullet", shoot="SingleOne",
         btn="ShootOnDown", anim=1, ammo=12, loop=False, cycle=True, loopSound=False, interval=0.3, reload=1.2,
         damage=8, dps=16, acc=70, price=0, spread=(1.0, 1.0, 0), shot="pistol.wav"),
    dict(id="Rifle", cls="BaseWeaponScript", title="Assault rifle", model=rifle, bullet="RifleBullet", shoot="SingleOne",
         btn="ShootOnDown", anim=0, ammo=30, loop=True, cycle=False, loopSound=False, interval=0.1, reload=1.8,
         damage=7, dps=70, acc=60, price=0, spread=(2.0, 2.0, 0), shot="rifle.wav"),
    dict(id="Shotgun", cls="BaseWeaponScript", title="Shotgun", model=shotgun, bullet="ShotgunBullet", shoot="AllAtOne",
         btn="ShootOnDown", anim=2, ammo=8, loop=False, cycle=True, loopSound=False, interval=0.9, reload=2.2,
         damage=6, dps=40, acc=30, price=0, spread=(7.0, 9.0, 0), shot="shotgun.wav"),
    dict(id="Sniper", cls="SniperRifle", title="Sniper rifle", model=sniper, bullet="BigBullet2", shoot="SingleOne",
         btn="ShootOnUp", anim=3, ammo=5, loop=False, cycle=True, loopSound=False, interval=1.4, reload=2.5,
         damage=45, dps=32, acc=95, price=0, spread=(0.0, 0.0, 0), shot="sniper.wav", sniperMode=True),
    dict(id="Minigun", cls="BaseWeaponScript", title="Minigun", model=minigun, bullet="SmallBullet", shoot="ByQueue",
         btn="ShootOnDown", anim=0, ammo=120, loop=True, cycle=False, loopSound=True, interval=0.06, reload=3.0,
         damage=4, dps=66, acc=45, price=500, spread=(3.0, 3.0, 0), shot="minigun_loop.wav"),
    dict(id="FlameThrower", cls="FlameThrowerGun", title="Flame thrower", model=flamethrower, bullet="SmallBullet",
         shoot="SingleOne", btn="ShootOnDown", anim=0, ammo=100, loop=True, cycle=False, loopSound=True, interval=0.15,
         reload=2.0, damage=3, dps=20, acc=100, price=350, spread=(0.0, 0.0, 0), shot="flame_loop.wav"),
    dict(id="Blaster", cls="BaseWeaponScript", title="Blaster", model=blaster, bullet="BlasterBulletBlue",
         shoot="SingleOne", btn="ShootOnDown", anim=1, ammo=20, loop=False, cycle=True, loopSound=False, interval=0.25,
         reload=1.5, damage=12, dps=48, acc=80, price=300, spread=(0.5, 0.5, 0), shot="blaster.wav"),
]


# The launchers: the owner relays each shot's muzzle pose so every peer starts the rocket or
# grenade from the same spot. The rocket and the waiting grenade are children the gun shows
# while it is loaded.
def rocket_launcher():
    rocket = {"name": "MissileInBarrel", "position": [0, 0.06, 0.5], "children": [
        piece("Warhead", (0, 0, 0.07), (0.09, 0.09, 0.16), "#5A6048", "Sphere"),
        piece("Tip", (0, 0, 0.15), (0.04, 0.04, 0.06), "#B03020", "Sphere")]}
    return [barrel("Tube", (0, 0.06, -0.4), 0.9, 0.05, OLIVE),
            barrel("Muzzle", (0, 0.06, 0.44), 0.06, 0.058, DARK),
            barrel("Venturi", (0, 0.06, -0.46), 0.08, 0.06, DARK),
            piece("Grip", (0, -0.03, 0.0), (0.035, 0.09, 0.04), DARK, rot=(-15, 0, 0)),
            piece("FrontGrip", (0, -0.02, 0.2), (0.03, 0.07, 0.035), DARK),
            piece("Sight", (-0.06, 0.1, 0.12), (0.02, 0.05, 0.03), DARK), rocket], [(0, 0.06, 0.62)]


def grenade_launcher():
    return [piece("Receiver", (0, 0.045, 0.04), (0.06, 0.09, 0.22), METAL),
            barrel("Barrel", (0, 0.06, 0.14), 0.32, 0.024, DARK),
            barrel("MuzzleRing", (0, 0.06, 0.42), 0.04, 0.03, DARK),
            barrel("Drum", (0, -0.005, -0.01), 0.14, 0.058, OLIVE),
            piece("Stock", (0, 0.025, -0.17), (0.045, 0.08, 0.22), OLIVE),
            piece("Grip", (0, -0.06, 0.1), (0.035, 0.09, 0.04), DARK, rot=(-15, 0, 0))], [(0, 0.06, 0.48)]


def hand_grenade_launcher():
    waiting = {"name": "GrenadeInCup", "position": [0, 0.09, 0.44], "children":
               gen_explosives.grenade_model("#4A5236")}
    return [barrel("Rod", (0, 0.05, 0.0), 0.36, 0.015, METAL),
            barrel("Cup", (0, 0.08, 0.36), 0.12, 0.06, DARK),
            piece("Spring", (0, 0.03, 0.3), (0.02, 0.05, 0.1), METAL),
            piece("Stock", (0, 0.01, -0.12), (0.04, 0.08, 0.18), WOOD),
            piece("Grip", (0, -0.03, 0.02), (0.03, 0.09, 0.04), DARK, rot=(-15, 0, 0)), waiting], [(0, 0.09, 0.46)]


# As GUNS, with the launcher's own fields (`fields`), the muzzle's upward tilt in degrees, the
# first-person camera's seat where the tube would fill the view from the usual one (`fps`) and
# the record's damage (a grenade's own blast is the grenade template's).
LAUNCHER_GUNS = [
    dict(id="RocketLauncher", cls="MiniRPG", title="Rocket launcher", model=rocket_launcher, bullet="Missile1",
         shoot="SingleOne", btn="ShootOnDown", anim=3, ammo=3, loop=False, cycle=True, loopSound=False, interval=1.4,
         reload=2.5, damage=60, dps=40, acc=65, price=800, spread=(0.5, 0.5, 0), shot="rocket.wav",
         fps=(-0.24, 0.15, -0.62), fields={"missileInBarrel": {"ref": "MissileInBarrel"}}),
    dict(id="GrenadeLauncher", cls="GrenadeGun", title="Grenade launcher", model=grenade_launcher,
         bullet="GrenadeBullet", shoot="SingleOne", btn="ShootOnDown", anim=2, ammo=6, loop=False, cycle=True,
         loopSound=False, interval=0.9, reload=2.2, damage=40, dps=40, acc=60, price=600, spread=(0, 0, 0),
         shot="launcher.wav", tilt=6, fps=(-0.18, 0.15, -0.56), fields={"holdStrength": 1}),
    dict(id="HandGrenadeLauncher", cls="ArmGrenadeLauncher", title="Hand grenade launcher",
         model=hand_grenade_launcher, bullet="GrenadeBullet", shoot="SingleOne", btn="ShootOnDown", anim=2, ammo=5,
         loop=False, cycle=True, loopSound=False, interval=0.9, reload=2.0, damage=40, dps=30, acc=55, price=450,
         spread=(0, 0, 0), shot="launcher.wav", tilt=14, fps=(-0.18, 0.15, -0.52),
         fields={"grenadeBulletPlaceholder": {"ref": "GrenadeInCup"}, "holdStrength": 1}),
]
# The melee weapons (tools/gen_explosives.py) and the launchers are carried with the guns,
# after them, so the guns keep their places in the list.
GUN_IDS = [g["id"] for g in GUNS] + gen_explosives.MELEE_IDS + [g["id"] for g in LAUNCHER_GUNS]

# Where the first-person camera sits, in the gun's own space: above and behind the grip, so the
# gun shows in the lower right of the view.
FPS_PIVOT = (-0.1, 0.12, -0.4)


# The first-person view holds the gun in hand at a pose of its own, in the camera's space (x
# right, y up, z ahead): fitted here to each gun's model so that the whole gun shows in the free
# strip of the picture between the crosshair, the buttons on the right and the hit-point bar at
# the bottom (FPS_FREE: u from the left, v from the top, for the narrowest picture we lay out, 16:9
# at the camera's 65 degrees), as near as it fits, turned a little inwards to show its side.
FPS_FOV, FPS_ASPECT, FPS_NEAR = 65.0, 16 / 9, 0.23
FPS_FREE = (0.42, 0.53, 0.62, 0.94)
FPS_YAW = -14  # degrees: the muzzle a little towards the crosshair


def _rotate(p, yaw):
    x, y, z = p
    b = math.radians(yaw)
    return x * math.cos(b) + z * math.sin(b), y, -x * math.sin(b) + z * math.cos(b)


def _corners(o, parent=((0, 0, 0), (1, 1, 1))):
    """The corners of a model's pieces in the gun's space, a turned piece taken at its largest
    reach, with its children."""
    pos, scale = o.get("position", [0, 0, 0]), o.get("scale", [1, 1, 1])
    at = tuple(parent[0][i] + pos[i] * parent[1][i] for i in range(3))
    size = tuple(parent[1][i] * scale[i] for i in range(3))
    out = []
    if o.get("components"):
        h = (max(size) / 2,) * 3 if o.get("rotation") else tuple(v / 2 for v in size)
        out = [(at[0] + dx * h[0], at[1] + dy * h[1], at[2] + dz * h[2])
               for dx in (-1, 1) for dy in (-1, 1) for dz in (-1, 1)]
    for c in o.get("children", []):
        out += _corners(c, (at, size))
    return out


def fps_extent(points, pose):
    """The box (u0, v0, u1, v1) the points fill in the picture at a pose; what the near plane
    cuts off is not seen."""
    t = math.tan(math.radians(FPS_FOV / 2))
    us, vs = [], []
    for c in points:
        x, y, z = _rotate(c, FPS_YAW)
        x, y, z = x + pose[0], y + pose[1], z + pose[2]
        if z < FPS_NEAR:
            continue
        us.append(0.5 + x / (z * t * FPS_ASPECT) / 2)
        vs.append(0.5 - y / (z * t) / 2)
    return min(us), min(vs), max(us), max(vs)


def fps_view_pose(g):
    """The nearest pose (largest in the picture) whose gun fits the free strip: its grip on a grid
    of depths and picture points, the first that fits, nearest the strip's lower right first."""
    points = [c for part in g["model"]()[0] for c in _corners(part)]
    t = math.tan(math.radians(FPS_FOV / 2))
    for d in range(30, 200):
        depth = d / 100
        for v in (0.80, 0.78, 0.76, 0.74, 0.72, 0.70, 0.68):
            for u in (0.58, 0.57, 0.56, 0.55, 0.54, 0.53, 0.52):
                half_h = depth * t
                pose = ((2 * u - 1) * half_h * FPS_ASPECT, -(2 * v - 1) * half_h, depth)
                u0, v0, u1, v1 = fps_extent(points, pose)
                if u0 >= FPS_FREE[0] and v0 >= FPS_FREE[1] and u1 <= FPS_FREE[2] and v1 <= FPS_FREE[3]:
                    return [round(p, 4) for p in pose], [0, FPS_YAW, 0]
    raise SystemExit(g["id"] + ": no first-person pose fits the free strip")


def gun_template(g):
    parts, pivots = g["model"]()
    children = list(parts)
    for i, p in enumerate(pivots):
        name = "Muzzle%d" % i
        m = {"name": name, "position": list(p)}
        if g.get("tilt"):
            m["rotation"] = [-g["tilt"], 0, 0]
        if g["shoot"] == "AllAtOne" and len(pivots) > 1:
            a = i * 2 * math.pi / len(pivots)
            m["rotation"] = [round(-2.5 * math.sin(a), 3), round(2.5 * math.cos(a), 3), 0]
        children.append(m)
    flash_at = pivots[0] if g["shoot"] != "ByQueue" else (0, 0.05, pivots[0][2])
    children.append(muzzle_flash("MuzzleFlash", flash_at, 0.3 if g["id"] == "Shotgun" else 0.16,
                                 looping=g["loopSound"]))
    children.append({"name": "FPSCameraPivot", "position": list(g.get("fps", FPS_PIVOT))})
    weapon = {"type": g["cls"], "bulletType": g["bullet"], "shootBtnMode": g["btn"],
              "bulletPivots": [{"ref": "Muzzle%d" % i} for i in range(len(pivots))], "shootType": g["shoot"],
              "hasSniperMode": bool(g.get("sniperMode")), "animIndex": g["anim"], "MAX_AMMO": g["ammo"],
              "shootSound": {"ref": ""}, "shootClip": SOUNDS + g["shot"], "dryFireClip": SOUNDS + "dry_fire.wav",
              "reloadSound": SOUNDS + "reload.wav", "isLoopSound": g["loopSound"], "isLoopShooting": g["loop"],
              "hasShootCycle": g["cycle"], "muzzleFlash": {"ref": "MuzzleFlash"},
              "fpsCameraPivot": {"ref": "FPSCameraPivot"}, "shotInterval": g["interval"], "reloadTime": g["reload"],
              **g.get("fields", {})}
    weapon["hasFpsViewPose"] = True
    weapon["fpsViewPosition"], weapon["fpsViewRotation"] = fps_view_pose(g)
    if g["cls"] == "FlameThrowerGun":
        weapon["muzzleFlash"] = None
        weapon["fireFlameAttack"] = {"ref": "FlameAttack"}
        weapon["fireFlameIdle"] = {"ref": "FlameIdle"}
        children = [c for c in children if c["name"] != "MuzzleFlash"]
        children.append({"name": "FlameAttack", "position": list(pivots[0]), "components": [{
            "type": "ParticleSystem", "looping": True, "playOnAwake": False, "duration": 1, "startLifetime": 0.5,
            "startSpeed": 9, "startSize": 0.25, "startColor": "#FFA030FF", "rateOverTime": 90, "shape": "Cone",
            "shapeAngle": 7, "shapeRadius": 0.02, "simulationSpace": "World", "sizeOverLifetimeStart": 0.4,
            "sizeOverLifetimeEnd": 2.4, "colorOverLifetimeStart": "#FFE080FF", "colorOverLifetimeEnd": "#A0200000",
            "maxParticles": 80}]})
        children.append({"name": "FlameIdle", "position": list(pivots[0]), "components": [{
            "type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "startLifetime": 0.15,
            "startSpeed": 0.3, "startSize": 0.04, "startColor": "#60A0FFFF", "rateOverTime": 30, "shape": "Cone",
            "shapeAngle": 10, "shapeRadius": 0.005, "sizeOverLifetimeStart": 1, "sizeOverLifetimeEnd": 0.2,
            "colorOverLifetimeStart": "#80C0FFFF", "colorOverLifetimeEnd": "#2040FF00", "maxParticles": 10}]})
    return {"name": g["id"], "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 4, "maxDistance": 120},
        weapon,
        {"type": "ShopItem", "id": g["id"], "price": g["price"], "isFreeGood": g["price"] == 0}],
        "children": children}


def bullet(name, kind, speed, colour, width, length=0.3, life=2.0):
    return {"name": name, "layer": "Bullet", "components": [
        {"type": "GunBullet", "speed": speed, "bulletType": kind, "lifeTime": life, "trail": {"ref": "Trail"},
         "targetLayers": -2305}],  # every layer but "Bullet" and "Player": characters take bullets on their body parts
        "children": [
            piece("Tracer", (0, 0, -length / 2), (width, width, length), colour),
            {"name": "Trail", "components": [{
                "type": "TrailRenderer", "time": 0.12, "startWidth": width * 1.6, "endWidth": 0.0,
                "startColor": colour + "E0", "endColor": colour + "00", "minVertexDistance": 0.2,
                "material": {"color": "#FFFFFF", "lit": False, "transparent": True}}]}]}


def unlit(o):
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer":
            c["material"]["lit"] = False
            c["shadowCastingMode"] = "Off"
    for ch in o.get("children", []):
        unlit(ch)
    return o


def burst(name, colour, end, count, speed, size, life, gravity=0.0, angle=35):
    return {"name": name, "components": [
        {"type": "PooledEffect"},
        {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "duration": life, "startLifetime": life,
         "startSpeed": speed, "startSize": size, "startColor": colour, "gravityModifier": gravity, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": count}], "shape": "Cone", "shapeAngle": angle, "shapeRadius": 0.02,
         "simulationSpace": "World", "sizeOverLifetimeStart": 1, "sizeOverLifetimeEnd": 0.2,
         "colorOverLifetimeStart": colour, "colorOverLifetimeEnd": end, "maxParticles": count}]}


# The projectile effects point their cone along the up axis (the pool turns it to the normal).
def effects():
    sparks = burst("BulletSparks", "#FFD080FF", "#FF602000", 14, 5, 0.06, 0.35, gravity=1.0)
    blood = burst("Blood", "#A01010FF", "#50000000", 16, 2.5, 0.09, 0.5, gravity=1.5, angle=45)
    hole = {"name": "BulletHole", "components": [{"type": "PooledEffect"}], "children": [
        {"name": "Mark", "position": [0, 0.005, 0], "scale": [0.009, 1, 0.009], "components": [
            {"type": "MeshRenderer", "primitive": "Plane", "shadowCastingMode": "Off", "receiveShadows": False,
             "material": {"color": "#101010E0", "lit": False, "transparent": True}}]}]}
    for e in (sparks, blood):
        # The cone of the particle system opens along the object's forward axis: turn it up.
        e["children"] = []
        ps = e["components"][1]
        e["components"] = [e["components"][0]]
        e["children"].append({"name": "Burst", "rotation": [-90, 0, 0], "components": [ps]})
    return {"BulletSparks": sparks, "Blood": blood, "BulletHole": hole}


BULLETS = {
    "SmallBullet": bullet("SmallBullet", "SmallBullet", 180, "#FFE070", 0.02),
    "RifleBullet": bullet("RifleBullet", "RifleBullet", 220, "#FFD050", 0.022),
    "ShotgunBullet": bullet("ShotgunBullet", "ShotgunBullet", 140, "#FFC040", 0.018, length=0.2, life=1.2),
    "BigBullet2": bullet("BigBullet2", "BigBullet2", 320, "#F0F0FF", 0.03, length=0.5),
    "BlasterBulletBlue": bullet("BlasterBulletBlue", "BlasterBulletBlue", 70, "#40A0FF", 0.06, length=0.6),
    "BlasterBulletRed": bullet("BlasterBulletRed", "BlasterBulletRed", 70, "#FF4040", 0.06, length=0.6),
}


def pool():
    return {"name": "WeaponsPool", "components": [{
        "type": "WeaponsPoolManager",
        "SmallBulletTemplate": "Weapons/SmallBullet", "RifleBulletTemplate": "Weapons/RifleBullet",
        "ShotgunBulletTemplate": "Weapons/ShotgunBullet", "BigBullet2Template": "Weapons/BigBullet2",
        "blasterBulletBlueTemplate": "Weapons/BlasterBulletBlue", "blasterBulletRedTemplate": "Weapons/BlasterBulletRed",
        "bulletHoleTemplate": "Weapons/BulletHole", "bloodParticlesTemplate": "Weapons/Blood",
        "bulletParticlesTemplate": "Weapons/BulletSparks", "bulletHoleLifeTime": 12,
        **gen_explosives.POOL_FIELDS}]}


def catalogue_record(g):
    return {"name": g["id"], "components": [{"type": "GunInfoMB", "gunInfo": {
        "price": g["price"], "isFreeItem": g["price"] == 0, "gunId": g["id"], "bulletType": g["bullet"],
        "gunParams": [{"damage": g["damage"], "damagePerSecond": g["dps"], "firerate": round(1 / g["interval"], 2),
                       "accurancy": g["acc"], "upgradePrice": 0}],
        "errorDelta": list(g["spread"]), "gunTitle": g["title"], "gunIcon": gen_gun_icons.icon_path(g["id"])}}]}


def write(rel, obj):
    path = os.path.join(TEMPLATES, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def update_catalogue():
    """The gun records of the menu's catalogue, in the order the characters carry them."""
    path = os.path.join(ASSETS, "scenes", "MainMenu.json")
    with open(path) as f:
        scene = json.load(f)
    dm = next(o for o in scene["objects"] if o.get("name") == "DataModel")
    guns = next(c for c in dm["children"] if c.get("name") == "Guns")
    guns["children"] = ([catalogue_record(g) for g in GUNS] + gen_explosives.catalogue_records() +
                        [catalogue_record(g) for g in LAUNCHER_GUNS])
    comp = next(c for c in dm["components"] if c["type"] == "DataModel")
    comp["gunInfos"] = [{"ref": "DataModel/Guns/" + c["name"]} for c in guns["children"]]
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def update_game_controller():
    path = os.path.join(TEMPLATES, "GameController.json")
    with open(path) as f:
        gc = json.load(f)
    gc["children"] = [c for c in gc.get("children", []) if c.get("template") != "Weapons/WeaponsPool"]
    gc["children"].append({"template": "Weapons/WeaponsPool"})
    with open(path, "w") as f:
        json.dump(gc, f, indent=2)
        f.write("\n")


def main():
    for g in GUNS + LAUNCHER_GUNS:
        write("Guns/" + g["id"], gun_template(g))
    for name, b in BULLETS.items():
        write("Weapons/" + name, unlit(b))
    for name, e in effects().items():
        write("Weapons/" + name, e)
    write("Weapons/WeaponsPool", pool())
    update_catalogue()
    update_game_controller()
    print("wrote", len(GUNS) + len(LAUNCHER_GUNS), "guns,", len(BULLETS), "projectiles, effects and the pool")


if __name__ == "__main__":
    main()
