#!/usr/bin/env python3
"""Writes the survival zombie: assets/templates/Zombie.json, its meshes under
models/zombie/ and its clips and animator graph under anim/zombie/.

The body, bones and clip format are the soldiers' (tools/gen_characters.py); the zombie is
lean and hunched, with greenish skin showing through torn clothes. Run it again after
changing it; nothing here is edited by hand."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_characters as gc  # noqa: E402

MODELS = "models/zombie"
ANIM = "anim/zombie"
CONTROLLER = ANIM + "/Zombie.json"
PALETTE = MODELS + "/palette.png"

BUILD = {"height": 1.78, "shoulders": 0.92, "hips": 0.9, "chest": 0.82, "limbs": 0.82, "arms": 1.08, "head": 1.0}
SKIN = "#7E9A62"
OUTFIT = {"skin": SKIN, "shirt": "#5A5446", "sleeve": "#4C473B", "pants": "#3C3A44", "boots": "#2A2420",
          "belt": "#2A2218", "hair": "#2E2A22", "eyes": "#D8D25A", "nose": "#6E8A54"}
WOUND = "#5A1E1A"
HEIGHT = BUILD["height"]
S = HEIGHT / 1.8
OFFSET = round(0.98 * S, 4)


def torn(part, W):
    """Rips in the shirt and the trousers: bare skin and dark wounds on top of the cloth."""
    s = S
    chest, spine = W["Chest"], W["Spine"]
    part.box("Chest", gc.add(chest, (0.06 * s, 0.08 * s, 0.105 * s)), (0.09 * s, 0.07 * s, 0.02 * s), SKIN)
    part.box("Chest", gc.add(chest, (0.075 * s, 0.085 * s, 0.115 * s)), (0.04 * s, 0.02 * s, 0.01 * s), WOUND)
    part.box("Spine", gc.add(spine, (-0.07 * s, -0.02 * s, 0.1 * s)), (0.08 * s, 0.1 * s, 0.02 * s), SKIN)
    part.box("Chest", gc.add(chest, (-0.05 * s, 0.12 * s, -0.1 * s)), (0.1 * s, 0.06 * s, 0.02 * s), SKIN)
    # A ragged hem hanging from the waist.
    for i, x in enumerate((-0.12, -0.04, 0.05, 0.13)):
        part.box("Spine", gc.add(spine, (x * s, -0.14 * s, 0.02 * s)), (0.05 * s, (0.05 + 0.02 * (i % 2)) * s, 0.2 * s),
                 OUTFIT["shirt"])


def torn_legs(part, W):
    s = S
    for side, dx in (("Left", -1), ("Right", 1)):
        knee = W[side + "Leg"]
        part.box(side + "Leg", gc.add(knee, (0, -0.06 * s, 0.05 * s)), (0.07 * s, 0.09 * s, 0.02 * s), SKIN)
    part.box("RightLeg", gc.add(W["RightLeg"], (0, -0.07 * s, 0.062 * s)), (0.03 * s, 0.03 * s, 0.01 * s), WOUND)


def meshes():
    local, W = gc.skeleton(S, BUILD)
    body = gc.body_part(W, S, BUILD, OUTFIT)
    torn(body, W)
    legs = gc.legs_part(W, S, BUILD, OUTFIT)
    torn_legs(legs, W)
    head = gc.head_part(W, S, BUILD, OUTFIT)
    hs = S
    c = gc.add(W["Head"], (0, 0.11 * hs, 0.01 * hs))
    # A gash on the brow and a slack dark mouth.
    head.box("Head", gc.add(c, (0.03 * hs, 0.06 * hs, 0.098 * hs)), (0.05 * hs, 0.012 * hs, 0.01 * hs), WOUND)
    head.box("Head", gc.add(c, (0, -0.05 * hs, 0.097 * hs)), (0.045 * hs, 0.02 * hs, 0.01 * hs), "#1E1410")
    files = []
    for name, part in (("Body", body), ("Legs", legs), ("Head", head)):
        asset = "%s/Zombie_%s.obj" % (MODELS, name)
        part.write(asset)
        files.append((name, asset))
    return local, files


# --- clips ------------------------------------------------------------------------------------

ALL = ["Hips"] + gc.LEG_BONES + gc.UPPER_BONES
# Bent forward from the waist, head pushed out, arms reaching.
HUNCH = {"Spine": (22, 0, 0), "Chest": (14, 0, 0), "Neck": (-18, 0, 0), "Head": (-14, 0, 6),
         "LeftArm": (-70, 8, -6), "LeftForeArm": (-12, 0, 0), "LeftHand": (10, 0, 0),
         "RightArm": (-62, -8, 6), "RightForeArm": (-20, 0, 0), "RightHand": (10, 0, 0)}


def walk_clip():
    length = 1.4
    cyc = gc.legs_cycle(20, 28, 0.03, 4)

    def pose_at(t):
        u = t / length
        p = dict(cyc(u)[0])
        p.update(HUNCH)
        sway = math.sin(2 * math.pi * u)
        p["Spine"] = (22, 6 * sway, 3 * sway)
        p["LeftArm"] = (-70 + 8 * sway, 8, -6)
        p["RightArm"] = (-62 - 8 * sway, -8, 6)
        return p
    return gc.clip("ZombieWalk", length, True, pose_at, ALL, 16, hips_position=lambda t: (0, cyc(t / length)[1], 0))


def attack_clip():
    """Both arms rise and claw down; the hit lands at 0.55 s."""
    length = 1.1

    def pose_at(t):
        u = t / length
        up = math.sin(math.pi * min(1.0, u / 0.5)) if u < 0.5 else 0.0
        down = math.sin(math.pi * max(0.0, min(1.0, (u - 0.4) / 0.4)))
        p = dict(HUNCH)
        p.update({"Hips": (4, 0, 0), "LeftUpLeg": (-10, 0, -3), "RightUpLeg": (8, 0, 3), "LeftLeg": (12, 0, 0),
                  "RightLeg": (8, 0, 0), "LeftFoot": (0, 0, 0), "RightFoot": (0, 0, 0)})
        p["Spine"] = (22 - 12 * up + 18 * down, 0, 0)
        p["LeftArm"] = (-70 - 70 * up + 50 * down, 10, -10)
        p["RightArm"] = (-62 - 80 * up + 60 * down, -10, 10)
        p["LeftForeArm"] = (-12 - 30 * up, 0, 0)
        p["RightForeArm"] = (-20 - 30 * up, 0, 0)
        return p
    return gc.clip("ZombieAttack", length, True, pose_at, ALL, 12, events=[(0.55, "AttackEvent")])


def death_clip():
    """Knees give, then the body pitches forward onto the ground."""
    length = 1.2

    def ease(u):
        return 1 - (1 - u) ** 2

    def pose_at(t):
        u = t / length
        kneel = ease(min(1.0, u / 0.4))
        fall = ease(min(1.0, max(0.0, (u - 0.3) / 0.6)))
        p = dict(HUNCH)
        p["Hips"] = (86 * fall, 0, 8 * fall)
        for side in ("Left", "Right"):
            p[side + "UpLeg"] = (-60 * kneel * (1 - fall) - 10 * fall, 0, 0)
            p[side + "Leg"] = (80 * kneel * (1 - 0.7 * fall), 0, 0)
            p[side + "Foot"] = (-10 * fall, 0, 0)
        p["LeftArm"] = (-70 + 40 * fall, 8, -30 * fall)
        p["RightArm"] = (-62 + 30 * fall, -8, 30 * fall)
        p["Spine"] = (22 * (1 - fall), 0, 0)
        p["Head"] = (-14, 30 * fall, 6)
        return p

    def hips_at(t):
        u = t / length
        kneel = ease(min(1.0, u / 0.4))
        fall = ease(min(1.0, max(0.0, (u - 0.3) / 0.6)))
        y = 0.98 * S - 0.3 * S * kneel * (1 - fall)
        return (0, y + (0.14 - y) * fall, 0.5 * fall)

    return gc.clip("ZombieDie", length, False, pose_at, ALL, 12, hips_position=hips_at)


def write_animations():
    clips = {"walk": walk_clip(), "attack": attack_clip(), "die": death_clip()}
    for key, data in clips.items():
        gc.write_json("%s/%s.json" % (ANIM, key), data)

    def c(key):
        return "%s/%s.json" % (ANIM, key)

    gc.write_json(CONTROLLER, {
        "parameters": [{"name": "Attack", "type": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Walk", "states": [
            {"name": "Walk", "clip": c("walk")}, {"name": "Attack", "clip": c("attack")},
            {"name": "Die", "clip": c("die"), "onEnter": [{"function": "RootMotionOffEnter"}]}],
            "transitions": [
                {"from": "Walk", "to": "Attack", "duration": 0.15, "conditions": [{"parameter": "Attack", "mode": "If"}]},
                {"from": "Attack", "to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}]}],
    })


def bones(local):
    def node(b):
        return {"name": b, "position": [round(x, 4) for x in local[b]],
                "children": [node(ch) for ch, p in gc.BONE_TREE if p == b]}
    return node("Hips")


def template(local, files):
    model_children = [bones(local)]
    for name, asset in files:
        model_children.append({"name": "Zombie_" + name, "components": [
            {"type": "MeshRenderer", "mesh": asset, "material": {"mainTexture": PALETTE}},
            {"type": "SkinnedMesh", "rootBone": {"ref": "Model/Hips"}}]})
    radius = 0.32
    return {
        "name": "Zombie",
        "components": [
            {"type": "NetworkView"},
            # Copies follow the owner's position and heading.
            {"type": "SyncMove", "syncRotX": False, "syncRotZ": False},
            {"type": "CapsuleCollider", "height": HEIGHT, "radius": radius, "center": [0, HEIGHT / 2, 0]},
            {"type": "CharacterController", "height": HEIGHT, "radius": radius, "center": [0, HEIGHT / 2, 0],
             "stepOffset": 0.4, "slopeLimit": 45},
            {"type": "NavMeshAgent", "speed": 2.2, "angularSpeed": 240, "stoppingDistance": 0.9},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40},
            {"type": "InvZombie", "animator": {"ref": "Model"}, "agent": {"ref": ""}, "characterController": {"ref": ""},
             "damagePerAttack": 12, "attackDist": 1.6, "hp": 60, "speed": 2.2,
             "myVoiceAudio": {"ref": ""}, "hitAudio": {"ref": ""},
             "dieSound": "sounds/character/death.wav"},
        ],
        "children": [
            {"name": "Model", "position": [0, OFFSET, 0], "components": [
                {"type": "Animator", "controller": CONTROLLER},
                {"type": "BotAnimEvents"},
                {"type": "RootMotionOff"}],
             "children": model_children},
        ],
    }


def write_sandbox_item(zombie):
    """Inventory/Zombie: the same zombie as a sandbox item (tools/gen_inventory.py lists it under
    Memes). Its bot comes first, so hits reach the bot's hit points, not the item's."""
    zombie["components"][0] = {"type": "NetworkView", "ownershipTransfer": "Request"}
    zombie["components"].append({"type": "InventoryObject", "linearSize": 1.0, "order": 10, "isPhysicsObject": False})
    gc.write_json("templates/Inventory/Zombie.json", zombie)


def main():
    # The zombie's own palette: its colours only, so the soldiers' palette stays as it is.
    gc.PALETTE = PALETTE
    local, files = meshes()
    gc.write_json("templates/Zombie.json", template(local, files))
    write_sandbox_item(template(local, files))
    gc.write_palette()
    write_animations()
    print("wrote Zombie")


if __name__ == "__main__":
    main()
