#!/usr/bin/env python3
"""Tumblet next to sgt-puzzles' flip on one Xvfb: start-up, memory, idle CPU and click latency;
and next to a bare Qt Widgets window of its shape, for what Qt alone costs in memory."""
import argparse
import atexit
import ctypes
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "tests", "x11"))
from window_manager import ManagerProbe  # noqa: E402

# Everything the comparison runs or builds with, by Debian package name.
PACKAGES = ["sgt-puzzles", "xvfb", "xdotool", "x11-utils", "libx11-dev", "libxtst-dev", "gcc",
            "g++", "cmake", "ninja-build", "pkg-config", "qt6-base-dev", "libxcb1-dev"]
SCREEN = (1024, 768)
# Far from both windows, so neither gets pointer events while it should be idle.
POINTER_AWAY = (SCREEN[0] - 4, SCREEN[1] - 4)
MENU_BAR, CELL, BOARD_CELLS = 20, 32, 6
# Level 1: a click turns the cell above the clicked one. Every cell differs, so no two presses
# make a double click, and each has a cell above it to watch.
CLICK_CELLS = [(2, 3), (4, 1), (1, 5), (5, 2), (0, 4), (3, 1), (2, 5), (4, 3)]
CLICK_APART = 0.6       # seconds between two presses; a double click needs them closer
IDLE_SECONDS = 10.0
MEMORY_AT = 1.0         # seconds after the exec
IDLE_FROM = 2.0         # seconds after the exec, once start-up work is surely over
# flip's default parameters (5x5, crosses) with a fixed seed: a new game like a plain start's,
# but the same picture every time, so that its first full picture can be recognised.
FLIP_SEEDED = "5x5c#tumblet"
TARGETS = {"startup": 0.6, "startup_goal": 0.5, "rss": 1.0, "idle_ticks": 0, "latency_ms": 33.0,
           "unfinished_ms": 5.0, "own_rss_mib": 2.0}
# After the board first shows, how long until tumblet's whole window is taken as settled.
SETTLED_AFTER_MS = 1000
# How long any one wait, for a program, its window, a picture or the X server, may last before
# the run counts as hung. Each wait ends as soon as what it waits for has happened, so a busy
# machine only makes a run take longer; it takes a hang to reach this.
HANG_GUARD = 120

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)
_children = []          # Popen objects to end on any exit, newest last


def die_with_parent():
    """In a child before exec: be killed if this script dies, however it dies."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def spawn(args, **kwargs):
    process = subprocess.Popen(args, preexec_fn=die_with_parent, **kwargs)
    _children.append(process)
    return process


def end(process, grace=3.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process in _children:
        _children.remove(process)


def end_pid(pid, grace=3.0):
    """Ends a game that a probe started (the probe is its parent and reaps it)."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            if not os.path.exists("/proc/%d" % pid) or proc_state(pid) == "Z":
                return
            time.sleep(0.02)


def proc_state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def cleanup():
    for process in reversed(list(_children)):
        try:
            end(process, grace=1.0)
        except Exception:  # noqa: BLE001 - keep ending the others
            pass


def on_signal(number, _frame):
    cleanup()
    sys.exit(128 + number)


def log(message):
    print(message, file=sys.stderr, flush=True)


def wait_for(condition, what, seconds=HANG_GUARD):
    """Polls condition until it holds; ends the run with a message if it has not in seconds."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            sys.exit("gave up after %d s waiting for %s" % (seconds, what))
        time.sleep(0.05)


def wait_for_window_manager(env, process, name="openbox"):
    """Until the window manager answers from its event loop (see window_manager.py): a window
    mapped before then may never show."""
    probe = ManagerProbe(env["DISPLAY"])

    def answers():
        if process.poll() is not None:
            sys.exit("%s ended with %s before it came up" % (name, process.returncode))
        return probe.answered()
    try:
        wait_for(answers, name + " to manage windows")
    finally:
        probe.close()


# ---------------------------------------------------------------- setting up

def missing_packages(names):
    missing = []
    for name in names:
        done = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True,
                              text=True)
        if "install ok installed" not in done.stdout:
            missing.append(name)
    return missing


def install_packages(names):
    missing = missing_packages(names)
    if not missing:
        return
    log("installing: " + " ".join(missing))
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    command = ["apt-get", "install", "-y", "--no-install-recommends"] + missing
    if subprocess.run(command, env=env, stdout=subprocess.DEVNULL).returncode != 0:
        subprocess.run(["apt-get", "update"], env=env, stdout=subprocess.DEVNULL, check=True)
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, check=True)


def build_tumblet(build_dir):
    binary = os.path.join(build_dir, "tumblet")
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                        "-DTUMBLET_TESTS=OFF", "-DTUMBLET_BENCH=OFF"],
                       stdout=subprocess.DEVNULL, check=True, timeout=600)
    # Ninja only redoes what changed; others may be mid-edit, so an older binary will do.
    built = subprocess.run(["cmake", "--build", build_dir, "--target", "tumblet"],
                           capture_output=True, text=True, timeout=1800)
    if built.returncode != 0:
        if not os.path.exists(binary):
            sys.exit("tumblet does not build:\n" + built.stdout[-3000:] + built.stderr[-3000:])
        log("warning: the build failed; measuring the tumblet built before")
    return binary


def build_helper(build_dir, name, libs, source=None, compiler=("cc", "-O2", "-Wall", "-Wextra"),
                 timeout=120):
    source = os.path.join(HERE, source or name + ".c")
    out_dir = os.path.join(build_dir, "bench-helpers")
    os.makedirs(out_dir, exist_ok=True)
    binary = os.path.join(out_dir, name)
    if not os.path.exists(binary) or os.path.getmtime(binary) < os.path.getmtime(source):
        subprocess.run(list(compiler) + ["-o", binary, source] + libs, check=True,
                       timeout=timeout)
    return binary


def build_bare_window(build_dir):
    """The bare Qt Widgets window, built against the same Qt as tumblet."""
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"],
                           capture_output=True, text=True, check=True).stdout.split()
    return build_helper(build_dir, "bare_window", flags, source="bare_window.cpp",
                        compiler=("g++", "-O2", "-fPIC"), timeout=300)


def find_flip():
    for path in ("/usr/games/flip", "/usr/games/sgt-flip"):
        if os.access(path, os.X_OK):
            return path
    sys.exit("sgt-puzzles' flip is not installed (looked for /usr/games/flip and sgt-flip)")


def write_picture(path, rows):
    with open(path, "wb") as f:
        f.write(b"%d %d\n" % (len(rows[0]), len(rows)))
        f.write(bytes(v for row in rows for pixel in row for v in pixel))


def default_board_picture(path):
    """What the board of a new level-1 game looks like, built from the image files alone."""
    from rules import default_board
    from xsession import CellLooks
    looks = CellLooks(ASSETS).looks
    board = default_board()
    size = CELL * BOARD_CELLS
    rows = [[None] * size for _ in range(size)]
    for column in range(BOARD_CELLS):
        for row in range(BOARD_CELLS):
            look = looks[board[column][row]]
            for y in range(CELL):
                rows[CELL * row + y][CELL * column:CELL * column + CELL] = look[y]
    write_picture(path, rows)


class Xvfb:
    def __init__(self, window_manager):
        read_end, write_end = os.pipe()
        self.server = spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "%dx%dx24" % SCREEN, "-noreset", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            sys.exit("Xvfb did not start")
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY")}
        env["DISPLAY"] = ":" + number
        self.env = env
        self.wm = None
        if window_manager:
            self.wm = spawn(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
            wait_for_window_manager(self.env, self.wm)

    def pointer_away(self):
        subprocess.run(["xdotool", "mousemove", str(POINTER_AWAY[0]), str(POINTER_AWAY[1])],
                       env=self.env, check=True, timeout=HANG_GUARD)


# ---------------------------------------------------------------- measuring

def read_memory_kib(pid):
    fields = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                fields[parts[0][:-1]] = int(parts[1])
    return fields["Rss"], fields["Pss"]


def read_cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of stat (utime, stime) are 12 and 13 after the name is cut off.
    return int(fields[11]) + int(fields[12])


def sleep_until(moment):
    """Sleeps until a wall-clock moment, the clock in which the probe tells the start."""
    delay = moment - time.time()
    if delay > 0:
        time.sleep(delay)


class Started:
    """A game started by start_probe, with what the probe saw, read as it comes. The probe
    gives up each of its waits HANG_GUARD after the start, and says so in its line; a line
    that has not come a while after that means the probe itself hangs."""

    def __init__(self, probe, command, cwd, env, match=None, save=None, match_window=None):
        args = [probe, "--timeout", str(HANG_GUARD * 1000)]
        if match:
            args += ["--match", match[0], str(match[1]), str(match[2])]
        if match_window:
            args += ["--match-window", match_window]
        if save:
            args += ["--save", save[0], str(save[1])]
        self.name = os.path.basename(command[0])
        self.lines = {}
        self.arrived = threading.Condition()
        self.gives_up = time.monotonic() + HANG_GUARD + 30
        self.probe = spawn(args + ["--"] + command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        self.start = float(self.wait("start"))
        self.pid = int(self.wait("pid"))
        try:
            mapped = self.wait("mapped").split()
            if mapped[0] == "timeout":
                raise RuntimeError("%s: its window did not map in %d s" % (self.name, HANG_GUARD))
        except BaseException:
            self.stop()
            raise
        self.mapped_ms = float(mapped[0])
        self.geometry = tuple(int(v) for v in mapped[2:6])

    def _read(self):
        # The probe prints a handful of lines and then closes its output.
        for line in self.probe.stdout:
            key, _, rest = line.strip().partition(" ")
            with self.arrived:
                self.lines[key] = rest
                self.arrived.notify_all()
        with self.arrived:
            self.lines.setdefault("eof", "")
            self.arrived.notify_all()

    def wait(self, key):
        """The probe's line for key, once it has come; None if the probe ended without it."""
        with self.arrived:
            while key not in self.lines and "eof" not in self.lines:
                left = self.gives_up - time.monotonic()
                if left <= 0:
                    break
                self.arrived.wait(left)
            value = self.lines.get(key)
            ended = "eof" in self.lines
        if value is None and not ended:
            raise RuntimeError("%s: the probe gave no %s line in %d s; it hangs"
                               % (self.name, key, HANG_GUARD + 30))
        if value is None and key in ("start", "pid", "mapped"):
            raise RuntimeError("%s: the probe ended without a %s line" % (self.name, key))
        return value

    def frame_ms(self, key="frame"):
        """When the probe saw the picture, or None where it gave up looking."""
        frame = self.wait(key)
        if frame == "timeout":
            log("%s: no %s picture in %d s" % (self.name, key, HANG_GUARD))
        return None if frame in (None, "timeout") else float(frame.split()[0])

    def stop(self):
        if hasattr(self, "pid"):
            end_pid(self.pid)
        try:
            self.probe.wait(5)
        except subprocess.TimeoutExpired:
            pass
        end(self.probe)


def click_latencies(helper, env, geometry):
    """Per click: ms to the first changed pixel anywhere, in the turned cell, in the clicked."""
    left, top = geometry[0], geometry[1]
    results = []
    for column, row in CLICK_CELLS:
        time.sleep(CLICK_APART)
        press = (left + CELL * column + 16, top + MENU_BAR + CELL * row + 16)
        # The cell above (the one that turns at level 1) on top, the clicked cell below it.
        watch = (left + CELL * column, top + MENU_BAR + CELL * (row - 1), CELL, 2 * CELL)
        done = subprocess.run([helper] + [str(v) for v in press + watch] +
                              ["--settle", "300", "--timeout", str(HANG_GUARD * 1000),
                               "--quiet", "300", "--split", str(CELL)],
                              env=env, capture_output=True, text=True, timeout=2 * HANG_GUARD + 30)
        fields = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
        latency = fields.get("latency", "timeout").split()
        if latency[0] == "timeout":
            log("  click on (%d, %d): no pixel changed in %d s" % (column, row, HANG_GUARD))
            continue
        number = lambda key: None if fields.get(key, "none") == "none" else float(fields[key])
        click = {"any": float(latency[0]), "turned": number("upper"), "clicked": number("lower")}
        log("  click on (%d, %d): first pixel %.2f ms (turned cell %s, clicked cell %s),"
            " still again after %s ms, picture changed: %s"
            % (column, row, click["any"], fmt(click["turned"], 2), fmt(click["clicked"], 2),
               fields.get("settled", "?"), fields.get("changed", "?")))
        results.append(click)
    return results


def measure(name, probe, command, cwd, env, x, match=None, clicker=None, match_window=None,
            startup_only=False):
    x.pointer_away()
    game = Started(probe, command, cwd, env, match=match, match_window=match_window)
    try:
        result = {"mapped_ms": game.mapped_ms}
        sleep_until(game.start + MEMORY_AT)
        result["rss_kib"], result["pss_kib"] = read_memory_kib(game.pid)
        # Long there by now on a quiet machine; on a busy one the idle time waits for them, as
        # the start-up is not over before.
        if match:
            result["frame_ms"] = game.frame_ms()
        if match_window:
            result["window_ms"] = game.frame_ms("window")
            if result["window_ms"] is not None:
                result["unfinished_ms"] = result["window_ms"] - game.mapped_ms
        if startup_only:
            log("%s: mapped %.1f ms, first board %s ms, finished window %s ms, RSS %d KiB"
                % (name, game.mapped_ms, fmt(result.get("frame_ms")),
                   fmt(result.get("window_ms")), result["rss_kib"]))
            return result
        sleep_until(game.start + IDLE_FROM)
        before = read_cpu_ticks(game.pid)
        time.sleep(IDLE_SECONDS)
        result["idle_ticks"] = read_cpu_ticks(game.pid) - before
        if clicker:
            clicks = click_latencies(clicker, env, game.geometry)
            result["clicks"] = clicks
            for key, name_of in (("latency_ms", "any"), ("turned_ms", "turned"),
                                 ("pressed_ms", "clicked")):
                values = [c[name_of] for c in clicks if c[name_of] is not None]
                result[key] = statistics.median(values) if values else None
        log("%s: mapped %.1f ms%s, RSS %d KiB, PSS %d KiB, idle %d ticks%s"
            % (name, game.mapped_ms,
               ", first frame %s ms" % fmt(result["frame_ms"]) if match else "",
               result["rss_kib"], result["pss_kib"], result["idle_ticks"],
               ", click median %.2f ms" % result["latency_ms"]
               if result.get("latency_ms") is not None else ""))
        return result
    finally:
        game.stop()


def first_picture(name, probe, command, cwd, env, x, match):
    """Only the start-up to a known full picture: flip with a fixed seed, so it always shows one
    and the same puzzle."""
    x.pointer_away()
    game = Started(probe, command, cwd, env, match=match)
    try:
        frame = game.frame_ms()
        log("%s: mapped %.1f ms, full picture %s ms" % (name, game.mapped_ms, fmt(frame)))
        return {"seeded_mapped_ms": game.mapped_ms, "frame_ms": frame}
    finally:
        game.stop()


def median_of(results, key):
    values = [r[key] for r in results if r.get(key) is not None]
    return statistics.median(values) if values else None


def fmt(value, digits=1):
    if value is None:
        return "-"
    if isinstance(value, int):
        return str(value)
    return "%.*f" % (digits, value)


def print_table(tumblet, flip, bare, runs, window_manager, ticks_per_second):
    rows = []

    def row(label, t_value, f_value, target, met, digits=1):
        ratio = t_value / f_value if t_value is not None and f_value else None
        rows.append((label, fmt(t_value, digits), fmt(f_value, digits),
                     fmt(ratio, 2) if ratio is not None else "-", target,
                     "-" if met is None else ("yes" if met else "NO")))
        return ratio

    t_frame, f_map = median_of(tumblet, "frame_ms"), median_of(flip, "mapped_ms")
    ratio = None if t_frame is None or not f_map else t_frame / f_map
    row("start-up ms (tumblet first full board / flip mapped)", t_frame, f_map,
        "<= 0.6 x peer", None if ratio is None else ratio <= TARGETS["startup"])
    row("  the same against the goal", t_frame, f_map, "<= 0.5 x peer",
        None if ratio is None else ratio <= TARGETS["startup_goal"])
    row("  start-up ms, window mapped (both)", median_of(tumblet, "mapped_ms"), f_map, "", None)
    row("  start-up ms, tumblet's whole window finished", median_of(tumblet, "window_ms"), None,
        "", None)
    t_unfinished = median_of(tumblet, "unfinished_ms")
    rows.append(("  unfinished window ms (finished - mapped)", fmt(t_unfinished), "n/a", "-",
                 "<= 5 ms", "-" if t_unfinished is None
                 else ("yes" if max(r["unfinished_ms"] for r in tumblet
                                    if r.get("unfinished_ms") is not None)
                       <= TARGETS["unfinished_ms"] else "NO")))
    row("  start-up ms, first full picture (flip seeded)", t_frame, median_of(flip, "frame_ms"),
        "", None)
    row("  flip seeded: mapped ms", None, median_of(flip, "seeded_mapped_ms"), "", None)
    t_rss, f_rss = median_of(tumblet, "rss_kib"), median_of(flip, "rss_kib")
    to_mib = lambda v: None if v is None else v / 1024
    row("RSS MiB at 1 s", to_mib(t_rss), to_mib(f_rss), "<= peer",
        None if t_rss is None or f_rss is None else t_rss <= f_rss * TARGETS["rss"])
    row("PSS MiB at 1 s", to_mib(median_of(tumblet, "pss_kib")),
        to_mib(median_of(flip, "pss_kib")), "", None)
    b_rss = median_of(bare, "rss_kib")
    rows.append(("  RSS MiB at 1 s, bare Qt Widgets window", fmt(to_mib(b_rss)), "n/a", "-", "",
                 "-"))
    own = [(t["rss_kib"] - b["rss_kib"]) / 1024 for t, b in zip(tumblet, bare)]
    own_median = statistics.median(own) if own else None
    rows.append(("  tumblet's own RSS MiB (tumblet - bare Qt)", fmt(own_median, 2), "n/a", "-",
                 "< 2 MiB", "-" if own_median is None
                 else ("yes" if own_median < TARGETS["own_rss_mib"] else "NO")))
    t_idle, f_idle = median_of(tumblet, "idle_ticks"), median_of(flip, "idle_ticks")
    if t_idle is None:
        print_rows(rows, runs)
        print_side_by_side(tumblet, flip, bare)
        return
    row("idle CPU ticks in %g s" % IDLE_SECONDS, t_idle, f_idle, "0 ticks",
        None if t_idle is None else max(r["idle_ticks"] for r in tumblet) == 0, digits=0)
    row("idle CPU seconds in %g s" % IDLE_SECONDS,
        None if t_idle is None else t_idle / ticks_per_second,
        None if f_idle is None else f_idle / ticks_per_second, "0", None, digits=3)
    t_lat = median_of(tumblet, "latency_ms")
    rows.append(("click to first pixel ms", fmt(t_lat, 2), "n/a", "-", "<= 33 ms",
                 "-" if t_lat is None else ("yes" if t_lat <= TARGETS["latency_ms"] else "NO")))
    for label, key in (("  first pixel of the turned cell ms", "turned_ms"),
                       ("  first pixel of the clicked cell ms", "pressed_ms")):
        rows.append((label, fmt(median_of(tumblet, key), 2), "n/a", "-", "", "-"))

    print_rows(rows, runs)
    print_side_by_side(tumblet, flip, bare)
    every_click = [c["any"] for r in tumblet for c in r.get("clicks", [])]
    if every_click:
        print("clicks: %d of %d answered, first pixel min %.2f ms, median %.2f ms, max %.2f ms"
              % (len(every_click), len(CLICK_CELLS) * runs, min(every_click),
                 statistics.median(every_click), max(every_click)))
    print("idle ticks per run: tumblet %s, flip %s (1 tick = %g s)"
          % ([r["idle_ticks"] for r in tumblet], [r["idle_ticks"] for r in flip],
             1 / ticks_per_second))
    print("one Xvfb %dx%d, %s; tumblet's first frame = the new game's whole 6x6 board on screen"
          " exactly; flip's full picture = its window equal to a settled shot of %s taken in a"
          " warm-up run; flip's other numbers are from plain starts with no argument"
          % (SCREEN[0], SCREEN[1], "openbox" if window_manager else "no window manager",
             FLIP_SEEDED))


def print_rows(rows, runs):
    header = ("metric (median of %d runs)" % runs, "tumblet", "flip", "ratio", "target", "met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(c.ljust(w) if i == 0 else c.rjust(w)
                               for i, (c, w) in enumerate(zip(r, widths)))
    print(line(header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))


def print_side_by_side(tumblet, flip, bare):
    """The start-up and memory figures of each run, one line a run."""
    print("per run: tumblet first full board / unfinished window ms | flip mapped ms |"
          " RSS MiB tumblet / bare Qt window")
    for t, f, b in zip(tumblet, flip, bare):
        print("  %s / %s | %s | %.1f / %.1f"
              % (fmt(t.get("frame_ms")), fmt(t.get("unfinished_ms")), fmt(f["mapped_ms"]),
                 t["rss_kib"] / 1024, b["rss_kib"] / 1024))


def main():
    parser = argparse.ArgumentParser(None, None, __doc__)
    parser.add_argument("--runs", type=int, default=5, help="runs of each game (default 5)")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--openbox", action="store_true",
                        help="run both games under openbox instead of no window manager")
    parser.add_argument("--startup-only", action="store_true",
                        help="measure only start-up and memory, no idle CPU and no clicks")
    parser.add_argument("--session", action="store_true",
                        help="start-up in a desktop session (session and accessibility buses,"
                        " openbox, other clients) beside a bare Qt window, flip and lightsoff")
    parser.add_argument("--against", metavar="BINARY",
                        help="with --session: another tumblet build, paired with this one")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    # The games start in assets/, where a relative path would no longer lead to the helpers.
    args.build_dir = os.path.abspath(args.build_dir)

    atexit.register(cleanup)
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, on_signal)

    if args.session:
        import desktop_session
        return desktop_session.run(args, sys.modules[__name__])
    install_packages(PACKAGES + (["openbox"] if args.openbox else []))
    tumblet_binary = build_tumblet(args.build_dir)
    x_libs = ["-lX11", "-lXtst"]
    probe = build_helper(args.build_dir, "start_probe", x_libs)
    clicker = build_helper(args.build_dir, "click_latency", x_libs)
    bare_binary = build_bare_window(args.build_dir)
    flip_binary = find_flip()
    board_file = os.path.join(args.build_dir, "bench-helpers", "new_board.rgb")
    default_board_picture(board_file)
    flip_file = os.path.join(args.build_dir, "bench-helpers", "flip_settled.rgb")
    tumblet_file = os.path.join(args.build_dir, "bench-helpers", "tumblet_settled.rgb")

    x = Xvfb(args.openbox)
    ticks_per_second = os.sysconf("SC_CLK_TCK")
    tumblet_match = (board_file, 0, MENU_BAR)

    # Warm-up, not counted: fills the page cache and font caches for both, and takes the
    # picture that flip's window settles on, to time its first full picture against. The
    # first GTK program on a display also probes OpenGL (loading Mesa) and leaves the answer
    # on the root window (GDK_VISUALS) for the ones after it; that first start is shown apart.
    log("warm-up")
    warm_notes = []
    for name, command, match in (("tumblet", [tumblet_binary], tumblet_match),
                                 ("flip", [flip_binary], None)):
        x.pointer_away()
        # Tumblet's whole window, once settled, is the finished picture its starts are timed to.
        save = (tumblet_file, SETTLED_AFTER_MS) if match else None
        warm = Started(probe, command, ASSETS, x.env, match=match, save=save)
        try:
            frame = warm.frame_ms() if match else None
            # At 1 s, as in the counted starts; the settled picture comes later than that.
            sleep_until(warm.start + MEMORY_AT)
            rss = read_memory_kib(warm.pid)[0]
            if match and warm.wait("saved") != tumblet_file:
                sys.exit("no settled picture of tumblet's window")
        finally:
            warm.stop()
        if match and frame is None:
            sys.exit("tumblet's new board never showed on screen; is the build broken?")
        warm_notes.append("%s mapped %.1f ms%s, RSS %.1f MiB"
                          % (name, warm.mapped_ms,
                             ", first frame %.1f ms" % frame if frame else "", rss / 1024))
    x.pointer_away()
    warm = Started(probe, [flip_binary, FLIP_SEEDED], ASSETS, x.env, save=(flip_file, 3000))
    saved = warm.wait("saved")
    warm.stop()
    flip_match = (flip_file, 0, 0) if saved == flip_file else None
    if not flip_match:
        log("warning: no settled picture of flip; its full-picture time is left out")

    tumblet, flip, bare = [], [], []
    quick = args.startup_only
    for run in range(args.runs):
        log("run %d of %d" % (run + 1, args.runs))
        order = [("tumblet", tumblet), ("flip", flip), ("bare", bare)]
        if run % 2:
            order.reverse()  # none always goes first, after the others' caches
        for name, results in order:
            if name == "tumblet":
                results.append(measure("tumblet", probe, [tumblet_binary], ASSETS, x.env, x,
                                       match=tumblet_match, clicker=None if quick else clicker,
                                       match_window=tumblet_file, startup_only=quick))
            elif name == "bare":
                results.append(measure("bare Qt window", probe, [bare_binary], ASSETS, x.env,
                                       x, startup_only=True))
            else:
                results.append(measure("flip", probe, [flip_binary], ASSETS, x.env, x,
                                       startup_only=quick))
                if flip_match:
                    results[-1].update(first_picture("flip " + FLIP_SEEDED, probe,
                                                     [flip_binary, FLIP_SEEDED], ASSETS, x.env,
                                                     x, flip_match))
    print()
    print("python3 bench/compare_peer.py --runs %d%s   (peer: %s)"
          % (args.runs, " --startup-only" if quick else "", flip_binary))
    print_table(tumblet, flip, bare, args.runs, args.openbox, ticks_per_second)
    print("first starts on the fresh display (warm-up, not counted; flip's loads Mesa to probe"
          " OpenGL once per display): " + "; ".join(warm_notes))


if __name__ == "__main__":
    main()
