#!/usr/bin/env python3
"""The X server going away under the game, or cutting it off, ends the game with exit code 0:
no crash, no abort, idle or in the middle of a turn's animation."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game, start_long_turn  # noqa: E402
from xsession import XSession  # noqa: E402

# What a crash, a sanitizer or an abort would have written.
CRASH_WORDS = ("Segmentation", "Aborted", "AddressSanitizer", "LeakSanitizer", "runtime error",
               "terminate called")


def kill_server(x, game):
    x.server.kill()
    x.server.wait()


def kill_client(x, game):
    """What xkill and a window manager's kill do: the server closes the game's connection."""
    x.run(["xdotool", "windowkill", game.window])


class DisplayLoss(unittest.TestCase):
    def check_ends_cleanly(self, game, since, name):
        code = game.wait_exit()
        elapsed = time.monotonic() - since
        errors = game.output()
        self.assertEqual(code, 0, errors)
        for word in CRASH_WORDS:
            self.assertNotIn(word, errors)
        print("  %s: ended in %.3f s, exit code %d" % (name, elapsed, code), file=sys.stderr)

    def test_cases(self):
        for name, cut, during_turn in (("server killed while idle", kill_server, False),
                                       ("server killed during a turn", kill_server, True),
                                       ("client killed", kill_client, False),
                                       ("client killed during a turn", kill_client, True)):
            with self.subTest(name), XSession() as x, Game(x, BINARY, ASSETS) as game:
                game.show()
                if during_turn:
                    start_long_turn(game)
                since = time.monotonic()
                cut(x, game)
                self.check_ends_cleanly(game, since, name)


if __name__ == "__main__":
    main()
