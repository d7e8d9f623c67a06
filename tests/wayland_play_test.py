#!/usr/bin/env python3
"""On a Wayland compositor of its own, the game plays every click as the rules say: weston
nested in a private Xvfb, driven through the X pointer."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import GameAssertions  # noqa: E402
from idle import wait_idle  # noqa: E402
from layout import CELL, cell_point, level_button  # noqa: E402
from rules import default_board, play  # noqa: E402
from weston_session import WESTON_INI, NativeGame, WestonSession  # noqa: E402
from xsession import read_board  # noqa: E402

# Spots in a cell far enough apart never to pair into a double click, and near enough to its
# top-left corner that the pointer's sprite (XCURSOR_SIZE below) stays inside the cell.
POINTER_SPOTS = [(3, 3), (10, 10), (3, 12), (12, 3)]
# No animations either: the output shows the game's window and nothing that moves.
STILL_WESTON_INI = WESTON_INI + ("animation=none\nstartup-animation=none\n"
                                 "close-animation=none\nfocus-animation=none\n")


class WestonGame(NativeGame):
    """The game as a client of the nested compositor, clicked through the X pointer alone."""

    def __init__(self, session, env):
        super().__init__(session, BINARY, ASSETS, env=env)

    def find_board(self, picture):
        """Where the board shows with every cell readable, or None: a board partly drawn or
        partly under the pointer's sprite is not taken for where the board is."""
        at = super().find_board(picture)
        if at is None:
            return None
        board = read_board(self.looks, picture.crop(*at, 6 * CELL, 6 * CELL), top=0)
        return at if all(a is not None for column in board for a in column) else None

    def board(self, picture=None):
        picture = picture or self.session.screen()
        board = super().board(picture)
        if all(angle is None for column in board for angle in column):
            # Not a cell where the board was: it has moved, so it is looked for afresh.
            self.board_at = self.find_board(picture) or self.board_at
        return board

    def screen_point(self, x, y):
        return self.board_at[0] + x, self.board_at[1] + y

    def off_window(self):
        """A point of the compositor's empty background, off the game's window."""
        left, top = self.board_at
        return "20" if left > 400 else "780", "580" if top < 300 else "20"

    def park(self):
        self.x.run(["xdotool", "mousemove", *self.off_window()])


class NativeWaylandPlay(GameAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WestonSession(width=800, height=600, settings=STILL_WESTON_INI)
        cls.x = cls.session.x
        # Weston follows the X pointer by its moves relative to where the pointer last came
        # into weston's window; a pointer already inside when the window appeared leaves
        # weston's pointer off by a constant, and clicks land elsewhere or nowhere. So the
        # pointer enters once more, after the window shows.
        cls.x.run(["xdotool", "mousemove", "1010", "750", "mousemove", "5", "5"])
        # The game sees no X server: it can only be a client of the compositor.
        cls.game_env = dict(cls.session.env, XCURSOR_SIZE="16")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.x.run(["xdotool", "mousemove", "5", "5"])  # clear of wherever the window goes
        self.game = self.enterContext(WestonGame(self.session, self.game_env)).show()
        self.assertBoard(default_board())

    def assertPlayed(self, expected, clicked):
        """Once the game has settled, the board shows the expected angles; the clicked cell,
        which the pointer's sprite covers, is left for the next look (or reads right)."""
        board = self.game.settled(self.game.board)
        column, row = clicked
        if board[column][row] is None:
            board[column][row] = expected[column][row]
        self.assertEqual(board, expected, "the click at %s" % (clicked,))

    def play_clicks(self, level, clicks, from_outside=False):
        """Chooses the level, then clicks the cells, checking the board after each; from
        outside, each click comes into the window from off it once the game is idle."""
        self.game.click(*level_button(level))
        board = default_board()
        self.assertBoard(board)
        for n, (column, row) in enumerate(clicks):
            if from_outside:
                self.game.park()
                self.settled()
            play(board, level, column, row)
            self.game.click(*cell_point(column, row, POINTER_SPOTS[n % len(POINTER_SPOTS)]))
            self.assertPlayed(board, (column, row))
        self.game.park()
        self.assertBoard(board)

    def settled(self):
        """The game has taken every message so far."""
        wait_idle(self.x, self.game.pid)

    def test_clicks_after_the_panel_and_a_level_button_play_as_the_rules_say(self):
        self.game.click(250, 185)  # the panel's empty face
        self.play_clicks(3, [(2, 3), (2, 3), (4, 1), (0, 5)])

    def test_clicks_that_enter_the_window_play_as_the_rules_say(self):
        self.play_clicks(4, [(2, 3), (2, 3), (5, 5), (1, 2)], from_outside=True)

    def test_a_press_that_waits_while_the_pointer_leaves_plays_nothing(self):
        self.game.click(*level_button(8))
        board = default_board()
        self.assertBoard(board)
        # The first click runs a long chain. The second press comes while it animates, and
        # the pointer leaves the window before the loop takes that press: it must play nothing.
        first = self.game.screen_point(*cell_point(0, 5, (3, 3)))
        second = self.game.screen_point(*cell_point(3, 5, (3, 3)))
        self.x.run(["xdotool", "mousemove", *map(str, first), "click", "1"])
        # The first press's pass samples the pointer when it runs, so the pointer stays on the
        # first cell until the chain is seen turning some other cell (the pointer's sprite
        # hides the clicked one).
        self.x.wait_for(lambda: any(
            angle != board[c][r] for c, column in enumerate(self.game.board())
            for r, angle in enumerate(column) if (c, r) != (0, 5)), what="the chain to start")
        self.x.run(["xdotool", "mousemove", *map(str, second), "click", "1",
                    "mousemove", *self.game.off_window()])
        play(board, 8, 0, 5)
        self.assertBoard(board)
        # Once the game idles, the waiting press has had its pass; a later click must play
        # (the pointer stays on it until it has).
        self.settled()
        play(board, 8, 1, 1)
        self.game.click(*cell_point(1, 1, (3, 3)))
        self.assertPlayed(board, (1, 1))
        self.game.park()
        self.assertBoard(board)


if __name__ == "__main__":
    main()
