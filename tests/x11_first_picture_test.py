#!/usr/bin/env python3
"""The first picture of the game's window, caught the moment it maps, is the finished window;
once the game has drawn another, the server never shows the first again by itself."""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main, take  # noqa: E402
from game import Game, GameAssertions  # noqa: E402
from layout import cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import DEADLINE, Picture, XSession  # noqa: E402

WATCHER = take()  # the program that saves the picture a window shows as it maps
COVER = take()  # the program that maps a window over a rectangle and takes it away again
COVER_COLOUR = (255, 0, 255)  # in no picture of the game


class FirstPicture(GameAssertions, unittest.TestCase):
    def test_the_window_maps_showing_menu_bar_panel_and_board(self):
        x = self.enterContext(XSession())  # no window manager: the map is the game's own
        shot = os.path.join(self.enterContext(tempfile.TemporaryDirectory()), "first.ppm")
        watcher = subprocess.Popen([WATCHER, shot], env=x.env, stdout=subprocess.PIPE)
        self.addCleanup(watcher.stdout.close)
        self.addCleanup(watcher.kill)
        self.assertEqual(watcher.stdout.readline(), b"ready\n")
        self.game = self.enterContext(Game(x, BINARY, ASSETS)).show()
        self.assertEqual(watcher.wait(DEADLINE), 0, "no picture at the map")
        with open(shot, "rb") as f:
            first = Picture(f.read())
        self.assertBoard(default_board())
        finished = x.wait_steady(self.game.grab, what="the window's picture to settle")
        self.assertEqual((first.width, first.height), (finished.width, finished.height))
        differing = sum(1 for i in range(0, len(first.data), 3)
                        if first.data[i:i + 3] != finished.data[i:i + 3])
        self.assertEqual(differing, 0, "pixels of the first picture unlike the finished window")

    def test_after_a_move_an_exposure_the_game_cannot_paint_shows_no_start_picture(self):
        # The start picture is the window's X background only for the map: left there, the
        # server would paint it wherever the window is exposed while the game cannot paint
        # (stopped, swapped out, busy), an old board in place of the one the player has.
        x = self.enterContext(XSession())
        self.game = self.enterContext(Game(x, BINARY, ASSETS)).show()
        start = x.wait_steady(self.game.grab, what="the start picture")
        board = default_board()
        play(board, 1, 0, 5)
        self.game.click(*cell_point(0, 5))
        self.assertBoard(board)
        moved = self.game.grab()
        changed = [i for i in range(0, len(start.data), 3)
                   if start.data[i:i + 3] != moved.data[i:i + 3]]
        self.assertTrue(changed, "the move changed the picture")
        os.kill(self.game.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, self.game.pid, signal.SIGCONT)
        left, top, width, height = x.geometry(self.game.window)
        x.run([COVER, str(left), str(top), str(width), str(height), "%02x%02x%02x" % COVER_COLOUR])
        exposed = self.game.grab()
        # Whatever the server shows there now (what the cover left, without a background), it
        # is not the start picture where the move changed it.
        stale = sum(1 for i in changed if exposed.data[i:i + 3] == start.data[i:i + 3])
        self.assertEqual(stale, 0, "pixels of the start picture shown again after the move")
        os.kill(self.game.pid, signal.SIGCONT)
        self.assertEqual(self.game.settled(self.game.grab), moved, "the game paints its own again")


if __name__ == "__main__":
    main()
