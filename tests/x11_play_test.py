#!/usr/bin/env python3
"""Clicks on the running tumblet turn the cells that the rules predict, bursts included."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from boards import BOARDS, as_angles  # noqa: E402
from game import start_long_turn  # noqa: E402
from game_case import GameCase, main  # noqa: E402
from idle import wait_idle  # noqa: E402
from layout import CELL, MENU_BAR, SETTINGS_MENU, SPOTS, board_keys, cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import looks_of  # noqa: E402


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

    def test_a_chain_that_leaves_the_board_ends_there(self):
        # Chains that run off the right edge, and off the bottom edge, again and again: cells
        # past the board, were they turned, would in time lead a chain back onto it.
        for name, index, level, clicks in (("right edge", 0, 2, [(5, 1), (5, 0), (5, 0)]),
                                           ("bottom edge", 1, 4, [(1, 5)] * 3)):
            with self.subTest(name):
                self.game.open_menu(SETTINGS_MENU, board_keys(index))
                self.game.choose_level(level)
                board = as_angles(BOARDS[index])
                self.assertBoard(board)
                for n, (column, row) in enumerate(clicks):
                    play(board, level, column, row)
                    self.game.click_cell(column, row, SPOTS[n])
                    self.assertBoard(board)

    def test_a_turn_is_drawn_in_frames_ten_degrees_apart(self):
        # Pictures taken while a long chain turns: a cell caught between its resting looks is
        # drawn at a frame of its quarter turn, 10 to 80 degrees on from where it rested.
        looks = looks_of(self.assets)
        chain = [(column, 4) for column in range(6)]  # level 8 from (0, 5) on a fresh board
        final = default_board()
        play(final, 8, 0, 5)
        seen = []  # for each cell caught mid-turn, the angles that draw it so

        def ended():
            picture = self.game.grab()
            for column, row in chain:
                angles = looks.frame_angles(picture, CELL * column, MENU_BAR + CELL * row)
                if angles and all(angle % 90 for angle in angles):
                    seen.append(angles)
            return self.game.board(picture) == final
        for _ in range(5):  # as many turns as it takes to catch a few frames on a busy machine
            start_long_turn(self.game)
            self.x.wait_for(ended, what="the long turn's end")
            if len(seen) >= 6:
                break
        self.assertGreaterEqual(len(seen), 6, "cells caught mid-turn")
        frames = set(range(10, 90, 10))
        self.assertEqual([angles for angles in seen if not frames & set(angles)], [],
                         "cells drawn at angles that are no frame of a turn")

    def test_the_pixel_column_right_of_the_board_plays_nothing(self):
        before = self.game.settled(self.game.grab)
        self.game.click(192, 100)
        self.assertTrue(self.game.settled(self.game.grab) == before,
                        "the window, move count included, is as it was")
        self.game.click(191, 100)  # column 5, row 3: the cell above turns
        board = default_board()
        play(board, 1, 5, 3)
        self.assertBoard(board)

    def test_after_a_win_a_click_on_the_board_plays_nothing(self):
        self.game.open_menu(SETTINGS_MENU, board_keys(11))
        board = as_angles(BOARDS[11])
        self.assertBoard(board)
        # Rows 0, 2 and 4 point down: two clicks on each turn the cell below it down too. Each
        # cell's clicks are played before the pointer moves on, since a press is played where
        # the pointer is as its pass begins.
        for column in range(6):
            for row in (0, 2, 4):
                play(board, 1, column, row)
                play(board, 1, column, row)
                self.game.clicks([cell_point(column, row, SPOTS[0]),
                                  cell_point(column, row, SPOTS[2])])
                wait_idle(self.x, self.game.pid)
        self.assertTrue(all(angle == 180 for column in board for angle in column))
        won = self.game.settled(self.game.grab)
        shown = [angle for column in self.game.board(won) for angle in column]
        self.assertIn(None, shown, "the win message over the board")
        self.assertEqual({angle for angle in shown if angle is not None}, {180})
        self.game.click_cell(2, 3)
        self.assertTrue(self.game.settled(self.game.grab) == won,
                        "the window, win message and move count included, is as it was")

    def test_a_press_plays_where_the_pointer_was_as_its_pass_began(self):
        # The pointer rests on a cell and the game waits for the next message, its pass's
        # sample taken. A press there, at once a move to another cell with the button held,
        # and the release there: the press plays the cell where the pointer was as the pass
        # began, not where it went while the press was on its way.
        board = default_board()
        pressed = self.game.screen_point(*cell_point(2, 3))
        elsewhere = self.game.screen_point(*cell_point(4, 1))
        self.x.run(["xdotool", "mousemove", *map(str, pressed)])
        wait_idle(self.x, self.game.pid)
        self.x.run(["xdotool", "mousedown", "1", "mousemove", *map(str, elsewhere), "mouseup",
                    "1"])
        play(board, 1, 2, 3)
        self.assertBoard(board)


if __name__ == "__main__":
    main()
