#!/usr/bin/env python3
"""The committed icons are what make_icons.py draws now, at the sizes their folders name; the SVG
paints the same picture as the 64 px PNG; and at every size, down to 16 px, each of the four
cells shows its colour and the way its arrow points."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

ICONS = sys.argv[1]
sys.path.insert(0, ICONS)
import make_icons  # noqa: E402

NAME = make_icons.NAME
SVG = "{http://www.w3.org/2000/svg}"


def read(*parts):
    with open(os.path.join(*parts), "rb") as f:
        return f.read()


def png_pixels(data):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGBA PNG without filters, as
    make_icons.py writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour_type) == (8, 6), (depth, colour_type)
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 4 * width
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "row %d has a filter" % y
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return width, height, rows


def svg_pixels(path):
    """The SVG's rectangles painted in order on a transparent canvas of its viewBox."""
    root = ElementTree.parse(path).getroot()
    _, _, width, height = map(int, root.get("viewBox").split())
    canvas = [[None] * width for _ in range(height)]
    for rect in root.iter(SVG + "rect"):
        x, y, w, h = (int(rect.get(k)) for k in ("x", "y", "width", "height"))
        fill = rect.get("fill")
        colour = tuple(int(fill[i:i + 2], 16) for i in (1, 3, 5))
        for row in canvas[y:y + h]:
            row[x:x + w] = [colour] * w
    return canvas


def head_way(white, size):
    """Which way an arrow of white pixels in a size x size cell points, as (dx, dy): towards
    the half where it is widest across, its head; the shaft is narrower, and an arrow is as wide
    on either side of its own line."""
    rows = [sum((x, y) in white for x in range(size)) for y in range(size)]
    columns = [sum((x, y) in white for y in range(size)) for x in range(size)]
    mid = size // 2
    down = max(rows[mid:]) - max(rows[:mid])
    right = max(columns[mid:]) - max(columns[:mid])
    if abs(down) > abs(right):
        return (0, 1 if down > 0 else -1)
    return (1 if right > 0 else -1, 0)


class Icons(unittest.TestCase):
    def test_committed_icons_match_a_fresh_drawing(self):
        with tempfile.TemporaryDirectory() as fresh:
            subprocess.run([sys.executable, os.path.join(ICONS, "make_icons.py"), fresh],
                           check=True)
            self.assertEqual(read(ICONS, NAME + ".svg"), read(fresh, NAME + ".svg"),
                             "run make_icons.py and commit the icons")
            sizes = sorted(d for d in os.listdir(fresh) if os.path.isdir(os.path.join(fresh, d)))
            self.assertIn("16x16", sizes)
            self.assertEqual(sizes, sorted(d for d in os.listdir(ICONS) if "x" in d))
            for size in sizes:
                with self.subTest(size=size):
                    committed = read(ICONS, size, NAME + ".png")
                    self.assertEqual(committed, read(fresh, size, NAME + ".png"),
                                     "run make_icons.py and commit the icons")
                    width, height, _ = png_pixels(committed)
                    self.assertEqual("%dx%d" % (width, height), size)

    def test_svg_paints_the_64_px_icon(self):
        path = os.path.join(ICONS, NAME + ".svg")
        root = ElementTree.parse(path).getroot()
        self.assertEqual(root.tag, SVG + "svg")
        painted = svg_pixels(path)
        _, _, rows = png_pixels(read(ICONS, "64x64", NAME + ".png"))
        self.assertEqual(painted, [[pixel[:3] for pixel in row] for row in rows])

    def test_each_cell_shows_its_colour_and_its_arrows_way_at_every_size(self):
        ways = {0: (0, -1), 90: (1, 0), 180: (0, 1), 270: (-1, 0)}
        ways = {0: (0, -1), 90: (1, 0), 180: (0, 1), 270: (-1, 0)}
        for size in make_icons.SIZES:
            _, _, rows = png_pixels(read(ICONS, "%dx%d" % (size, size), NAME + ".png"))
            half = size // 2
            for row, angles in enumerate(make_icons.CELLS):
                for column, angle in enumerate(angles):
                    with self.subTest(size=size, row=row, column=column):
                        cell = [rows[half * row + y][half * column + x]
                                for y in range(half) for x in range(half)]
                        self.assertTrue(all(a == 255 for _, _, _, a in cell), "opaque")
                        # The tile's colour: in the game a cell is green exactly when its arrow
                        # points down. Mixed edge pixels count for neither.
                        red = sum(r > g + 60 for r, g, _, _ in cell)
                        green = sum(g > r + 60 for r, g, _, _ in cell)
                        if angle == 180:
                            self.assertGreater(green, len(cell) // 3)
                            self.assertEqual(red, 0)
                        else:
                            self.assertGreater(red, len(cell) // 3)
                            self.assertEqual(green, 0)
                        white = {(x, y) for y in range(half) for x in range(half)
                                 if min(rows[half * row + y][half * column + x][:3]) > 200}
                        # The game's arrow fills about a seventh of its cell within its outline.
                        self.assertGreater(len(white), len(cell) // 10, "the arrow shows")
                        self.assertEqual(head_way(white, half), ways[angle])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
