#!/usr/bin/env python3
"""The menus, shortcuts and level buttons of the running tumblet, used as a player would."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from boards import BOARDS, as_angles  # noqa: E402
from game_case import GameCase, main  # noqa: E402
from layout import (ABOUT_KEYS, FILE_MENU, HELP_MENU, NEW_KEYS, QUIT_KEYS,  # noqa: E402
                    SETTINGS_MENU, SPOTS, board_keys)
from rules import default_board, play  # noqa: E402



class MenusOnX(GameCase):
    def setUp(self):
        super().setUp()
        self.assertBoard(default_board())

    def test_each_board_of_the_menu_is_dealt(self):
        for index, rows in enumerate(BOARDS):
            self.game.open_menu(SETTINGS_MENU, board_keys(index))
            self.assertBoard(as_angles(rows))

    def test_a_level_button_starts_a_fresh_game_with_no_moves(self):
        fresh = self.game.label()
        self.game.click_cell(0, 3)
        board = default_board()
        play(board, 1, 0, 3)
        self.assertBoard(board)
        self.assertNotEqual(self.game.settled(self.game.label), fresh, "the count moved on")
        self.game.choose_level(4)
        self.assertBoard(default_board())
        self.assertEqual(self.game.settled(self.game.label), fresh, "the count reads 0 again")

    def test_new_a_board_item_and_the_selected_level_deal_afresh_at_the_level(self):
        # Level 3, so that a click from (1, 3) after each new game shows the level it plays at.
        self.game.choose_level(3)
        fresh_count = self.game.settled(self.game.label)
        deals = [
            ("Control+N", default_board(), lambda: self.game.key("ctrl+n")),
            ("New", default_board(), lambda: self.game.open_menu(FILE_MENU, NEW_KEYS)),
            ("a board item", as_angles(BOARDS[2]),
             lambda: self.game.open_menu(SETTINGS_MENU, board_keys(2))),
            ("the selected level's button", as_angles(BOARDS[2]),
             lambda: self.game.choose_level(3)),
        ]
        for n, (name, board, deal) in enumerate(deals):
            with self.subTest(name):
                deal()
                self.assertBoard(board)
                self.assertEqual(self.game.settled(self.game.label), fresh_count)
                play(board, 3, 1, 3)
                self.game.click_cell(1, 3, SPOTS[n])
                self.assertBoard(board)

    def test_the_about_box_comes_from_the_menu_and_goes_with_the_next_press(self):
        self.game.open_menu(HELP_MENU, ABOUT_KEYS)
        self.x.wait_for(self.game.about_shown, what="the About box")
        self.game.click(100, 100)
        self.assertBoard(default_board())  # redrawn, and no turn played

    def test_control_q_quits_with_exit_code_0(self):
        self.game.key("ctrl+q")
        self.assertEqual(self.game.wait_exit(), 0)

    def test_the_quit_item_quits_with_exit_code_0(self):
        self.game.open_menu(FILE_MENU, QUIT_KEYS)
        self.assertEqual(self.game.wait_exit(), 0)

    def test_control_n_deals_a_new_game_and_other_modifiers_do_not(self):
        board = default_board()
        self.game.click_cell(0, 3)
        play(board, 1, 0, 3)
        self.assertBoard(board)
        self.game.key("ctrl+shift+n", "alt+n", "n")
        # A click after the keys is played after them: once its turn shows, a new game that
        # one of them dealt would show too.
        self.game.click_cell(4, 4)
        play(board, 1, 4, 4)
        self.assertBoard(board)
        self.game.key("ctrl+n")
        self.assertBoard(default_board())

    def boards_submenu_picture(self):
        """Opens Settings, then Boards by keys, and gives the picture of the open submenu once
        it no longer changes; closes both menus again."""
        game, x = self.game, self.x
        game.click_title(SETTINGS_MENU)
        x.wait_for(lambda: game.popups() == 1, what="the Settings menu")
        game.key("Down", "Right")
        x.wait_for(lambda: game.popups() == 2, what="the Boards submenu")
        # The submenu opens to the right of the menu that holds it.
        geometry = max(x.geometry(window) for window in game.popup_windows())
        picture = x.wait_steady(lambda: x.grab_area(*geometry),
                                what="the submenu's picture to settle")
        game.key("Escape", "Escape")
        x.wait_for(lambda: game.popups() == 0, what="the menus to close")
        return picture

    def test_the_board_mark_looks_the_same_before_and_after_a_choice(self):
        at_start = self.boards_submenu_picture()
        self.game.open_menu(SETTINGS_MENU, board_keys(3))  # "Circle"
        circle = self.boards_submenu_picture()
        self.assertEqual((circle.width, circle.height), (at_start.width, at_start.height))
        # Pixel rows that differ, in runs: the mark left one item and came to another, and
        # nothing else in the submenu changed.
        differing = [y for y in range(at_start.height)
                     if at_start.crop(0, y, at_start.width, 1).data
                     != circle.crop(0, y, circle.width, 1).data]
        runs = [y for i, y in enumerate(differing) if i == 0 or differing[i - 1] != y - 1]
        self.assertEqual(len(runs), 2, "rows that changed start at %s" % runs)
        self.game.open_menu(SETTINGS_MENU, board_keys(0))  # "Default" again
        self.assertEqual(self.boards_submenu_picture().data, at_start.data,
                         "the submenu looks as it did at start")


if __name__ == "__main__":
    main()
