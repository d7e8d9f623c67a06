#!/usr/bin/env python3
"""Draws the application icon: four of the board's cells, red and green with their arrows, as
the game draws them. Writes org.norvik.Tumblet.svg and the PNGs of 16 to 256 px.

Usage: make_icons.py [FOLDER] (default: the folder this script lives in)
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "assets"))
import make_images  # noqa: E402  (the game's own cell images, drawn by the same code)

NAME = "org.norvik.Tumblet"
SIZES = (16, 32, 48, 64, 128, 256)
CELL = make_images.SIZE  # 32: at 64 px the icon is the game's cells pixel for pixel
ART = 2 * CELL

# The four cells as (row by row) the angle of their arrows: 0 up, 90 right, 180 down, 270 left,
# turned clockwise as the game turns them. A cell is green exactly when its arrow points down;
# the two red ones point at the green ones, as a click's chain of turns would have left them.
CELLS = [[90, 180],
         [180, 270]]
DOWN = 180
NEAR_WHITE = (250, 250, 250)  # the arrows' fill in the game's images


def is_green(angle):
    return angle == DOWN


def turned(image, angle):
    """The square image turned clockwise by a multiple of 90 degrees, pixel for pixel."""
    n = len(image)
    for _ in range(angle // 90 % 4):
        image = [[image[n - 1 - x][y] for x in range(n)] for y in range(n)]
    return image


def game_cell(angle):
    """A resting cell as the board shows it: the tile, and over it the turned arrow, whose
    black pixels are transparent."""
    images = make_images.images()
    tile = images["backg.bmp" if is_green(angle) else "backr.bmp"]
    arrow = turned(images["arrow_green.bmp" if is_green(angle) else "arrow.bmp"], angle)
    return [[tile[y][x] if arrow[y][x] == make_images.BLACK else arrow[y][x]
             for x in range(CELL)] for y in range(CELL)]


def board(cell_of, size):
    """The 2 x 2 cells, each cell_of(angle) a size x size picture, as one picture."""
    cells = [[cell_of(angle) for angle in row] for row in CELLS]
    return [cells[y // size][0][y % size] + cells[y // size][1][y % size]
            for y in range(2 * size)]


# At 16 px a cell has 8 pixels, too few for the game's arrow scaled down: it blurs into a
# blob whose head no longer shows the way. So the smallest icon draws each cell afresh on its
# pixel grid, in the game's shades: a one-pixel bevel, lit on the top and left as the game's
# tiles are, round a face holding an arrow of whole pixels.
SMALL = 8
SMALL_ARROW = ["..##..",  # pointing up, filling the 6 x 6 face
               ".####.",
               "######",
               "..##..",
               "..##..",
               "..##.."]


def small_cell(angle):
    shades = make_images.GREEN_SHADES if is_green(angle) else make_images.RED_SHADES
    arrow = turned(SMALL_ARROW, angle)

    def pixel(x, y):
        if 0 < x < SMALL - 1 and 0 < y < SMALL - 1:
            return NEAR_WHITE if arrow[y - 1][x - 1] == "#" else shades["face"]
        return shades["light_inner"] if x + y < SMALL - 1 else shades["rim"]
    return [[pixel(x, y) for x in range(SMALL)] for y in range(SMALL)]


def resampled(picture, size):
    """The square picture at size x size, each pixel the average over the area it covers: whole
    blocks when growing, pixel for pixel; an even mix when shrinking."""
    n = len(picture)
    step = n / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total, area = [0.0, 0.0, 0.0], 0.0
            for sy in range(int(py * step), min(n, math.ceil((py + 1) * step))):
                wy = min((py + 1) * step, sy + 1) - max(py * step, sy)
                for sx in range(int(px * step), min(n, math.ceil((px + 1) * step))):
                    w = wy * (min((px + 1) * step, sx + 1) - max(px * step, sx))
                    if w > 0:
                        total = [t + w * c for t, c in zip(total, picture[sy][sx])]
                        area += w
            row.append(tuple(round(t / area) for t in total))
        rows.append(row)
    return rows


def render(size):
    """The icon at size x size as RGB pixels, rows top first."""
    if size == 2 * SMALL:
        return board(small_cell, SMALL)
    return resampled(board(game_cell, CELL), size)


def svg():
    """The 64 px picture as rectangles, one per run of a colour that spans the same columns
    over consecutive rows: exact at every scale, as the game's own pixels are."""
    picture = board(game_cell, CELL)
    rects, open_runs = [], {}  # open_runs: (left, right, colour) -> index in rects
    for y, row in enumerate(picture):
        runs, x = [], 0
        while x < ART:
            end = x
            while end < ART and row[end] == row[x]:
                end += 1
            runs.append((x, end, row[x]))
            x = end
        still_open = {}
        for run in runs:
            if run in open_runs:
                rects[open_runs[run]][3] += 1
                still_open[run] = open_runs[run]
            else:
                still_open[run] = len(rects)
                rects.append([run[0], y, run[1] - run[0], 1, run[2]])
        open_runs = still_open
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Tumblet's icon: four of the board's cells, drawn by make_icons.py from the"
             " game's cell images. -->",
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
             ' shape-rendering="crispEdges">' % (ART, ART, ART, ART)]
    lines += ['<rect x="%d" y="%d" width="%d" height="%d" fill="#%02x%02x%02x"/>'
              % (x, y, w, h, *colour) for x, y, w, h, colour in rects]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def png(width, height, rows, channels=4):
    """An 8-bit RGBA (or, with 3 channels, RGB) PNG with no filter and no ancillary chunks, so
    the bytes depend on the pixels alone. Rows are bytes of channels per pixel."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    for size in SIZES:
        folder = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        # Opaque: the cells fill the whole square, as they fill the board.
        rows = [b"".join(bytes(p) + b"\xff" for p in row) for row in render(size)]
        with open(os.path.join(folder, NAME + ".png"), "wb") as f:
            f.write(png(size, size, rows))
    with open(os.path.join(out, NAME + ".svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
