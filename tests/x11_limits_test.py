#!/usr/bin/env python3
"""The game at the edges of the machine. Under tight limits on threads (as an ordinary user, whom
they bind), stack, open files and address space, it either shows its window, plays and ends
with exit code 0, or reports its start-up error, names the limit and ends with exit code 0: no
crash and no hang. A soft limit that is too low is raised where the hard one allows, and the
game runs. On a display it cannot draw on (8-bit, colour-mapped visuals) it reports its
start-up error instead of a black window; odd but drawable depths keep working."""
import os
import pwd
import resource
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game  # noqa: E402
from layout import cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import ASSET_NAMES, XSession, read_bmp24  # noqa: E402

START_UP_ERROR = "Error: Can't open DirectX 7 or later"
KIB = 1024
MIB = 1024 * KIB
FACE_SPOT = (2, 2)  # a pixel of the top-left cell's face that no arrow covers
FACE = read_bmp24(os.path.join(ASSETS, "backr.bmp"))[FACE_SPOT[1]][FACE_SPOT[0]]
# A bounded address space once failed 2 starts in 20 (the platform plugin's libraries found no
# room while a helper thread's stack and heap took theirs); this many starts catch that often.
BOUNDED_STARTS = 12


def sanitized(binary):
    """Whether the binary carries AddressSanitizer, which cannot start under a bounded address
    space (it reserves terabytes for its shadow memory)."""
    with open(binary, "rb") as program:
        return b"__asan_init" in program.read()


def unused_uid():
    """A user id that no process runs as and no account names, so that the limit on a user's
    threads counts this game's alone, whatever else runs on the machine."""
    in_use = set()
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                in_use.add(os.stat("/proc/" + entry).st_uid)
            except FileNotFoundError:
                pass
    uid = 200000 + os.getpid() % 100000
    while True:
        try:
            pwd.getpwuid(uid)
        except KeyError:
            if uid not in in_use:
                return uid
        uid += 1


class Limits(unittest.TestCase):
    """The game started as a user of its own (when the test runs as root) under the limits."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.root = os.geteuid() == 0
        # Binary and images where any user reaches them: the build tree may lie below folders
        # closed to others.
        cls.shelf = tempfile.mkdtemp(prefix="tumblet-limits-")
        os.chmod(cls.shelf, 0o755)
        cls.binary = shutil.copy(BINARY, cls.shelf)
        cls.folder = os.path.join(cls.shelf, "assets")
        os.mkdir(cls.folder)
        for name in ASSET_NAMES:
            shutil.copy(os.path.join(ASSETS, name), cls.folder)
        cls.env = {k: v for k, v in cls.x.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        options = cls.env.get("LSAN_OPTIONS", "")
        for part in options.split(":"):
            if part.startswith("suppressions="):
                moved = shutil.copy(part.split("=", 1)[1], cls.shelf)
                cls.env["LSAN_OPTIONS"] = options.replace(part, "suppressions=" + moved)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        shutil.rmtree(cls.shelf, ignore_errors=True)

    def start(self, limits):
        """The game under limits, {resource: (soft, hard)}, set in the child before it becomes
        the game's user, so that the hard limits bind that user as they would at a log-in. Each
        start has a user of its own, whom nothing left from an earlier one counts against."""
        uid = unused_uid() if self.root else os.getuid()
        env = dict(self.env)
        for name, variable in (("home", "HOME"), ("runtime", "XDG_RUNTIME_DIR")):
            path = tempfile.mkdtemp(prefix=name + "-", dir=self.shelf)
            os.chown(path, uid, uid)
            env[variable] = path
        if resource.RLIMIT_NPROC in limits and "ASAN_OPTIONS" in env:
            # LeakSanitizer's check at the end needs a thread of its own, which the limit on
            # threads leaves no room for; that build's other tests check for leaks.
            env["ASAN_OPTIONS"] += ":detect_leaks=0"

        def limit():
            for which, values in limits.items():
                resource.setrlimit(which, values)
        command = [self.binary]
        if self.root:
            command = ["setpriv", "--reuid", str(uid), "--regid", str(uid),
                       "--clear-groups"] + command
        return Game(self.x, self.binary, self.folder, env=env, command=command, preexec=limit)

    def assertPlays(self, limits):
        """The window shows the first board, a click plays by the rules, Control+Q ends the
        game with exit code 0."""
        with self.start(limits) as game:
            game.show()
            self.assertEqual(game.settled(game.board), default_board(), game.errors())
            game.click(*cell_point(0, 5))
            expected = default_board()
            play(expected, 1, 0, 5)
            self.assertEqual(game.settled(game.board), expected)
            game.key("ctrl+q")
            self.assertEqual(game.wait_exit(), 0, game.errors())

    def assertRefused(self, limits, causes):
        """The game ends by itself with exit code 0, having reported its start-up error and
        named what stood in its way: one of causes (a string, or a tuple of them)."""
        with self.start(limits) as game:
            self.assertEqual(game.wait_exit(), 0, game.errors())
            self.assertIn(START_UP_ERROR, game.output())
            causes = (causes,) if isinstance(causes, str) else causes
            self.assertTrue(any(cause in game.output() for cause in causes), game.errors())

    def need_root(self):
        if not self.root:
            self.skipTest("the limit on a user's threads counts all that user's processes; "
                          "a user of the test's own needs root")

    def test_too_few_threads_give_the_start_up_error(self):
        # Qt needs two threads besides the main one: its X event reader and its D-Bus thread,
        # which its accessibility bridge waits on for ever where it cannot start.
        self.need_root()
        for processes in (1, 2):
            with self.subTest(processes=processes):
                self.assertRefused({resource.RLIMIT_NPROC: (processes, processes)}, "ulimit -u")

    def test_threads_enough_for_the_toolkit_alone_play(self):
        # No room for the font set-up's helper thread besides: that work is done in line.
        self.need_root()
        self.assertPlays({resource.RLIMIT_NPROC: (3, 3)})

    def test_too_small_a_stack_gives_the_start_up_error(self):
        # Both overran in fontconfig's set-up or in Qt's font hinting on the main thread.
        for kib in (64, 80):
            with self.subTest(kib=kib):
                self.assertRefused({resource.RLIMIT_STACK: (kib * KIB, kib * KIB)}, "ulimit -s")

    def test_a_small_soft_stack_limit_is_raised(self):
        self.assertPlays({resource.RLIMIT_STACK: (64 * KIB, 8 * MIB)})

    def test_a_small_stack_for_threads_leaves_the_main_one_enough(self):
        # Threads get 256 KiB by default here, which the helper thread is not given to use.
        self.assertPlays({resource.RLIMIT_STACK: (256 * KIB, 256 * KIB)})

    def test_too_few_files_give_the_start_up_error(self):
        for files in (8, 30):
            with self.subTest(files=files):
                self.assertRefused({resource.RLIMIT_NOFILE: (files, files)}, "ulimit -n")

    def test_a_small_soft_file_limit_is_raised(self):
        self.assertPlays({resource.RLIMIT_NOFILE: (8, 4096)})

    def test_a_bounded_address_space_starts_every_time(self):
        if sanitized(BINARY):
            self.skipTest("AddressSanitizer cannot run in a bounded address space")
        bound = 150 * MIB
        for start in range(BOUNDED_STARTS):
            with self.subTest(start=start), self.start({resource.RLIMIT_AS: (bound, bound)}) \
                    as game:
                game.show()
                self.assertEqual(game.settled(lambda: game.inner_pixel(*FACE_SPOT)), FACE)
                game.click(40, 100)
                game.key("ctrl+q")
                self.assertEqual(game.wait_exit(), 0, game.errors())

    def test_too_small_an_address_space_gives_the_start_up_error(self):
        # Too small for the game's libraries and heap: Qt's threads, its X plugin or any
        # allocation after them would fail, with a hang, an abort or a crash.
        if sanitized(BINARY):
            self.skipTest("AddressSanitizer cannot run in a bounded address space")
        for mib in (80, 100, 127):
            with self.subTest(mib=mib):
                bound = mib * MIB
                self.assertRefused({resource.RLIMIT_AS: (bound, bound)}, "ulimit -v")

    def test_a_small_soft_address_space_limit_is_raised(self):
        if sanitized(BINARY):
            self.skipTest("AddressSanitizer cannot run in a bounded address space")
        self.assertPlays({resource.RLIMIT_AS: (80 * MIB, resource.RLIM_INFINITY)})


class Displays(unittest.TestCase):
    """Each case on an X server of its own, of the depth and default visual class given."""

    def test_a_colour_mapped_display_gives_the_start_up_error(self):
        # Xvfb's -cc picks the class of the default visual: PseudoColor and StaticColor windows
        # come of these, and no 8-bit visual is one Qt's painting has a pixel format for.
        for server_args in ((), ("-cc", "2"), ("-cc", "4")):
            with self.subTest(server_args=server_args), \
                    XSession(screen="1024x768x8", server_args=server_args) as x, \
                    Game(x, BINARY, ASSETS) as game:
                self.assertEqual(game.wait_exit(), 0, game.errors())
                self.assertIn(START_UP_ERROR, game.output())
                self.assertNotIn("QPainter", game.output(), "nothing was painted in vain")

    def test_odd_drawable_depths_show_and_play(self):
        for depth in (15, 16, 30):
            with self.subTest(depth=depth), XSession(screen="1024x768x%d" % depth) as x, \
                    Game(x, BINARY, ASSETS) as game:
                game.show()
                # Fewer bits a channel round the face's colour down, never to black.
                pixel = game.settled(lambda: game.inner_pixel(*FACE_SPOT))
                self.assertTrue(all(abs(a - b) <= 8 for a, b in zip(pixel, FACE)), pixel)
                game.click(40, 100)
                game.key("ctrl+q")
                self.assertEqual(game.wait_exit(), 0, game.errors())


if __name__ == "__main__":
    main()
