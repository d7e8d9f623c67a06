#!/usr/bin/env python3
"""Draws the six 32 x 32 cell images as 24-bit bitmaps into the folder this script lives in."""

import os
import struct

SIZE = 32
BLACK = (0, 0, 0)  # the arrow images' transparent colour, so the arrows themselves avoid it

# Tile shades from the outside in, as (R, G, B) for the red cell. The green cell reuses them
# with red and green swapped, so both faces have the same weight on screen.
RED_SHADES = {
    "rim": (112, 18, 22),        # 1 px border that separates neighbouring cells
    "light_outer": (255, 150, 140),
    "light_inner": (236, 96, 88),
    "dark_inner": (160, 26, 30),
    "dark_outer": (132, 16, 22),
    "face": (206, 44, 44),
    "face_pressed": (178, 32, 34),
}


def green_shade(rgb):
    r, g, b = rgb
    return (g, r, b)


GREEN_SHADES = {name: green_shade(rgb) for name, rgb in RED_SHADES.items()}


def bevel_depth(x, y):
    """How far (x, y) lies inside the rim: 0 on the rim, 1 and 2 on the bevel, 3+ on the face."""
    return min(x, y, SIZE - 1 - x, SIZE - 1 - y)


def lit_from_top_left(x, y):
    """True on the top/left bevel. In a square that is everything above the anti-diagonal,
    which also splits the top-right and bottom-left corners on the diagonal."""
    return x + y < SIZE - 1


def tile_pixel(x, y, shades, pressed):
    depth = bevel_depth(x, y)
    if depth == 0:
        return shades["rim"]
    if depth > 2:
        return shades["face_pressed" if pressed else "face"]
    # A raised tile is lit on its top/left; pressing it in swaps which side catches the light.
    lit = lit_from_top_left(x, y) != pressed
    ring = "outer" if depth == 1 else "inner"
    return shades[("light_" if lit else "dark_") + ring]


def tile(shades, pressed):
    return [[tile_pixel(x, y, shades, pressed) for x in range(SIZE)] for y in range(SIZE)]


# The arrow points up and is mirror-symmetric about the line between columns 15 and 16, so it
# looks the same however the cell turns it. Head rows widen by one pixel each side per row.
HEAD_TOP, HEAD_BOTTOM = 4, 13        # head spans columns 6..25 on its widest row
SHAFT_LEFT, SHAFT_RIGHT = 12, 19
SHAFT_BOTTOM = 27


def in_arrow(x, y):
    if HEAD_TOP <= y <= HEAD_BOTTOM:
        half = y - HEAD_TOP + 1
        return SIZE // 2 - half <= x < SIZE // 2 + half
    return HEAD_BOTTOM < y <= SHAFT_BOTTOM and SHAFT_LEFT <= x <= SHAFT_RIGHT


def on_arrow_edge(x, y):
    """A 4-neighbour edge keeps the 45-degree sides a crisp one-pixel staircase."""
    return any(not in_arrow(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def arrow(outline, fill):
    def pixel(x, y):
        if not in_arrow(x, y):
            return BLACK
        return outline if on_arrow_edge(x, y) else fill

    return [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]


def bmp_bytes(rows):
    """A 24 bpp bitmap with a 40-byte info header; rows are given top first, stored bottom up."""
    stride = SIZE * 3  # already a multiple of 4, so rows need no padding
    pixel_bytes = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            pixel_bytes += bytes((b, g, r))
    offset = 14 + 40
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixel_bytes), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, stride * SIZE,
                              2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixel_bytes)


def images():
    near_white = (250, 250, 250)
    return {
        "backr.bmp": tile(RED_SHADES, pressed=False),
        "backg.bmp": tile(GREEN_SHADES, pressed=False),
        "PressR.bmp": tile(RED_SHADES, pressed=True),
        "PressG.bmp": tile(GREEN_SHADES, pressed=True),
        "arrow.bmp": arrow((90, 0, 0), near_white),
        "arrow_green.bmp": arrow((0, 80, 0), near_white),
    }


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, rows in images().items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
