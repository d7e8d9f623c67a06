"""A test case with the real game started afresh, under its own X server and window manager."""
import sys
import unittest

from game import GameAssertions, game_session


class GameCase(GameAssertions, unittest.TestCase):
    binary = None  # set by main() from the command line
    assets = None
    window_manager = True
    env = None  # what the game's environment has besides the X server's

    def setUp(self):
        self.game = self.enterContext(game_session(
            self.binary, self.assets, window_manager=self.window_manager, env=self.env))
        self.x = self.game.x


def main():
    """Runs the tests of the calling script: binary and asset folder first, then test names."""
    GameCase.binary, GameCase.assets = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
