"""The built game running on a private X server: start it, act on it as a player, read it, stop.

`Game` is a context manager that always ends the process it started; `game_session` gives a
game on an X server of its own. Every wait polls for a condition up to a generous deadline,
so a busy machine makes a test slower, never wrong. What the game shows is compared once it
has settled (`Game.settled`), never as soon as it matches: a picture that the game only passes
through on its way to another must not pass, and a wrong one fails in seconds.
"""
import contextlib
import subprocess
import tempfile
import time

import layout
from idle import wait_idle
from layout import MENU_BAR
from xsession import DEADLINE, XSession, looks_of, read_board


class Game:
    def __init__(self, x, binary, cwd, env=None, command=None, looks=None, preexec=None):
        self.x = x
        self.looks_dir = looks or cwd  # read only when a board is read
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command or [binary], cwd=cwd, env=env or x.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr, preexec_fn=preexec)
        self.pid = self.process.pid
        self.window = None
        self.last_press = None  # (screen x, screen y, monotonic time) of the latest press

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.stderr.close()

    def output(self):
        """Everything the game wrote to standard error so far."""
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def errors(self):
        """The tail of standard error, for a failure's message."""
        return self.output()[-3000:]

    def show(self, seconds=DEADLINE):
        """Waits up to seconds for the game's window to be visible; under a window manager,
        gives it the keyboard (a bare X server has no activation, and its focus follows the
        pointer)."""
        def window_or_exit():
            if self.process.poll() is not None:
                raise AssertionError("the game ended with %s before its window showed; "
                                     "stderr: %s" % (self.process.returncode, self.errors()))
            return self.x.find_window()

        try:
            self.window = self.x.wait_for(window_or_exit, seconds, "the game's window")
        except TimeoutError as error:
            raise AssertionError("%s; stderr: %s" % (error, self.errors())) from None
        if self.x.wm is not None:
            self.x.run(["xdotool", "windowactivate", "--sync", self.window])
        return self

    def wait_exit(self, seconds=DEADLINE):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end in %s s; stderr: %s"
                                 % (seconds, self.errors())) from None

    # What the window shows.
    def settled(self, look):
        """What look gives once the game has taken every message and stopped presenting, and
        two such looks in a row agree: what the window goes on showing until the next input.
        Look is any reading of what the game shows (its board, a pixel, what a reader hears)."""
        seen = []

        def steady():
            wait_idle(self.x, self.pid)
            seen.append(look())
            return len(seen) >= 2 and seen[-1] == seen[-2]
        self.x.wait_for(steady, what="what the game shows to settle")
        return seen[-1]

    def origin(self):
        left, top, _, _ = self.x.geometry(self.window)
        return left, top

    def grab(self):
        return self.x.grab(self.window)

    def board(self, picture=None):
        return read_board(looks_of(self.looks_dir), picture or self.grab())

    def inner_pixel(self, x, y, picture=None):
        return (picture or self.grab()).pixel(x, MENU_BAR + y)

    def label(self):
        """The pixels of the move count's label."""
        x, y, w, h = layout.LABEL_BOX
        picture = self.grab()
        return [self.inner_pixel(x + i, y + j, picture) for j in range(h) for i in range(w)]

    def popup_windows(self):
        """The game's open menus: visible windows of its class besides the main one."""
        found = self.x.run(["xdotool", "search", "--onlyvisible", "--class", "tumblet"],
                           check=False).stdout.decode().split()
        return [window for window in found if window != self.window]

    def popups(self):
        """How many of the game's menus are open."""
        return len(self.popup_windows())

    # What a player does.
    def screen_point(self, x, y):
        """Screen position of inner-area coordinates."""
        left, top = self.origin()
        return left + x, top + MENU_BAR + y

    def clicks(self, points):
        """Left clicks at inner-area points, sent in one go."""
        self.screen_clicks([self.screen_point(x, y) for x, y in points])

    def screen_clicks(self, at):
        """Left clicks at screen points, sent in one go. A first press that would pair with
        the previous one into a double click waits until it no longer can."""
        if self.last_press:
            px, py, when = self.last_press
            x, y = at[0]
            if abs(x - px) < layout.DOUBLE_CLICK_DISTANCE and \
                    abs(y - py) < layout.DOUBLE_CLICK_DISTANCE:
                time.sleep(max(0.0, when + layout.DOUBLE_CLICK_SECONDS - time.monotonic()))
        words = []
        for x, y in at:
            words += ["mousemove", str(x), str(y), "click", "1"]
        self.x.run(["xdotool"] + words)
        self.last_press = at[-1] + (time.monotonic(),)

    def click(self, x, y):
        self.clicks([(x, y)])

    def double_click(self, x, y):
        """Two presses 60 ms apart at one place, sent by one process so that nothing can hold
        them further apart."""
        sx, sy = self.screen_point(x, y)
        self.x.run(["xdotool", "mousemove", str(sx), str(sy), "click", "--repeat", "2",
                    "--delay", "60", "1"])
        self.last_press = (sx, sy, time.monotonic())

    def click_cell(self, column, row, spot=layout.CELL_SPOT):
        self.click(*layout.cell_point(column, row, spot))

    def choose_level(self, level):
        self.click(*layout.level_button(level))

    def key(self, *keys):
        """Keys typed into the focused window, as a keyboard does."""
        self.x.run(["xdotool", "key", "--delay", "40"] + list(keys))

    def click_title(self, title):
        """A click on a menu title, given in window coordinates (menu bar included)."""
        left, top = self.origin()
        self.screen_clicks([(left + title[0], top + title[1])])

    def open_menu(self, title, keys):
        """Opens a menu by a click on its title and, once it shows, goes through it by keys;
        returns when the menu has closed again."""
        before = self.popups()
        self.click_title(title)
        self.x.wait_for(lambda: self.popups() > before, what="the menu to open")
        self.key(*keys)
        self.x.wait_for(lambda: self.popups() <= before, what="the menu to close")

    def box_shown(self, top_left, bottom_right, panel):
        """Whether a box's frame corners show black and its panel white."""
        picture = self.grab()
        return (self.inner_pixel(*top_left, picture) == (0, 0, 0)
                and self.inner_pixel(*bottom_right, picture) == (0, 0, 0)
                and self.inner_pixel(*panel, picture) == (255, 255, 255))

    def about_shown(self):
        return self.box_shown(layout.ABOUT_FRAME_TOP_LEFT, layout.ABOUT_FRAME_BOTTOM_RIGHT,
                              layout.ABOUT_PANEL)

    def how_to_play_shown(self):
        return self.box_shown(layout.HOW_TO_PLAY_FRAME_TOP_LEFT,
                              layout.HOW_TO_PLAY_FRAME_BOTTOM_RIGHT, layout.HOW_TO_PLAY_PANEL)


def animating(game):
    """True while some cell shows none of the four resting looks: a turn is being drawn."""
    return any(angle is None for column in game.board() for angle in column)


def start_long_turn(game):
    """Level 8 from the bottom left cell of a fresh board turns six cells: returns once the
    turn is seen being drawn."""
    game.choose_level(8)
    game.x.wait_for(lambda: not animating(game), what="the new game")
    game.click(*layout.cell_point(0, 5))
    game.x.wait_for(lambda: animating(game), what="the turn's animation")


@contextlib.contextmanager
def game_session(binary, cwd, window_manager=False, env=None, looks=None):
    """A game shown on an X server of its own; both end with the block. The board is read
    against the images in looks (by default the folder the game starts in)."""
    with XSession(window_manager=window_manager) as x:
        x.env.update(env or {})
        with Game(x, binary, cwd, looks=looks) as game:
            yield game.show()


class GameAssertions:
    """Assertions over what a running game shows, for unittest cases that have self.game."""

    def assertBoard(self, expected, game=None):
        """Once the game has settled, the board shows the expected angles, [column][row]."""
        game = game or self.game
        self.assertEqual(game.settled(game.board), expected)

