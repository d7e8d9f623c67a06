#!/usr/bin/env python3
"""The built tumblet on a real X server: its window, its first board, and its way out."""
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game import Game  # noqa: E402
from game_case import GameCase, main  # noqa: E402
from rules import default_board  # noqa: E402


class RootEvents:
    """What the X server tells of the root window's children and properties, as xev prints it:
    maps, and client messages sent to the root, such as the questions to the window manager."""

    def __init__(self, x):
        self.x = x
        self.events = []  # each an event's lines joined, in the order the server sent them
        self.arrived = threading.Condition()
        self.process = subprocess.Popen(
            ["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"],
            env=x.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        # Listening once a change of the root window's comes through; until xev has told the
        # server what it wants to hear, changes pass it by, so they are made again and again.
        def heard():
            x.run(["xprop", "-root", "-f", "TUMBLET_TEST_MARK", "8s", "-set",
                   "TUMBLET_TEST_MARK", "1"])
            with self.arrived:
                return any("(TUMBLET_TEST_MARK)" in event for event in self.events)
        x.wait_for(heard, what="xev to listen")

    def _read(self):
        for line in self.process.stdout:
            with self.arrived:
                if line[:1].isspace() and self.events:
                    self.events[-1] += line
                elif line.strip():
                    self.events.append(line)
                self.arrived.notify_all()

    def wait_for(self, matches, what, since=0):
        """The first event from index since on that matches, waiting for it to come."""
        def found():
            with self.arrived:
                return next((e for e in self.events[since:] if matches(e)), None)
        return self.x.wait_for(found, what=what)

    def count(self):
        with self.arrived:
            return len(self.events)

    def close(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


def about_window(window, kind, detail=""):
    """Matches an event of a kind about the window (xdotool's decimal id) with a detail."""
    return lambda event: event.startswith(kind + " event") and detail in event and \
        ("window 0x%x," % int(window)) in event


class GameOnX(GameCase):
    def test_shows_the_default_board_in_a_fixed_window(self):
        self.assertBoard(default_board())
        window = self.game.window
        _, _, width, height = self.x.geometry(window)
        self.assertEqual((width, height), (292, 212))
        hints = self.x.run(["xprop", "-id", window, "WM_NORMAL_HINTS"]).stdout.decode()
        self.assertIn("program specified minimum size: 292 by 212", hints)
        self.assertIn("program specified maximum size: 292 by 212", hints)
        actions = self.x.run(["xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"]).stdout
        self.assertIn(b"_NET_WM_ACTION_MINIMIZE", actions)
        self.assertNotIn(b"MAXIMIZE", actions)
        icon = self.x.run(["xprop", "-id", window, "_NET_WM_ICON"]).stdout
        self.assertIn(b"Icon (64 x 64)", icon, "the game's own icon, not the toolkit's")

    def assertCentred(self, game):
        """The window's frame, as the window manager reports it, sits in the screen's middle."""
        window = game.window
        left, top, width, height = game.x.geometry(window)
        extents = game.x.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout
        frame_left, frame_right, frame_top, frame_bottom = (
            int(n) for n in extents.decode().split("=")[1].split(","))
        outer_width = width + frame_left + frame_right
        outer_height = height + frame_top + frame_bottom
        self.assertEqual((left - frame_left, top - frame_top),
                         (1024 // 2 - outer_width // 2, 768 // 2 - outer_height // 2))

    def test_the_window_with_its_frame_opens_centred(self):
        self.assertCentred(self.game)

    def test_a_window_manager_slow_to_answer_still_gets_it_centred(self):
        # A busy window manager (a session's first seconds, cold disk caches) takes its time to
        # say how wide its frame will be. This one has served the first game, so it is past its
        # own start-up; held still while a second game asks, it answers late.
        self.game.stop()
        x = self.x
        games_windows = lambda: x.find_window(visible=False)
        x.wait_for(lambda: not games_windows(), what="the first game's window to go")
        x.wm.send_signal(signal.SIGSTOP)
        try:
            with Game(x, self.binary, self.assets) as game:
                x.wait_for(games_windows, what="the second game's window, not yet mapped")
                time.sleep(0.1)  # the window manager's delay, not a wait for a result
                x.wm.send_signal(signal.SIGCONT)
                self.assertCentred(game.show())
        finally:
            x.wm.send_signal(signal.SIGCONT)

    def test_a_killed_window_manager_is_not_asked_for_the_frame(self):
        # A window manager killed outright leaves its list of features on the root window, but
        # its own window goes with it. Asked for its frame, it would never answer, and every
        # start would wait out the deadline before the window showed.
        self.game.stop()
        x = self.x
        events = RootEvents(x)
        self.addCleanup(events.close)
        request = "(_NET_REQUEST_FRAME_EXTENTS)"
        with Game(x, self.binary, self.assets) as game:  # a running one is asked
            events.wait_for(about_window(game.show().window, "ClientMessage", request),
                            "the question to the running window manager")
        manager = x.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout.split()[-1]
        x.wm.kill()
        x.wm.wait()
        x.wm = None
        x.wait_for(lambda: x.run(["xprop", "-id", manager], check=False).returncode != 0,
                   what="the killed window manager's window to go")
        self.assertIn(request.strip("()").encode(),
                      x.run(["xprop", "-root", "_NET_SUPPORTED"]).stdout, "left behind")
        since = events.count()
        with Game(x, self.binary, self.assets) as game:
            window = game.show().window
            # Whatever the game sends the root before its map, the server tells first.
            events.wait_for(about_window(window, "MapNotify"), "the map", since)
            self.assertIsNone(next((e for e in events.events[since:]
                                    if about_window(window, "ClientMessage", request)(e)), None),
                              "asked a window manager that is gone")
            # Centred as a window without a frame.
            self.assertEqual(x.geometry(window)[:2], (1024 // 2 - 292 // 2, 768 // 2 - 212 // 2))

    def test_a_close_request_ends_the_game_with_exit_code_0(self):
        self.assertBoard(default_board())
        self.x.run(["wmctrl", "-c", "Tumblet v0.6a"])
        self.assertEqual(self.game.wait_exit(), 0, self.game.errors())


if __name__ == "__main__":
    main()
