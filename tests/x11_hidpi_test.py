#!/usr/bin/env python3
"""On a high-density screen the board is drawn at a whole scale, pixel for pixel, and clicks
still land on the cells under them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game import game_session  # noqa: E402
from layout import CELL, MENU_BAR  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import Picture, looks_of, read_board  # noqa: E402

BINARY, ASSETS = sys.argv[1], sys.argv[2]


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
    def run_scaled(self, factor, expected_scale):
        with game_session(BINARY, ASSETS, env={"QT_SCALE_FACTOR": factor}) as game:
            x = game.x
            looks = looks_of(ASSETS)
            _, _, width, height = x.geometry(game.window)
            self.assertEqual((width, height), (292 * expected_scale, 212 * expected_scale))
            board = default_board()
            side = 192 * expected_scale
            blank = Picture(b"P6 192 192 255\n" + bytes(3 * 192 * 192))
            board_area = lambda: game.grab().crop(0, MENU_BAR * expected_scale, side, side)
            shows = lambda: read_board(looks, shrink(board_area(), expected_scale) or blank, 0)
            x.wait_for(lambda: shows() == board, what="the board at scale %s" % factor)
            # A click at a cell's scaled place plays that cell.
            column, row = 3, 4
            game.click(expected_scale * (CELL * column + 10),
                       expected_scale * (CELL * row + 10) + (expected_scale - 1) * MENU_BAR)
            play(board, 1, column, row)
            x.wait_for(lambda: shows() == board, what="the turn at scale %s" % factor)

    def test_scale_factor_two_draws_every_board_pixel_as_a_two_by_two_block(self):
        self.run_scaled("2", 2)

    def test_a_fractional_factor_is_rounded_to_a_whole_one(self):
        self.run_scaled("1.6", 2)
        self.run_scaled("1.25", 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
