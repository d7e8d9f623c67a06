"""A test case with the real game started afresh, under its own X server and window manager."""
import unittest

from arguments import ASSETS, BINARY, main  # noqa: F401 (main: what a test script runs)
from game import GameAssertions, game_session


class GameCase(GameAssertions, unittest.TestCase):
    binary, assets = BINARY, ASSETS
    window_manager = True
    env = None  # what the game's environment has besides the X server's

    def setUp(self):
        self.game = self.enterContext(game_session(
            self.binary, self.assets, window_manager=self.window_manager, env=self.env))
        self.x = self.game.x
