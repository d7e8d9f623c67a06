#!/usr/bin/env python3
"""Help for a player who is stuck or learning, on the running tumblet: How to play by F1 and
from the Help menu, cleared by Escape or the next press, and the moves undone and redone by
their keys and from the File menu."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from boards import BOARDS, as_angles  # noqa: E402
from game_case import GameCase, main  # noqa: E402
from idle import wait_idle  # noqa: E402
from layout import (FILE_MENU, HELP_MENU, HOW_TO_PLAY_KEYS, SETTINGS_MENU, SPOTS,  # noqa: E402
                    UNDO_KEYS, board_keys, cell_point)
from rules import default_board, play  # noqa: E402

LINES_HORIZONTAL_II = 11


class HelpOnX(GameCase):
    def setUp(self):
        super().setUp()
        self.assertBoard(default_board())

    def show_how_to_play(self, keys=("F1",)):
        self.game.key(*keys)
        self.x.wait_for(self.game.how_to_play_shown, what="How to play")

    def test_f1_shows_how_to_play_over_the_board_and_escape_clears_it(self):
        before = self.game.settled(self.game.grab)
        self.show_how_to_play()
        shown = self.game.settled(self.game.grab)
        self.assertEqual(self.game.board(shown), [[None] * 6] * 6, "every cell covered")
        # Only the board is drawn over: the menu bar and the side panel are as they were.
        self.assertEqual(shown.crop(192, 0, 100, shown.height), before.crop(192, 0, 100,
                                                                             before.height))
        self.game.key("Escape")
        self.assertTrue(self.game.settled(self.game.grab) == before,
                        "the window as it was before, board and count")

    def test_a_press_space_or_return_clears_how_to_play_and_plays_nothing(self):
        # The board takes the keys once it has the focus, its cursor framed on the first cell.
        self.game.key("shift+Tab")
        self.x.wait_for(lambda: self.game.board()[0][0] is None, what="the cursor's frame")
        focused = self.game.settled(self.game.grab)
        for name, clear in (("Return", lambda: self.game.key("Return")),
                            ("Space", lambda: self.game.key("space")),
                            ("a click", lambda: self.game.click_cell(2, 3))):
            with self.subTest(name):
                self.show_how_to_play()
                clear()
                self.assertTrue(self.game.settled(self.game.grab) == focused,
                                "cleared by %s, and no move played" % name)

    def test_the_help_menu_shows_how_to_play(self):
        self.game.open_menu(HELP_MENU, HOW_TO_PLAY_KEYS)
        self.x.wait_for(self.game.how_to_play_shown, what="How to play")
        self.game.key("Escape")
        self.assertBoard(default_board())

    def test_three_clicks_are_undone_to_the_start_and_redone_to_the_end_by_keys(self):
        fresh = self.game.settled(self.game.label)
        board = default_board()
        # Each click seen through before the pointer moves on: a press plays where the pointer
        # is as the game takes it.
        for n, (column, row) in enumerate([(2, 3), (2, 3), (4, 1)]):
            play(board, 1, column, row)
            self.game.click_cell(column, row, SPOTS[n])
            self.assertBoard(board)
        three = self.game.settled(self.game.label)
        self.assertNotEqual(three, fresh)
        # One undo more than there are moves does nothing.
        self.game.key("ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z")
        self.assertBoard(default_board())
        self.assertEqual(self.game.settled(self.game.label), fresh, "the count reads 0 again")
        self.game.key("ctrl+shift+z", "ctrl+shift+z", "ctrl+shift+z", "ctrl+shift+z")
        self.assertBoard(board)
        self.assertEqual(self.game.settled(self.game.label), three)
        # Control+Y redoes as well.
        self.game.key("ctrl+z", "ctrl+z", "ctrl+y", "ctrl+y")
        self.assertBoard(board)
        self.assertEqual(self.game.settled(self.game.label), three)

    def test_a_new_move_after_an_undo_drops_the_redo(self):
        board = default_board()
        self.game.click_cell(2, 3)
        self.game.key("ctrl+z")
        self.assertBoard(default_board())
        self.game.click_cell(4, 1)
        play(board, 1, 4, 1)
        self.game.key("ctrl+shift+z")
        self.assertBoard(board)

    def test_the_file_menu_offers_undo_and_redo_only_while_they_can_act(self):
        board = default_board()
        play(board, 1, 2, 3)
        self.game.click_cell(2, 3)
        self.assertBoard(board)
        self.game.open_menu(FILE_MENU, UNDO_KEYS)
        self.assertBoard(default_board())
        # With nothing left to undo, Undo is greyed: the same keys pass it by to Redo.
        self.game.open_menu(FILE_MENU, UNDO_KEYS)
        self.assertBoard(board)

    def test_undoing_the_winning_move_makes_the_board_playable(self):
        self.game.open_menu(SETTINGS_MENU, board_keys(LINES_HORIZONTAL_II))
        board = as_angles(BOARDS[LINES_HORIZONTAL_II])
        self.assertBoard(board)
        # Rows 0, 2 and 4 point down: two clicks on each turn the cell below it down too. Each
        # cell's clicks are played before the pointer moves on, since a press is played where
        # the pointer is as its pass begins.
        cells = [(column, row) for column in range(6) for row in (0, 2, 4)]
        for column, row in cells:
            play(board, 1, column, row)
            play(board, 1, column, row)
            self.game.clicks([cell_point(column, row, SPOTS[0]),
                              cell_point(column, row, SPOTS[2])])
            wait_idle(self.x, self.game.pid)
        won = self.game.settled(self.game.grab)
        self.assertIn(None, [angle for column in self.game.board(won) for angle in column],
                      "the win message over the board")
        last = cells[-1]
        before_last = as_angles(BOARDS[LINES_HORIZONTAL_II])
        for column, row in cells:
            for n in range(2):
                if (column, row) != last or n == 0:
                    play(before_last, 1, column, row)
        self.game.key("ctrl+z")
        self.assertBoard(before_last)  # every cell readable: the message is gone
        self.game.click_cell(*last, spot=SPOTS[1])
        self.assertTrue(self.game.settled(self.game.grab) == won,
                        "the board played again, and was won again")
        self.game.key("ctrl+z", "ctrl+shift+z")
        self.assertTrue(self.game.settled(self.game.grab) == won, "the redo brings the win back")


if __name__ == "__main__":
    main()
