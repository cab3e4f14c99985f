#!/usr/bin/env python3
"""Writes the playable character templates under assets/templates/ (one per character id).

Each character is built from primitives around a capsule controller, with named body
parts (head, arms, legs, full body) that clothing and animation address by name.
Run it after changing a character: python3 tools/gen_characters.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")


def part(name, pos, scale, primitive, color, children=()):
    return {"name": name, "position": list(pos), "scale": list(scale), "components": [
        {"type": "MeshRenderer", "primitive": primitive, "material": {"color": color}}],
        "children": list(children)}


def cam_settings():
    """Over-the-shoulder camera records: near (the default) and far."""
    return {"type": "TPSCamSettingsList", "camSettingsList": [
        {"mode": "TPSnear", "normalDistanceFromPivotToCamera": 2.0, "pivotShoulderLength": 0.6,
         "pivotHeight": 1.65, "pivotXAngle": 3.28, "maxTopAng": 75, "maxBottompAng": -85, "camDistanceSpeed": 3},
        {"mode": "TPSnormal", "normalDistanceFromPivotToCamera": 3.4, "pivotShoulderLength": 0.7,
         "pivotHeight": 1.8, "pivotXAngle": 6, "maxTopAng": 75, "maxBottompAng": -85, "camDistanceSpeed": 3},
    ]}


def character(cid, speed, body, skin, height=1.8):
    s = height / 1.8
    return {
        "name": cid, "tag": "Player", "layer": "Player",
        "components": [
            {"type": "CharacterController", "height": height, "radius": 0.35 * s, "center": [0, height / 2, 0],
             "stepOffset": 0.4, "slopeLimit": 45},
            {"type": "NetworkView"},
            {"type": "CharacterInputController"},
            {"type": "PlayerWeaponManager"},
            {"type": "CharacterMotor", "characterController": {"ref": ""}, "SpeedValue": speed,
             "shadowPlane": {"ref": "Shadow"}, "hudPivot": {"ref": "HudPivot"},
             "grenagePivot": {"ref": "FullBody/Spine/RightArm/GrenadePivot"}, "shadowPlaneLayers": 1024},
            cam_settings(),
        ],
        "children": [
            {"name": "FullBody", "children": [
                part("LeftLeg", (-0.13 * s, 0.45 * s, 0), (0.2 * s, 0.45 * s, 0.2 * s), "Capsule", body),
                part("RightLeg", (0.13 * s, 0.45 * s, 0), (0.2 * s, 0.45 * s, 0.2 * s), "Capsule", body),
                {"name": "Spine", "position": [0, 0.95 * s, 0], "children": [
                    part("Torso", (0, 0.3 * s, 0), (0.5 * s, 0.6 * s, 0.3 * s), "Cube", body),
                    part("Head", (0, 0.78 * s, 0), (0.3 * s, 0.3 * s, 0.3 * s), "Sphere", skin),
                    part("LeftArm", (-0.35 * s, 0.3 * s, 0), (0.15 * s, 0.35 * s, 0.15 * s), "Capsule", skin),
                    part("RightArm", (0.35 * s, 0.3 * s, 0), (0.15 * s, 0.35 * s, 0.15 * s), "Capsule", skin,
                         children=[{"name": "GrenadePivot", "position": [0, 0.5, 0.6]}]),
                ]},
            ]},
            # The plane primitive is 10 units across: a blob shadow of 0.8.
            {"name": "Shadow", "position": [0, 0.02, 0], "scale": [0.08, 1, 0.08], "components": [
                {"type": "MeshRenderer", "primitive": "Plane", "shadowCastingMode": "Off", "receiveShadows": False,
                 "material": {"color": "#00000080", "lit": False, "transparent": True}}]},
            {"name": "HudPivot", "position": [0, height + 0.3, 0]},
            # The first-person view: the root pitches with the look at eye height, the camera sits
            # on the pivot just in front of the face (guns bring their own pivot later).
            {"name": "FPSCameraRoot", "position": [0, 1.68 * s, 0], "children": [
                {"name": "FPSCameraPivot", "position": [0, 0, 0.22 * s]}]},
        ],
    }


CHARACTERS = {
    "Ranger": character("Ranger", 5.0, "#3C6E3C", "#E0B894"),
    "Scout": character("Scout", 5.6, "#C8B040", "#C89070", height=1.7),
    "Heavy": character("Heavy", 4.4, "#505A6E", "#B08060", height=1.95),
}


def main():
    os.makedirs(TEMPLATES, exist_ok=True)
    for cid, t in CHARACTERS.items():
        with open(os.path.join(TEMPLATES, cid + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
        print("wrote", cid)


if __name__ == "__main__":
    main()
