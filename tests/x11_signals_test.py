#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP end the game as its Quit item does, with exit code 0: idle, in the
middle of a turn's animation or with a menu open, and at any moment of start-up, also while the
toolkit waits on a display that does not answer; a signal the game was started with ignored
stays ignored."""
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game, GameAssertions, start_long_turn  # noqa: E402
from layout import FILE_MENU, cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import XSession  # noqa: E402

SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def catches(pid, number):
    """True once the process has a handler for the signal (its SigCgt mask in /proc)."""
    with open("/proc/%d/status" % pid) as status:
        mask = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
    return bool(mask >> (number - 1) & 1)


def default_dispositions():
    """Whatever the test runner ignores, the game starts with the signals at their defaults."""
    for number in SIGNALS:
        signal.signal(number, signal.SIG_DFL)


def blocked(pid):
    """True while every thread of the process sleeps."""
    tasks = "/proc/%d/task" % pid
    states = []
    for task in os.listdir(tasks):
        try:
            with open("%s/%s/stat" % (tasks, task)) as stat:
                states.append(stat.read().rsplit(")", 1)[1].split()[0])
        except FileNotFoundError:
            # A thread that ended since the listing: the process is still at work.
            return False
    return all(state == "S" for state in states)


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

    def start_caught(self, number):
        """A game that has just installed its handler for the signal, not yet shown."""
        game = Game(self.x, BINARY, ASSETS, preexec=default_dispositions)
        self.x.wait_for(lambda: game.process.poll() is not None or catches(game.pid, number),
                        what="the game to catch %s" % number.name, poll=0.001)
        return game

    def test_a_signal_at_any_moment_of_start_up_ends_the_game(self):
        # From the moment the handlers are in place: what start-up does then (the display's
        # probe, the toolkit's start, the window, the images) must not swallow the signal.
        for after in (0, 0.005, 0.02, 0.05, 0.1, 0.2):
            for number in SIGNALS:
                with self.subTest(signal=number.name, after=after), \
                        self.start_caught(number) as game:
                    time.sleep(after)
                    since = time.monotonic()
                    game.process.send_signal(number)
                    self.check_ends(game, since, "%s %.3f s into start-up" % (number.name, after))

    def test_a_signal_ends_a_start_up_blocked_on_the_display(self):
        # The X server stops answering while the game starts, so the toolkit waits in a call
        # of its own; the signal ends the game all the same, before the server goes on.
        with self.start_caught(signal.SIGTERM) as game:
            os.kill(self.x.server.pid, signal.SIGSTOP)
            try:
                self.x.wait_for(lambda: blocked(game.pid), what="the game to block")
                since = time.monotonic()
                game.process.send_signal(signal.SIGTERM)
                self.check_ends(game, since, "SIGTERM with the X server stopped")
            finally:
                os.kill(self.x.server.pid, signal.SIGCONT)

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
    main()
