#!/usr/bin/env python3
"""Clicks on the running tumblet turn the cells that the rules predict, bursts included."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game_case import GameCase, main  # noqa: E402
from layout import SPOTS, cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402


class PlayOnX(GameCase):
    window_manager = False  # the bare X server: no frame, no focus rules between

    def setUp(self):
        super().setUp()
        self.assertBoard(default_board())

    def test_clicks_at_several_levels_turn_the_predicted_cells(self):
        for level, clicks in ((1, [(2, 3), (2, 3), (4, 1)]), (3, [(1, 5), (5, 5)]),
                              (8, [(2, 5), (0, 2)])):
            self.game.choose_level(level)
            board = default_board()  # a level button starts a new game
            for n, (column, row) in enumerate(clicks):
                play(board, level, column, row)
                self.game.click_cell(column, row, SPOTS[n % len(SPOTS)])
                self.assertBoard(board)

    def test_clicks_sent_during_an_animation_are_all_played_afterwards(self):
        self.game.choose_level(8)
        board = default_board()
        # The first click runs a long chain; three more land while it animates, all in one
        # cell, at spots apart enough that no two of them make a double click.
        self.game.clicks([cell_point(0, 5, spot) for spot in SPOTS[:4]])
        for _ in range(4):
            play(board, 8, 0, 5)
        self.assertBoard(board)

    def test_a_double_click_plays_one_turn(self):
        board = default_board()
        self.game.double_click(*cell_point(3, 3))
        play(board, 1, 3, 3)
        # A later click elsewhere is played after the double click's second press, so once
        # its turn shows, the second press has had its chance to play too.
        self.game.click_cell(5, 5)
        play(board, 1, 5, 5)
        self.assertBoard(board)


if __name__ == "__main__":
    main()
