"""Weston nested in a private Xvfb, for the game on native Wayland: start, find the game, stop.

Weston's X backend shows its one output as a window on the Xvfb, so xdotool drives the nested
session and a screenshot of the X root shows what weston shows. Weston places a new window
where it likes, so the game is found by its board's pixels.
"""
import os
import shutil
import subprocess
import tempfile

from game import Game
from layout import CELL, MENU_BAR
from xsession import DEADLINE, XSession, looks_of, read_board, stop_process

SOCKET = "wayland-tumblet"
# The panel would take clicks and space; an idle screen would blank what the tests read.
WESTON_INI = "[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n"

# Qt's client-side title bar: the frame's margins round the inner area (left, top, right,
# bottom), and the centres of its buttons from the frame's top right corner.
FRAME = (3, 30, 3, 3)
INNER_WIDTH, INNER_HEIGHT = 292, 212  # the board and the side panel, with the menu bar
CLOSE_BUTTON, MAXIMISE_BUTTON, MINIMISE_BUTTON = (-17, 15), (-40, 15), (-63, 15)


class WestonSession:
    """An Xvfb with weston on it; env runs a client natively on weston, with no X at hand."""

    def __init__(self, width=1024, height=768, settings=WESTON_INI):
        self.x = XSession()
        self.runtime = self.log = self.compositor = None
        try:
            self.start(width, height, settings)
        except BaseException:
            self.close()  # the X server and whatever else came up go again
            raise

    def start(self, width, height, settings):
        self.runtime = tempfile.mkdtemp(prefix="tumblet-weston-")
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as ini:
            ini.write(settings)
        self.log = open(os.path.join(self.runtime, "weston.log"), "w+")
        self.compositor = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % width,
             "--height=%d" % height, "--socket=" + SOCKET, "--config=" + config],
            env=dict(self.x.env, XDG_RUNTIME_DIR=self.runtime), stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=subprocess.STDOUT)
        self.env = dict(self.x.env, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET,
                        QT_QPA_PLATFORM="wayland")
        self.env.pop("DISPLAY")
        if "ASAN_OPTIONS" in self.env:
            # The leaks of Mesa's EGL, unloaded before the report, are known by their whole
            # stacks only: the quick unwinder stops in the unloaded library.
            self.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"

        def output_shows():
            if self.compositor.poll() is not None:
                raise RuntimeError("weston ended with %s before its output showed"
                                   % self.compositor.returncode)
            return os.path.exists(os.path.join(self.runtime, SOCKET)) and \
                self.x.run(["xdotool", "search", "--onlyvisible", "--class", "Weston"],
                           check=False).returncode == 0
        self.x.wait_for(output_shows, what="weston's output window")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def wait_for(self, condition, seconds=DEADLINE, what="the condition"):
        return self.x.wait_for(condition, seconds, what)

    def pointer_to(self, x, y):
        """xdotool words that put weston's pointer at a screen point. Weston's X backend moves
        its pointer by the X pointer's steps, not to its place, so the X pointer first goes to
        the far corner and back to the origin: the steps there, clamped at the output's edges,
        bring weston's pointer to the origin too."""
        return ["mousemove", "1023", "767", "mousemove", "0", "0", "mousemove", str(x), str(y)]

    def screen(self):
        return self.x.screen()

    def close(self):
        stop_process(self.compositor)
        if self.log is not None:
            self.log.close()
        self.x.close()
        if self.runtime is not None:
            shutil.rmtree(self.runtime, ignore_errors=True)


def find_board(looks, picture):
    """Screen position of the board's top left corner: the top left of the topmost, then
    leftmost cell that shows one of the four looks exactly; None where none shows."""
    pictures = [[bytes(v for pixel in row for v in pixel) for row in look]
                for look in looks.looks.values()]
    stride = 3 * picture.width
    best = None
    for y in range(picture.height - CELL + 1):
        if best is not None and y > best[1]:
            break
        line = picture.data[y * stride:(y + 1) * stride]
        for look_rows in pictures:
            start = line.find(look_rows[0])
            while start >= 0:
                x = start // 3
                if start % 3 == 0 and all(
                        picture.data[(y + j) * stride + 3 * x:(y + j) * stride + 3 * (x + CELL)]
                        == look_rows[j] for j in range(1, CELL)):
                    if best is None or (y, x) < (best[1], best[0]):
                        best = (x, y)
                    break
                start = line.find(look_rows[0], start + 1)
    return best


class NativeGame(Game):
    """The game as a native Wayland client of the session's weston."""

    def __init__(self, session, binary, cwd, env=None):
        super().__init__(session.x, binary, cwd, env=env or session.env)
        self.session = session
        self.looks = looks_of(cwd)
        self.board_at = None

    def running(self):
        return self.process.poll() is None

    def find_board(self, picture):
        """Screen position of the board's top left corner in picture, or None."""
        return find_board(self.looks, picture)

    def show(self):
        """Waits for the board to show at one place in several looks in a row, and notes where:
        the window's first frames may come before its title bar, which then moves the board
        down."""
        self.board_at = self.x.wait_steady(lambda: self.find_board(self.session.screen()),
                                           what="the game's board on weston", times=3)
        return self

    def board(self, picture=None):
        """The board as angles [column][row], read where it was last found."""
        left, top = self.board_at
        return read_board(self.looks, (picture or self.session.screen()).crop(
            left, top, 6 * CELL, 6 * CELL), top=0)

    def frame_point(self, offset, frame_width=FRAME[0] + INNER_WIDTH + FRAME[2]):
        """Screen position of a point of the title bar, given from the frame's top left corner,
        or from its top right corner where x is negative; a maximised frame is wider."""
        left, top = self.board_at
        x, y = offset
        if x < 0:
            x += frame_width
        return left - FRAME[0] + x, top - MENU_BAR - FRAME[1] + y

    def click_at(self, x, y, repeat=1):
        self.session.x.run(["xdotool"] + self.session.pointer_to(x, y) +
                           ["click", "--repeat", str(repeat), "--delay", "60", "1"])

    def click_inner(self, x, y):
        """A click at inner-area coordinates (below the menu bar)."""
        left, top = self.board_at
        self.click_at(left + x, top + y)
