#!/usr/bin/env python3
"""Draws the application icon as RGBA PNGs (16 to 256 px), the same shapes as org.norvik.Tumblet.svg."""

import os
import struct
import sys
import zlib

NAME = "org.norvik.Tumblet"
SIZES = (16, 32, 48, 64, 128, 256)
GRID = 16  # the icon is laid out on a 16-unit grid, so the 16 px icon has its edges on pixels

# The green cell's shades from assets/make_images.py, so the icon looks like a solved cell.
RIM = (18, 112, 22)
LIGHT = (96, 236, 88)
DARK = (26, 160, 30)
FACE = (44, 206, 44)
WHITE = (255, 255, 255)

# Back to front: (colour, shape). Rounded rectangles are (left, top, right, bottom, radius);
# the face sits one unit in from the top/left of the light layer, so the tile is lit from there.
LAYERS = [
    (RIM, ("rect", 1, 1, 15, 15, 2.5)),
    (LIGHT, ("rect", 2, 2, 14, 14, 1.5)),
    (DARK, ("rect", 3, 3, 14, 14, 1.5)),
    (FACE, ("rect", 3, 3, 13, 13, 1)),
    # The down arrow: a shaft two units wide and a head with 45-degree sides.
    (WHITE, ("polygon", [(7, 4), (9, 4), (9, 8), (12, 8), (8, 12), (4, 8), (7, 8)])),
]


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def in_polygon(x, y, points):
    """Even-odd rule; edges on the grid lines count the same way as the rectangles do."""
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def covers(shape, x, y):
    if shape[0] == "rect":
        return in_rounded_rect(x, y, *shape[1:])
    return in_polygon(x, y, shape[1])


def render(size, samples=4):
    """Straight (not premultiplied) RGBA rows; each pixel averages samples x samples points."""
    scale = GRID / size
    offsets = [(i + 0.5) / samples for i in range(samples)]
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for oy in offsets:
                for ox in offsets:
                    x, y = (px + ox) * scale, (py + oy) * scale
                    for colour, shape in reversed(LAYERS):
                        if covers(shape, x, y):
                            r, g, b = r + colour[0], g + colour[1], b + colour[2]
                            a += 1
                            break
            n = samples * samples
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(width, height, rows, channels=4):
    """An 8-bit RGBA (or, with 3 channels, RGB) PNG with no filter and no ancillary chunks, so
    the bytes depend on the pixels alone."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        folder = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, NAME + ".png"), "wb") as f:
            f.write(png(size, size, render(size)))


if __name__ == "__main__":
    main()
