#!/usr/bin/env python3
"""The first picture of the game's window, caught the moment it maps, is the finished window."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main, take  # noqa: E402
from game import Game, GameAssertions  # noqa: E402
from rules import default_board  # noqa: E402
from xsession import DEADLINE, Picture, XSession  # noqa: E402

WATCHER = take()  # the program that saves the picture a window shows as it maps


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


if __name__ == "__main__":
    main()
