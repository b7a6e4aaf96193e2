#!/usr/bin/env python3
"""Writes the procedural bike, rider and weapon models, their catalogue templates, the
rider animator controllers, the camera shake controller and the chase camera rig.

    python3 resources/Models/make_models.py        (from the repository root)

Every bike shares one seat-to-handlebar geometry, so the riders' arms keep one rest pose
and the rider animations can use absolute keys. Coordinates: +X right, +Y up, +Z forward;
a bike model's ground is at local y -0.4 (the bike object rides 0.5 above the road's
surface at 0.1), its origin between the wheels.
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ROOT = os.path.normpath(ROOT)

GROUND = -0.4

COLOURS = {
    "Red": [0.80, 0.08, 0.07],
    "Blue": [0.10, 0.28, 0.85],
    "Black": [0.08, 0.08, 0.09],
    "White": [0.92, 0.92, 0.90],
    "Yellow": [0.95, 0.78, 0.08],
    "Green": [0.10, 0.62, 0.22],
}
DARK = [0.12, 0.12, 0.13]
TYRE = [0.05, 0.05, 0.05]
RIM = [0.55, 0.56, 0.58]
CHROME = [0.78, 0.80, 0.83]
SEAT = [0.10, 0.08, 0.07]
LAMP = [1.0, 0.95, 0.75]


def r3(v):
    return [round(float(x), 4) for x in v]


def box(size, pos, colour, rot=None):
    p = {"shape": "box", "size": r3(size), "position": r3(pos), "color": r3(colour)}
    if rot:
        p["rotation"] = r3(rot)
    return p


def cyl(radius, height, pos, colour, rot=None, segments=18):
    p = {"shape": "cylinder", "radius": round(radius, 4), "height": round(height, 4), "position": r3(pos),
         "color": r3(colour), "segments": segments}
    if rot:
        p["rotation"] = r3(rot)
    return p


def sphere(radius, pos, colour, scale=None):
    p = {"shape": "sphere", "radius": round(radius, 4), "position": r3(pos), "color": r3(colour), "segments": 14,
         "rings": 8}
    if scale:
        p["scale"] = r3(scale)
    return p


def mesh_renderer(parts, material=None):
    return {"type": "MeshRenderer", "mesh": {"shape": "merged", "parts": parts},
            "material": material or {"shader": "Standard", "color": [1, 1, 1]}}


def node(name, pos=(0, 0, 0), rot=None, components=None, children=None, active=True):
    n = {"name": name, "position": r3(pos)}
    if rot is not None:
        n["rotation"] = r3(rot)
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------- bikes

# Shared rider geometry above the seat point (y, z): grips, pegs, first-person eye.
GRIP = (0.20, 0.62)
PEG = (-0.40, 0.22)
EYE = (0.86, 0.18)

BIKES = {
    # name: style, wheel radius, wheelbase, seat height above ground, exhausts
    "Vespa": ("scooter", 0.26, 1.25, 0.78, 1),
    "HondaCG125": ("commuter", 0.30, 1.30, 0.80, 1),
    "SuzukiPareshi": ("commuter", 0.30, 1.32, 0.80, 1),
    "Hardford": ("classic", 0.32, 1.40, 0.82, 2),
    "YamahaSR500": ("classic", 0.32, 1.38, 0.82, 1),
    "Pulsar": ("commuter", 0.31, 1.34, 0.82, 1),
    "VR": ("sport", 0.31, 1.40, 0.86, 1),
    "HondaCB750CS": ("classic", 0.33, 1.45, 0.84, 2),
    "KawasakiVulcan": ("cruiser", 0.33, 1.62, 0.74, 2),
    "HarleyN": ("cruiser", 0.34, 1.60, 0.74, 2),
    "HondaCBR": ("sport", 0.31, 1.40, 0.86, 1),
    "SuzukiGsxR": ("sport", 0.31, 1.42, 0.86, 1),
    "KawasakiNinja": ("sport", 0.31, 1.42, 0.86, 1),
    "Honda1000": ("sport", 0.32, 1.44, 0.87, 2),
    "HarleyVRod": ("cruiser", 0.34, 1.66, 0.72, 2),
    "ThreeWheelRod": ("trike", 0.33, 1.60, 0.80, 2),
    "Futuristic": ("future", 0.32, 1.50, 0.84, 2),
}


def wheel(name, pos, radius, width, colour_rim):
    parts = [
        cyl(radius, width, (0, 0, 0), TYRE, rot=(0, 0, 90)),
        cyl(radius * 0.62, width + 0.02, (0, 0, 0), colour_rim, rot=(0, 0, 90)),
        cyl(radius * 0.18, width + 0.06, (0, 0, 0), CHROME, rot=(0, 0, 90)),
    ]
    return node(name, pos, components=[mesh_renderer(parts)])


def bike_model(name, colour_name, build):
    style, wr, wb, seat_h, exhausts = build
    main = COLOURS[colour_name]
    trim = DARK if colour_name != "Black" else [0.35, 0.35, 0.37]
    seat_y = GROUND + seat_h  # seat top in model space
    wheel_y = GROUND + wr
    zb, zf = -wb / 2, wb / 2
    seat_z = -0.18
    grip_y, grip_z = seat_y + GRIP[0], seat_z + GRIP[1]

    frame = []
    # engine and frame spine
    frame.append(box((0.30, 0.30, 0.46), (0, wheel_y + 0.05, 0.02), DARK))
    frame.append(box((0.08, 0.08, wb * 0.6), (0, seat_y - 0.12, 0.05), trim, rot=(-8, 0, 0)))
    # swing arm to the rear axle
    frame.append(box((0.06, 0.06, wb * 0.45), (0.12, wheel_y + 0.02, zb * 0.55), DARK))
    frame.append(box((0.06, 0.06, wb * 0.45), (-0.12, wheel_y + 0.02, zb * 0.55), DARK))
    # seat and tail
    if style == "scooter":
        frame.append(box((0.34, 0.08, 0.70), (0, GROUND + 0.28, 0.05), trim))  # floor board
        frame.append(box((0.40, 0.36, 0.62), (0, seat_y - 0.22, -0.35), main))  # rear body
        frame.append(box((0.34, 0.08, 0.52), (0, seat_y - 0.02, -0.28), SEAT))
        frame.append(box((0.42, 0.62, 0.10), (0, GROUND + 0.62, 0.44), main, rot=(-12, 0, 0)))  # leg shield
    else:
        frame.append(box((0.28, 0.08, 0.50), (0, seat_y - 0.03, seat_z - 0.05), SEAT))
        tail_rot = (-10, 0, 0) if style in ("sport", "future") else (-3, 0, 0)
        frame.append(box((0.22, 0.10, 0.34), (0, seat_y + 0.01, seat_z - 0.38), main, rot=tail_rot))
        # tank
        tank_len = 0.48 if style != "cruiser" else 0.54
        frame.append(box((0.32, 0.20, tank_len), (0, seat_y + 0.03, seat_z + 0.45), main, rot=(6, 0, 0)))
    if style in ("sport", "future"):
        # fairing around the front
        frame.append(box((0.44, 0.40, 0.50), (0, wheel_y + 0.30, zf - 0.45), main, rot=(-18, 0, 0)))
        frame.append(box((0.40, 0.24, 0.40), (0, wheel_y + 0.10, 0.08), main))  # belly pan
        frame.append(box((0.30, 0.16, 0.04), (0, grip_y + 0.05, zf - 0.28), [0.25, 0.35, 0.45], rot=(-40, 0, 0)))
    if style == "future":
        frame.append(box((0.05, 0.05, wb * 0.9), (0.23, wheel_y + 0.18, 0), [0.1, 0.95, 0.95]))
        frame.append(box((0.05, 0.05, wb * 0.9), (-0.23, wheel_y + 0.18, 0), [0.1, 0.95, 0.95]))
    if style == "cruiser":
        frame.append(box((0.46, 0.06, 0.16), (0, GROUND + 0.22, 0.40), CHROME))  # foot boards
    # rear mudguard
    frame.append(box((0.18, 0.04, 0.5), (0, wheel_y + wr + 0.04, zb + 0.05), main, rot=(-20, 0, 0)))

    children = [node("Frame", components=[mesh_renderer(frame)])]
    tyre_w = 0.16 if style not in ("cruiser", "trike") else 0.22
    children.append(wheel("WheelFront", (0, wheel_y, zf), wr, tyre_w * 0.85, RIM))
    if style == "trike":
        children.append(wheel("WheelBackL", (-0.42, wheel_y, zb), wr, 0.26, RIM))
        children.append(wheel("WheelBack", (0.42, wheel_y, zb), wr, 0.26, RIM))
        children.append(node("Axle", components=[mesh_renderer([box((0.9, 0.08, 0.08), (0, wheel_y, zb), DARK)])]))
    else:
        children.append(wheel("WheelBack", (0, wheel_y, zb), wr, tyre_w, RIM))

    # Front: fork, handlebar and lamp, pivoting at the steering head.
    head_y, head_z = grip_y - 0.06, grip_z - 0.02
    fork_len = math.hypot(head_y - wheel_y, zf - head_z)
    fork_angle = math.degrees(math.atan2(zf - head_z, head_y - wheel_y))
    front_parts = [
        # two fork legs from the head down to the front axle (the front part's origin)
        box((0.05, fork_len, 0.05), (0.11, -(head_y - wheel_y) / 2, (zf - head_z) / 2), CHROME, rot=(fork_angle, 0, 0)),
        box((0.05, fork_len, 0.05), (-0.11, -(head_y - wheel_y) / 2, (zf - head_z) / 2), CHROME,
            rot=(fork_angle, 0, 0)),
        box((0.72, 0.04, 0.04), (0, 0.06, 0.02), DARK),  # bar
        box((0.12, 0.06, 0.06), (0.33, 0.06, 0.02), SEAT),
        box((0.12, 0.06, 0.06), (-0.33, 0.06, 0.02), SEAT),
        cyl(0.09, 0.08, (0, -0.06, 0.16), LAMP, rot=(90, 0, 0)),
        box((0.16, 0.05, 0.34), (0, 0.0 - (head_y - wheel_y) + wr + 0.06, (zf - head_z) + 0.02), main),
    ]
    children.append(node("Front", (0, head_y, head_z), components=[mesh_renderer(front_parts)]))

    for i in range(exhausts):
        side = 0.2 if i == 0 else -0.2
        children.append(node("Exhaust", (side, wheel_y + 0.06, zb + 0.12),
                             components=[mesh_renderer([cyl(0.05, 0.55, (0, 0, 0.1), CHROME, rot=(90, 0, 0)),
                                                        cyl(0.06, 0.05, (0, 0, -0.18), DARK, rot=(90, 0, 0))])]))
    # Rider mounts. The body is placed with a local roll of 90 degrees; the mount turns it back.
    children.append(node("CharacterRoot", (0, seat_y, seat_z), rot=(0, 0, -90)))
    children.append(node("CharacterHandRoot", (0, grip_y, grip_z)))
    children.append(node("FpsCameraPoint", (0, seat_y + EYE[0], seat_z + EYE[1])))

    shadow = node("Shadow", (0, 0, 0), children=[
        node("ShadowProjector", (0, 1.2, 0), rot=(90, 0, 0),
             components=[{"type": "Projector", "material": "render/Materials/BlobShadow",
                          "orthographicSize": 1.3, "aspectRatio": 0.5, "farClipPlane": 4}])])
    return {"name": name, "children": [node("Body", children=children), shadow]}


def headlight():
    return {"name": "HeadLight", "components": [{"type": "LightCone_Motors"},
                                                {"type": "Light", "lightType": "Point", "color": [1, 0.95, 0.8],
                                                 "intensity": 1.2, "range": 12}],
            "children": [node("Cone", (0, 0, 0), components=[
                {"type": "MeshRenderer", "mesh": {"shape": "cylinder", "radius": 0.5, "height": 3,
                                                  "position": [0, 1.5, 0]},
                 "material": {"shader": "Transparent/Diffuse", "color": [1, 0.95, 0.7, 0.15]}}])]}


# ---------------------------------------------------------------------------- riders

def rot2(angle_deg, y, z):
    a = math.radians(angle_deg)
    return (y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


class Bone:
    """A bone in the rider's sagittal plane: rotations about x only, so world angles add."""

    def __init__(self, name, x, world_yz, world_angle, parent=None, parts=None, comps=None):
        self.name, self.x, self.yz, self.angle, self.parent = name, x, world_yz, world_angle, parent
        self.parts, self.comps, self.children = parts or [], comps or [], []
        if parent:
            parent.children.append(self)

    def local(self):
        if not self.parent:
            return (self.x, self.yz[0], self.yz[1]), self.angle
        dy, dz = self.yz[0] - self.parent.yz[0], self.yz[1] - self.parent.yz[1]
        ly, lz = rot2(-self.parent.angle, dy, dz)
        return (self.x - self.parent.x, ly, lz), self.angle - self.parent.angle

    def json(self):
        pos, ang = self.local()
        comps = list(self.comps)
        if self.parts:
            comps.insert(0, mesh_renderer(self.parts))
        return node(self.name, pos, rot=(ang, 0, 0), components=comps, children=[c.json() for c in self.children])


def hang_angle(a, b):
    """World angle of a bone at `a` whose -Y axis points at `b`."""
    dy, dz = b[0] - a[0], b[1] - a[1]
    return math.degrees(math.atan2(-dz, -dy))


def up_angle(a, b):
    """World angle of a bone at `a` whose +Y axis points at `b`."""
    dy, dz = b[0] - a[0], b[1] - a[1]
    return math.degrees(math.atan2(dz, dy))


def dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


RIDER_POINTS = {
    "hip": (0.10, -0.02),
    "shoulder": (0.60, 0.24),
    "neck": (0.66, 0.28),
    "elbow": (0.34, 0.44),
    "grip": GRIP,
    "knee": (0.10, 0.40),
    "foot": PEG,
}

# Rest angles of the bones that the rider animations key (world angle = sum of the chain).
RIDER_REST = {}


def rider_bones(look, female=False, hands_only=False):
    P = RIDER_POINTS
    jacket, pants, helmet, skin, glove, boots = (look[k] for k in ("jacket", "pants", "helmet", "skin", "glove", "boots"))
    pelvis = Bone("Bip Pelvis", 0, P["hip"], 0, parts=[box((0.32, 0.16, 0.26), (0, 0, 0), pants)])
    spine_a = up_angle(P["hip"], P["shoulder"])
    spine_len = dist(P["hip"], P["shoulder"])
    spine = Bone("Bip Spine", 0, P["hip"], spine_a, pelvis,
                 parts=[box((0.38, spine_len * 0.95, 0.22), (0, spine_len * 0.52, 0), jacket),
                        box((0.30, 0.10, 0.16), (0, spine_len * 0.9, 0.04), jacket)])
    neck = Bone("Bip Neck", 0, P["neck"], -10, spine, parts=[cyl(0.05, 0.10, (0, 0.04, 0), skin)])
    head_yz = (P["neck"][0] + 0.10, P["neck"][1] + 0.02)
    head_parts = [sphere(0.11, (0, 0.06, 0.01), skin), sphere(0.145, (0, 0.08, -0.01), helmet),
                  box((0.22, 0.07, 0.05), (0, 0.07, 0.13), [0.08, 0.08, 0.1])]
    head = Bone("Bip Head", 0, head_yz, -10, neck, parts=head_parts)
    if female:
        # The hair controller swings a bone that rests square to its parent (local x 0),
        # so the tail's droop is in its mesh, not in the bone.
        Bone("Bip Ponytail", 0, (head_yz[0] + 0.06, head_yz[1] - 0.14), -10, head,
             parts=[box((0.07, 0.26, 0.07), (0, -0.10, -0.05), look["hair"], rot=(-25, 0, 0))],
             comps=[{"type": "HairCtrlFemale"}])
    for side, x in (("L", -0.22), ("R", 0.22)):
        up = Bone("Bip %s UpperArm" % side, x, P["shoulder"], hang_angle(P["shoulder"], P["elbow"]), spine,
                  parts=[box((0.11, dist(P["shoulder"], P["elbow"]), 0.11),
                             (0, -dist(P["shoulder"], P["elbow"]) / 2, 0), jacket)])
        fore = Bone("Bip %s Forearm" % side, x, P["elbow"], hang_angle(P["elbow"], P["grip"]), up,
                    parts=[box((0.09, dist(P["elbow"], P["grip"]), 0.09),
                               (0, -dist(P["elbow"], P["grip"]) / 2, 0), jacket)])
        # The hand's +Z is where a held weapon points: up and back over the shoulder.
        Bone("Bip %s Hand" % side, x * 1.1, P["grip"], -135, fore, parts=[box((0.10, 0.10, 0.12), (0, 0, 0), glove)])
    for side, x in (("L", -0.13), ("R", 0.13)):
        th = Bone("Bip %s Thigh" % side, x, P["hip"], hang_angle(P["hip"], P["knee"]), pelvis,
                  parts=[box((0.15, dist(P["hip"], P["knee"]), 0.15), (0, -dist(P["hip"], P["knee"]) / 2, 0), pants)])
        calf = Bone("Bip %s Calf" % side, x, P["knee"], hang_angle(P["knee"], P["foot"]), th,
                    parts=[box((0.12, dist(P["knee"], P["foot"]), 0.12),
                               (0, -dist(P["knee"], P["foot"]) / 2, 0), pants)])
        Bone("Bip %s Foot" % side, x, P["foot"], 0, calf, parts=[box((0.12, 0.10, 0.24), (0, 0, 0.06), boots)])
    if not RIDER_REST:
        def collect(b, path):
            pos, ang = b.local()
            RIDER_REST[b.name] = (path + b.name, ang)
            for c in b.children:
                collect(c, path + b.name + "/")
        collect(pelvis, "")
    return pelvis


def rider_model(name, look, female):
    pelvis = rider_bones(look, female)
    return {"name": name, "children": [pelvis.json()]}


def rider_hands(name, look):
    # Seen from the first-person point: two forearms reaching to the grips.
    parts = []
    for x in (-0.3, 0.3):
        parts.append(box((0.10, 0.10, 0.13), (x, 0.02, 0), look["glove"]))
        parts.append(box((0.09, 0.09, 0.40), (x * 0.85, 0.12, -0.22), look["jacket"], rot=(-20, 0, 0)))
    return {"name": name, "components": [mesh_renderer(parts)]}


RIDERS = {
    "Thief": (False, {
        "Classic": {"jacket": [0.15, 0.15, 0.17], "pants": [0.20, 0.20, 0.24], "helmet": [0.10, 0.10, 0.10]},
        "Night": {"jacket": [0.05, 0.06, 0.15], "pants": [0.08, 0.08, 0.12], "helmet": [0.20, 0.20, 0.45]},
        "Gold": {"jacket": [0.75, 0.60, 0.15], "pants": [0.25, 0.20, 0.10], "helmet": [0.85, 0.70, 0.20]}}),
    "SWAT": (False, {
        "Standard": {"jacket": [0.10, 0.12, 0.16], "pants": [0.12, 0.14, 0.18], "helmet": [0.08, 0.09, 0.12]},
        "Desert": {"jacket": [0.70, 0.60, 0.42], "pants": [0.60, 0.52, 0.38], "helmet": [0.55, 0.48, 0.34]},
        "Urban": {"jacket": [0.40, 0.42, 0.44], "pants": [0.30, 0.31, 0.33], "helmet": [0.22, 0.23, 0.25]}}),
    "Boy": (False, {
        "Casual": {"jacket": [0.20, 0.45, 0.80], "pants": [0.20, 0.25, 0.45], "helmet": [0.90, 0.90, 0.90]},
        "Sport": {"jacket": [0.90, 0.30, 0.10], "pants": [0.15, 0.15, 0.15], "helmet": [0.95, 0.50, 0.10]},
        "Street": {"jacket": [0.35, 0.55, 0.25], "pants": [0.35, 0.30, 0.25], "helmet": [0.25, 0.40, 0.20]}}),
    "CatWoman": (True, {
        "Classic": {"jacket": [0.06, 0.06, 0.07], "pants": [0.06, 0.06, 0.07], "helmet": [0.10, 0.10, 0.10]},
        "Violet": {"jacket": [0.40, 0.10, 0.55], "pants": [0.25, 0.06, 0.35], "helmet": [0.50, 0.15, 0.65]},
        "Silver": {"jacket": [0.70, 0.72, 0.76], "pants": [0.50, 0.52, 0.56], "helmet": [0.80, 0.82, 0.86]}}),
    "Morini": (False, {
        "Racer": {"jacket": [0.85, 0.10, 0.10], "pants": [0.85, 0.85, 0.85], "helmet": [0.85, 0.10, 0.10]},
        "Leather": {"jacket": [0.30, 0.18, 0.10], "pants": [0.12, 0.10, 0.09], "helmet": [0.15, 0.12, 0.10]},
        "Champion": {"jacket": [0.95, 0.80, 0.10], "pants": [0.10, 0.10, 0.40], "helmet": [0.95, 0.80, 0.10]}}),
    "Neo": (False, {
        "Coat": {"jacket": [0.04, 0.04, 0.04], "pants": [0.05, 0.05, 0.05], "helmet": [0.05, 0.05, 0.05]},
        "White": {"jacket": [0.92, 0.92, 0.92], "pants": [0.85, 0.85, 0.85], "helmet": [0.95, 0.95, 0.95]},
        "Code": {"jacket": [0.05, 0.25, 0.08], "pants": [0.03, 0.12, 0.04], "helmet": [0.10, 0.75, 0.20]}}),
}


def rider_look(base):
    look = {"skin": [0.86, 0.68, 0.55], "glove": [0.08, 0.08, 0.08], "boots": [0.10, 0.08, 0.06],
            "hair": [0.25, 0.12, 0.06]}
    look.update(base)
    return look


# ---------------------------------------------------------------------------- weapons

WOOD = [0.55, 0.36, 0.18]
STEEL = [0.72, 0.74, 0.78]
GRIPC = [0.12, 0.10, 0.10]


def weapon_model(name):
    # Along +Z from the hand: the grip at the origin, the head further out.
    p = []
    if name == "Wrench":
        p += [box((0.05, 0.02, 0.50), (0, 0, 0.22), STEEL), box((0.14, 0.03, 0.10), (0, 0, 0.50), STEEL)]
    elif name == "Bat":
        p += [cyl(0.025, 0.25, (0, 0, 0.05), GRIPC, rot=(90, 0, 0)),
              cyl(0.045, 0.70, (0, 0, 0.50), WOOD, rot=(90, 0, 0))]
    elif name == "Chain":
        p += [cyl(0.025, 0.16, (0, 0, 0.0), GRIPC, rot=(90, 0, 0))]
        for i in range(9):
            p.append(box((0.05 if i % 2 else 0.02, 0.02 if i % 2 else 0.05, 0.08), (0, 0, 0.12 + i * 0.07), STEEL))
    elif name == "Pipe":
        p += [cyl(0.03, 0.85, (0, 0, 0.36), [0.45, 0.47, 0.50], rot=(90, 0, 0))]
    elif name == "Machete":
        p += [cyl(0.025, 0.16, (0, 0, 0.0), GRIPC, rot=(90, 0, 0)), box((0.015, 0.09, 0.55), (0, 0.02, 0.36), STEEL)]
    elif name == "Axe":
        p += [cyl(0.025, 0.70, (0, 0, 0.28), WOOD, rot=(90, 0, 0)), box((0.03, 0.22, 0.16), (0, 0.09, 0.58), STEEL)]
    elif name == "Hammer":
        p += [cyl(0.025, 0.60, (0, 0, 0.24), WOOD, rot=(90, 0, 0)), box((0.10, 0.10, 0.24), (0, 0, 0.56), DARK,
                                                                          rot=(90, 0, 0))]
    elif name == "Katana":
        p += [cyl(0.022, 0.24, (0, 0, 0.0), GRIPC, rot=(90, 0, 0)), box((0.10, 0.02, 0.02), (0, 0, 0.13), [0.7, 0.6, 0.2]),
              box((0.012, 0.04, 0.75), (0, 0, 0.52), [0.85, 0.87, 0.9])]
    elif name == "Shocker":
        p += [cyl(0.03, 0.55, (0, 0, 0.22), DARK, rot=(90, 0, 0)), sphere(0.05, (0, 0, 0.52), [0.3, 0.7, 1.0])]
    return {"name": name, "components": [mesh_renderer(p)]}


def weapon_trail():
    return {"name": "WeaponTrail", "components": [
        {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.35, "endWidth": 0.0, "startColor": [1, 1, 1, 0.8],
         "endColor": [1, 1, 1, 0], "emitting": False, "minVertexDistance": 0.05,
         "material": {"shader": "Particles/Additive", "color": [1, 1, 1, 1]}}]}


# ---------------------------------------------------------------------------- rider animators

# Rider bones seen from the animator on the bike model instance: the catalogue template
# ("Motor") holds the model as "Model"; the rider ("Character") holds its body as "Model".
RIDER_PREFIX = "Model/Body/CharacterRoot/Character/Model/"
BODY = "Model/Body"


def bone_path(bone):
    return RIDER_PREFIX + RIDER_REST[bone][0]


def rest(bone):
    return RIDER_REST[bone][1]


def pose_curve(bone, keys):
    """keys: (time, [dx, dy, dz]) offsets from the rest rotation."""
    return {"path": bone_path(bone), "property": "rotation",
            "keys": [{"time": t, "value": r3([rest(bone) + d[0], d[1], d[2]])} for t, d in keys]}


def body_curve(prop, keys):
    return {"path": BODY, "property": prop, "keys": [{"time": t, "value": r3(v)} for t, v in keys]}


def state(name, tag, length, curves=(), loop=False, speed_param=None):
    s = {"name": name, "tag": tag, "length": length, "loop": loop, "curves": list(curves)}
    if speed_param:
        s["speedParameter"] = speed_param
    return s


def swing_curves(index, left):
    # A swing of the weapon arm: wind up behind, then strike across to one side.
    yaw = 50 if left else -50
    strength = [1.0, 1.3, 0.8][index]
    return [
        pose_curve("Bip R UpperArm", [(0, [0, 0, 0]), (0.25, [-70 * strength, 0, 30]), (0.45, [40, yaw, -20]),
                                      (0.8, [0, 0, 0])]),
        pose_curve("Bip R Forearm", [(0, [0, 0, 0]), (0.25, [-40, 0, 0]), (0.45, [20, 0, 0]), (0.8, [0, 0, 0])]),
        pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.25, [-5, -yaw * 0.3, 0]), (0.45, [5, yaw * 0.4, 0]),
                                 (0.8, [0, 0, 0])]),
    ]


def rider_controller(female):
    params = [
        ("Special_Movement", "trigger"), ("Idle", "trigger"), ("IdleFast", "bool"), ("IdleRand", "int"),
        ("TurnLeft", "bool"), ("TurnRight", "bool"), ("Nitro_A", "trigger"), ("Nitro_B", "trigger"),
        ("Shield", "trigger"), ("Brake", "trigger"), ("FastBrake", "trigger"), ("Damage", "trigger"),
        ("Shake", "trigger"), ("Event", "trigger"), ("Simple_jump", "trigger"), ("Special_Jump", "trigger"),
        ("Special_Jump_Index", "int"), ("CheckPoint", "trigger"), ("CheckPoint_Index", "int"),
        ("EndStop", "trigger"), ("EndChapter", "bool"), ("EndPoint_Index", "int"), ("Success", "bool"),
        ("Dead_Front", "bool"), ("Dead_Side", "bool"), ("IsDead", "bool"), ("Broken", "trigger"),
        ("SlideLeft", "trigger"), ("SlideRight", "trigger"), ("Sliding", "bool"), ("Hit", "trigger"),
        ("HitIndex", "int"), ("HitLeftSide", "bool"), ("INGAMEVICTORY", "trigger"), ("INGAMEVICTORYID", "int"),
        ("GarageIdle", "trigger"), ("Continue", "trigger"), ("RideSpeed", "float"),
    ]
    parameters = [{"name": n, "type": t} for n, t in params]
    for p in parameters:
        if p["name"] == "RideSpeed":
            p["default"] = 1

    st, tr = [], []

    def add(s):
        st.append(s)
        return s["name"]

    def back_to_idle(name, exit_time=1.0):
        tr.append({"from": name, "to": "Idle", "hasExitTime": True, "exitTime": exit_time, "duration": 0.15})

    def any_to(name, conds, duration=0.1):
        tr.append({"from": "Any State", "to": name, "duration": duration, "canTransitionToSelf": False,
                   "conditions": conds})

    If = lambda p: {"parameter": p, "mode": "If"}
    IfNot = lambda p: {"parameter": p, "mode": "IfNot"}
    Eq = lambda p, v: {"parameter": p, "mode": "Equals", "threshold": v}

    add(state("Idle", "Idle", 2, [pose_curve("Bip Spine", [(0, [0, 0, 0]), (1, [2, 0, 0]), (2, [0, 0, 0])])],
              loop=True))
    add(state("Idle_1", "Idle", 2, [pose_curve("Bip Neck", [(0, [0, 0, 0]), (1, [0, 15, 0]), (2, [0, 0, 0])])],
              loop=True))
    add(state("IdleFast", "Idle", 1, [pose_curve("Bip Spine", [(0, [12, 0, 0]), (0.5, [13, 0, 0]), (1, [12, 0, 0])]),
                                      pose_curve("Bip Neck", [(0, [-10, 0, 0])])], loop=True,
              speed_param="RideSpeed"))
    tr.append({"from": "Idle", "to": "IdleFast", "duration": 0.2, "conditions": [If("IdleFast")]})
    tr.append({"from": "Idle_1", "to": "IdleFast", "duration": 0.2, "conditions": [If("IdleFast")]})
    tr.append({"from": "IdleFast", "to": "Idle", "duration": 0.25, "conditions": [IfNot("IdleFast")]})
    tr.append({"from": "Idle", "to": "Idle_1", "duration": 0.3, "conditions": [Eq("IdleRand", 1)]})
    tr.append({"from": "Idle_1", "to": "Idle", "duration": 0.3, "conditions": [Eq("IdleRand", 0)]})

    # Deaths first: they win over every other request.
    add(state("Dead_Front", "Dead", 1.2, [
        pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.4, [45, 0, 0]), (1.2, [70, 0, 20])]),
        pose_curve("Bip Pelvis", [(0, [0, 0, 0]), (0.6, [-30, 0, 0]), (1.2, [-60, 0, 0])]),
        body_curve("rotation", [(0, [0, 0, 0]), (0.5, [-25, 0, 0]), (1.2, [-10, 0, 70])])]))
    add(state("Dead_Side", "Dead", 1.2, [
        pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.6, [20, 0, 50]), (1.2, [30, 0, 80])]),
        body_curve("rotation", [(0, [0, 0, 0]), (0.6, [0, 0, 45]), (1.2, [0, 0, 85])]),
        body_curve("position", [(0, [0, 0, 0]), (1.2, [0.4, -0.1, 0])])]))
    add(state("Broken", "Dead", 1.5, [pose_curve("Bip Spine", [(0, [0, 0, 0]), (1.5, [-15, 0, 0])]),
                                      pose_curve("Bip Neck", [(0, [0, 0, 0]), (1.5, [30, 0, 0])])]))
    any_to("Dead_Front", [If("Dead_Front"), If("IsDead")])
    any_to("Dead_Side", [If("Dead_Side"), If("IsDead")])
    any_to("Broken", [If("Broken")])
    tr.append({"from": "Dead_Front", "to": "Idle", "duration": 0.2, "conditions": [IfNot("IsDead")]})
    tr.append({"from": "Dead_Side", "to": "Idle", "duration": 0.2, "conditions": [IfNot("IsDead")]})
    tr.append({"from": "Broken", "to": "Idle", "duration": 0.2, "conditions": [IfNot("IsDead")]})
    any_to("Idle", [If("Continue")], 0.1)
    any_to("Idle", [If("Idle")], 0.15)

    # Melee swings: HitIndex 0..2, to the right or the left. Their tag is "Hit".
    for i in range(3):
        for left in (False, True):
            n = add(state("Hit_%d_%s" % (i, "L" if left else "R"), "Hit", 0.8, swing_curves(i, left)))
            any_to(n, [If("Hit"), Eq("HitIndex", i), If("HitLeftSide") if left else IfNot("HitLeftSide")], 0.05)
            back_to_idle(n)

    n = add(state("Wheelie", "Special", 1.6, [body_curve("rotation", [(0, [0, 0, 0]), (0.4, [-22, 0, 0]),
                                                                       (1.2, [-22, 0, 0]), (1.6, [0, 0, 0])]),
                                               pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.4, [-15, 0, 0]),
                                                                        (1.2, [-15, 0, 0]), (1.6, [0, 0, 0])])]))
    any_to(n, [If("Special_Movement")])
    back_to_idle(n)
    for nitro in ("Nitro_A", "Nitro_B"):
        lean = 25 if nitro == "Nitro_A" else 18
        n = add(state(nitro, "Nitro", 1.0, [pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.3, [lean, 0, 0]),
                                                                     (1.0, [lean * 0.6, 0, 0])]),
                                            pose_curve("Bip Neck", [(0, [0, 0, 0]), (0.3, [-lean, 0, 0])])]))
        any_to(n, [If(nitro)])
        back_to_idle(n)
    for name, tag in (("Shield", "Event"), ("Event", "Event")):
        n = add(state(name, tag, 0.8, [pose_curve("Bip L UpperArm", [(0, [0, 0, 0]), (0.3, [-100, 0, -30]),
                                                                     (0.8, [0, 0, 0])])]))
        any_to(n, [If(name)])
        back_to_idle(n)
    for name, lean in (("Brake", -8), ("FastBrake", -18)):
        n = add(state(name, "Brake", 0.7, [pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.2, [lean, 0, 0]),
                                                                    (0.7, [0, 0, 0])]),
                                           body_curve("rotation", [(0, [0, 0, 0]), (0.2, [4, 0, 0]),
                                                                   (0.7, [0, 0, 0])])]))
        any_to(n, [If(name)])
        back_to_idle(n)
    for name, amp in (("Damage", 25), ("Shake", 10)):
        n = add(state(name, "Damage", 0.6, [pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.1, [-amp, 0, amp * 0.5]),
                                                                     (0.3, [amp * 0.3, 0, -amp * 0.3]),
                                                                     (0.6, [0, 0, 0])])]))
        any_to(n, [If(name)])
        back_to_idle(n)
    n = add(state("Simple_jump", "Jump", 1.0, [pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.3, [15, 0, 0]),
                                                                          (1.0, [0, 0, 0])]),
                                                 body_curve("rotation", [(0, [0, 0, 0]), (0.4, [-10, 0, 0]),
                                                                         (1.0, [0, 0, 0])])]))
    any_to(n, [If("Simple_jump")])
    back_to_idle(n)
    for i in range(8):
        axis = [[0, 0, 360], [-360, 0, 0], [0, 360, 0], [0, 0, -360], [-30, 0, 40], [-30, 0, -40], [0, 180, 0],
                [-40, 0, 0]][i]
        n = add(state("Special_Jump_%d" % i, "Jump", 1.4, [
            body_curve("rotation", [(0, [0, 0, 0]), (0.7, [a / 2 for a in axis]), (1.4, axis if i < 4 or i == 6
                                                                                      else [0, 0, 0])]),
            pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.7, [-20, 0, 0]), (1.4, [0, 0, 0])])]))
        any_to(n, [If("Special_Jump"), Eq("Special_Jump_Index", i)])
        back_to_idle(n)
    for i in range(8):
        n = add(state("CheckPoint_%d" % i, "CheckPoint", 1.0, [
            pose_curve("Bip L UpperArm", [(0, [0, 0, 0]), (0.4, [-60 - 5 * i, 0, -20]), (1.0, [0, 0, 0])]),
            pose_curve("Bip Neck", [(0, [0, 0, 0]), (0.5, [0, -30 + 8 * i, 0]), (1.0, [0, 0, 0])])]))
        any_to(n, [If("CheckPoint"), Eq("CheckPoint_Index", i)])
        back_to_idle(n)
    for i in range(4):
        n = add(state("EndStop_%d" % i, "End", 2.0, [
            pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.6, [-20, 0, 0])]),
            pose_curve("Bip L UpperArm", [(0, [0, 0, 0]), (0.6, [-150, 0, -20 * (i + 1)])])]))
        any_to(n, [If("EndStop"), Eq("EndPoint_Index", i)])
    for i in range(7):
        n = add(state("Victory_%d" % i, "Victory", 1.5, [
            pose_curve("Bip L UpperArm", [(0, [0, 0, 0]), (0.4, [-160, 0, -15 - 5 * i]), (1.1, [-160, 0, -15]),
                                          (1.5, [0, 0, 0])]),
            pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.4, [-25, 0, 0]), (1.5, [0, 0, 0])])]))
        any_to(n, [If("INGAMEVICTORY"), Eq("INGAMEVICTORYID", i)])
        back_to_idle(n)
    for name, z in (("SlideLeft", 35), ("SlideRight", -35)):
        n = add(state(name, "Slide", 0.6, [body_curve("rotation", [(0, [0, 0, 0]), (0.3, [0, 0, z])]),
                                           pose_curve("Bip Spine", [(0, [0, 0, 0]), (0.3, [10, 0, -z * 0.5])])]))
        any_to(n, [If(name)])
        tr.append({"from": n, "to": "Idle", "duration": 0.3, "conditions": [IfNot("Sliding")]})
    n = add(state("GarageIdle", "Idle", 3, [pose_curve("Bip Spine", [(0, [-25, 0, 0]), (1.5, [-27, 0, 0]),
                                                                      (3, [-25, 0, 0])]),
                                            pose_curve("Bip Neck", [(0, [15, 0, 0]), (1.5, [15, 20, 0]),
                                                                    (3, [15, 0, 0])])], loop=True))
    any_to(n, [If("GarageIdle")])

    turn = {"name": "Turn", "weight": 1, "blending": "additive", "defaultState": "Straight",
            "states": [state("Straight", "", 1, [], loop=True),
                       state("TurnLeft", "", 1, [pose_curve("Bip Spine", [(0, [0, 0, 8])]),
                                                 pose_curve("Bip Neck", [(0, [0, -8, 0])])], loop=True),
                       state("TurnRight", "", 1, [pose_curve("Bip Spine", [(0, [0, 0, -8])]),
                                                  pose_curve("Bip Neck", [(0, [0, 8, 0])])], loop=True)],
            "transitions": [
                {"from": "Straight", "to": "TurnLeft", "duration": 0.15, "conditions": [If("TurnLeft")]},
                {"from": "Straight", "to": "TurnRight", "duration": 0.15, "conditions": [If("TurnRight")]},
                {"from": "TurnLeft", "to": "Straight", "duration": 0.2, "conditions": [IfNot("TurnLeft")]},
                {"from": "TurnRight", "to": "Straight", "duration": 0.2, "conditions": [IfNot("TurnRight")]}]}
    layers = [{"name": "Base Layer", "defaultState": "Idle", "states": st, "transitions": tr}, turn]
    return {"parameters": parameters, "layers": layers}


def camera_shake_controller():
    def jitter(amp, freq, length):
        keys = []
        steps = int(length * freq)
        for i in range(steps + 1):
            t = i / freq
            s = 1 if i % 2 else -1
            keys.append({"time": round(t, 4), "value": r3([s * amp * 0.6, -s * amp, 0])})
        keys[-1]["value"] = keys[0]["value"]
        return keys

    def layer(name, amp, freq, rot_amp):
        return {"name": name, "weight": 0, "blending": "additive", "defaultState": name,
                "states": [{"name": name, "length": 1, "loop": True, "curves": [
                    {"path": "Shake", "property": "position", "keys": jitter(amp, freq, 1)},
                    {"path": "Shake", "property": "rotation", "keys": jitter(rot_amp, freq * 0.5, 1)}]}],
                "transitions": []}

    return {"parameters": [], "layers": [
        {"name": "Base Layer", "defaultState": "Still", "states": [{"name": "Still", "length": 1, "loop": True}],
         "transitions": []},
        layer("Hit", 0.12, 24, 1.5),
        layer("Nitro", 0.05, 18, 0.6),
        layer("Speed", 0.02, 12, 0.2)]}


# ---------------------------------------------------------------------------- chase camera rig

BIKE_POS = (0.0, 0.5, 5.35)  # where the bike stands when the camera measures its offsets


def look_rotation(offset, target=(0, 0.6, 2.0)):
    """Euler angles of a point at bike + offset looking at bike + target."""
    dx, dy, dz = (target[i] - offset[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def point(name, offset, target=(0, 0.6, 2.0)):
    pos = [BIKE_POS[i] + offset[i] for i in range(3)]
    return node(name, pos, rot=look_rotation(offset, target))


def camera_rig():
    pts = [
        point("CloseCameraPos", (0, 2.1, -4.4), (0, 0.7, 6)),
        point("LongCameraPos", (0, 3.0, -6.8), (0, 0.7, 8)),
        point("CloseHeliCameraPos", (0, 3.4, -5.4), (0, 1.2, 8)),
        point("LongHeliCameraPos", (0, 4.6, -8.2), (0, 1.5, 10)),
        point("TopCameraPos", (0, 8.0, -2.5), (0, 0, 1.0)),
        node("DeadCameraPos", (0, 3.2, -1.0), rot=[28, 0, 0]),
        point("IntroStopCameraPos", (2.4, 1.2, 4.2), (0, 0.7, 0)),
        point("StartPoint1", (-3.5, 1.5, 5.0), (0, 0.7, 0)),
        point("StartPoint2", (3.2, 2.2, -2.5), (0, 0.7, 0.5)),
        point("RampPoint1", (4.5, 1.4, 1.0), (0, 0.8, 0)),
        point("RampPoint2", (-4.5, 2.0, -1.0), (0, 0.8, 0.5)),
        point("RampPoint3", (0, 1.0, 6.5), (0, 0.8, 0)),
        point("CheckPoint1", (3.0, 1.4, 3.5), (0, 0.8, 0)),
        point("CheckPoint2", (-3.0, 1.6, 3.0), (0, 0.8, 0)),
        point("SlidePoint1", (2.6, 0.6, -2.8), (0, 0.4, 2)),
        point("SlidePoint2", (-2.6, 0.6, -2.8), (0, 0.4, 2)),
        point("JumpPoint1", (0, 3.6, -5.5), (0, 0.5, 4)),
        point("JumpPoint2", (1.5, 4.0, -4.0), (0, 0.5, 4)),
        point("HitRight1", (2.4, 1.6, -2.6), (0.5, 0.8, 2)),
        point("HitLeft1", (-2.4, 1.6, -2.6), (-0.5, 0.8, 2)),
    ]

    def ref(name):
        return {"$ref": "Points/" + name}

    def presets(names, zooms, offsets=None):
        out = []
        for i, n in enumerate(names):
            p = {"cameraPoint": ref(n), "focusZoom": zooms[i]}
            if offsets:
                p["offset"] = offsets[i]
            out.append(p)
        return out

    controller = {
        "type": "CameraController",
        "mainCamera": {"$ref": "CameraRig/Shake/Main Camera"},
        "shakeAnimator": {"$ref": "CameraRig"},
        "longCameraPos": ref("LongCameraPos"), "longHeliCameraPos": ref("LongHeliCameraPos"),
        "closeCameraPos": ref("CloseCameraPos"), "closeHeliCameraPos": ref("CloseHeliCameraPos"),
        "TopCameraPos": ref("TopCameraPos"), "deadCameraPos": ref("DeadCameraPos"),
        "introStopCameraPos": ref("IntroStopCameraPos"),
        "rampCameraPoints": presets(["RampPoint1", "RampPoint2", "RampPoint3"], [60, 65, 0]),
        "checkPointCameras": presets(["CheckPoint1", "CheckPoint2"], [50, 55]),
        "slidingCameraPoint": presets(["SlidePoint1", "SlidePoint2"], [70, 70]),
        "jumpCameraPos": presets(["JumpPoint1", "JumpPoint2"], [0, 0]),
        # The hit presets' offsets are authored (they are not measured).
        "hitRightCameraPoints": presets(["HitRight1"], [62], [[2.4, 1.6, -2.6]]),
        "hitLeftCameraPoints": presets(["HitLeft1"], [62], [[-2.4, 1.6, -2.6]]),
        "cameraStartPoint": [ref("StartPoint1"), ref("StartPoint2")],
        "fpsZoom": 90, "minAndMaxZoom": [55, 90], "nitroExtraMaxZoom": 110,
        "lerpSpeed": 1, "lerpSpeedPos": 0.08, "lerpRotation": 0.15, "lerpZoom": 2, "rampLerpSpeed": 0.06,
        "slidingLerpSpeed": 7, "checkPointLerpSpeed": 15,
    }
    close = pts[0]
    rig = node("CameraRig", close["position"], rot=close["rotation"],
               components=[controller, {"type": "Animator", "runtimeAnimatorController": "CameraShake"}],
               children=[node("Shake", children=[
                   {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0], "components": [
                       {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 1000,
                        "clearFlags": "SolidColor", "backgroundColor": [0.62, 0.76, 0.92]},
                       {"type": "AudioListener"}]}])])
    return {"name": "ChaseCamera", "children": [rig, node("Points", children=pts)]}


# ---------------------------------------------------------------------------- engine sounds

ENGINE = {
    "scooter": (2, 3200, 5400, 0.25), "commuter": (1, 2400, 4800, 0.2), "classic": (1, 1700, 3600, 0.22),
    "cruiser": (2, 1100, 2600, 0.28), "sport": (4, 3400, 7200, 0.12), "trike": (2, 1300, 3000, 0.3),
    "future": (6, 4000, 8000, 0.05),
}


def engine_clips():
    clips = {}
    for name, build in BIKES.items():
        cyl_count, rpm_normal, rpm_max, rough = ENGINE[build[0]]
        base = {"kind": "engine", "cylinders": cyl_count, "duration": 2, "rmsDb": -20, "roughness": rough}
        clips["Engine_%s_Normal" % name] = dict(base, rpm=rpm_normal, lowpass=3500)
        clips["Engine_%s_Max" % name] = dict(base, rpm=rpm_max, lowpass=6000, rmsDb=-18)
    return clips


# ---------------------------------------------------------------------------- catalogue links

DATABASE = "Managers/DatabaseManager.json"


def load_database():
    with open(os.path.join(ROOT, DATABASE), encoding="utf-8") as f:
        return json.load(f)


def link_catalogue(db):
    """Points the catalogue's model, rider animator and engine sound names at this content.
    Touches nothing else in the database template."""
    comp = db["components"][0]
    for item in comp["VehiclesProfile"]["Items"]:
        base = item["types"][0]["nameInResource"].split("_")[0]
        for k, t in enumerate(item["types"]):
            colour = t["name"] if t["name"] in COLOURS else "Red"
            t["nameInResource"] = variant_name(base, colour, k)
        item["normalAccAudioClip"] = "Engine_%s_Normal" % base
        item["maxAccAudioClip"] = "Engine_%s_Max" % base
    for item in comp["CharactersProfile"]["Items"]:
        base = item["types"][0]["nameInResource"].split("_")[0]
        female = RIDERS[base][0]
        item["vehicleAnimator"] = "Rider_Female" if female else "Rider_Male"
        for k, t in enumerate(item["types"]):
            vname = variant_name(base, t["englishName"], k)
            t["nameInResource"] = vname
            t["nameHandInResource"] = vname + "_Hand"
    write(DATABASE, db)


def variant_name(base, colour, index):
    return base if index == 0 else "%s_%s" % (base, colour)


def main():
    db = load_database()
    link_catalogue(db)
    comp = db["components"][0]
    vehicles = comp["VehiclesProfile"]["Items"]
    for item in vehicles:
        base = item["types"][0]["nameInResource"].split("_")[0]
        build = BIKES[base]
        for k, t in enumerate(item["types"]):
            colour = t["name"] if t["name"] in COLOURS else "Red"
            vname = variant_name(base, colour, k)
            write("Models/Bikes/%s.json" % vname, bike_model(vname, colour, build))
            write("Vehicles/%s.json" % vname,
                  {"name": vname, "children": [{"$res": "Models/Bikes/%s" % vname, "name": "Model"}]})
    write("Models/Bikes/HeadLight.json", headlight())

    for item in comp["CharactersProfile"]["Items"]:
        base = item["types"][0]["nameInResource"].split("_")[0]
        female, outfits = RIDERS[base]
        for k, t in enumerate(item["types"]):
            outfit = t["englishName"]
            vname = variant_name(base, outfit, k)
            look = rider_look(outfits[outfit])
            write("Models/Riders/%s.json" % vname, rider_model(vname, look, female))
            write("Models/Riders/%s_Hand.json" % vname, rider_hands(vname + "_Hand", look))
            write("Characters/%s.json" % vname,
                  {"name": vname, "children": [{"$res": "Models/Riders/%s" % vname, "name": "Model"}]})
            write("Characters/%s_Hand.json" % vname,
                  {"name": vname + "_Hand", "children": [{"$res": "Models/Riders/%s_Hand" % vname, "name": "Model"}]})

    for item in comp["weaponProfile"]["Items"]:
        name = item["nameInResource"]
        write("Models/Weapons/%s.json" % name, weapon_model(name))
        write("Weapons/%s.json" % name, {"name": name, "children": [{"$res": "Models/Weapons/%s" % name,
                                                                      "name": "Model"}]})
    write("Models/Weapons/WeaponTrail.json", weapon_trail())

    if not RIDER_REST:
        rider_bones(rider_look(RIDERS["Thief"][1]["Classic"]))
    write("anim/Rider_Male.json", rider_controller(False))
    write("anim/Rider_Female.json", rider_controller(True))
    write("anim/CameraShake.json", camera_shake_controller())
    write("Cameras/ChaseCamera.json", camera_rig())
    write("audio/clips/engine.json", engine_clips())
    return 0


if __name__ == "__main__":
    sys.exit(main())
