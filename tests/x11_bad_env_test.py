#!/usr/bin/env python3
"""The game in a hostile working directory and environment: missing, unreadable, odd and huge
image files, closed or broken standard descriptors, platforms it cannot use. It must start at
once, stay playable, draw what it can, or report its start-up error, and exit with code 0."""
import os
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game  # noqa: E402
from xsession import ASSET_NAMES, XSession, read_bmp24, resident_kib  # noqa: E402

FACE_SPOT = (2, 2)  # a pixel of the cell face that no arrow covers
BLACK = (0, 0, 0)  # where no image could be drawn
SIDE = 2048  # the largest square image the game draws
RED_FACE = read_bmp24(os.path.join(ASSETS, "backr.bmp"))  # rows of (r, g, b)
FACE = RED_FACE[FACE_SPOT[1]][FACE_SPOT[0]]  # what the spot shows when the face is drawn


def write_bmp(path, width, height, bpp, rows, palette=b""):
    """A bottom-up bitmap from its stored rows, bottom row first, each already padded."""
    offset = 14 + 40 + len(palette)
    size = sum(len(row) for row in rows)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", offset + size, 0, 0, offset))
        out.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, size, 0, 0,
                              len(palette) // 4, 0))
        out.write(palette)
        for row in rows:
            out.write(row)
START_UP_ERROR = b"Error: Can't open DirectX 7 or later"
# Runs the rest of the command line with standard error closed, or as a pipe without a reader
# (and with writes to such a pipe deadly again, as Python itself ignores them).
STDERR_CLOSED = [sys.executable, "-c", "import os, sys; os.close(2); os.execv(sys.argv[1], "
                 "sys.argv[1:])"]
STDERR_BROKEN = [sys.executable, "-c", "import os, signal, sys; r, w = os.pipe(); os.close(r); "
                 "os.dup2(w, 2); signal.signal(signal.SIGPIPE, signal.SIG_DFL); "
                 "os.execv(sys.argv[1], sys.argv[1:])"]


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

    def play_and_quit(self, expected, as_user=None, spot=FACE_SPOT, env=None, wrapper=()):
        """Starts the game here, waits for the pixel at the spot (of the top-left cell) to be
        the expected colour, clicks a cell and quits with Control+Q."""
        command, env = list(wrapper) + [BINARY], env or self.x.env
        if as_user:
            user = pwd.getpwnam(as_user)
            binary, env = self.reachable_by_anyone(BINARY, env)
            command = ["setpriv", "--reuid", str(user.pw_uid), "--regid", str(user.pw_gid),
                       "--clear-groups", binary]
        with Game(self.x, BINARY, self.folder, env=env, command=command) as game:
            game.show()
            self.assertLess(resident_kib(game.pid), 200 * 1024, "nothing huge was read")
            self.assertEqual(game.settled(lambda: game.inner_pixel(*spot)), expected)
            game.click(40, 100)
            game.key("ctrl+q")
            self.assertEqual(game.wait_exit(), 0, game.errors())

    def test_the_normal_folder_shows_the_red_face(self):
        self.play_and_quit(FACE)

    def test_without_the_arrow_image_red_cells_show_their_face_alone(self):
        os.remove(os.path.join(self.folder, "arrow.bmp"))
        spot = (16, 10)  # inside the arrow's head, were it drawn
        self.play_and_quit(RED_FACE[spot[1]][spot[0]], spot=spot)

    def test_without_a_display_the_error_is_reported_and_the_exit_code_is_0(self):
        for display in ({}, {"DISPLAY": ":9999"}):
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            env.pop("QT_QPA_PLATFORM", None)
            env.update(display)
            done = subprocess.run([BINARY], cwd=self.folder, env=env, capture_output=True,
                                  timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr.decode()[-2000:])
            self.assertIn(START_UP_ERROR, done.stderr)

    def without_runtime_dir(self):
        """The session's environment without XDG_RUNTIME_DIR, so that Qt warns at start-up."""
        return {k: v for k, v in self.x.env.items() if k != "XDG_RUNTIME_DIR"}

    def test_with_standard_error_closed_the_display_stream_stays_clean(self):
        self.play_and_quit(FACE, env=self.without_runtime_dir(), wrapper=STDERR_CLOSED)

    def test_standard_error_without_a_reader_does_not_kill_the_game(self):
        self.play_and_quit(FACE, env=self.without_runtime_dir(), wrapper=STDERR_BROKEN)

    def platform_env(self, changes, unset=()):
        """The session's environment with changes, and a runtime folder with no compositor."""
        runtime = tempfile.mkdtemp(prefix="tumblet-runtime-")
        self.addCleanup(shutil.rmtree, runtime, True)
        env = dict(self.x.env, XDG_RUNTIME_DIR=runtime)
        for name in unset:
            env.pop(name, None)
        env.update(changes)
        return env

    def test_an_unusable_platform_choice_reports_the_start_up_error(self):
        dead_x = {"DISPLAY": ":9999"}
        cases = [
            ({"QT_QPA_PLATFORM": "bogus"}, ()),
            ({"QT_QPA_PLATFORM": " xcb"}, ()),  # a name with a blank names no platform
            ({"QT_QPA_PLATFORM": ":"}, ()),
            ({"QT_QPA_PLATFORM": ";"}, ()),
            ({"QT_QPA_PLATFORM": "eglfs"}, ()),
            ({"QT_QPA_PLATFORM": "linuxfb"}, ()),
            ({"QT_QPA_PLATFORM": "offscreen"}, ()),  # these three run, but show no window
            ({"QT_QPA_PLATFORM": "minimal"}, ()),
            ({"QT_QPA_PLATFORM": "vnc"}, ()),
            ({"QT_QPA_PLATFORM": "wayland"}, ()),  # no compositor
            ({"QT_QPA_PLATFORM": "wayland-egl"}, ()),
            (dict(dead_x, QT_QPA_PLATFORM="wayland;xcb"), ()),
            (dict(dead_x, QT_QPA_PLATFORM="xcb;offscreen"), ()),
            (dict(dead_x, QT_QPA_PLATFORM="XCB"), ()),
            ({"WAYLAND_DISPLAY": "nonexistent"}, ("DISPLAY",)),
            ({"WAYLAND_DISPLAY": "/nonexistent/wayland-0"}, ("DISPLAY",)),
            ({"QT_QPA_PLATFORM": "wayland"}, ("DISPLAY",)),
            ({}, ("DISPLAY", "XDG_RUNTIME_DIR")),
        ]
        for changes, unset in cases:
            with self.subTest(changes=changes, unset=unset):
                done = subprocess.run([BINARY], cwd=self.folder, capture_output=True,
                                      env=self.platform_env(changes, unset), timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr.decode()[-2000:])
                self.assertIn(START_UP_ERROR, done.stderr)

    def test_a_usable_platform_in_the_choice_is_the_one_used(self):
        # Qt reads names in any case; a platform passed over leaves the next one to run.
        for choice in ("XCB", "xcb;offscreen", "bogus;xcb", "wayland;xcb", "xcb:"):
            with self.subTest(choice=choice):
                self.play_and_quit(FACE, env=self.platform_env({"QT_QPA_PLATFORM": choice}))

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

    def test_an_image_at_the_size_bound_is_drawn(self):
        """A 32-bit square of the largest size, with the red face in its top-left corner."""
        def largest(path):
            blank = bytes(4 * SIDE)
            top = [b"".join(bytes((b, g, r, 0)) for r, g, b in RED_FACE[y])
                   + bytes(4 * (SIDE - 32))
                   for y in range(32)]
            write_bmp(path, SIDE, SIDE, 32, [blank] * (SIDE - 32) + top[::-1])
        self.replace("backr.bmp", largest)
        self.play_and_quit(FACE)

    def test_images_past_the_pixel_bound_are_refused_before_decoding(self):
        """1-bit images of about 1 MB each, which would decode to 33 MB each: every image but
        the red arrow, whose drawing shows that start-up is over."""
        def wide(path):
            white = struct.pack("<II", 0, 0xFFFFFF)
            write_bmp(path, 8000, 1040, 1, [b"\xFF" * 1000] * 1040, palette=white)
        for name in ASSET_NAMES:
            if name != "arrow.bmp":
                self.replace(name, wide)
        with Game(self.x, BINARY, self.folder) as game:
            game.show()
            cell = lambda picture: [game.inner_pixel(x, y, picture)
                                    for y in range(32) for x in range(32)]
            self.x.wait_for(lambda: any(p != BLACK for p in cell(game.grab())),
                            what="the red arrow in the top-left cell")
            self.assertEqual(game.inner_pixel(*FACE_SPOT), BLACK)
            self.assertLess(resident_kib(game.pid), 100 * 1024, "no huge image was decoded")
            game.click(40, 100)
            game.key("ctrl+q")
            self.assertEqual(game.wait_exit(), 0, game.errors())

    def test_an_unreadable_file(self):
        os.chmod(os.path.join(self.folder, "backr.bmp"), 0)
        # Root reads whatever the mode says, so run as an ordinary user then.
        user = "nobody" if os.geteuid() == 0 else None
        self.play_and_quit(BLACK, as_user=user)


if __name__ == "__main__":
    main()
