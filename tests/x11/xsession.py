"""A private X server with the game in it: start, look at its window, click, stop.

Used by the tests that drive the real tumblet binary on a real X server (Xvfb).
"""
import functools
import math
import os
import re
import subprocess
import time

from layout import CELL, MENU_BAR
from window_manager import ManagerProbe

ASSET_NAMES = ["arrow.bmp", "arrow_green.bmp", "backr.bmp", "backg.bmp", "PressR.bmp", "PressG.bmp"]
# How long any wait for the game or the X server may take. Generous, since a wait ends as soon
# as its condition holds: on a busy machine a test only takes longer.
DEADLINE = 60
GAME_TITLE = "^Tumblet v0.6a"  # the start of the game's window title, as xdotool matches it


def stop_process(process, grace=5):
    """Ends a child process that is still running: asks it to end, and kills it if it has not
    within grace seconds, so that no test leaves one behind or waits on it for ever."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def resident_kib(pid, field="VmRSS"):
    """The process's resident size in KiB; with field "VmHWM", the most it has had resident."""
    with open("/proc/%d/status" % pid) as status:
        return next(int(line.split()[1]) for line in status if line.startswith(field + ":"))


def read_bmp24(path):
    """Rows of (r, g, b) from a bottom-up 24-bit bitmap, as the project's images are."""
    with open(path, "rb") as image:
        data = image.read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        base = offset + (height - 1 - y) * stride
        rows.append([tuple(data[base + 3 * x + 2 - i] for i in range(3)) for x in range(width)])
    return rows


def turn(image, angle):
    """The image turned clockwise by a multiple of 90 degrees."""
    for _ in range(angle // 90 % 4):
        size = len(image)
        image = [[image[size - 1 - x][y] for x in range(size)] for y in range(size)]
    return image


def turned_freely(image, angle):
    """The image turned clockwise by any whole angle about its centre, each pixel taken from the
    nearest source pixel, None where no source pixel lands: the drawing screen's rotor."""
    size = len(image)
    half = size // 2
    rad = math.radians(angle)
    s, c = {0: (0, 1), 90: (1, 0), 180: (0, -1), 270: (-1, 0)}.get(
        angle % 360, (math.sin(rad), math.cos(rad)))
    out = [[None] * size for _ in range(size)]
    for y in range(size):
        ry = y + 0.5 - half
        for x in range(size):
            rx = x + 0.5 - half
            sx, sy = c * rx + s * ry + half, -s * rx + c * ry + half
            if 0 <= sx < size and 0 <= sy < size:
                out[y][x] = image[int(sy)][int(sx)]
    return out


class CellLooks:
    """What a cell at each of the four stored angles looks like, from the image files; and, for
    the frames of a turn, what it looks like at any whole angle."""

    def __init__(self, asset_dir):
        load = lambda name: read_bmp24(os.path.join(asset_dir, name))
        faces = {False: load("backr.bmp"), True: load("backg.bmp")}
        arrows = {False: load("arrow.bmp"), True: load("arrow_green.bmp")}
        self.faces, self.arrows = faces, arrows
        self.frames = None  # picture bytes of the cell at each whole angle, made when needed
        self.looks = {}
        for angle in (0, 90, 180, 270):
            green = angle == 180
            arrow = turn(arrows[green], angle)
            face = faces[green]
            self.looks[angle] = [[arrow[y][x] if arrow[y][x] != (0, 0, 0) else face[y][x]
                                  for x in range(CELL)] for y in range(CELL)]

    def frame_angles(self, picture, left, top):
        """The whole angles, 0 to 359, whose drawing of a cell matches the cell exactly (some
        angles near each other draw alike), or none: the cell drawn in its own colours (green
        at 180 alone) at that angle, as a frame of a turn draws it."""
        if self.frames is None:
            self.frames = {}
            for angle in range(360):
                green = angle == 180
                arrow, face = turned_freely(self.arrows[green], angle), self.faces[green]
                look = bytes(v for y in range(CELL) for x in range(CELL) for v in (
                    arrow[y][x] if arrow[y][x] not in (None, (0, 0, 0)) else face[y][x]))
                self.frames[look] = self.frames.get(look, ()) + (angle,)
        return self.frames.get(picture.crop(left, top, CELL, CELL).data, ())

    def angle_of(self, picture, left, top):
        """The angle whose look matches the cell exactly, or None."""
        for angle, look in self.looks.items():
            if all(picture.pixel(left + x, top + y) == look[y][x]
                   for y in range(CELL) for x in range(CELL)):
                return angle
        return None


@functools.lru_cache(maxsize=None)
def looks_of(asset_dir):
    return CellLooks(asset_dir)


class Picture:
    """A screenshot as raw RGB rows."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        assert header, ppm[:20]
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = ppm[header.end():]

    def __eq__(self, other):
        return isinstance(other, Picture) and \
            (self.width, self.height, self.data) == (other.width, other.height, other.data)

    def crop(self, left, top, width, height):
        rows = b"".join(self.data[3 * ((top + y) * self.width + left):
                                  3 * ((top + y) * self.width + left + width)]
                        for y in range(height))
        return Picture(b"P6 %d %d 255\n" % (width, height) + rows)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])


class XSession:
    """An Xvfb of its own, optionally with a window manager, and tools that act on it."""

    def __init__(self, window_manager=False, screen="1024x768x24", server_args=()):
        """screen is Xvfb's -screen geometry and depth; server_args go to Xvfb besides (such as
        -cc, the class of the default visual)."""
        self.server = self.wm = None
        try:
            self.start(window_manager, screen, server_args)
        except BaseException:
            self.close()  # whatever came up goes again, however the start failed
            raise

    def start(self, window_manager, screen, server_args):
        read_end, write_end = os.pipe()
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-noreset",
                 "-nolisten", "tcp", *server_args], pass_fds=[write_end], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()  # empty once the server has ended without one
        if not number:
            raise RuntimeError("Xvfb ended with %s before it named its display"
                               % self.server.wait(DEADLINE))
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        if window_manager:
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)

            probe = ManagerProbe(self.env["DISPLAY"])

            def answers():
                if self.wm.poll() is not None:
                    raise RuntimeError("the window manager ended with %s before it came up"
                                       % self.wm.returncode)
                return probe.answered()
            try:
                self.wait_for(answers, what="the window manager")
            finally:
                probe.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def run(self, args, check=True):
        return subprocess.run(args, env=self.env, capture_output=True, check=check,
                              timeout=DEADLINE)

    def wait_for(self, condition, seconds=DEADLINE, what="the condition", poll=0.05):
        """Polls condition every poll seconds until it gives a true value, which it returns."""
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("waited %s s for %s" % (seconds, what))
            time.sleep(poll)

    def wait_steady(self, look, what, times=2):
        """Polls look until it gives one value, not None, that many times in a row; returns it.
        For what is still being drawn or placed when it first shows."""
        seen = []

        def steady():
            seen.append(look())
            return seen[-1] is not None and len(seen) >= times and \
                all(value == seen[-1] for value in seen[-times:])
        self.wait_for(steady, what=what)
        return seen[-1]

    def find_window(self, name=GAME_TITLE, visible=True):
        """The first window whose title matches name, or None; with visible false, mapped
        or not."""
        found = self.run(["xdotool", "search"] + (["--onlyvisible"] if visible else []) +
                         ["--name", name], check=False)
        ids = found.stdout.split()
        return ids[0].decode() if ids else None

    def screen(self):
        """A screenshot of the whole screen."""
        return Picture(self.run(["import", "-window", "root", "-depth", "8", "ppm:-"]).stdout)

    def grab(self, window):
        """What the screen shows of the window's inner area (frame left out)."""
        return self.grab_area(*self.geometry(window))

    def grab_area(self, left, top, width, height):
        """What the screen shows in a rectangle of screen coordinates, popups included."""
        return self.screen().crop(left, top, width, height)

    def geometry(self, window):
        info = self.run(["xwininfo", "-id", window]).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def close(self):
        for process in (self.wm, self.server):
            stop_process(process)


def read_board(looks, picture, top=MENU_BAR):
    """The 6 x 6 board as angles [column][row], None where a cell matches no look; the board
    starts at row top of the picture."""
    return [[looks.angle_of(picture, CELL * c, top + CELL * r) for r in range(6)]
            for c in range(6)]
