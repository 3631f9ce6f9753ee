#!/usr/bin/env python3
"""Draws the three rating-star pictures (empty, full, half) as 64x64 RGBA
PNGs into resources/include/images. Plain Python, no imaging library:
a five-pointed star rasterised with 4x4 supersampling."""
import math
import os
import struct
import zlib

SIZE = 64
SUB = 4
OUTLINE = 2.2  # outline width in pixels
GOLD = (250, 190, 30)
GOLD_EDGE = (190, 120, 10)
EMPTY = (225, 225, 225)
EMPTY_EDGE = (150, 150, 150)


def star_polygon():
    cx = cy = SIZE / 2.0
    outer = SIZE * 0.48
    inner = outer * 0.40
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + 1.5 + r * math.sin(a)))
    return pts


def inside(pts, x, y):
    res = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            res = not res
        j = i
    return res


def edge_dist(pts, x, y):
    best = 1e9
    for i in range(len(pts)):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % len(pts)]
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def render(fill_to):
    """fill_to: x below which the star is gold (0 empty, SIZE full)."""
    pts = star_polygon()
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type none
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    if not inside(pts, x, y):
                        continue
                    gold = x < fill_to
                    if edge_dist(pts, x, y) < OUTLINE:
                        c = GOLD_EDGE if gold else EMPTY_EDGE
                    else:
                        c = GOLD if gold else EMPTY
                    for k in range(3):
                        acc[k] += c[k]
                    acc[3] += 1
            n = acc[3]
            if n == 0:
                row += bytes(4)
            else:
                row += bytes([round(acc[0] / n), round(acc[1] / n), round(acc[2] / n),
                              round(255 * n / (SUB * SUB))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(raw):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "include",
                       "images")
    os.makedirs(out, exist_ok=True)
    for name, fill_to in (("star0.png", 0), ("star1.png", SIZE), ("starH.png", SIZE / 2)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(render(fill_to)))


if __name__ == "__main__":
    main()
