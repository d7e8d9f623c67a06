#!/usr/bin/env python3
"""An install into a DESTDIR with a space in it: the files land where they belong, and the
installed launcher, started from "/", shows the Default board drawn from the installed images."""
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
