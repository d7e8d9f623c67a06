#!/usr/bin/env python3
"""A press is played where the pointer is, also when the pointer came back to its last place
while the window was covered or minimised, so that the window system reported no move."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game_case import GameCase, main  # noqa: E402
from idle import wait_idle  # noqa: E402
from layout import cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402

# Cells; at level 1 a click on each turns only the cell above it, a different one for each.
CLICKED, ELSEWHERE, OTHER = (2, 3), (4, 1), (1, 4)
ROUNDS = int(os.environ.get("TUMBLET_STALE_CURSOR_ROUNDS", "3"))


class StaleCursor(GameCase):
    window_manager = True  # covering and minimising are the window manager's business

    def setUp(self):
        super().setUp()
        self.board = default_board()
        self.assertBoard(self.board)

    def settled(self):
        """The game has taken every message so far."""
        wait_idle(self.x, self.game.pid)

    def move_to(self, column, row):
        self.x.run(["xdotool", "mousemove", *map(str, self.game.screen_point(*cell_point(
            column, row)))])

    def visible(self):
        return self.x.find_window() is not None

    def cover(self):
        """Another client's window over the game's whole window, frame included."""
        left, top, width, height = self.x.geometry(self.game.window)
        cover = subprocess.Popen(
            ["xmessage", "-geometry", "%dx%d+%d+%d" % (width + 80, height + 80, left - 40,
                                                       top - 60), "cover"],
            env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = self.x.wait_for(lambda: self.x.find_window("^xmessage$"),
                                what="the covering window")
        c_left, c_top, c_width, c_height = self.x.geometry(found)
        self.assertTrue(c_left <= left and c_top <= top and c_left + c_width >= left + width
                        and c_top + c_height >= top + height, "the game is wholly covered")
        return lambda: (cover.terminate(), cover.wait())

    def minimise(self):
        self.x.run(["xdotool", "windowminimize", "--sync", self.game.window])
        self.x.wait_for(lambda: not self.visible(), what="the window to be minimised")
        return lambda: (self.x.run(["wmctrl", "-i", "-a", self.game.window]),
                        self.x.wait_for(self.visible, what="the window to be restored"))

    def hide_move_and_click(self, hide, target):
        """Clicks CLICKED, hides the window, moves the pointer over ELSEWHERE, shows the window
        again, then clicks target; the board must show exactly the rules' turn at target."""
        self.game.click_cell(*CLICKED)
        play(self.board, 1, *CLICKED)
        self.assertBoard(self.board)
        # Each step waits for the game to have taken its messages: the fault shows only when
        # the pass after the window comes back has sampled the pointer before it moves again.
        show = hide()
        self.settled()
        self.move_to(*ELSEWHERE)
        self.settled()
        show()
        self.settled()
        play(self.board, 1, *target)
        self.game.click_cell(*target)
        self.assertEqual(self.game.settled(self.game.board), self.board, "the turn was played "
                         "where the pointer had been while the window was hidden")

    def test_a_click_at_the_same_pixel_after_the_window_was_covered(self):
        for _ in range(ROUNDS):
            self.hide_move_and_click(self.cover, CLICKED)

    def test_a_click_at_the_same_pixel_after_the_window_was_minimised(self):
        for _ in range(ROUNDS):
            self.hide_move_and_click(self.minimise, CLICKED)

    def test_a_click_at_another_pixel_after_either_way_of_hiding(self):
        for hide in (self.cover, self.minimise):
            self.hide_move_and_click(hide, OTHER)


if __name__ == "__main__":
    main()
