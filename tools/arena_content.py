"""The arena's hazards and pickups as map pieces, for tools/gen_maps.py: kill zones (a trigger
that kills what enters it, under a lava or deep-water surface) and the generator that puts
pickups on the map's pickup points. The fall-out floor needs nothing here: every map's
ArenaScript makes it (templates by tools/gen_arena_pickups.py).
"""

# The generator is a scene view the master client owns; the ids below 20 are the match's.
PICKUPS_VIEW_ID = 20

SURFACES = {"lava": ("#E0501C", "#FFB040"), "water": ("#1E4A7A", "#3C78B0")}


def kill_zone(i, p):
    """p = (x, z, width, depth, kind): a pool flush with the ground whose trigger reaches 1.5 m
    up, so a character walking in is caught at once; kind None when the map draws the pool."""
    x, z, w, d, kind = p
    zone = {"name": f"KillZone{i}", "position": [x, 0, z], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.75, 0], "size": [w, 1.5, d]},
        {"type": "DamageZome"}]}
    if kind is None:
        return zone
    deep, rim = SURFACES[kind]
    zone["children"] = [
            {"name": "Rim", "position": [0, 0.015, 0], "scale": [w / 10 + 0.06, 1, d / 10 + 0.06], "components": [
                {"type": "MeshRenderer", "primitive": "Plane", "shadowCastingMode": "Off",
                 "material": {"color": rim, "lit": False}}]},
            {"name": "Surface", "position": [0, 0.03, 0], "scale": [w / 10, 1, d / 10], "components": [
                {"type": "MeshRenderer", "primitive": "Plane", "shadowCastingMode": "Off",
                 "material": {"color": deep, "lit": False}}]}]
    return zone


def pickup_generator(points="PickupPoints"):
    """Ammunition boxes and life hearts on the children of `points`, every 10 s."""
    return {"name": "ArenaPickups", "components": [
        {"type": "NetworkView", "viewID": PICKUPS_VIEW_ID},
        {"type": "AmmoGenerator", "spawnPeriod": 10, "respawnPointsContainer": {"ref": points},
         "AmmoTemplate": "AmmoBox", "LifeHeartTemplate": "LifeHeart"}]}
