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
from rules import default_board, play  # noqa: E402
from xsession import CellLooks, XSession, read_board  # noqa: E402

BINARY, ASSETS = sys.argv[1], sys.argv[2]


class WaylandSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runtime = tempfile.mkdtemp(prefix="tumblet-wayland-")
        os.chmod(cls.runtime, 0o700)
        cls.compositor = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-tumblet",
             "--idle-time=0"], env=dict(os.environ, XDG_RUNTIME_DIR=cls.runtime),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(cls.runtime, "wayland-tumblet")
        deadline = time.monotonic() + 10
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
        game, window = self.x.start_game(BINARY, ASSETS)
        try:
            looks = CellLooks(ASSETS)
            board = default_board()
            shows = lambda: read_board(looks, self.x.grab(window)) == board
            self.x.wait_for(shows, 10)
            self.x.click_inner(window, 70, 100, settle=0.05)
            play(board, 1, 2, 3)
            self.x.wait_for(shows, 10)
        finally:
            game.kill()
            game.wait()
            game.stderr.close()

    def test_a_chosen_platform_is_kept(self):
        # The client library's protocol log shows the game talking to the compositor itself.
        env = dict(self.x.env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        game = subprocess.Popen([BINARY], cwd=ASSETS, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        try:
            time.sleep(2)
            self.assertIsNone(game.poll(), "runs on Wayland itself")
            self.assertIsNone(self.x.find_window(), "and shows nothing on X")
        finally:
            game.kill()
            log = game.communicate()[1].decode(errors="replace")
        self.assertIn("xdg_toplevel", log, "a window of its own on the compositor")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
