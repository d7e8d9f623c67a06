#!/usr/bin/env python3
"""On a high-density screen the board is drawn at a whole scale, pixel for pixel, and clicks
still land on the cells under them; no setting scales it past what the screen holds."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game  # noqa: E402
from layout import CELL, MENU_BAR  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import Picture, XSession, looks_of, read_board, resident_kib  # noqa: E402

# The test server's screen is 1024 x 768: the 292 x 212 window fits it three times over.
FITS = 3


def shrink(picture, scale):
    """The picture at 1:1, provided every scale x scale block is one colour."""
    rows = []
    for y in range(picture.height // scale):
        for x in range(picture.width // scale):
            block = {picture.pixel(scale * x + i, scale * y + j)
                     for i in range(scale) for j in range(scale)}
            if len(block) != 1:
                return None
            rows.append(bytes(block.pop()))
    width, height = picture.width // scale, picture.height // scale
    return Picture(b"P6 %d %d 255\n" % (width, height) + b"".join(rows))


class HighDensity(unittest.TestCase):
    def run_scaled(self, factor, expected_scale, env=None, desktop_dpi=None,
                   screen="1024x768x24"):
        with XSession(screen=screen) as x:
            if desktop_dpi:  # what a desktop's settings daemon or xrdb leaves on the screen
                x.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                       "RESOURCE_MANAGER", "Xft.dpi:\t%s\n" % desktop_dpi])
            env = dict(x.env, **({"QT_SCALE_FACTOR": factor} if env is None else env))
            with Game(x, BINARY, ASSETS, env=env) as game:
                self.check_scaled(game.show(), factor, expected_scale)

    def check_scaled(self, game, factor, expected_scale):
        x = game.x
        looks = looks_of(ASSETS)
        _, _, width, height = x.geometry(game.window)
        self.assertEqual((width, height), (292 * expected_scale, 212 * expected_scale))
        board = default_board()
        side = 192 * expected_scale
        blank = Picture(b"P6 192 192 255\n" + bytes(3 * 192 * 192))
        board_area = lambda: game.grab().crop(0, MENU_BAR * expected_scale, side, side)
        shows = lambda: read_board(looks, shrink(board_area(), expected_scale) or blank, 0)
        self.assertEqual(game.settled(shows), board, "the board at scale %s" % factor)
        # A click at a cell's scaled place plays that cell.
        column, row = 3, 4
        game.click(expected_scale * (CELL * column + 10),
                   expected_scale * (CELL * row + 10) + (expected_scale - 1) * MENU_BAR)
        play(board, 1, column, row)
        self.assertEqual(game.settled(shows), board, "the turn at scale %s" % factor)
        peak_kib = resident_kib(game.pid, "VmHWM")
        self.assertLess(peak_kib, 100 * 1024, "at scale %s" % factor)

    def test_scale_factor_two_draws_every_board_pixel_as_a_two_by_two_block(self):
        self.run_scaled("2", 2)

    def test_a_fractional_factor_is_rounded_to_a_whole_one(self):
        self.run_scaled("1.6", 2)
        self.run_scaled("1.25", 1)
        self.run_scaled("1.6", 2, env={"QT_SCREEN_SCALE_FACTORS": "1.6"})
        # Rounding is not the user's to switch off: 150 dpi scales by 1.5625, so 2.
        self.run_scaled("150 dpi", 2, env={"QT_FONT_DPI": "150",
                                           "QT_SCALE_FACTOR_ROUNDING_POLICY": "PassThrough"})

    def test_no_source_of_scaling_goes_past_what_the_screen_holds(self):
        cases = [
            ({"QT_SCALE_FACTOR": "50"}, FITS),
            ({"QT_SCALE_FACTOR": "1e9"}, FITS),
            ({"QT_SCREEN_SCALE_FACTORS": "100"}, FITS),
            ({"QT_SCREEN_SCALE_FACTORS": "1e300;7"}, FITS),
            ({"QT_FONT_DPI": "10000"}, FITS),
            ({"QT_SCALE_FACTOR": "2", "QT_SCREEN_SCALE_FACTORS": "100"}, 2),  # the product
            ({"QT_SCALE_FACTOR": "2", "QT_FONT_DPI": "10000"}, 2),
        ]
        for env, expected in cases:
            with self.subTest(env=env):
                self.run_scaled(str(env), expected, env=env)
        with self.subTest(desktop_dpi=10000):
            self.run_scaled("Xft.dpi 10000", FITS, env={}, desktop_dpi=10000)
        with self.subTest(screen="4096 x 3072"):  # holds 14 windows: the bound of 8 is all
            self.run_scaled("50", 8, screen="4096x3072x24")

    def test_a_factor_that_is_no_positive_number_counts_as_one(self):
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"):
            for value in ("inf", "-inf", "nan", "-3", "0", "abc", ""):
                with self.subTest(name=name, value=value):
                    self.run_scaled(value, 1, env={name: value})


if __name__ == "__main__":
    main()
