#!/usr/bin/env python3
"""The game in a hostile working directory: missing, unreadable, odd and huge image files.
It must start at once, stay playable, draw what it can and exit with code 0."""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game import Game  # noqa: E402
from xsession import ASSET_NAMES, XSession, read_bmp24, resident_kib  # noqa: E402

BINARY, ASSETS = sys.argv[1], sys.argv[2]
FACE_SPOT = (2, 2)  # a pixel of the cell face that no arrow covers
BLACK = (0, 0, 0)  # where no image could be drawn


class BadEnvironment(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession(window_manager=True)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tumblet bad ")
        os.chmod(self.folder, 0o755)
        for name in ASSET_NAMES:
            shutil.copy(os.path.join(ASSETS, name), self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def replace(self, name, make):
        path = os.path.join(self.folder, name)
        os.remove(path)
        make(path)

    def reachable_by_anyone(self, binary, env):
        """A copy of the binary, and of a leak suppression file it is told to read, in a
        folder any user may enter: the build tree may lie below folders closed to others.
        The folder's name has no blank, which the sanitizers' option lists cannot hold."""
        shelf = tempfile.mkdtemp(prefix="tumblet-bin-")
        os.chmod(shelf, 0o755)
        self.addCleanup(shutil.rmtree, shelf, True)
        copy = shutil.copy(binary, shelf)
        env = dict(env)
        options = env.get("LSAN_OPTIONS", "")
        for part in options.split(":"):
            if part.startswith("suppressions="):
                moved = shutil.copy(part.split("=", 1)[1], shelf)
                env["LSAN_OPTIONS"] = options.replace(part, "suppressions=" + moved)
        return copy, env

    def play_and_quit(self, expected, as_user=None, spot=FACE_SPOT):
        """Starts the game here, waits for the pixel at the spot (of the top-left cell) to be
        the expected colour, clicks a cell and quits with Control+Q."""
        command, env = [BINARY], self.x.env
        if as_user:
            user = pwd.getpwnam(as_user)
            binary, env = self.reachable_by_anyone(BINARY, env)
            command = ["setpriv", "--reuid", str(user.pw_uid), "--regid", str(user.pw_gid),
                       "--clear-groups", binary]
        with Game(self.x, BINARY, self.folder, env=env, command=command) as game:
            game.show()
            self.assertLess(resident_kib(game.pid), 200 * 1024, "nothing huge was read")
            shown = lambda: game.inner_pixel(*spot)
            try:
                self.x.wait_for(lambda: shown() == expected, what="the expected colour")
            except TimeoutError:
                self.assertEqual(shown(), expected)
            game.click(40, 100)
            game.key("ctrl+q")
            self.assertEqual(game.wait_exit(), 0, game.errors())

    def test_the_normal_folder_shows_the_red_face(self):
        face = read_bmp24(os.path.join(ASSETS, "backr.bmp"))[FACE_SPOT[1]][FACE_SPOT[0]]
        self.play_and_quit(face)

    def test_without_the_arrow_image_red_cells_show_their_face_alone(self):
        os.remove(os.path.join(self.folder, "arrow.bmp"))
        face = read_bmp24(os.path.join(ASSETS, "backr.bmp"))[10][16]
        self.play_and_quit(face, spot=(16, 10))  # inside the arrow's head, were it drawn

    def test_without_a_display_the_error_is_reported_and_the_exit_code_is_0(self):
        for display in ({}, {"DISPLAY": ":9999"}):
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            env.pop("QT_QPA_PLATFORM", None)
            env.update(display)
            done = subprocess.run([BINARY], cwd=self.folder, env=env, capture_output=True,
                                  timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr.decode()[-2000:])
            self.assertIn(b"Error: Can't open DirectX 7 or later", done.stderr)

    def test_no_image_files_at_all(self):
        for name in ASSET_NAMES:
            os.remove(os.path.join(self.folder, name))
        self.play_and_quit(BLACK)

    def test_a_folder_named_like_an_image(self):
        self.replace("backr.bmp", os.mkdir)
        self.play_and_quit(BLACK)

    def test_a_fifo_named_like_an_image_does_not_hang_start_up(self):
        self.replace("backr.bmp", os.mkfifo)
        self.play_and_quit(BLACK)

    def test_a_huge_file_is_not_read(self):
        def huge(path):
            shutil.copy(os.path.join(ASSETS, "backr.bmp"), path)
            os.truncate(path, 8 << 30)  # sparse: 8 GiB that cost no disk
        self.replace("backr.bmp", huge)
        self.play_and_quit(BLACK)

    def test_an_unreadable_file(self):
        os.chmod(os.path.join(self.folder, "backr.bmp"), 0)
        # Root reads whatever the mode says, so run as an ordinary user then.
        user = "nobody" if os.geteuid() == 0 else None
        self.play_and_quit(BLACK, as_user=user)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
