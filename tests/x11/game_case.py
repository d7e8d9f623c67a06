"""A test case with the real game started afresh under its own X server and window manager."""
import sys
import time
import unittest

from xsession import CellLooks, XSession, read_board

# Menu titles as the default font lays them out, in window coordinates.
FILE_MENU, SETTINGS_MENU, HELP_MENU = (20, 10), (70, 10), (122, 10)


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

    def popups(self):
        """The game's menus that are open: windows of its class besides the main one."""
        found = self.x.run(["xdotool", "search", "--onlyvisible", "--class", "tumblet"],
                           check=False).stdout.split()
        return len(found) - 1

    def open_menu(self, title, *keys):
        """Opens a menu by a click on its title, once it shows, goes through it by keys."""
        left, top, _, _ = self.x.geometry(self.window)
        before = self.popups()
        self.x.run(["xdotool", "mousemove", str(left + title[0]), str(top + title[1]),
                    "click", "1"])
        self.x.wait_for(lambda: self.popups() > before, 5)
        time.sleep(0.05)
        self.x.run(["xdotool", "key", "--delay", "60"] + list(keys))

    def assertBoard(self, expected, seconds=10):
        try:
            self.x.wait_for(lambda: self.board() == expected, seconds)
        except TimeoutError:
            self.assertEqual(self.board(), expected)


def main():
    """Runs the tests of the calling script: binary and asset folder first, then test names."""
    GameCase.binary, GameCase.assets = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
