"""A test case with the real game started afresh under its own X server and window manager."""
import sys
import unittest

from xsession import CellLooks, XSession, read_board


class GameCase(unittest.TestCase):
    binary = None  # set by main() from the command line
    assets = None

    def setUp(self):
        self.x = XSession(window_manager=True)
        self.looks = CellLooks(self.assets)
        self.game, self.window = self.x.start_game(self.binary, self.assets)
        self.x.run(["xdotool", "windowactivate", "--sync", self.window])

    def tearDown(self):
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.game.stderr.close()
        self.x.close()

    def board(self):
        return read_board(self.looks, self.x.grab(self.window))

    def assertBoard(self, expected, seconds=10):
        try:
            self.x.wait_for(lambda: self.board() == expected, seconds)
        except TimeoutError:
            self.assertEqual(self.board(), expected)


def main():
    """Runs the tests of the calling script: binary and asset folder first, then test names."""
    GameCase.binary, GameCase.assets = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
