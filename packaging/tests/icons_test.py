#!/usr/bin/env python3
"""The committed icon PNGs are what make_icons.py draws now, at the sizes their folders name."""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

ICONS = sys.argv[1]
NAME = "org.norvik.Tumblet"


def read(*parts):
    with open(os.path.join(*parts), "rb") as f:
        return f.read()


class Icons(unittest.TestCase):
    def test_committed_pngs_match_a_fresh_drawing(self):
        with tempfile.TemporaryDirectory() as fresh:
            subprocess.run([sys.executable, os.path.join(ICONS, "make_icons.py"), fresh],
                           check=True)
            sizes = sorted(os.listdir(fresh))
            self.assertIn("48x48", sizes)
            self.assertEqual(sizes, sorted(d for d in os.listdir(ICONS) if "x" in d))
            for size in sizes:
                with self.subTest(size=size):
                    committed = read(ICONS, size, NAME + ".png")
                    drawn = read(fresh, size, NAME + ".png")
                    self.assertEqual(committed, drawn, "run make_icons.py and commit the PNGs")
                    width = int.from_bytes(committed[16:20], "big")
                    height = int.from_bytes(committed[20:24], "big")
                    self.assertEqual("%dx%d" % (width, height), size)

    def test_svg_is_square_xml(self):
        root = ElementTree.parse(os.path.join(ICONS, NAME + ".svg")).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        _, _, width, height = root.get("viewBox").split()
        self.assertEqual(width, height)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
