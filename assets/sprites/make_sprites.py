#!/usr/bin/env python3
"""Draws the simple UI sprites of this folder as PNG files (standard library only).

Shapes are white (tinted by the image colour at run time) unless they carry their own colour,
antialiased by 4 x 4 supersampling. Run from anywhere: python3 make_sprites.py

The monster portraits (portrait_<ID>.png, shown in the roster bar) follow the monster looks in
templates/monsters/LOOKS.md: head and shoulders, the signature parts, big eyes with pupils.
Enemy types (Grim, Brute, Shade) get slanted brows or glowing eyes.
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
    "Sprout": ((70, 160, 60), False),
    "Flamo": ((230, 115, 26), False),
    "Aqua": ((51, 140, 242), False),
    "Rocky": ((140, 128, 115), False),
    "Zappy": ((242, 217, 51), False),
    "Fluff": ((242, 153, 204), False),
    "Grim": ((90, 40, 115), True),
    "Brute": ((140, 35, 30), True),
    "Shade": ((40, 50, 120), True),
    "Grub": ((128, 107, 41), True),
}


def portrait_layers(monster_id):
    rgb, enemy = MONSTERS[monster_id]
    body_col = rgb + (255,)
    dark = shade(rgb, 0.7) + (255,)
    light = shade(rgb, 1.3) + (255,)
    white = (255, 255, 255, 255)
    parts = []  # (shape, colour) drawn over the outline, back to front
    face = []
    if monster_id == "Sprout":
        head_col = (110, 200, 80, 255)
        ears = union(ellipse(30, 22, 7, 16, -0.35), ellipse(66, 22, 7, 16, 0.35))
        parts = [(ellipse(48, 92, 34, 18), body_col), (ears, head_col),
                 (box(46, 4, 50, 20, 1), (120, 80, 40, 255)), (ellipse(48, 52, 31, 29), head_col)]
        face = eyes(52, 12, 7, enemy)
    elif monster_id == "Flamo":
        head_col = (250, 170, 50, 255)
        tail = polygon([(70, 92), (92, 56), (86, 74), (95, 66), (82, 96)])
        horns = union(polygon([(30, 30), (26, 12), (40, 24)]), polygon([(66, 30), (70, 12), (56, 24)]))
        parts = [(tail, (220, 40, 30, 255)), (capsule(48, 70, 110, 28), body_col), (horns, (210, 40, 30, 255)),
                 (ellipse(48, 48, 28, 26), head_col)]
        face = eyes(48, 11, 7, enemy)
    elif monster_id == "Aqua":
        head_col = (130, 190, 250, 255)
        tail = union(ellipse(84, 78, 10, 10), ellipse(88, 66, 6, 6))
        fins = union(polygon([(20, 50), (4, 40), (8, 62)]), polygon([(76, 50), (92, 40), (88, 62)]))
        parts = [(tail, body_col), (ellipse(48, 92, 38, 20), body_col), (ellipse(48, 94, 20, 10), white),
                 (fins, body_col), (ellipse(48, 50, 30, 27), head_col)]
        face = eyes(50, 12, 7, enemy)
    elif monster_id == "Rocky":
        head_col = shade(rgb, 1.1) + (255,)
        parts = [(box(8, 66, 88, 100, 6), body_col), (ellipse(14, 66, 12, 10), (115, 110, 105, 255)),
                 (ellipse(82, 66, 12, 10), (115, 110, 105, 255)), (box(22, 22, 74, 74, 8), head_col)]
        face = eyes(50, 12, 7, enemy)
        face += [(box(28, 36, 44, 41, 1), (60, 50, 45, 255)), (box(52, 36, 68, 41, 1), (60, 50, 45, 255))]
    elif monster_id == "Zappy":
        tail = polygon([(70, 96), (80, 80), (74, 78), (88, 62), (84, 74), (90, 76), (78, 96)])
        ears = union(polygon([(28, 36), (20, 2), (42, 30)]), polygon([(68, 36), (76, 2), (54, 30)]))
        tips = union(polygon([(22, 12), (20, 2), (28, 10)]), polygon([(74, 12), (76, 2), (68, 10)]))
        parts = [(tail, (200, 160, 30, 255)), (capsule(48, 74, 110, 22), body_col), (ears, body_col),
                 (tips, (30, 30, 30, 255)), (ellipse(48, 54, 27, 25), body_col),
                 (ellipse(30, 62, 5, 4), (240, 90, 70, 255)), (ellipse(66, 62, 5, 4), (240, 90, 70, 255))]
        face = eyes(52, 11, 7, enemy)
    elif monster_id == "Fluff":
        ears = union(ellipse(20, 56, 8, 24, 0.25), ellipse(76, 56, 8, 24, -0.25))
        parts = [(ellipse(48, 94, 34, 18), body_col), (ellipse(82, 90, 9, 9), white),
                 (ellipse(48, 46, 28, 27), body_col), (ears, shade(rgb, 0.9) + (255,))]
        face = eyes(46, 11, 7, enemy)
    elif monster_id == "Grim":
        skull = (205, 205, 200, 255)
        horns = union(polygon([(28, 30), (10, 22), (8, 4), (18, 18), (34, 22)]),
                      polygon([(68, 30), (86, 22), (88, 4), (78, 18), (62, 22)]))
        parts = [(capsule(48, 72, 112, 28), body_col), (horns, (240, 232, 210, 255)), (ellipse(48, 46, 25, 26), skull),
                 (box(38, 62, 58, 72, 3), (170, 170, 165, 255))]
        for side in (-1, 1):
            ex = 48 + side * 10
            face += [(ellipse(ex, 44, 8, 8), (40, 30, 40, 255)), (ellipse(ex, 44, 5, 5), (255, 120, 60, 255)),
                     (ellipse(ex, 44, 3, 3), (255, 40, 30, 255))]
    elif monster_id == "Brute":
        head_col = shade(rgb, 1.2) + (255,)
        parts = [(box(2, 44, 94, 104, 16), body_col), (ellipse(14, 92, 14, 12), dark), (ellipse(82, 92, 14, 12), dark),
                 (box(30, 30, 66, 64, 10), head_col),
                 (union(polygon([(36, 64), (41, 64), (38, 54)]), polygon([(55, 64), (60, 64), (58, 54)])),
                  (250, 250, 240, 255))]
        face = eyes(44, 8, 5, enemy)
    elif monster_id == "Shade":
        hood = polygon([(22, 64), (30, 22), (48, 6), (66, 22), (74, 64)])
        wisp = polygon([(30, 70), (66, 70), (62, 96), (54, 88), (48, 98), (42, 88), (34, 96)])
        parts = [(wisp, dark), (capsule(48, 56, 84, 18), body_col), (hood, body_col),
                 (ellipse(48, 44, 17, 16), (20, 24, 60, 255)), (box(32, 38, 64, 47, 4), (80, 235, 240, 255))]
    elif monster_id == "Grub":
        antennae = union(capsule(34, 8, 30, 3), capsule(62, 8, 30, 3))
        knobs = union(ellipse(34, 8, 6, 6), ellipse(62, 8, 6, 6))
        parts = [(ellipse(48, 82, 42, 22), body_col), (box(45, 62, 51, 100, 2), dark), (antennae, dark),
                 (knobs, (217, 77, 31, 255)), (ellipse(48, 46, 24, 20), light)]
        face = eyes(46, 10, 6, enemy)
    else:
        raise ValueError(monster_id)
    silhouette = union(*(shape for shape, _ in parts))
    return [(outline(silhouette), RIM)] + parts + face


def edge_glow(name, size=256, band=100):
    """White with an alpha that is strongest at the edges and gone `band` pixels in: sliced with
    borders of `band`, it lies along the screen's edges and leaves the middle clear."""
    def pixel(x, y):
        d = min(x, y, size - 1 - x, size - 1 - y)
        a = 0.0 if d >= band else (1.0 - d / band) ** 2
        return (255, 255, 255, int(round(255 * a)))
    write_png(name, size, size, pixel)


def main():
    shape_png("panel.png", 96, 96, rounded_rect(96, 96, 32))
    shape_png("button.png", 128, 48, rounded_rect(128, 48, 20))
    shape_png("circle.png", 64, 64, lambda px, py: (px - 32) ** 2 + (py - 32) ** 2 <= 31 ** 2)
    shape_png("star.png", 64, 64, star(64), rgb=(255, 214, 64))
    edge_glow("edge_glow.png")
    for monster_id in MONSTERS:
        layers_png("portrait_%s.png" % monster_id, 96, portrait_layers(monster_id))


if __name__ == "__main__":
    main()
