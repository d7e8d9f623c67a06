#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP end the game as its Quit item does, with exit code 0: idle, in the
middle of a turn's animation or with a menu open; a signal the game was started with ignored
stays ignored."""
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game import Game, GameAssertions, start_long_turn  # noqa: E402
from layout import FILE_MENU, cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import XSession  # noqa: E402

BINARY, ASSETS = sys.argv[1], sys.argv[2]
SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def default_dispositions():
    """Whatever the test runner ignores, the game starts with the signals at their defaults."""
    for number in SIGNALS:
        signal.signal(number, signal.SIG_DFL)


class QuitSignals(GameAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def check_ends(self, game, since, name):
        code = game.wait_exit()
        self.assertEqual(code, 0, game.errors())
        print("  %s: ended in %.3f s, exit code %d" % (name, time.monotonic() - since, code),
              file=sys.stderr)

    def bring_to(self, game, state):
        if state == "turn":
            start_long_turn(game)
        elif state == "menu":
            game.click_title(FILE_MENU)
            self.x.wait_for(lambda: game.popups() > 0, what="the File menu to open")

    def test_each_signal_ends_the_game(self):
        for number in SIGNALS:
            for state in ("idle", "turn", "menu"):
                with self.subTest(signal=number.name, state=state), \
                        Game(self.x, BINARY, ASSETS, preexec=default_dispositions) as game:
                    self.bring_to(game.show(), state)
                    since = time.monotonic()
                    game.process.send_signal(number)
                    self.check_ends(game, since, "%s, %s" % (number.name, state))

    def test_a_hang_up_ignored_at_start_is_ignored(self):
        # As under nohup: the game goes on playing, and a later SIGTERM still ends it.
        def ignore_hang_up():
            default_dispositions()
            signal.signal(signal.SIGHUP, signal.SIG_IGN)

        with Game(self.x, BINARY, ASSETS, preexec=ignore_hang_up) as game:
            game.show()
            game.process.send_signal(signal.SIGHUP)
            board = default_board()
            game.click(*cell_point(2, 3))
            play(board, 1, 2, 3)
            self.assertBoard(board, game)
            self.assertIsNone(game.process.poll())
            since = time.monotonic()
            game.process.send_signal(signal.SIGTERM)
            self.check_ends(game, since, "SIGTERM after an ignored SIGHUP")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
