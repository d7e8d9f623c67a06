#!/usr/bin/env python3
"""The game under a Wayland compositor (weston nested in a private Xvfb): with X at hand too it
runs on X; run natively, every button of its title bar and a double click on the title leave
it running, the close button ends it with exit code 0, and so does the compositor going away."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game, GameAssertions, animating  # noqa: E402
from layout import MENU_BAR, cell_point, level_button  # noqa: E402
from rules import default_board, play  # noqa: E402
from weston_session import (CLOSE_BUTTON, FRAME, INNER_HEIGHT, MAXIMISE_BUTTON,  # noqa: E402
                            MINIMISE_BUTTON, SOCKET, NativeGame, WestonSession)
from xsession import DEADLINE  # noqa: E402

TITLE = (120, 15)  # a point on the title text, from the frame's top left corner
PANEL_BACKGROUND = (250, 205)  # inner-area point of the window's plain background


class WaylandSession(GameAssertions, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WestonSession()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def native_game(self):
        game = self.enterContext(NativeGame(self.session, BINARY, ASSETS))
        return game.show()

    def board_place(self, game):
        """Where the board shows now; fails at once once the game has ended."""
        if not game.running():
            self.fail("the game ended, exit code %s: %s" % (game.process.poll(), game.output()))
        return game.find_board(self.session.screen())

    def wait_board_at(self, game, place, what):
        """Waits for the board to show at place, which it then is known at."""
        self.session.wait_for(lambda: self.board_place(game) == place, what=what)
        game.board_at = place

    def wait_board_moved(self, game, what):
        before = game.board_at
        game.board_at = self.session.wait_for(
            lambda: (lambda at: at if at not in (None, before) else None)(self.board_place(game)),
            what=what)

    def drag(self, start, end):
        """A drag with the left button, slow enough that weston takes the button as the start
        of a resize before the pointer moves; it moves twice, for the resize to follow."""
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.session.x.run(["xdotool"] + self.session.pointer_to(*start) + [
            "mousedown", "1", "sleep", "0.5", "mousemove", str(middle[0]), str(middle[1]),
            "sleep", "0.3", "mousemove", str(end[0]), str(end[1]), "sleep", "0.3", "mouseup", "1"])

    def window_colour_at(self, game, point):
        """Whether the screen point shows the window's plain background, as the panel does
        below its level buttons."""
        picture = self.session.screen()
        left, top = game.board_at
        return picture.pixel(*point) == picture.pixel(left + PANEL_BACKGROUND[0],
                                                      top - MENU_BAR + PANEL_BACKGROUND[1])

    def env_with_both(self, **changes):
        """The X server's environment with the compositor named too, and changes."""
        return dict(self.session.x.env, XDG_RUNTIME_DIR=self.session.runtime,
                    WAYLAND_DISPLAY=SOCKET, **changes)

    def assertOnWayland(self, game):
        """The client library's protocol log shows the game talking to the compositor itself,
        and the game goes on running."""
        game.x.wait_for(lambda: "xdg_toplevel" in game.output(),
                        what="a window of its own on the compositor")
        self.assertIsNone(game.process.poll(), "runs on Wayland itself")

    def test_the_game_prefers_x_and_plays_there(self):
        x = self.session.x
        with Game(x, BINARY, ASSETS, env=self.env_with_both(XDG_SESSION_TYPE="wayland")) as game:
            game.show()
            board = default_board()
            self.assertBoard(board, game)
            game.click(70, 100)
            play(board, 1, 2, 3)
            self.assertBoard(board, game)

    def test_a_chosen_platform_is_kept(self):
        x = self.session.x
        env = self.env_with_both(QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        with Game(x, BINARY, ASSETS, env=env) as game:
            self.assertOnWayland(game)
            self.assertIsNone(x.find_window(), "and shows nothing on X")

    def test_without_an_x_server_the_game_runs_on_wayland(self):
        x = self.session.x
        for display in (None, ":9999"):  # no X at all, or one that does not answer
            with self.subTest(display=display):
                env = self.env_with_both(WAYLAND_DEBUG="client")
                env.pop("DISPLAY")
                if display:
                    env["DISPLAY"] = display
                with Game(x, BINARY, ASSETS, env=env) as game:
                    self.assertOnWayland(game)

    def test_every_title_bar_button_leaves_the_game_running(self):
        game = self.native_game()
        normal = game.board_at
        self.assertEqual(game.board(), default_board())
        # Maximised, the window fills the output; the board keeps its size and its place in
        # the window, and the window's buttons sit at the output's right edge.
        game.click_at(*game.frame_point(MAXIMISE_BUTTON))
        self.wait_board_moved(game, "the maximised window")
        self.assertEqual(game.board(), default_board())
        output_width = self.session.screen().width
        game.click_at(*game.frame_point(TITLE), repeat=2)
        game.click_at(*game.frame_point(MAXIMISE_BUTTON, output_width))
        self.wait_board_at(game, normal, "the window back at its own size and place")
        game.click_at(*game.frame_point(TITLE), repeat=2)
        # Minimised, it goes from the screen until weston's window switcher brings it back.
        game.click_at(*game.frame_point(MINIMISE_BUTTON))
        self.session.wait_for(lambda: self.board_place(game) is None,
                              what="the minimised window to go")
        # The pointer waits where the title bar comes back, clear of the board it is read by.
        self.session.x.run(["xdotool"] + self.session.pointer_to(*game.frame_point(TITLE)) +
                           ["key", "super+Tab"])
        self.wait_board_at(game, normal, "the window restored")
        self.assertEqual(game.board(), default_board())
        # Dragged by its frame's corner, the window grows with the board in its place, and
        # shrinks back no further than its own size.
        corner = game.frame_point((-1, FRAME[1] + FRAME[3] + INNER_HEIGHT - 1))
        outside = (corner[0] + 30, corner[1] + 20)
        self.drag(corner, (corner[0] + 80, corner[1] + 50))
        self.session.wait_for(lambda: self.window_colour_at(game, outside), what="a larger window")
        self.assertEqual(self.board_place(game), normal)
        self.drag((corner[0] + 80, corner[1] + 50), (corner[0] - 120, corner[1] - 120))
        self.session.wait_for(lambda: not self.window_colour_at(game, outside),
                              what="the window at its own size")
        self.assertEqual(self.board_place(game), normal)
        # Had any of these ended the game, it could not answer the close button now.
        game.click_at(*game.frame_point(CLOSE_BUTTON))
        self.assertEqual(game.wait_exit(), 0, game.output())


class CompositorLoss(unittest.TestCase):
    def start_a_long_turn(self, game):
        """Level 8 from the bottom left cell of a fresh board turns six cells. A click that
        weston's session loses is sent again until the turn shows."""
        deadline = time.monotonic() + DEADLINE
        while True:
            game.click_inner(*level_button(8))
            game.click_inner(*cell_point(0, 5))
            try:
                game.session.wait_for(lambda: animating(game), 3, "the turn's animation")
                return
            except TimeoutError:
                if time.monotonic() > deadline:
                    raise

    def test_cases(self):
        for name, end, during_turn in (
                ("compositor killed", lambda w: w.kill(), False),
                ("compositor ended", lambda w: w.terminate(), False),
                ("compositor killed during a turn", lambda w: w.kill(), True)):
            with self.subTest(name), WestonSession() as session, \
                    NativeGame(session, BINARY, ASSETS) as game:
                game.show()
                if during_turn:
                    self.start_a_long_turn(game)
                since = time.monotonic()
                end(session.compositor)
                code = game.wait_exit()
                self.assertEqual(code, 0, game.output())
                print("  %s: ended in %.3f s, exit code %d"
                      % (name, time.monotonic() - since, code), file=sys.stderr)


if __name__ == "__main__":
    main()
