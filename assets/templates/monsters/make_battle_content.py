#!/usr/bin/env python3
"""Writes the battle's content: the monster templates, their animator controller and pose
clips, the player, the capture box, the hit and birth effects and the maps.

Everything is built from primitives. Run from anywhere: python3 make_battle_content.py
(ARENA_ASSETS chooses another assets folder)
After a change to a map, bake its navigation mesh again: cmake --build build --target navmeshes
(the test NavMeshBake.MapMeshesAreCurrent fails until then; the game bakes a stale mesh at load, warning).
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.environ.get("ARENA_ASSETS", os.path.normpath(os.path.join(HERE, "..", "..")))


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def node(name, components=(), children=(), **extra):
    n = {"name": name}
    n.update(extra)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def mesh(shape, size, color, center=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(color)}
    if center:
        m["center"] = list(center)
    return m


def part(name, shape, pos, size, color, rot=None, scale=None, children=()):
    extra = {"position": list(pos)}
    if rot:
        extra["rotation"] = list(rot)
    if scale:
        extra["scale"] = list(scale)
    return node(name, [mesh(shape, size, color)], children, **extra)


# The waves of a map: the "allLevelPart" field of its "Map" component, exactly as the game
# reads it (game/core/WaveShape.h documents the fields). Positions are {"ref": path} values
# naming nodes below the map's own object.

def spawn_point(pos_path, monster_id):
    """One monster of type `monster_id` that comes out at the node `pos_path`."""
    return {"pos": {"ref": pos_path}, "monsterID": monster_id}


def wave(player_path, spawn_points):
    """One wave: where the player stands (the node `player_path`) and its spawn points."""
    return {"playerPos": {"ref": player_path}, "all": list(spawn_points)}


WHITE = [1, 1, 1, 1]
DARK = [0.08, 0.08, 0.1, 1]


def eyes(radius, height, pupil=DARK, spread=0.42, white=WHITE):
    """Two eyes on the front of a head of `radius`: whites a fifth of the head's width."""
    d = radius * 2 * 0.22
    out = []
    for side, name in ((-1, "EyeL"), (1, "EyeR")):
        x = side * radius * spread
        z = radius * 0.86
        out.append(part(name, "Sphere", [x, height, z], [d, d, d], white, children=[
            part("Pupil", "Sphere", [0, 0, d * 0.38], [d * 0.55] * 3, pupil)]))
        out.append(cross("Cross" + name[-1], [x, height, z + d * 0.3], d))
    return out


def cross(name, pos, d):
    """What a fallen monster shows for an eye: an X of two dark bars over it, beside the eye
    (not inside it, so the eye's shutting leaves the X whole), hidden while the monster lives
    (MonsterPose switches it)."""
    bar = lambda bar_name, roll: part(bar_name, "Cube", [0, 0, 0], [d * 1.25, d * 0.32, d * 0.3], DARK, rot=[0, 0, roll])
    return node(name, [], [bar("BarA", 45), bar("BarB", -45)], position=pos, active=False)


# ---------------------------------------------------------------- monsters
# Each monster: (body parts under "Body", head parts under "Body/Head", head position and
# radius, total height, collider radius, walking speed). The head's children include the eyes.

def sprout():
    green, leaf, stem = [0.35, 0.75, 0.30, 1], [0.22, 0.58, 0.20, 1], [0.45, 0.30, 0.15, 1]
    head_r = 0.32
    head = [part("EarL", "Sphere", [-0.2, 0.3, 0], [0.3, 0.3, 0.3], leaf, rot=[0, 0, 35], scale=[0.5, 1.4, 0.25]),
            part("EarR", "Sphere", [0.2, 0.3, 0], [0.3, 0.3, 0.3], leaf, rot=[0, 0, -35], scale=[0.5, 1.4, 0.25]),
            part("Stem", "Cylinder", [0, 0.36, 0], [0.06, 0.16, 0.06], stem)] + eyes(head_r, 0.04)
    body = [part("Belly", "Sphere", [0, 0.36, 0], [0.72, 0.72, 0.72], green)]
    return body, head, [0, 0.9, 0], head_r, [0.5, 0.88, 0.42, 1]


def flamo():
    orange, yellow, red = [0.90, 0.45, 0.10, 1], [1.0, 0.70, 0.25, 1], [0.85, 0.12, 0.08, 1]
    head_r = 0.28
    head = [part("HornL", "Capsule", [-0.14, 0.26, 0], [0.08, 0.26, 0.08], red, rot=[0, 0, 25]),
            part("HornR", "Capsule", [0.14, 0.26, 0], [0.08, 0.26, 0.08], red, rot=[0, 0, -25])] + eyes(head_r, 0.03)
    body = [part("Torso", "Capsule", [0, 0.42, 0], [0.56, 0.84, 0.56], orange, rot=[8, 0, 0]),
            part("Tail", "Cube", [0, 0.35, -0.38], [0.14, 0.14, 0.4], red, rot=[-35, 0, 0], children=[
                part("Flame", "Cube", [0, 0.1, -0.2], [0.22, 0.22, 0.22], [1.0, 0.55, 0.1, 1], rot=[45, 0, 45])])]
    return body, head, [0, 0.98, 0.05], head_r, yellow


def aqua():
    blue, light, belly = [0.20, 0.55, 0.95, 1], [0.55, 0.80, 1.0, 1], [0.92, 0.96, 1.0, 1]
    head_r = 0.3
    head = eyes(head_r, 0.02)
    body = [part("Torso", "Sphere", [0, 0.33, 0], [0.66, 0.66, 0.66], blue, scale=[1.35, 1.0, 1.15]),
            part("Patch", "Sphere", [0, 0.3, 0.3], [0.4, 0.4, 0.2], belly),
            part("FinL", "Cube", [-0.45, 0.35, 0], [0.25, 0.05, 0.18], light, rot=[0, 0, 30]),
            part("FinR", "Cube", [0.45, 0.35, 0], [0.25, 0.05, 0.18], light, rot=[0, 0, -30]),
            part("Tail", "Cylinder", [0, 0.25, -0.45], [0.3, 0.06, 0.3], light, rot=[70, 0, 0])]
    return body, head, [0, 0.86, 0.02], head_r, light


def rocky():
    stone, dark, boulder = [0.55, 0.50, 0.45, 1], [0.30, 0.27, 0.24, 1], [0.42, 0.39, 0.35, 1]
    head_r = 0.28
    head = [part("Brows", "Cube", [0, 0.13, 0.26], [0.46, 0.08, 0.08], dark)] + eyes(head_r, 0.02)
    body = [part("Torso", "Cube", [0, 0.38, 0], [0.76, 0.72, 0.6], stone),
            part("BoulderL", "Sphere", [-0.42, 0.72, 0], [0.3, 0.3, 0.3], boulder),
            part("BoulderR", "Sphere", [0.42, 0.72, 0], [0.3, 0.3, 0.3], boulder)]
    return body, [part("Block", "Cube", [0, 0, 0], [0.56, 0.5, 0.52], stone)] + head, [0, 0.98, 0], head_r, stone


def zappy():
    yellow, black = [0.95, 0.85, 0.20, 1], DARK
    head_r = 0.3
    ear = lambda name, x, roll: part(name, "Cube", [x, 0.38, 0], [0.1, 0.42, 0.06], yellow, rot=[0, 0, roll], children=[
        part("Tip", "Cube", [0, 0.18, 0], [0.11, 0.1, 0.07], black)])
    head = [ear("EarL", -0.16, 18), ear("EarR", 0.16, -18),
            part("CheekL", "Sphere", [-0.22, -0.08, 0.2], [0.1, 0.1, 0.05], [0.9, 0.2, 0.15, 1]),
            part("CheekR", "Sphere", [0.22, -0.08, 0.2], [0.1, 0.1, 0.05], [0.9, 0.2, 0.15, 1])] + eyes(head_r, 0.04)
    body = [part("Torso", "Capsule", [0, 0.33, 0], [0.5, 0.66, 0.5], yellow),
            part("Tail1", "Cube", [0.05, 0.3, -0.3], [0.06, 0.22, 0.12], yellow, rot=[0, 0, 40]),
            part("Tail2", "Cube", [-0.05, 0.48, -0.36], [0.06, 0.22, 0.12], yellow, rot=[0, 0, -40]),
            part("Tail3", "Cube", [0.06, 0.66, -0.4], [0.06, 0.26, 0.16], yellow, rot=[0, 0, 40])]
    return body, head, [0, 0.86, 0], head_r, yellow


def fluff():
    pink, white = [0.95, 0.60, 0.80, 1], [1, 0.97, 0.98, 1]
    head_r = 0.3
    head = [part("EarL", "Capsule", [-0.3, 0.0, -0.02], [0.14, 0.5, 0.1], pink, rot=[0, 0, -20]),
            part("EarR", "Capsule", [0.3, 0.0, -0.02], [0.14, 0.5, 0.1], pink, rot=[0, 0, 20])] + eyes(head_r, 0.04)
    body = [part("Torso", "Sphere", [0, 0.36, 0], [0.74, 0.74, 0.74], pink),
            part("Pompom", "Sphere", [0, 0.3, -0.4], [0.24, 0.24, 0.24], white)]
    return body, head, [0, 0.92, 0], head_r, [0.98, 0.72, 0.88, 1]


def grim():
    purple, bone, red = [0.45, 0.20, 0.55, 1], [0.85, 0.85, 0.80, 1], [1.0, 0.15, 0.1, 1]
    head_r = 0.3
    head = [part("HornL", "Capsule", [-0.22, 0.22, -0.02], [0.09, 0.38, 0.09], bone, rot=[-20, 0, 40]),
            part("HornR", "Capsule", [0.22, 0.22, -0.02], [0.09, 0.38, 0.09], bone, rot=[-20, 0, -40]),
            part("Jaw", "Cube", [0, -0.2, 0.12], [0.3, 0.1, 0.2], bone)] + eyes(head_r, 0.04, pupil=red, white=[0.2, 0.05, 0.05, 1])
    body = [part("Torso", "Capsule", [0, 0.45, 0], [0.6, 0.9, 0.5], purple)]
    return body, head, [0, 1.05, 0], head_r, [0.62, 0.62, 0.66, 1]


def brute():
    red, dark, tusk = [0.60, 0.20, 0.15, 1], [0.35, 0.10, 0.08, 1], [0.95, 0.92, 0.85, 1]
    head_r = 0.24
    head = [part("TuskL", "Capsule", [-0.12, -0.14, 0.2], [0.06, 0.18, 0.06], tusk, rot=[-20, 0, 0]),
            part("TuskR", "Capsule", [0.12, -0.14, 0.2], [0.06, 0.18, 0.06], tusk, rot=[-20, 0, 0])] + eyes(head_r, 0.03, pupil=[0.9, 0.8, 0.1, 1])
    body = [part("Torso", "Cube", [0, 0.48, 0], [1.0, 0.8, 0.7], red),
            part("FistL", "Sphere", [-0.62, 0.28, 0.1], [0.42, 0.42, 0.42], dark),
            part("FistR", "Sphere", [0.62, 0.28, 0.1], [0.42, 0.42, 0.42], dark)]
    return body, head, [0, 1.02, 0.08], head_r, red


def shade():
    night, cyan = [0.25, 0.25, 0.40, 1], [0.3, 0.95, 1.0, 1]
    head_r = 0.3
    head = [part("Hood", "Sphere", [0, 0.06, -0.04], [0.66, 0.66, 0.66], [0.18, 0.18, 0.3, 1]),
            part("EyeBand", "Cube", [0, 0.02, 0.27], [0.44, 0.09, 0.06], cyan)]
    body = [part("Robe", "Cylinder", [0, 0.6, 0], [0.5, 0.7, 0.5], night),
            part("Hem", "Sphere", [0, 0.28, 0], [0.46, 0.3, 0.46], night),
            part("Wisp1", "Sphere", [0, 0.18, -0.3], [0.18, 0.18, 0.18], [0.35, 0.35, 0.55, 1]),
            part("Wisp2", "Sphere", [0, 0.1, -0.45], [0.1, 0.1, 0.1], [0.45, 0.45, 0.65, 1])]
    return body, head, [0, 1.18, 0], head_r, night


def grub():
    """A beetle grub, low and wide; built GRUB_SIZE times its first size so that it stands out
    48 px tall at 14 m like the others (it was the one monster too small at that distance)."""
    olive, dark, knob = [0.50, 0.42, 0.16, 1], [0.28, 0.22, 0.08, 1], [0.85, 0.30, 0.12, 1]
    k = GRUB_SIZE
    v = lambda *c: [round(x * k, 4) for x in c]
    head_r = round(0.22 * k, 4)
    antenna = lambda name, x, roll: part(name, "Capsule", v(x, 0.24, 0), v(0.05, 0.26, 0.05), dark, rot=[-25, 0, roll],
                                         children=[part("Knob", "Sphere", [0, 0.14, 0], [0.1, 0.1, 0.1], knob)])
    head = [antenna("AntennaL", -0.1, 25), antenna("AntennaR", 0.1, -25),
            part("MandibleL", "Cube", v(-0.08, -0.12, 0.18), v(0.05, 0.05, 0.14), dark, rot=[0, 25, 0]),
            part("MandibleR", "Cube", v(0.08, -0.12, 0.18), v(0.05, 0.05, 0.14), dark, rot=[0, -25, 0])] + \
        eyes(head_r, 0.04 * k, pupil=knob)
    body = [part("Shell", "Sphere", v(0, 0.3, -0.08), v(0.7, 0.7, 0.7), olive, scale=[1.1, 0.62, 1.35]),
            part("Stripe", "Cube", v(0, 0.5, -0.08), v(0.08, 0.05, 0.78), dark)]
    return body, head, v(0, 0.6, 0.32), head_r, [0.62, 0.54, 0.24, 1]


GRUB_SIZE = 1.35


# id: (builder, walking speed, collider radius). Sprout is the slow one that the first level
# teaches catching on; Grub is the weak enemy it teaches throwing at.
MONSTERS = {
    "Sprout": (sprout, 0.5, 0.38), "Flamo": (flamo, 1.1, 0.34), "Aqua": (aqua, 0.9, 0.42),
    "Rocky": (rocky, 0.8, 0.42), "Zappy": (zappy, 1.3, 0.32), "Fluff": (fluff, 0.9, 0.4),
    "Grim": (grim, 1.3, 0.36), "Brute": (brute, 1.0, 0.5), "Shade": (shade, 1.6, 0.34),
    "Grub": (grub, 0.8, 0.36),
}

POSES = ["Idle", "Walk", "Attack", "Die", "Happy"]


def collar(head_pos, head_r):
    """The band the player's own monsters wear under the head (shown by MonsterPose)."""
    return node("Collar", [mesh("Cylinder", [head_r * 2.1, 0.09, head_r * 2.1], [0.00, 0.45, 0.70, 1])],
                position=[head_pos[0], head_pos[1] - head_r * 0.78, head_pos[2]], active=False)


def monster(mid):
    build, speed, radius = MONSTERS[mid]
    body, head, head_pos, head_r, head_color = build()
    height = head_pos[1] + head_r
    head_node = node("Head", [mesh("Sphere", [head_r * 2] * 3, head_color)], head, position=head_pos)
    if mid == "Rocky":  # a square head: the block is the head's own shape
        head_node = node("Head", [], head, position=head_pos)
    return node(mid, [
        {"type": "CapsuleCollider", "center": [0, height / 2, 0], "radius": radius, "height": height},
        # The agent radius is the room avoidance keeps between monsters: 0.3 each keeps a pack
        # apart while an attacker still gets within the 0.8 reach of its target.
        {"type": "NavMeshAgent", "speed": speed, "angularSpeed": 360, "acceleration": 8, "stoppingDistance": 0.3,
         "radius": 0.3, "height": 1.4},
        {"type": "Animator", "controller": {"resource": "anim/monster"}},
        {"type": "aniState", "anitor": {"ref": ""}},
        {"type": "Animation", "clips": ["anim/monster_poses/" + p for p in POSES], "clip": "Idle"},
        {"type": "Monster", "nav": {"ref": ""}, "ani": {"ref": ""}, "col": {"ref": ""}, "UINode": {"ref": "UINode"}},
        {"type": "MonsterPose", "poses": {"ref": ""}, "ring": {"ref": "Ring"}, "collar": {"ref": "Body/Collar"}},
        {"type": "MonsterFeel", "body": {"ref": "Body"}},
    ], [
        node("UINode", position=[0, height + 0.35, 0]),
        # The side's ring (MonsterPose tints it) on a dark rim inside a light halo, so one of
        # them reads on snow and sand as on dark rock.
        node("RingHalo", [mesh("Cylinder", [radius * 3.4, 0.012, radius * 3.4], [0.96, 0.96, 0.92, 1])],
             position=[0, 0.004, 0]),
        node("RingRim", [mesh("Cylinder", [radius * 3.0, 0.016, radius * 3.0], DARK)], position=[0, 0.008, 0]),
        node("Ring", [mesh("Cylinder", [radius * 2.6, 0.02, radius * 2.6], WHITE)], position=[0, 0.012, 0]),
        node("Shadow", [mesh("Cylinder", [radius * 2.2, 0.01, radius * 2.2], [0, 0, 0, 0.35])], position=[0, 0.02, 0]),
        node("Body", [], body + [head_node, collar(head_pos, head_r)]),
    ], tag="Monster", layer="Monster")


def keys(pairs):
    return [{"time": t, "value": list(v)} for t, v in pairs]


def pose_clips():
    z3 = [0, 0, 0]
    one = [1, 1, 1]
    return {
        "Idle": {"name": "Idle", "length": 1.4, "wrapMode": "Loop", "curves": [
            {"path": "Body", "property": "localScale", "keys": keys([(0, one), (0.7, [0.98, 1.04, 0.98]), (1.4, one)])},
            {"path": "Body", "property": "localPosition", "keys": keys([(0, z3), (1.4, z3)])},
            {"path": "Body", "property": "localEulerAngles", "keys": keys([(0, z3), (1.4, z3)])},
            {"path": "Body/Head", "property": "localEulerAngles",
             "keys": keys([(0, z3), (0.7, [0, 0, 4]), (1.4, z3)])}]},
        "Walk": {"name": "Walk", "length": 0.8, "wrapMode": "Loop", "curves": [
            {"path": "Body", "property": "localPosition",
             "keys": keys([(0, z3), (0.2, [0, 0.08, 0]), (0.4, z3), (0.6, [0, 0.08, 0]), (0.8, z3)])},
            {"path": "Body", "property": "localEulerAngles",
             "keys": keys([(0, [10, 0, 0]), (0.2, [10, 0, 6]), (0.4, [10, 0, 0]), (0.6, [10, 0, -6]), (0.8, [10, 0, 0])])},
            {"path": "Body", "property": "localScale",
             "keys": keys([(0, [1.04, 0.96, 1.04]), (0.2, [0.97, 1.04, 0.97]), (0.4, [1.04, 0.96, 1.04]),
                           (0.6, [0.97, 1.04, 0.97]), (0.8, [1.04, 0.96, 1.04])])}]},
        "Attack": {"name": "Attack", "length": 0.5, "wrapMode": "Once", "curves": [
            {"path": "Body", "property": "localEulerAngles",
             "keys": keys([(0, z3), (0.15, [-18, 0, 0]), (0.3, [22, 0, 0]), (0.5, z3)])},
            {"path": "Body", "property": "localPosition",
             "keys": keys([(0, z3), (0.15, [0, 0, -0.12]), (0.3, [0, 0, 0.32]), (0.5, z3)])},
            {"path": "Body", "property": "localScale",
             "keys": keys([(0, one), (0.15, [1.05, 0.95, 0.95]), (0.3, [0.92, 0.95, 1.15]), (0.5, one)])}]},
        "Die": {"name": "Die", "length": 0.6, "wrapMode": "ClampForever", "curves": [
            {"path": "Body", "property": "localScale",
             "keys": keys([(0, one), (0.12, [1.2, 1.2, 1.2]), (0.33, [0.9, 0.9, 0.9]), (0.6, [0.85, 0.6, 0.85])])},
            {"path": "Body", "property": "localEulerAngles", "keys": keys([(0, z3), (0.33, [0, 0, 90]), (0.6, [0, 0, 90])])},
            {"path": "Body", "property": "localPosition", "keys": keys([(0, z3), (0.6, [0, 0.05, 0])])},
            {"path": "Body/Head", "property": "localEulerAngles", "keys": keys([(0, z3), (0.6, [0, 0, 25])])}]},
        "Happy": {"name": "Happy", "length": 1.5, "wrapMode": "ClampForever", "curves": [
            {"path": "Body", "property": "localPosition",
             "keys": keys([(0, z3), (0.25, [0, 0.4, 0]), (0.5, z3), (0.75, [0, 0.4, 0]), (1.0, z3), (1.25, [0, 0.5, 0]),
                           (1.5, z3)])},
            {"path": "Body", "property": "localEulerAngles",
             "keys": keys([(0, z3), (1.0, z3), (1.25, [0, 180, 0]), (1.5, [0, 360, 0])])},
            {"path": "Body", "property": "localScale",
             "keys": keys([(0, [1.1, 0.9, 1.1]), (0.25, [0.95, 1.08, 0.95]), (0.5, [1.1, 0.9, 1.1]),
                           (0.75, [0.95, 1.08, 0.95]), (1.0, [1.1, 0.9, 1.1]), (1.25, [0.95, 1.08, 0.95]), (1.5, one)])}]},
    }


def monster_controller():
    def t(frm, to, *conds, exit_time=None, self_ok=True):
        tr = {"from": frm, "to": to, "conditions": list(conds)}
        if exit_time is not None:
            tr["exitTime"] = exit_time
        if not self_ok:
            tr["canTransitionToSelf"] = False
        return tr
    trig = lambda name: {"parameter": name, "mode": "If"}
    return {
        "parameters": [{"name": "Speed", "type": "Float", "default": 0}, {"name": "Atk", "type": "Trigger"},
                       {"name": "Die", "type": "Trigger"}, {"name": "Happy", "type": "Trigger"}],
        "clips": [
            {"name": "idle", "duration": 1.4, "loop": True},
            {"name": "walk", "duration": 0.8, "loop": True},
            # The blow lands at the lunge of the attack pose.
            {"name": "attack", "duration": 0.5, "loop": False, "events": [{"time": 0.3, "function": "Call"}]},
            {"name": "die", "duration": 0.6, "loop": False},
            {"name": "happy", "duration": 1.5, "loop": False},
        ],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"},
                   {"name": "Attack", "clip": "attack"}, {"name": "Die", "clip": "die"},
                   {"name": "Happy", "clip": "happy"}],
        # A fallen monster never leaves Die: the attack and celebration lead only from the
        # living states.
        "transitions": [
            t("Any State", "Die", trig("Die"), self_ok=False),
            t("Idle", "Attack", trig("Atk")), t("Walk", "Attack", trig("Atk")),
            t("Idle", "Happy", trig("Happy")), t("Walk", "Happy", trig("Happy")), t("Attack", "Happy", trig("Happy")),
            t("Idle", "Walk", {"parameter": "Speed", "mode": "Greater", "threshold": 0.5}),
            t("Walk", "Idle", {"parameter": "Speed", "mode": "Less", "threshold": 0.5}),
            t("Attack", "Idle", exit_time=1.0),
            t("Happy", "Idle", exit_time=1.0),
        ],
    }


# ---------------------------------------------------------------- player, box, effects

def player_controller():
    return {
        "parameters": [{"name": "state", "type": "Float", "default": 0}, {"name": "throw", "type": "Trigger"}],
        "clips": [{"name": "idle", "duration": 1.0, "loop": True}, {"name": "hold", "duration": 1.0, "loop": True},
                  # The box leaves the hand at the swing's front.
                  {"name": "throw", "duration": 0.35, "loop": False, "events": [{"time": 0.15, "function": "Call"}]}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Hold", "clip": "hold"}, {"name": "Throw", "clip": "throw"}],
        "transitions": [
            {"from": "Any State", "to": "Throw", "canTransitionToSelf": False,
             "conditions": [{"parameter": "throw", "mode": "If"}]},
            {"from": "Idle", "to": "Hold", "conditions": [{"parameter": "state", "mode": "Greater", "threshold": 0.5}]},
            {"from": "Hold", "to": "Idle", "conditions": [{"parameter": "state", "mode": "Less", "threshold": 0.5}]},
            {"from": "Throw", "to": "Idle", "exitTime": 1.0},
        ],
    }


# The hand holds the box small, low in the bottom-right corner above the roster bar: close to
# the camera and scaled down, it reads as a box in the hand (about 75 px at 540 x 960 and the
# 75 degree view) instead of a block over the field; at the 55 degree capture zoom it slides
# out of the picture. Throws do not start here but at THROW_FROM, so the hand can sit anywhere.
# A slight turn shows its top and side.
#
# The camera sits CAMERA_BACK behind the view's pivot (the player's place, where an enemy's blow
# lands), so a monster that comes to strike the player stands about 1.8 m from the lens instead
# of filling it, and one that walks through the player's place passes in front of the camera,
# not through it. Turning the view swings the camera round the pivot. The hand, the beam and
# the throw's start keep their places in front of the camera: positions below are the camera's
# own, moved into the view's space by behind_pivot().
CAMERA_BACK = 0.6


def behind_pivot(pos):
    return [pos[0], pos[1], round(pos[2] - CAMERA_BACK, 4)]


HAND_AT_CAMERA = [0.225, -0.235, 0.7]
HAND = behind_pivot(HAND_AT_CAMERA)
HAND_TURN = [12, -20, 0]
HAND_SCALE = 0.3
# The swing's reach at the hand's distance, relative to a hand at 1.2 m.
SWING = HAND_AT_CAMERA[2] / 1.2


# Thrown boxes start here, whatever the hand shows: where the swing used to let go of the box
# (just above the hand's rest, its front tipped up a little), at full size.
THROW_FROM = [0.467, -0.317, 1.264]
THROW_TURN = [14, -20, 0]


def turned(pitch):
    return [HAND_TURN[0] + pitch, HAND_TURN[1], HAND_TURN[2]]


def hand_clips():
    """The hand's poses: a slow sway while idle, a ready bob with a box, the throw's swing
    (back, then forward to the release at 0.15 s, then home)."""
    rest = HAND
    back = [HAND[0] + 0.05 * SWING, HAND[1] + 0.12 * SWING, HAND[2] - 0.25 * SWING]
    front = [HAND[0] - 0.04 * SWING, HAND[1] + 0.08 * SWING, HAND[2] + 0.3 * SWING]
    up = [HAND[0], HAND[1] + 0.02 * SWING, HAND[2]]
    return {
        "Idle": {"name": "Idle", "length": 2.0, "wrapMode": "Loop", "curves": [
            {"path": "View/Hand", "property": "localPosition", "keys": keys([(0, rest), (1.0, up), (2.0, rest)])},
            {"path": "View/Hand", "property": "localEulerAngles", "keys": keys([(0, turned(0)), (2.0, turned(0))])}]},
        "Hold": {"name": "Hold", "length": 0.8, "wrapMode": "Loop", "curves": [
            {"path": "View/Hand", "property": "localPosition", "keys": keys([(0, rest), (0.4, up), (0.8, rest)])},
            {"path": "View/Hand", "property": "localEulerAngles",
             "keys": keys([(0, turned(0)), (0.4, turned(-4)), (0.8, turned(0))])}]},
        "Throw": {"name": "Throw", "length": 0.35, "wrapMode": "Once", "curves": [
            {"path": "View/Hand", "property": "localPosition",
             "keys": keys([(0, rest), (0.08, back), (0.15, front), (0.35, rest)])},
            {"path": "View/Hand", "property": "localEulerAngles",
             "keys": keys([(0, turned(0)), (0.08, turned(-35)), (0.15, turned(30)), (0.35, turned(0))])}]},
    }


def player():
    return node("Player", [
        {"type": "Animator", "controller": {"resource": "anim/player"}},
        {"type": "aniState", "anitor": {"ref": ""}},
        {"type": "Animation", "clips": ["anim/player_poses/" + p for p in ("Idle", "Hold", "Throw")], "clip": "Idle"},
        {"type": "StatePose", "poses": {"ref": ""}, "states": ["Idle", "Hold", "Throw"],
         "soundState": "Throw", "sound": {"resource": "sounds/whoosh"}},
        {"type": "Player", "viewNode": {"ref": "View"}, "boxNode": {"ref": "View/Hand"},
         "throwNode": {"ref": "View/ThrowFrom"}, "au": {"ref": "BeamAudio"}, "lineEff": {"ref": "View/Beam"},
         "lineShooting": {"resource": "sounds/line_shooting"}, "lineShootOn": {"resource": "sounds/line_shoot_on"},
         "ani": {"ref": ""}},
    ], [
        node("View", [], [
            # The camera's shakes move it in its parent's units: the landing's shake of strength
            # 1 under this small mount stays within about 12 px on screen. A camera draws
            # without its scale, so the mount changes nothing else.
            node("CameraMount", [], [
                node("Main Camera", [{"type": "Camera", "fieldOfView": 75, "nearClipPlane": 0.1,
                                      "backgroundColor": [0.45, 0.66, 0.86, 1]}], tag="MainCamera")],
                 position=[0, 0, -CAMERA_BACK], scale=[CAMERA_MOUNT_SCALE] * 3),
            node("Hand", position=HAND, rotation=HAND_TURN, scale=[HAND_SCALE] * 3),
            node("ThrowFrom", position=THROW_FROM, rotation=THROW_TURN),
            # The beam leaves from the hand toward the crosshair (not under the hand, which is
            # cleared whenever a new box is taken).
            node("Beam", [{"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1.0,
                           "rateOverTime": 90, "startSpeed": 14, "startLifetime": 0.7, "startSize": 0.07,
                           "startColor": [0.45, 0.95, 1.0, 0.9], "shapeAngle": 1.5, "simulationSpace": "World",
                           # Small by the hand, so the beam does not blot the screen's corner
                           # so close to the camera, and growing as it flies off.
                           "sizeOverLifetime": [0.3, 1.0, 1.3], "maxParticles": 200}],
                 position=behind_pivot([0.19, -0.2, 0.72])),
        ], position=[0, 1.6, 0]),
        node("BeamAudio", [{"type": "AudioSource", "playOnAwake": False, "loop": True}]),
    ], layer="Ignore Raycast")


CAMERA_MOUNT_SCALE = 0.04


def box():
    return node("Box", [
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [0.28, 0.28, 0.28], "enabled": False},
        {"type": "Box", "meshRenderer": {"ref": "ShakeNode/Shell"},
         "monsterNode": {"ref": "ShakeNode/MonsterNode"}, "rg": {"ref": ""}, "col": {"ref": ""},
         "shakeNode": {"ref": "ShakeNode"}},
        {"type": "ThrowTrail", "box": {"ref": ""}},
    ], [
        node("ShakeNode", [], [
            # One renderer, two materials: 0 the shell, 1 the band (a part) the monster's colour tints.
            node("Shell", [{"type": "MeshRenderer", "shape": "Cube", "size": [0.28, 0.28, 0.28],
                            "parts": [{"shape": "Cube", "size": [0.3, 0.08, 0.3], "center": [0, 0, 0]}],
                            "materials": [{"color": [0.92, 0.92, 0.95, 1]}, {"color": [1, 1, 1, 0.7]}]}], [
                node("Button", [mesh("Sphere", [0.09, 0.09, 0.09], [0.15, 0.15, 0.2, 1])], position=[0, 0, 0.15])]),
            node("MonsterNode", position=[0, 0.14, 0]),
        ]),
    ], layer="Box")


def effect(name, life, emitter, offset, rotation=None):
    child = node("Emitter", [emitter], position=offset)
    if rotation:
        child["rotation"] = rotation
    return node(name, [{"type": "AutoDestroy", "time": life}], [child])


def hit_eff():
    return effect("HitEff", 0.6, {"type": "ParticleSystem", "loop": False, "duration": 0.2, "rateOverTime": 0,
                                  "burstCount": 18, "startSpeed": 3.5, "startLifetime": 0.35, "startSize": 0.12,
                                  "startColor": [1.0, 0.9, 0.35, 1], "shapeAngle": 55, "gravityModifier": 0.6,
                                  "simulationSpace": "World"}, [0, 0.6, 0.45])


def born_eff():
    return effect("BornMonsterEff", 1.0, {"type": "ParticleSystem", "loop": False, "duration": 0.3, "rateOverTime": 0,
                                          "burstCount": 36, "startSpeed": 2.6, "startLifetime": 0.6, "startSize": 0.18,
                                          "startColor": [0.85, 0.78, 0.62, 0.9], "shapeAngle": 85,
                                          "gravityModifier": 0.25, "simulationSpace": "World"},
                  [0, 0.05, 0], rotation=[-90, 0, 0])


# ---------------------------------------------------------------- maps

def solid(name, pos, size, color, tag=None, layer=None, walkable=False, rot=None):
    comps = [{"type": "BoxCollider", "size": list(size)}, mesh("Cube", size, color)]
    if walkable:
        comps.append({"type": "NavMeshSourceShape", "shape": "Quad", "center": [0, size[1] / 2, 0],
                      "size": [size[0], 0, size[2]]})
    else:
        comps.append({"type": "NavMeshSourceShape", "shape": "Box", "size": list(size), "area": "Not Walkable"})
    extra = {"position": list(pos)}
    if tag:
        extra["tag"] = tag
    if layer:
        extra["layer"] = layer
    if rot:
        extra["rotation"] = rot
    return node(name, comps, **extra)


# The crosshair sits above the middle of the screen (the scene's layout): its ray rises this
# many degrees above the camera's forward direction at the 75 degree view of 540 x 960.
CROSSHAIR_RISE = math.degrees(math.atan(60 / 480 * math.tan(math.radians(75 / 2))))
EYE_HEIGHT = 1.6   # the player's View node
CHEST_HEIGHT = 0.55
CATCHABLE = {"Sprout", "Flamo", "Aqua", "Rocky", "Zappy", "Fluff"}


def pitch_onto(player_pos, target, height):
    """Pitch of a player node at `player_pos` that puts the crosshair on the point `height`
    above the ground at `target`."""
    reach_flat = math.hypot(target[0] - player_pos[0], target[2] - player_pos[2])
    pitch = 0.0
    for _ in range(20):  # the camera behind the pivot rises and backs off as the view tips down
        tip = math.radians(pitch)
        eye_height = player_pos[1] + EYE_HEIGHT + CAMERA_BACK * math.sin(tip)
        reach = reach_flat + CAMERA_BACK * math.cos(tip)
        pitch = math.degrees(math.atan2(eye_height - height, reach)) + CROSSHAIR_RISE
    return pitch


def facing(player_pos, spawns):
    """Yaw and pitch of a wave's player node that put the crosshair on the thing to do first:
    the chest of the wave's nearest monster that can be caught, or, in a wave with none, the
    ground a throw's way short of its nearest monster (where the caught monster goes). A wave
    starts with that thing in front of the crosshair, and with a wave of enemies only the view
    looks down onto them and the ground they cross instead of over the field."""
    def dist(pos):
        return math.hypot(pos[0] - player_pos[0], pos[2] - player_pos[2])
    catchable = [pos for mid, pos in spawns if mid in CATCHABLE]
    target = min(catchable or [pos for _, pos in spawns], key=dist)
    yaw = math.degrees(math.atan2(target[0] - player_pos[0], target[2] - player_pos[2]))
    if catchable:
        return round(yaw, 2), round(pitch_onto(player_pos, target, CHEST_HEIGHT), 2)
    short = min(THROW_SHORT, dist(target) * 0.5) / dist(target)
    ground = [target[i] + (player_pos[i] - target[i]) * short for i in range(3)]
    return round(yaw, 2), round(pitch_onto(player_pos, ground, 0.0), 2)


# How far in front of an enemy a wave of enemies only is first aimed (see facing).
THROW_SHORT = 1.5


def arena(name, theme, width, depth, obstacles, waves):
    """A ground of width x depth centred on the origin (top face at y = 0), walls round it,
    the obstacles, and one node per wave holding its player position and spawn points."""
    ground = solid("Ground", [0, -0.25, 0], [width, 0.5, depth], theme["ground"], tag="Plane", layer="Plane",
                   walkable=True)
    h = 1.2
    walls = [solid("WallN", [0, h / 2, depth / 2 + 0.5], [width + 2, h, 1], theme["wall"]),
             solid("WallS", [0, h / 2, -depth / 2 - 0.5], [width + 2, h, 1], theme["wall"]),
             solid("WallE", [width / 2 + 0.5, h / 2, 0], [1, h, depth], theme["wall"]),
             solid("WallW", [-width / 2 - 0.5, h / 2, 0], [1, h, depth], theme["wall"])]
    props = [solid("Obstacle%d" % i, [x, sy / 2, z], [sx, sy, sz], theme["prop"], rot=[0, ry, 0])
             for i, (x, z, sx, sy, sz, ry) in enumerate(obstacles)]
    wave_nodes, parts = [], []
    for w, (player_pos, spawns) in enumerate(waves):
        yaw, pitch = facing(player_pos, spawns)
        if w > 0:
            # Later waves keep the heading down the arena that the jump carries the player
            # along (their monsters stand ahead, within the view), tipped down to the same
            # distance: measured with the bots, turning onto one monster here made the last
            # levels harder to read and to win.
            yaw = 0.0
        kids = [node("Player", position=list(player_pos), rotation=[pitch, yaw, 0])]
        points = []
        for i, (mid, pos) in enumerate(spawns):
            # Each monster faces the player.
            back = math.degrees(math.atan2(player_pos[0] - pos[0], player_pos[2] - pos[2]))
            kids.append(node("S%d" % i, position=list(pos), rotation=[0, round(back, 2), 0]))
            points.append(spawn_point("Waves/W%d/S%d" % (w, i), mid))
        wave_nodes.append(node("W%d" % w, [], kids))
        parts.append(wave("Waves/W%d/Player" % w, points))
    return node(name, [
        # The mesh baked ahead of time beside the map (navmesh-bake writes it; a stale one is
        # baked again at load with a warning).
        {"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.4, "minRegionArea": 1.0,
         "bakedMesh": "templates/maps/%s" % name},
        {"type": "Map", "monsterNode": {"ref": "Monsters"}, "allLevelPart": parts},
    ], [node("Arena", [], [ground] + walls + props), node("Waves", [], wave_nodes), node("Monsters")])


THEMES = {
    "Meadow": {"name": "Meadow", "ground": [0.42, 0.68, 0.32, 1], "wall": [0.55, 0.40, 0.25, 1],
               "prop": [0.30, 0.52, 0.22, 1]},
    # The second level's field: the meadow's colours, its own layout.
    "Pasture": {"name": "Pasture", "ground": [0.42, 0.68, 0.32, 1], "wall": [0.55, 0.40, 0.25, 1],
                "prop": [0.30, 0.52, 0.22, 1]},
    "Canyon": {"name": "Canyon", "ground": [0.80, 0.60, 0.40, 1], "wall": [0.62, 0.38, 0.24, 1],
               "prop": [0.70, 0.48, 0.32, 1]},
    "Frost": {"name": "Frost", "ground": [0.86, 0.92, 0.97, 1], "wall": [0.62, 0.74, 0.86, 1],
              "prop": [0.70, 0.84, 0.95, 1]},
    "Volcano": {"name": "Volcano", "ground": [0.30, 0.26, 0.26, 1], "wall": [0.20, 0.16, 0.16, 1],
                "prop": [0.55, 0.20, 0.10, 1]},
}

# Each map: (theme, width, depth, obstacles, waves). Each wave: (player position,
# [(monster, spawn position)]); the player's node faces the wave (facing). Wild monsters that
# may be caught stand 6 to 10 m from the player, nearer than the enemies (11 to 16 m), so there
# is time to catch one and throw it; enemies walk in, and the fight that meets them is 4 to 8 m
# from the camera, in the middle of a phone's screen.
#
# Each level plays a map of its own (the data asset's allLevel), ordered so that a first-time
# player finds every level a little harder than the one before, roster growth included: a map
# played twice in a row is easier the second time, with a monster more caught and a slot more.
# scripts/novice-curve.sh measures the curve with the novice bot; measure after every change
# here. As shipped, 300 seeds of 16 plays: levels 1 to 8 won in 100, 100, 99, 92, 82, 80, 80
# and 74 % of plays. The curve is steep in an enemy's distance: Gorge's first Grim at 10 m instead of 11 m
# took the novice's wins there from 9 in 10 to 1 in 50. Later levels answer to earlier ones
# too: a level lost and played again catches more, and the stronger roster makes the next ones
# easier. Fewer monsters is not always easier: without the wild Zappy in Volcano's last wave
# (something to catch when the roster is spent) the novice won it about half as often.
MAPS = {
    # The first level teaches one thing at a time. Wave 0: one slow monster to catch, straight
    # in front of the crosshair and 9 m away (it needs about 16 s to reach a player who does
    # nothing). Wave 1, after the catch: one weak enemy 6 m ahead to throw the caught monster
    # at; the view looks down onto it and the ground in front of it.
    "Meadow": ("Meadow", 30, 36, [(-8, 4, 1.5, 1.2, 1.5, 20), (7, 6, 2, 1, 1, 0), (-4, -6, 1, 1.4, 1, 45)],
               [((0, 0, -12), [("Sprout", (0, 0, -3))]),
                ((0, 0, -9), [("Grub", (0.8, 0, -3))])]),
    # The second level puts both on the field at once.
    "Pasture": ("Pasture", 30, 36, [(-7, 6, 2, 1.2, 1.5, 30), (8, 2, 1.5, 1, 1.5, 0), (5, -7, 1, 1.4, 1, 45)],
                [((0, 0, -12), [("Sprout", (-1, 0, -5)), ("Grub", (1.5, 0, -2))])]),
    # The first level with waves of three: wild monsters that fight as well, one enemy each.
    "Canyon": ("Canyon", 30, 60, [(-6, -10, 2, 1.5, 2, 30), (7, -4, 1.5, 1.2, 3, 0), (-7, 12, 3, 1.5, 1.5, 15),
                                  (6, 16, 2, 1.2, 2, 45)],
               [((0, 0, -26), [("Flamo", (2.5, 0, -16.32)), ("Sprout", (-3, 0, -18)), ("Grim", (0, 0, -15))]),
                ((0, 0, -2), [("Rocky", (2.5, 0, 5)), ("Aqua", (-2.5, 0, 6)), ("Brute", (0, 0, 12))])]),
    # The canyon's narrower neighbour: two enemies in its second wave.
    "Gorge": ("Canyon", 26, 60, [(-5, -12, 2, 1.5, 2, 20), (6, -6, 1.5, 1.2, 2.5, 0), (-6, 8, 2.5, 1.5, 1.5, 35),
                                 (5, 15, 2, 1.2, 2, 10)],
              [((0, 0, -26), [("Zappy", (2, 0, -19)), ("Aqua", (-2.5, 0, -18)), ("Grim", (0, 0, -15))]),
               ((0, 0, -2), [("Fluff", (2.5, 0, 5)), ("Flamo", (-2.5, 0, 6)), ("Grim", (-1.5, 0, 12.92)),
                             ("Grub", (2, 0, 11))])]),
    # Three waves, the last with two enemies.
    "Frost": ("Frost", 32, 72, [(-8, -18, 2, 1.2, 2, 0), (8, -12, 2, 1.5, 2, 30), (0, 2, 3, 1.2, 1.5, 0),
                                (-9, 14, 1.5, 1.5, 3, 20), (9, 22, 2, 1.2, 2, 0)],
              [((0, 0, -32), [("Aqua", (2, 0, -25)), ("Fluff", (-2.5, 0, -24)), ("Shade", (0, 0, -18.5))]),
               ((0, 0, -10), [("Sprout", (-2, 0, -3)), ("Rocky", (2.5, 0, -2)), ("Grim", (0, 0, 4))]),
               ((0, 0, 12), [("Zappy", (2, 0, 19)), ("Fluff", (-2.5, 0, 20)), ("Brute", (-2, 0, 27)),
                             ("Grub", (3, 0, 21))])]),
    # The frozen lake beyond Frost: its enemies start nearer.
    "Glacier": ("Frost", 32, 72, [(-7, -20, 2, 1.5, 2, 15), (8, -14, 1.5, 1.2, 2.5, 0), (-2, 0, 2.5, 1.2, 1.5, 30),
                                  (9, 10, 2, 1.5, 2, 0), (-8, 20, 2, 1.2, 2.5, 10)],
                [((0, 0, -32), [("Flamo", (-2, 0, -25)), ("Aqua", (2.5, 0, -24)), ("Shade", (0, 0, -19.5))]),
                 ((0, 0, -10), [("Zappy", (2, 0, -3)), ("Sprout", (-2.5, 0, -2)), ("Grim", (0, 0, 1)),
                                ("Grub", (3, 0, 3)), ("Grub", (-3, 0, 1))]),
                 ((0, 0, 12), [("Rocky", (-2, 0, 19)), ("Fluff", (2.5, 0, 20)), ("Brute", (2, 0, 23.83)),
                               ("Grub", (-3, 0, 26))])]),
    # The crater below the volcano: four waves.
    "Caldera": ("Volcano", 34, 90, [(-8, -32, 2, 1.5, 2, 20), (9, -20, 2, 1.2, 2, 0), (-9, -4, 2.5, 1.2, 2, 30),
                                    (8, 8, 2, 1.5, 2, 0), (-8, 22, 2, 1.2, 2.5, 15), (8, 34, 2, 1.5, 2, 0)],
                [((0, 0, -41), [("Aqua", (2, 0, -34)), ("Zappy", (-2.5, 0, -33)), ("Grim", (0, 0, -27))]),
                 ((0, 0, -19), [("Rocky", (-2, 0, -12)), ("Flamo", (2.5, 0, -11)), ("Grub", (0, 0, -8))]),
                 ((0, 0, 3), [("Fluff", (2, 0, 10)), ("Sprout", (-2.5, 0, 11)), ("Grim", (0, 0, 18))]),
                 ((0, 0, 25), [("Zappy", (-2, 0, 33)), ("Brute", (-3, 0, 39.7)), ("Shade", (3, 0, 39)),
                               ("Grim", (0, 0, 42))])]),
    # The last level: four waves, the last the hardest fight of the game.
    "Volcano": ("Volcano", 34, 90, [(-9, -30, 2, 1.5, 2, 0), (9, -22, 2, 1.2, 2, 40), (-8, -5, 3, 1.2, 1.5, 0),
                                    (8, 6, 2, 1.5, 2, 20), (-9, 20, 2, 1.2, 3, 0), (9, 32, 2, 1.5, 2, 10)],
                [((0, 0, -41), [("Rocky", (2, 0, -34)), ("Fluff", (-2.5, 0, -33)), ("Grim", (0, 0, -27))]),
                 ((0, 0, -19), [("Flamo", (-2, 0, -12)), ("Aqua", (2.5, 0, -11)), ("Grub", (0, 0, -10))]),
                 ((0, 0, 3), [("Zappy", (2, 0, 10)), ("Sprout", (-2.5, 0, 11)), ("Grub", (0, 0, 16))]),
                 ((0, 0, 25), [("Zappy", (-2, 0, 33)), ("Brute", (-3, 0, 41.5)), ("Shade", (3, 0, 38.16)),
                               ("Grim", (0, 0, 41))])]),
}


def main():
    for mid in MONSTERS:
        write("templates/monsters/%s.json" % mid, monster(mid))
    write("anim/monster.json", monster_controller())
    for name, clip in pose_clips().items():
        write("anim/monster_poses/%s.json" % name, clip)
    write("anim/player.json", player_controller())
    for name, clip in hand_clips().items():
        write("anim/player_poses/%s.json" % name, clip)
    write("templates/player/Player.json", player())
    write("templates/box/Box.json", box())
    write("templates/effects/HitEff.json", hit_eff())
    write("templates/effects/BornMonsterEff.json", born_eff())
    for mid, (theme, width, depth, obstacles, waves) in MAPS.items():
        write("templates/maps/%s.json" % mid, arena(mid, THEMES[theme], width, depth, obstacles, waves))


if __name__ == "__main__":
    main()
