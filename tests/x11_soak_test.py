#!/usr/bin/env python3
"""A long session on the real game: thousands of clicks in bursts, level and board changes,
About and New, the board checked against the rules after every burst, memory watched, and
every way out. TUMBLET_SOAK_BURSTS sets the length (default suits CI; try 1000)."""
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from rules import default_board, play  # noqa: E402
from game_case import FILE_MENU, HELP_MENU, SETTINGS_MENU, GameCase, main  # noqa: E402
from x11_menus_test import BOARDS, as_angles  # noqa: E402
from xsession import CELL, MENU_BAR, resident_kib  # noqa: E402
BURSTS = int(os.environ.get("TUMBLET_SOAK_BURSTS", "120"))
SEED = int(os.environ.get("TUMBLET_SOAK_SEED", "2026"))
LEVEL_Y = [65 + 15 * k for k in range(8)]
# Presses in one cell this far apart never pair into a double click, however fast.
SPOTS = [(4, 4), (16, 16), (27, 27), (27, 4), (4, 27)]



def instrumented(pid):
    """Whether the game runs under AddressSanitizer, whose quarantine of freed memory makes
    resident size grow by design (its leak check at exit covers that build instead)."""
    with open("/proc/%d/maps" % pid) as maps:
        return "libasan" in maps.read()


def won(board):
    return all(angle == 180 for column in board for angle in column)


class Soak(GameCase):
    def setUp(self):
        super().setUp()
        self.left, self.top, _, _ = self.x.geometry(self.window)

    def xdotool(self, *words):
        self.x.run(["xdotool"] + [str(w) for w in words])

    def at(self, x, y):
        """Screen position of inner-area coordinates below the menu bar."""
        return self.left + x, self.top + MENU_BAR + y

    def test_a_long_session_plays_by_the_rules_without_growing(self):
        rng = random.Random(SEED)
        layout, level, about, box_shown = 0, 1, False, False
        board, clicks = default_board(), 0
        started_kib = None
        for burst in range(BURSTS):
            if burst == 10:
                started_kib = resident_kib(self.game.pid)  # once menus and boxes were seen
            action = rng.random()
            if action < 0.08:
                level = rng.randint(1, 8)
                time.sleep(0.5)
                self.xdotool("mousemove", *self.at(228, LEVEL_Y[level - 1]), "click", 1)
                about, box_shown, board = False, False, as_angles(BOARDS[layout])
            elif action < 0.14:
                layout = rng.randrange(12)
                self.open_menu(SETTINGS_MENU, "Down", "Right", *(["Down"] * layout), "Return")
                board, box_shown = as_angles(BOARDS[layout]), False
            elif action < 0.18:
                self.open_menu(HELP_MENU, "Down", "Return")
                about = box_shown = True
                time.sleep(0.3)
            elif action < 0.22:
                self.xdotool("key", "ctrl+n")
                # A new game draws over the About box, but the next press still only clears it.
                board, box_shown = as_angles(BOARDS[layout]), False
            else:
                column, row = rng.randrange(6), rng.randrange(6)
                count = rng.randint(1, 4)
                words = []
                for spot in rng.sample(SPOTS, count):
                    x, y = self.at(CELL * column + spot[0], CELL * row + spot[1])
                    words += ["mousemove", x, y, "click", 1]
                time.sleep(0.5)  # no double click with the burst before
                self.xdotool(*words)
                for _ in range(count):
                    if about:
                        about = box_shown = False  # this press only clears the box
                    elif not won(board):
                        play(board, level, column, row)
                clicks += count
            if not box_shown:
                self.assertBoard(board, 10 + 1.3 * 4)
        ended_kib = resident_kib(self.game.pid)
        print("\nsoak: %d bursts, %d clicks, resident %d KiB after warm-up, %d KiB at the end"
              % (BURSTS, clicks, started_kib or 0, ended_kib), file=sys.stderr)
        if started_kib and not instrumented(self.game.pid):
            self.assertLessEqual(ended_kib, started_kib + 2048, "resident memory grew")
        self.xdotool("key", "ctrl+q")
        self.assertEqual(self.game.wait(10), 0)

    def test_the_close_box_ends_the_game(self):
        self.assertBoard(default_board(), 10)
        # Openbox puts the close box at the right end of its title bar above the window.
        _, _, width, _ = self.x.geometry(self.window)
        self.xdotool("mousemove", self.left + width - 9, self.top - 10, "click", 1)
        self.assertEqual(self.game.wait(10), 0)

    def test_a_close_in_the_middle_of_an_animation_ends_the_game(self):
        self.assertBoard(default_board(), 10)
        self.xdotool("mousemove", *self.at(228, LEVEL_Y[7]), "click", 1)
        time.sleep(0.6)
        self.xdotool("mousemove", *self.at(12, 170), "click", 1)  # a chain of six turns
        time.sleep(0.3)
        self.x.run(["wmctrl", "-c", "Tumblet v0.6a"])
        self.assertEqual(self.game.wait(10), 0)

    def test_the_quit_item_ends_the_game_after_play(self):
        self.xdotool("mousemove", *self.at(40, 100), "click", 1)
        time.sleep(0.5)
        self.open_menu(FILE_MENU, "Down", "Down", "Return")
        self.assertEqual(self.game.wait(10), 0)


if __name__ == "__main__":
    main()
