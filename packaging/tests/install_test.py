#!/usr/bin/env python3
"""An install into a DESTDIR with a space in it: the files land where they belong, the manual
page reads, and the installed launcher, started from "/", shows the Default board drawn from the
installed images. An install under a prefix of a user's own: `man tumblet` finds its page, and
scripts/uninstall.sh removes it again, and only it."""
import gzip
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "x11"))
from game import Game, GameAssertions  # noqa: E402
from xsession import XSession  # noqa: E402

UNINSTALL = os.path.join(HERE, "..", "..", "scripts", "uninstall.sh")
BUILD, ASSETS, IMAGES = sys.argv[1], sys.argv[2], sys.argv[3:]
APP = "org.norvik.Tumblet"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
EXPECTED = sorted(
    ["games/tumblet", "libexec/tumblet/tumblet",
     "share/applications/%s.desktop" % APP, "share/metainfo/%s.metainfo.xml" % APP,
     "share/icons/hicolor/scalable/apps/%s.svg" % APP, "share/man/man6/tumblet.6.gz",
     "share/doc/tumblet/copyright", "share/doc/tumblet/changelog.Debian.gz"]
    + ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP) for s in ICON_SIZES]
    + ["share/games/tumblet/" + name for name in IMAGES])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files_below(root):
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, _, names in os.walk(root) for name in names)


class InstalledGame(GameAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.mkdtemp(prefix="tumblet dest ")
        env = dict(os.environ, DESTDIR=cls.destdir)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", "/usr"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        cls.usr = os.path.join(cls.destdir, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir)

    def test_installs_exactly_the_game_files(self):
        self.assertEqual(files_below(self.usr), EXPECTED)
        for name in IMAGES:
            self.assertEqual(read(os.path.join(self.usr, "share/games/tumblet", name)),
                             read(os.path.join(ASSETS, name)), name)
        for path in EXPECTED:
            mode = stat.S_IMODE(os.stat(os.path.join(self.usr, path)).st_mode)
            runs = path.startswith(("games/", "libexec/"))
            self.assertEqual(oct(mode), oct(0o755 if runs else 0o644), path)

    def test_manual_page_is_compressed_without_a_time_stamp(self):
        packed = read(os.path.join(self.usr, "share/man/man6/tumblet.6.gz"))
        self.assertEqual(packed[4:8], bytes(4), "gzip header keeps a time stamp")
        self.assertEqual(gzip.decompress(packed),
                         read(os.path.join(HERE, "..", "tumblet.6")))

    def test_manual_page_reads_as_man_shows_it(self):
        shown = subprocess.run(["man", "--manpath", os.path.join(self.usr, "share/man"), "6",
                                "tumblet"], capture_output=True, text=True,
                               env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8"))
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        lines = shown.stdout.splitlines()
        self.assertRegex(lines[0], r"^TUMBLET\(6\) +Games +TUMBLET\(6\)$")
        self.assertRegex(lines[-1], r"^Tumblet 0\.6a +\d{4}-\d\d-\d\d +TUMBLET\(6\)$")
        self.assertEqual(lines[2], "NAME")
        self.assertEqual(lines[3].split(), "tumblet - puzzle game of turning every arrow on a "
                         "6 by 6 board downwards".split())

    def test_launcher_started_from_root_shows_the_default_board(self):
        launcher = os.path.join(self.usr, "games", "tumblet")
        # A user's link to the launcher from a folder of their own must lead to the same game.
        links = self.enterContext(tempfile.TemporaryDirectory(prefix="tumblet links "))
        link = os.path.join(links, "tumblet")
        os.symlink(os.path.relpath(launcher, links), link)
        all_up = [[0] * 6 for _ in range(6)]
        x = self.enterContext(XSession())
        for command in (launcher, link):
            with self.subTest(command=command):
                with Game(x, command, "/", looks=ASSETS) as game:
                    self.assertBoard(all_up, game.show())
                x.wait_for(lambda: x.find_window() is None, what="the window to go")
        # The game ran inside its data folder and left it as it found it.
        self.assertEqual(sorted(os.listdir(os.path.join(self.usr, "share/games/tumblet"))),
                         sorted(IMAGES))


class InstallUnderPrefix(unittest.TestCase):
    # What the prefix held before: files of other programs in the folders the game shares, and a
    # file of the user's own in one of the game's folders.
    OTHERS = sorted(["share/applications/other.desktop", "share/icons/hicolor/16x16/apps/other.png",
                     "share/man/man6/other.6.gz", "games/other", "share/games/tumblet/notes.txt"])

    def setUp(self):
        self.prefix = os.path.join(
            self.enterContext(tempfile.TemporaryDirectory(prefix="tumblet prefix ")), "local")
        for path in self.OTHERS:
            os.makedirs(os.path.dirname(os.path.join(self.prefix, path)), exist_ok=True)
            with open(os.path.join(self.prefix, path), "w") as f:
                f.write("not the game's\n")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", self.prefix], check=True,
                       stdout=subprocess.DEVNULL)

    def uninstall(self, env=None):
        return subprocess.run([UNINSTALL, "--build", BUILD, self.prefix], capture_output=True,
                              text=True, env=env)

    def man_finds_the_page(self):
        # man looks beside each folder on the PATH, so the games folder on it is enough.
        env = {k: v for k, v in os.environ.items() if k != "MANPATH"}
        env["PATH"] = os.path.join(self.prefix, "games") + ":/usr/bin:/bin"
        found = subprocess.run(["man", "--where", "tumblet"], capture_output=True, text=True,
                               env=env)
        return found.returncode == 0 and found.stdout.strip() == os.path.join(
            self.prefix, "share/man/man6/tumblet.6.gz")

    def test_man_finds_the_page_and_uninstall_removes_only_the_game(self):
        self.assertEqual(files_below(self.prefix), sorted(EXPECTED + self.OTHERS))
        self.assertTrue(self.man_finds_the_page())
        removed = self.uninstall()
        self.assertEqual(removed.returncode, 0, removed.stdout + removed.stderr)
        self.assertEqual(files_below(self.prefix), self.OTHERS)
        for folder in ("libexec/tumblet", "share/doc/tumblet"):
            self.assertFalse(os.path.exists(os.path.join(self.prefix, folder)), folder)
        self.assertFalse(self.man_finds_the_page())
        # Once more finds nothing left to do, and that is no error.
        again = self.uninstall()
        self.assertEqual((again.returncode, again.stdout), (0, ""), again.stderr)
        self.assertEqual(files_below(self.prefix), self.OTHERS)

    def test_a_file_a_debian_package_owns_is_left_to_apt(self):
        # A dpkg-query that says the Debian package holds the launcher at this prefix.
        fake = self.enterContext(tempfile.TemporaryDirectory(prefix="tumblet dpkg "))
        launcher = os.path.join(self.prefix, "games", "tumblet")
        with open(os.path.join(fake, "dpkg-query"), "w") as f:
            f.write('#!/bin/sh\n[ "$3" = "%s" ] && echo "tumblet: $3" || exit 1\n' % launcher)
        os.chmod(os.path.join(fake, "dpkg-query"), 0o755)
        removed = self.uninstall(env=dict(os.environ, PATH=fake + ":" + os.environ["PATH"]))
        self.assertNotEqual(removed.returncode, 0)
        self.assertIn("apt remove tumblet", removed.stderr)
        self.assertEqual(files_below(self.prefix), sorted(self.OTHERS + ["games/tumblet"]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
