#!/usr/bin/env python3
"""Draws the simple UI sprites of this folder as PNG files (standard library only).

Shapes are white (tinted by the image colour at run time) unless they carry their own colour,
antialiased by 4 x 4 supersampling. Run from anywhere: python3 make_sprites.py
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


def main():
    shape_png("panel.png", 96, 96, rounded_rect(96, 96, 32))
    shape_png("button.png", 128, 48, rounded_rect(128, 48, 20))
    shape_png("circle.png", 64, 64, lambda px, py: (px - 32) ** 2 + (py - 32) ** 2 <= 31 ** 2)
    shape_png("star.png", 64, 64, star(64), rgb=(255, 214, 64))


if __name__ == "__main__":
    main()
