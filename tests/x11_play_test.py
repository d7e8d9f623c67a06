#!/usr/bin/env python3
"""Clicks on the running tumblet turn the cells that the rules predict, bursts included."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from rules import default_board, play  # noqa: E402
from xsession import CELL, CellLooks, XSession, read_board  # noqa: E402

BINARY, ASSETS = sys.argv[1], sys.argv[2]
LEVEL_BUTTON_X = 228            # on the caption side of the radio buttons at x 222
LEVEL_BUTTON_Y = [65 + 15 * k for k in range(8)]
# Two presses at one spot closer than this make a double click, which plays once.
APART = 0.5


class PlayOnX(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.looks = CellLooks(ASSETS)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def setUp(self):
        self.game, self.window = self.x.start_game(BINARY, ASSETS)
        self.assertBoard(default_board())

    def tearDown(self):
        self.game.kill()
        self.game.wait()
        self.game.stderr.close()

    def assertBoard(self, expected, seconds=10):
        try:
            self.x.wait_for(lambda: read_board(self.looks, self.x.grab(self.window)) == expected,
                            seconds)
        except TimeoutError:
            self.assertEqual(read_board(self.looks, self.x.grab(self.window)), expected)

    def choose_level(self, level):
        self.x.click_inner(self.window, LEVEL_BUTTON_X, LEVEL_BUTTON_Y[level - 1], settle=0.05)
        time.sleep(0.2)

    def click_cell(self, column, row, **kwargs):
        time.sleep(APART)
        self.x.click_inner(self.window, CELL * column + 12, CELL * row + 20, **kwargs)

    def test_clicks_at_several_levels_turn_the_predicted_cells(self):
        board = default_board()
        for level, clicks in ((1, [(2, 3), (2, 3), (4, 1)]), (3, [(1, 5), (5, 5)]),
                              (8, [(2, 5), (0, 2)])):
            self.choose_level(level)
            board = default_board()  # a level button starts a new game
            for column, row in clicks:
                play(board, level, column, row)
                self.click_cell(column, row, settle=0.05)
                self.assertBoard(board)

    def test_clicks_sent_during_an_animation_are_all_played_afterwards(self):
        self.choose_level(8)
        board = default_board()
        # The first click runs a long chain; three more land while it animates, all at one spot.
        self.click_cell(0, 5, settle=0.05)
        time.sleep(APART)
        self.x.run(["xdotool", "click", "--repeat", "3", "--delay", str(int(APART * 1000)), "1"])
        for _ in range(4):
            play(board, 8, 0, 5)
        self.assertBoard(board, seconds=20)

    def test_a_double_click_plays_one_turn(self):
        board = default_board()
        left, top, _, _ = self.x.geometry(self.window)
        self.x.run(["xdotool", "mousemove", str(left + CELL * 3 + 12), str(top + 20 + CELL * 3 + 20)])
        time.sleep(APART)
        # Two presses 60 ms apart, sent by one process so nothing can hold them further apart.
        self.x.run(["xdotool", "click", "--repeat", "2", "--delay", "60", "1"])
        play(board, 1, 3, 3)
        time.sleep(0.8)
        self.assertBoard(board)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
