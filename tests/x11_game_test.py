#!/usr/bin/env python3
"""The built tumblet on a real X server: its window, its first board, and its way out."""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from game import Game  # noqa: E402
from game_case import GameCase, main  # noqa: E402
from rules import default_board  # noqa: E402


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

    def test_a_close_request_ends_the_game_with_exit_code_0(self):
        self.assertBoard(default_board())
        self.x.run(["wmctrl", "-c", "Tumblet v0.6a"])
        self.assertEqual(self.game.wait_exit(), 0, self.game.errors())


if __name__ == "__main__":
    main()
