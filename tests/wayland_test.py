#!/usr/bin/env python3
"""Under a Wayland session with X at hand the game runs on X, where every frame of its
animation shows; a platform the user chose is left alone. Uses weston's headless backend."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game import Game, GameAssertions  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import DEADLINE, XSession  # noqa: E402

BINARY, ASSETS = sys.argv[1], sys.argv[2]


class WaylandSession(GameAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runtime = tempfile.mkdtemp(prefix="tumblet-wayland-")
        os.chmod(cls.runtime, 0o700)
        cls.compositor = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-tumblet",
             "--idle-time=0"], env=dict(os.environ, XDG_RUNTIME_DIR=cls.runtime),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(cls.runtime, "wayland-tumblet")
        deadline = time.monotonic() + DEADLINE
        while not os.path.exists(socket) and time.monotonic() < deadline:
            time.sleep(0.05)
        assert os.path.exists(socket), "weston did not start"
        cls.x = XSession()
        cls.x.env.update(XDG_RUNTIME_DIR=cls.runtime, WAYLAND_DISPLAY="wayland-tumblet",
                         XDG_SESSION_TYPE="wayland")

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.compositor.terminate()
        cls.compositor.wait(5)
        shutil.rmtree(cls.runtime, ignore_errors=True)

    def test_the_game_prefers_x_and_plays_there(self):
        with Game(self.x, BINARY, ASSETS) as game:
            game.show()
            board = default_board()
            self.assertBoard(board, game)
            game.click(70, 100)
            play(board, 1, 2, 3)
            self.assertBoard(board, game)

    def test_a_chosen_platform_is_kept(self):
        # The client library's protocol log shows the game talking to the compositor itself.
        env = dict(self.x.env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        with Game(self.x, BINARY, ASSETS, env=env) as game:
            self.x.wait_for(lambda: "xdg_toplevel" in game.output(),
                            what="a window of its own on the compositor")
            self.assertIsNone(game.process.poll(), "runs on Wayland itself")
            self.assertIsNone(self.x.find_window(), "and shows nothing on X")

    def test_without_an_x_server_the_game_runs_on_wayland(self):
        for display in (None, ":9999"):  # no X at all, or one that does not answer
            with self.subTest(display=display):
                env = dict(self.x.env, WAYLAND_DEBUG="client")
                env.pop("DISPLAY")
                if display:
                    env["DISPLAY"] = display
                with Game(self.x, BINARY, ASSETS, env=env) as game:
                    self.x.wait_for(lambda: "xdg_toplevel" in game.output(),
                                    what="a window of its own on the compositor")
                    self.assertIsNone(game.process.poll(), "runs on Wayland itself")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
