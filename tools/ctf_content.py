"""Capture the flag's pieces for tools/gen_maps.py: a base for each team (a plinth and the team's
capture point round it), the two flags and the mode's manager. The first of a map's "flagBases" is
team A's, the second team B's; place them so that neither base is in sight of the other. Flags and
points take their colours in the game (friendly or enemy as the local player sees them), so the
colours here only show in other modes' pictures, where they are switched off anyway.
"""

# Scene views of the mode; the ids below 20 are the match's.
MANAGER_VIEW_ID = 3
FLAG_VIEW_IDS = (4, 5)
TEAMS = ("TeamA", "TeamB")
POINT_SIZE = 4.0  # the capture point's trigger: a carrier anywhere on the ring scores


def flag_base(i, p):
    x, z = p
    return {"name": f"FlagBase{i}", "position": [x, 0, z], "children": [
        {"name": "Plinth", "position": [0, 0.06, 0], "scale": [1.6, 0.06, 1.6], "components": [
            {"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#8A8F96"}}]},
        {"name": "Point", "tag": "FlagPoint", "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, POINT_SIZE / 2, 0],
             "size": [POINT_SIZE, POINT_SIZE, POINT_SIZE]},
            {"type": "FlagPoint", "team": TEAMS[i], "parentTeamBase": TEAMS[i]}],
         "children": [
             {"name": "Ring", "position": [0, 0.025, 0], "scale": [POINT_SIZE, 0.01, POINT_SIZE], "components": [
                 {"type": "MeshRenderer", "primitive": "Cylinder", "shadowCastingMode": "Off",
                  "material": {"color": "#404040", "lit": False}}]}]}]}


def cloth(name, pos, yaw, colour):
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0], "scale": [0.95, 0.65, 0.05], "components": [
        {"type": "MeshRenderer", "primitive": "Cube", "material": {"color": colour}}]}


def flag(i, bases="FlagBases"):
    """The flag of team i on its base: a 2.8 m pole, a cloth and a marker shown over a carrier."""
    name = f"Flag{'AB'[i]}"
    colour = "#3C78FF" if i == 0 else "#FF463C"
    return {"name": name, "position": None, "components": [
        {"type": "NetworkView", "viewID": FLAG_VIEW_IDS[i]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.4, 0], "size": [1.4, 2.8, 1.4]},
        {"type": "Flag", "myTeam": TEAMS[i], "initPos": {"ref": f"{bases}/FlagBase{i}"},
         "hardCollider": {"ref": f"{name}/Pole"}, "meshRenderer": {"ref": f"{name}/Cloth"},
         "carrierMarker": {"ref": f"{name}/Marker"}}],
        "children": [
            {"name": "Pole", "position": [0, 1.4, 0], "scale": [0.08, 1.4, 0.08], "components": [
                {"type": "BoxCollider"},
                {"type": "MeshRenderer", "primitive": "Cylinder", "material": {"color": "#E8E8E8"}}]},
            # Two cloths crossed on the pole, so that no side sees the flag edge-on.
            {"name": "Cloth", "position": [0, 2.4, 0], "components": [
                {"type": "MeshRenderer", "primitive": "None"}], "children": [
                cloth("Along", (0.5, 0, 0), 0, colour), cloth("Across", (0, 0, 0.5), 90, colour)]},
            {"name": "Marker", "position": [0, 3.9, 0], "rotation": [45, 0, 45], "scale": [1.2, 1.2, 1.2],
             "components": [{"type": "MeshRenderer", "primitive": "Cube", "shadowCastingMode": "Off",
                             "material": {"color": "#FFFFFF", "lit": False}}]}]}


def capture_the_flag(bases, points):
    """The manager and the two flags, each standing on its base (points: the bases' (x, z))."""
    objs = [{"name": "CaptureFlagMode", "components": [
        {"type": "NetworkView", "viewID": MANAGER_VIEW_ID}, {"type": "CaptureFlagModeManager"}]}]
    for i, (x, z) in enumerate(points[:2]):
        f = flag(i, bases)
        f["position"] = [x, 0, z]
        objs.append(f)
    return objs
