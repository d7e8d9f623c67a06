#!/usr/bin/env python3
"""A long session on the real game: thousands of clicks in bursts, level and board changes,
About and New, undos and redos, the board checked against the rules after every burst, memory
watched, and every way out. TUMBLET_SOAK_BURSTS sets the length (default suits CI; try 1000) and
TUMBLET_SOAK_SEED the random choices; TUMBLET_SOAK_SHARD=k/n plays the k-th of n
independent sessions (seeds seed + k) that share the bursts between them."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from boards import BOARDS, as_angles  # noqa: E402
from game_case import GameCase, main  # noqa: E402
from layout import (ABOUT_KEYS, FILE_MENU, HELP_MENU, QUIT_KEYS, SETTINGS_MENU,  # noqa: E402
                    SPOTS, board_keys, cell_point)
from rules import default_board, play  # noqa: E402
from xsession import resident_kib  # noqa: E402

BURSTS = int(os.environ.get("TUMBLET_SOAK_BURSTS", "120"))
SEED = int(os.environ.get("TUMBLET_SOAK_SEED", "2026"))
SHARD, SHARDS = (int(n) for n in os.environ.get("TUMBLET_SOAK_SHARD", "0/1").split("/"))
# Each session warms up this many bursts (menus and boxes seen) before memory is measured.
WARM_UP = 10


def instrumented(pid):
    """Whether the game runs under AddressSanitizer, whose quarantine of freed memory makes
    resident size grow by design (its leak check at exit covers that build instead)."""
    with open("/proc/%d/maps" % pid) as maps:
        return "libasan" in maps.read()


def won(board):
    return all(angle == 180 for column in board for angle in column)


class Soak(GameCase):
    def test_a_long_session_plays_by_the_rules_without_growing(self):
        bursts = BURSTS // SHARDS + (1 if SHARD < BURSTS % SHARDS else 0)
        rng = random.Random(SEED + SHARD)
        game = self.game
        layout_id, level, about, box_shown = 0, 1, False, False
        board, clicks, spot = default_board(), 0, None
        undoable, redoable = [], []  # the boards an undo and a redo lead to, the next last
        started_kib = None
        for burst in range(bursts):
            if burst == WARM_UP:
                started_kib = resident_kib(game.pid)
            action = rng.random()
            if action < 0.08:
                level = rng.randint(1, 8)
                game.choose_level(level)
                about, box_shown, board = False, False, as_angles(BOARDS[layout_id])
                undoable, redoable = [], []
            elif action < 0.14:
                layout_id = rng.randrange(12)
                game.open_menu(SETTINGS_MENU, board_keys(layout_id))
                board, box_shown = as_angles(BOARDS[layout_id]), False
                undoable, redoable = [], []
            elif action < 0.18:
                game.open_menu(HELP_MENU, ABOUT_KEYS)
                about = box_shown = True
                self.x.wait_for(game.about_shown, what="the About box")
            elif action < 0.22:
                game.key("ctrl+n")
                # A new game draws over the About box, but the next press still only clears it.
                board, box_shown = as_angles(BOARDS[layout_id]), False
                undoable, redoable = [], []
            elif action < 0.28:
                # A few undos or redos in a row; each that has a move to take draws the board
                # over the About box, which goes with it.
                undo = rng.random() < 0.6
                steps = rng.randint(1, 3)
                game.key(*(["ctrl+z" if undo else "ctrl+shift+z"] * steps))
                source, target = (undoable, redoable) if undo else (redoable, undoable)
                for _ in range(steps):
                    if source:
                        target.append(board)
                        board = source.pop()
                        about = box_shown = False
            else:
                column, row = rng.randrange(6), rng.randrange(6)
                count = rng.randint(1, 4)
                # Distinct spots, the first not where the burst before ended, so that no two
                # presses in a row pair into a double click however fast they come.
                spots = rng.sample([s for s in SPOTS if s != spot], count)
                spot = spots[-1]
                game.clicks([cell_point(column, row, s) for s in spots])
                for _ in range(count):
                    if about:
                        about = box_shown = False  # this press only clears the box
                    elif not won(board):
                        undoable.append([list(c) for c in board])
                        redoable.clear()
                        play(board, level, column, row)
                clicks += count
            if action < 0.22:
                spot = None  # the last press, if any, was on a button or a menu
            if not box_shown:
                self.assertBoard(board)
        ended_kib = resident_kib(game.pid)
        print("\nsoak shard %d/%d: %d bursts, %d clicks, resident %d KiB after warm-up, "
              "%d KiB at the end" % (SHARD, SHARDS, bursts, clicks, started_kib or 0, ended_kib),
              file=sys.stderr)
        if started_kib and not instrumented(game.pid):
            self.assertLessEqual(ended_kib, started_kib + 2048, "resident memory grew")
        game.key("ctrl+q")
        self.assertEqual(game.wait_exit(), 0)

    def test_the_close_box_ends_the_game(self):
        self.assertBoard(default_board())
        # Openbox puts the close box at the right end of its title bar above the window.
        left, top, width, _ = self.x.geometry(self.game.window)
        self.x.run(["xdotool", "mousemove", str(left + width - 9), str(top - 10), "click", "1"])
        self.assertEqual(self.game.wait_exit(), 0)

    def test_a_close_in_the_middle_of_an_animation_ends_the_game(self):
        self.assertBoard(default_board())
        self.game.choose_level(8)
        self.game.click(12, 170)  # a chain of six turns
        # The close comes once the chain has visibly begun.
        start = default_board()
        self.x.wait_for(lambda: self.game.board() != start, what="the chain to begin")
        self.x.run(["wmctrl", "-c", "Tumblet v0.6a"])
        self.assertEqual(self.game.wait_exit(), 0)

    def test_the_quit_item_ends_the_game_after_play(self):
        board = default_board()
        self.game.click(40, 100)
        play(board, 1, 1, 3)
        self.assertBoard(board)
        self.game.open_menu(FILE_MENU, QUIT_KEYS)
        self.assertEqual(self.game.wait_exit(), 0)


if __name__ == "__main__":
    main()
