#!/usr/bin/env python3
"""Desktop services that accept a connection and never answer: a session manager, a session bus
(named by its path or its abstract name, or found in the runtime folder), one that has stopped
accepting, and a stuck accessibility service on a working bus. The game needs none of them: its
window shows within a few seconds, a click plays by the rules, Control+Q ends it with exit code
0, and a quit signal sent while it waits on such a service ends it with exit code 0 too."""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game, GameAssertions  # noqa: E402
from layout import cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import XSession, stop_process  # noqa: E402

SHOWS_WITHIN = 10  # seconds: the window's bound whatever a service does
DBUS_WAIT = 30  # seconds for a bus or service of the test's own to come up


class SilentSocket:
    """A local socket that accepts every connection and never says a word; at a path in a
    folder of its own, or under an abstract name. One that does not accept has its backlog
    full, so that a further connection waits in connect itself."""

    def __init__(self, abstract=False, accepting=True, prefix="tumblet-silent-"):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.path = os.path.join(self.folder, "bus")
        self.name = "tumblet-silent-%d-%d" % (os.getpid(), id(self))
        address = "\0" + self.name if abstract else self.path
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(address)
        self.accepted = []  # kept open, so that each caller waits for its answer
        self.thread = None
        if accepting:
            self.listener.listen(64)
            self.thread = threading.Thread(target=self.accept, daemon=True)
            self.thread.start()
            return
        self.listener.listen(0)
        while True:
            waiting = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            waiting.setblocking(False)
            try:
                waiting.connect(address)
            except BlockingIOError:
                waiting.close()
                break
            self.accepted.append(waiting)

    def accept(self):
        while True:
            try:
                self.accepted.append(self.listener.accept()[0])
            except OSError:  # closed
                return

    def close(self):
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()
        if self.thread is not None:
            self.thread.join(5)
        for connection in self.accepted:
            connection.close()
        if os.path.exists(self.path):
            os.remove(self.path)
        os.rmdir(self.folder)


class SessionBus:
    """A working session bus of the test's own, with the desktop's accessibility service on it
    ("working"), registered and then stopped so that it never answers ("stuck"), or none."""

    def __init__(self, env, accessibility=None):
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.launcher = None
        try:
            self.address = self.daemon.stdout.readline().decode().strip()
            assert self.address, "the bus gave no address"
            self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)
            if accessibility:
                self.launcher = subprocess.Popen(
                    ["/usr/libexec/at-spi-bus-launcher"], env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                deadline = time.monotonic() + DBUS_WAIT
                while b"boolean true" not in self.ask("NameHasOwner", "string:org.a11y.Bus"):
                    assert time.monotonic() < deadline, "the accessibility service did not start"
                    time.sleep(0.05)
            if accessibility == "stuck":
                os.kill(self.launcher.pid, signal.SIGSTOP)
        except BaseException:
            self.close()
            raise

    def ask(self, method, *arguments):
        """The bus daemon's printed reply to one of its own methods."""
        asked = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
             "org.freedesktop.DBus." + method] + list(arguments),
            env=self.env, capture_output=True, timeout=DBUS_WAIT)
        return asked.stdout

    def has_client(self, pid):
        """True when a connection of the process is on the bus."""
        for name in re.findall(rb'string "(:[0-9.]+)"', self.ask("ListNames")):
            reply = self.ask("GetConnectionUnixProcessID", "string:" + name.decode())
            if re.search(rb"uint32 %d\b" % pid, reply):
                return True
        return False

    def close(self):
        for process in (self.launcher, self.daemon):
            if process is None:
                continue
            os.kill(process.pid, signal.SIGCONT)
            stop_process(process)
        self.daemon.stdout.close()


def default_dispositions():
    """Whatever the test runner ignores, the game starts with SIGTERM at its default."""
    signal.signal(signal.SIGTERM, signal.SIG_DFL)


class StalledServices(GameAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession(window_manager=True)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def bus(self, accessibility=None):
        bus = SessionBus(self.x.env, accessibility)
        self.addCleanup(bus.close)
        return bus

    def silent(self, **kwargs):
        silent = SilentSocket(**kwargs)
        self.addCleanup(silent.close)
        return silent

    def stalled_environments(self):
        """(name, the game's environment, the silent socket it will connect to or None)."""
        base = {k: v for k, v in self.x.env.items()
                if k not in ("SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS")}
        manager = self.silent()
        by_path = self.silent(prefix="tumblet silent, ")  # escaped in the address
        by_name = self.silent(abstract=True)
        in_runtime = self.silent()
        full = self.silent(accepting=False)
        os.chmod(in_runtime.folder, 0o700)
        stuck = self.bus("stuck")
        return [
            ("session manager",
             dict(base, SESSION_MANAGER="local/%s:%s" % (socket.gethostname(), manager.path)),
             None),
            ("bus at a path",
             dict(base, DBUS_SESSION_BUS_ADDRESS="unix:path=" +
                  by_path.path.replace(" ", "%20").replace(",", "%2c")), by_path),
            ("bus under an abstract name, after one that refuses",
             dict(base, DBUS_SESSION_BUS_ADDRESS="unix:abstract=tumblet-nobody-%d;"
                  "unix:abstract=%s,guid=0123456789abcdef0123456789abcdef"
                  % (os.getpid(), by_name.name)), by_name),
            ("the runtime folder's bus", dict(base, XDG_RUNTIME_DIR=in_runtime.folder),
             in_runtime),
            ("bus that has stopped accepting",
             dict(base, DBUS_SESSION_BUS_ADDRESS="unix:path=" + full.path), None),
            ("stuck accessibility service", dict(base, DBUS_SESSION_BUS_ADDRESS=stuck.address),
             None),
            # GTK, which Qt starts for its theme, asks the service too, while Qt starts.
            ("stuck accessibility service, GTK theme",
             dict(base, DBUS_SESSION_BUS_ADDRESS=stuck.address, XDG_CURRENT_DESKTOP="GNOME",
                  QT_QPA_PLATFORMTHEME="gtk3"), None),
        ]

    def test_the_window_shows_and_plays_whatever_the_services_do(self):
        for name, env, _ in self.stalled_environments():
            with self.subTest(name), Game(self.x, BINARY, ASSETS, env=env) as game:
                since = time.monotonic()
                game.show(seconds=SHOWS_WITHIN)
                print("  %s: window in %.2f s" % (name, time.monotonic() - since),
                      file=sys.stderr)
                board = default_board()
                game.click(*cell_point(2, 3))
                play(board, 1, 2, 3)
                self.assertBoard(board, game)
                game.key("ctrl+q")
                self.assertEqual(game.wait_exit(), 0, game.errors())

    def test_a_bus_that_answers_is_used(self):
        # The check of the bus must not take a working one from the game, and with it the
        # screen reader: the game's own connection shows on the bus.
        for accessibility in (None, "working"):
            bus = self.bus(accessibility)
            with self.subTest(accessibility=accessibility), \
                    Game(self.x, BINARY, ASSETS, env=bus.env) as game:
                game.show(seconds=SHOWS_WITHIN)
                self.x.wait_for(lambda: bus.has_client(game.pid), SHOWS_WITHIN, "the game on the bus")
                game.key("ctrl+q")
                self.assertEqual(game.wait_exit(), 0, game.errors())

    def test_a_quit_signal_while_a_bus_keeps_silent_ends_the_game(self):
        for name, env, silent in self.stalled_environments():
            if silent is None:
                continue
            with self.subTest(name), \
                    Game(self.x, BINARY, ASSETS, env=env, preexec=default_dispositions) as game:
                before = len(silent.accepted)
                self.x.wait_for(lambda: len(silent.accepted) > before,
                                what="the game to connect to the silent bus", poll=0.001)
                game.process.send_signal(signal.SIGTERM)
                self.assertEqual(game.wait_exit(), 0, game.errors())


if __name__ == "__main__":
    main()
