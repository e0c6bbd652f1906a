#!/usr/bin/env python3
"""Draws the simple UI sprites of this folder as PNG files (standard library only).

Shapes are white (tinted by the image colour at run time) unless they carry their own colour,
antialiased by 4 x 4 supersampling. Run from anywhere: python3 make_sprites.py

The monster portraits (portrait_<ID>.png, shown in the roster bar) are drawn from the same
description the monsters are built from: body colour and dominant mass, one signature part,
big eyes. Enemy types (Grim, Brute, Shade) get slanted brows and red pupils.

  Sprout  green sphere, a two-leaf sprout on top        Flamo  orange capsule, a flame tuft
  Aqua    blue sphere, a fin on top, pale belly          Rocky  grey rounded box, pebbles on top
  Zappy   yellow sphere, pointed black-tipped ears       Fluff  pink sphere, round ears, white belly
  Grim    purple capsule, two pale horns                 Brute  red-brown wide box, white tusks
  Shade   slate ghost with a wavy hem and wings
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def coverage(inside, x, y, samples=4):
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def rounded_rect(width, height, radius):
    def inside(px, py):
        cx = min(max(px, radius), width - radius)
        cy = min(max(py, radius), height - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius
    return inside


def star(size, points=5, inner=0.45):
    c = size / 2.0
    outer_r = size * 0.48
    corners = []
    for i in range(points * 2):
        r = outer_r if i % 2 == 0 else outer_r * inner
        a = -math.pi / 2 + i * math.pi / points
        corners.append((c + r * math.cos(a), c + r * math.sin(a)))

    def inside(px, py):
        # Even-odd rule on the star polygon.
        result = False
        n = len(corners)
        for i in range(n):
            (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % n]
            if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                result = not result
        return result
    return inside


def shape_png(name, width, height, inside, rgb=(255, 255, 255)):
    def pixel(x, y):
        a = coverage(inside, x, y)
        return bytes((rgb[0], rgb[1], rgb[2], int(round(a * 255))))
    write_png(name, width, height, pixel)


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(px, py):
        dx, dy = px - cx, py - cy
        u = (dx * ca + dy * sa) / rx
        v = (-dx * sa + dy * ca) / ry
        return u * u + v * v <= 1.0
    return inside


def polygon(corners):
    def inside(px, py):
        result = False
        n = len(corners)
        for i in range(n):
            (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % n]
            if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                result = not result
        return result
    return inside


def box(x0, y0, x1, y1, radius):
    inner = rounded_rect(x1 - x0, y1 - y0, radius)
    return lambda px, py: inner(px - x0, py - y0)


def capsule(cx, y0, y1, r):
    def inside(px, py):
        cy = min(max(py, y0 + r), y1 - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return inside


def union(*shapes):
    return lambda px, py: any(s(px, py) for s in shapes)


def layers_png(name, size, layers, samples=3):
    """Paints (shape, (r, g, b, a)) layers in order, each antialiased, alpha-composited."""
    def pixel(x, y):
        r = g = b = a = 0.0
        for inside, (lr, lg, lb, la) in layers:
            cover = coverage(inside, x, y, samples) * la / 255.0
            if cover <= 0.0:
                continue
            out_a = cover + a * (1.0 - cover)
            r = (lr * cover + r * a * (1.0 - cover)) / out_a
            g = (lg * cover + g * a * (1.0 - cover)) / out_a
            b = (lb * cover + b * a * (1.0 - cover)) / out_a
            a = out_a
        return bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))
    write_png(name, size, size, pixel)


def shade(rgb, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def eyes(cy, spread, size, enemy, look=(1.5, 1.0)):
    """Whites about a fifth of the head wide, pupils towards the viewer's right."""
    out = []
    pupil = (200, 30, 30, 255) if enemy else (25, 25, 35, 255)
    for side in (-1, 1):
        ex = 48 + side * spread
        out.append((ellipse(ex, cy, size, size * 1.15), (255, 255, 255, 255)))
        out.append((ellipse(ex + look[0], cy + look[1], size * 0.5, size * 0.6), pupil))
        out.append((ellipse(ex + look[0] - size * 0.2, cy + look[1] - size * 0.3, size * 0.16, size * 0.16),
                    (255, 255, 255, 255)))
        if enemy:  # slanted brow: low towards the middle
            inner_x, outer_x = ex - side * size * 1.1, ex + side * size * 1.1
            out.append((polygon([(outer_x, cy - size * 1.6), (inner_x, cy - size * 0.7),
                                 (inner_x, cy - size * 1.2), (outer_x, cy - size * 2.1)]), (30, 20, 30, 255)))
    return out


def outline(shape, width=2.0):
    """The shape grown by `width` pixels (sampled on a ring), painted first as a dark rim."""
    offsets = [(width * math.cos(k * math.pi / 4), width * math.sin(k * math.pi / 4)) for k in range(8)]
    return lambda px, py: shape(px, py) or any(shape(px + dx, py + dy) for dx, dy in offsets)


RIM = (40, 35, 45, 255)

MONSTERS = {
    # ID: (body rgb, enemy) -- the rgb matches the monster's colour in the data asset.
    "Sprout": ((89, 191, 77), False),
    "Flamo": ((230, 115, 26), False),
    "Aqua": ((51, 140, 242), False),
    "Rocky": ((140, 128, 115), False),
    "Zappy": ((242, 217, 51), False),
    "Fluff": ((242, 153, 204), False),
    "Grim": ((115, 51, 140), True),
    "Brute": ((153, 51, 38), True),
    "Shade": ((64, 64, 102), True),
}


def portrait_layers(monster_id):
    rgb, enemy = MONSTERS[monster_id]
    body_col = rgb + (255,)
    dark = shade(rgb, 0.7) + (255,)
    light = shade(rgb, 1.3) + (255,)
    parts = []  # (shape, colour) drawn over the outline
    if monster_id == "Sprout":
        body = ellipse(48, 58, 32, 29)
        top = union(ellipse(38, 20, 12, 6, -0.5), ellipse(58, 20, 12, 6, 0.5), box(46, 20, 50, 32, 1))
        parts = [(top, (60, 150, 50, 255)), (body, body_col), (ellipse(48, 70, 18, 12), light)]
        face = eyes(54, 12, 7, enemy)
    elif monster_id == "Flamo":
        body = capsule(48, 30, 90, 27)
        top = polygon([(26, 40), (32, 10), (40, 28), (48, 4), (56, 28), (64, 10), (70, 40)])
        parts = [(top, (255, 200, 40, 255)), (body, body_col), (ellipse(48, 72, 15, 12), (255, 190, 90, 255))]
        face = eyes(52, 11, 7, enemy)
    elif monster_id == "Aqua":
        body = ellipse(48, 58, 33, 28)
        top = polygon([(36, 34), (50, 8), (62, 34)])
        parts = [(top, dark), (body, body_col), (ellipse(48, 72, 20, 11), (200, 230, 255, 255))]
        face = eyes(54, 13, 7, enemy)
    elif monster_id == "Rocky":
        body = box(16, 28, 80, 90, 10)
        top = union(ellipse(30, 28, 8, 6), ellipse(50, 24, 10, 7), ellipse(68, 29, 7, 5))
        parts = [(top, dark), (body, body_col),
                 (polygon([(22, 76), (34, 70), (30, 82)]), dark), (polygon([(66, 40), (76, 46), (70, 50)]), dark)]
        face = eyes(54, 14, 7, enemy)
    elif monster_id == "Zappy":
        body = ellipse(48, 60, 30, 27)
        ears = union(polygon([(22, 44), (14, 6), (38, 36)]), polygon([(74, 44), (82, 6), (58, 36)]))
        tips = union(polygon([(17, 18), (14, 6), (24, 16)]), polygon([(79, 18), (82, 6), (72, 16)]))
        parts = [(ears, body_col), (tips, (30, 30, 30, 255)), (body, body_col),
                 (ellipse(30, 68, 6, 5), (240, 90, 70, 255)), (ellipse(66, 68, 6, 5), (240, 90, 70, 255))]
        face = eyes(56, 12, 7, enemy)
    elif monster_id == "Fluff":
        body = ellipse(48, 60, 31, 28)
        ears = union(ellipse(24, 30, 11, 11), ellipse(72, 30, 11, 11))
        parts = [(ears, body_col), (ellipse(24, 30, 6, 6), light), (ellipse(72, 30, 6, 6), light),
                 (body, body_col), (ellipse(48, 74, 18, 11), (255, 250, 250, 255))]
        face = eyes(56, 12, 7, enemy)
    elif monster_id == "Grim":
        body = capsule(48, 26, 92, 26)
        horns = union(polygon([(28, 36), (14, 6), (38, 28)]), polygon([(68, 36), (82, 6), (58, 28)]))
        parts = [(horns, (235, 225, 200, 255)), (body, body_col),
                 (polygon([(36, 74), (60, 74), (56, 80), (40, 80)]), (30, 15, 35, 255))]
        face = eyes(52, 11, 7, enemy)
    elif monster_id == "Brute":
        body = box(8, 30, 88, 90, 14)
        tusks = union(polygon([(30, 70), (36, 70), (33, 56)]), polygon([(60, 70), (66, 70), (63, 56)]))
        parts = [(body, body_col), (box(24, 66, 72, 78, 5), dark), (tusks, (250, 250, 240, 255))]
        face = eyes(48, 16, 6, enemy)
    elif monster_id == "Shade":
        hem = polygon([(18, 60), (78, 60), (78, 92), (68, 84), (58, 92), (48, 84), (38, 92), (28, 84), (18, 92)])
        body = union(ellipse(48, 50, 30, 32), hem)
        wings = union(polygon([(20, 46), (2, 30), (8, 62)]), polygon([(76, 46), (94, 30), (88, 62)]))
        parts = [(wings, dark), (body, body_col)]
        face = eyes(50, 12, 7, enemy)
    else:
        raise ValueError(monster_id)
    silhouette = union(*(shape for shape, _ in parts))
    return [(outline(silhouette), RIM)] + parts + face


def main():
    shape_png("panel.png", 96, 96, rounded_rect(96, 96, 32))
    shape_png("button.png", 128, 48, rounded_rect(128, 48, 20))
    shape_png("circle.png", 64, 64, lambda px, py: (px - 32) ** 2 + (py - 32) ** 2 <= 31 ** 2)
    shape_png("star.png", 64, 64, star(64), rgb=(255, 214, 64))
    for monster_id in MONSTERS:
        layers_png("portrait_%s.png" % monster_id, 96, portrait_layers(monster_id))


if __name__ == "__main__":
    main()
