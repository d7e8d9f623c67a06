#!/usr/bin/env python3
"""The installed game's window names the installed menu entry: its X class is the entry's
StartupWMClass, its Wayland app id is the entry's id, and it carries every installed icon size;
the entry asks for launch feedback, and the game ends it once its window maps."""
import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "x11"))
from game import Game  # noqa: E402
from weston_session import WestonSession  # noqa: E402
from xsession import XSession  # noqa: E402

BUILD = sys.argv[1]
STARTUP_INFO = sys.argv[2]  # prints the startup-notification messages on the root window
APP = "org.norvik.Tumblet"
PREFIX = "/usr"


def x_property(x, window, name):
    # xprop reads only the first part of a long property unless told a length: the largest
    # icons lie beyond its default.
    return x.run(["xprop", "-id", window, "-notype", "-len", "100000000", name]).stdout.decode()


def icon_sizes(listing):
    """The (width, height) of each picture in xprop's listing of _NET_WM_ICON."""
    return sorted((int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", listing))


def wm_class(listing):
    """Instance and class from xprop's WM_CLASS line."""
    found = re.fullmatch(r'WM_CLASS = "([^"]*)", "([^"]*)"\s*', listing)
    assert found, listing
    return found.groups()


class WindowAndEntry(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.mkdtemp(prefix="tumblet entry ")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX],
                       env=dict(os.environ, DESTDIR=cls.destdir), check=True,
                       stdout=subprocess.DEVNULL)
        cls.usr = cls.destdir + PREFIX
        entries = os.listdir(os.path.join(cls.usr, "share/applications"))
        assert len(entries) == 1, entries
        cls.entry_name = entries[0]
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(cls.usr, "share/applications", cls.entry_name))
        cls.entry = entry["Desktop Entry"]
        # The entry names the command by its path in the installed system; here that lies
        # below the temporary DESTDIR.
        cls.command = [cls.destdir + cls.entry["Exec"]]
        icons = os.path.join(cls.usr, "share/icons/hicolor")
        cls.installed_sizes = sorted(
            tuple(map(int, size.split("x"))) for size in os.listdir(icons)
            if os.path.exists(os.path.join(icons, size, "apps", APP + ".png")))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir)

    def test_entry_names_the_installed_command_and_icon(self):
        self.assertEqual(self.entry_name, APP + ".desktop")
        self.assertEqual(self.entry["Exec"], PREFIX + "/games/tumblet")
        self.assertEqual(self.entry["Icon"], APP)
        self.assertTrue(os.access(self.command[0], os.X_OK), self.command)

    def test_x_window_has_the_entry_class_and_every_icon_size(self):
        with XSession() as x, Game(x, None, "/", command=self.command) as game:
            game.show()
            instance, window_class = wm_class(x_property(x, game.window, "WM_CLASS"))
            self.assertEqual(window_class, self.entry["StartupWMClass"])
            self.assertEqual(instance, "tumblet")
            self.assertEqual(icon_sizes(x_property(x, game.window, "_NET_WM_ICON")),
                             self.installed_sizes)
            self.assertIn((16, 16), self.installed_sizes)

    def test_a_launch_with_feedback_ends_it_once_the_window_maps(self):
        self.assertEqual(self.entry["StartupNotify"], "true")
        with XSession() as x:
            # What a launcher does for such an entry: it sends "new:" itself, then hands the
            # sequence's id to the game, which must send "remove:" with it once it shows.
            launch_id = "tumblet-test-%d_TIME0" % os.getpid()
            watch = subprocess.Popen([STARTUP_INFO], env=x.env, stdout=subprocess.PIPE, text=True)
            try:
                self.assertEqual(watch.stdout.readline(), "ready\n")
                env = dict(x.env, DESKTOP_STARTUP_ID=launch_id)
                with Game(x, None, "/", env=env, command=self.command) as game:
                    game.show()
                    lines, _ = watch.communicate(timeout=60)
                    mapped = "mapped %#x" % int(game.window)
            finally:
                if watch.poll() is None:
                    watch.kill()
                    watch.wait()
            self.assertEqual(watch.returncode, 0, "no remove message came: %s" % lines)
            lines = lines.splitlines()
            # The protocol's values may stand bare or in double quotes.
            self.assertRegex(lines[-1], r'^remove: ID="?%s"?$' % re.escape(launch_id))
            self.assertIn(mapped, lines[:-1], "the game's window maps before the feedback ends")

    def test_wayland_window_has_the_entry_id(self):
        session = self.enterContext(WestonSession())
        # The client library's protocol log shows what the game tells the compositor.
        env = dict(session.env, WAYLAND_DEBUG="client")
        with Game(session.x, None, "/", env=env, command=self.command) as game:
            told = session.wait_for(
                lambda: re.search(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', game.output()),
                what="the window's app id")
            self.assertEqual(told.group(1) + ".desktop", self.entry_name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
