#!/usr/bin/env python3
"""The menus, shortcuts and level buttons of the running tumblet, used as a player would."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from rules import default_board, play  # noqa: E402
from game_case import FILE_MENU, HELP_MENU, SETTINGS_MENU, GameCase, main  # noqa: E402
from xsession import MENU_BAR  # noqa: E402
LABEL_BOX = (222, 15, 40, 20)

# The twelve boards in menu order, rows from the top: X solved (down), dot up.
BOARDS = [
    ["......"] * 6,
    ["XXXXXX", "X....X", "X....X", "X....X", "X....X", "XXXXXX"],
    ["......", "......", "..XX..", "..XX..", "......", "......"],
    ["..XX..", ".X..X.", "X....X", "X....X", ".X..X.", "..XX.."],
    ["..XX..", "..XX..", "XXXXXX", "XXXXXX", "..XX..", "..XX.."],
    ["X....X", ".X..X.", "..XX..", "..XX..", ".X..X.", "X....X"],
    [".X.X.X", "X.X.X."] * 3,
    ["X.X.X.", ".X.X.X"] * 3,
    [".X.X.X"] * 6,
    ["X.X.X."] * 6,
    ["......", "XXXXXX"] * 3,
    ["XXXXXX", "......"] * 3,
]


def as_angles(rows):
    return [[180 if rows[r][c] == "X" else 0 for r in range(6)] for c in range(6)]


class MenusOnX(GameCase):
    def setUp(self):
        super().setUp()
        self.assertBoard(default_board())

    def label(self):
        x, y, w, h = LABEL_BOX
        picture = self.x.grab(self.window)
        return [picture.pixel(x + i, MENU_BAR + y + j) for j in range(h) for i in range(w)]

    def test_each_board_of_the_menu_is_dealt(self):
        for index, rows in enumerate(BOARDS):
            # Down to "Boards", into the submenu, then down past the separators to the item.
            self.open_menu(SETTINGS_MENU, "Down", "Right", *(["Down"] * index), "Return")
            self.assertBoard(as_angles(rows))

    def test_a_level_button_starts_a_fresh_game_with_no_moves(self):
        fresh = self.label()
        self.x.click_inner(self.window, 20, 100, settle=0.05)
        board = default_board()
        play(board, 1, 0, 3)
        self.assertBoard(board)
        self.assertNotEqual(self.label(), fresh, "the count moved on")
        self.x.click_inner(self.window, 228, 110, settle=0.05)  # level "4"
        self.assertBoard(default_board())
        self.x.wait_for(lambda: self.label() == fresh, 5)

    def test_the_about_box_comes_from_the_menu_and_goes_with_the_next_press(self):
        self.open_menu(HELP_MENU, "Down", "Return")
        inner = lambda picture, x, y: picture.pixel(x, MENU_BAR + y)
        self.x.wait_for(lambda: inner(self.x.grab(self.window), 47, 52) == (0, 0, 0), 5)
        picture = self.x.grab(self.window)
        self.assertEqual(inner(picture, 176, 123), (0, 0, 0))
        self.assertEqual(inner(picture, 48, 53), (255, 255, 255))
        self.x.click_inner(self.window, 100, 100, settle=0.05)
        self.assertBoard(default_board())  # redrawn, and no turn played

    def test_control_q_quits_with_exit_code_0(self):
        self.x.run(["xdotool", "key", "ctrl+q"])
        self.assertEqual(self.game.wait(10), 0)

    def test_the_quit_item_quits_with_exit_code_0(self):
        self.open_menu(FILE_MENU, "Down", "Down", "Return")
        self.assertEqual(self.game.wait(10), 0)

    def test_control_n_deals_a_new_game_and_other_modifiers_do_not(self):
        self.x.click_inner(self.window, 20, 100, settle=0.05)
        board = default_board()
        play(board, 1, 0, 3)
        self.assertBoard(board)
        for keys in ("ctrl+shift+n", "alt+n", "n"):
            self.x.run(["xdotool", "key", keys])
        time.sleep(0.5)
        self.assertEqual(self.board(), board)
        self.x.run(["xdotool", "key", "ctrl+n"])
        self.assertBoard(default_board())


if __name__ == "__main__":
    main()
