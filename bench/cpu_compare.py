#!/usr/bin/env python3
"""What a move costs the processor: Tumblet beside sgt-puzzles' flip and a floor program (a bare
X client that makes the same 74 paced MIT-SHM presents of the whole picture) on one Xvfb, the
programs alternated round by round, at each scale factor. Per program and scale: processor
time (user + sys, every thread, from /proc/PID/task/*/schedstat) and voluntary context
switches (/proc/PID/task/*/status) of a level-8 click whose chain turns 8 cells, the processor
time while only the pointer moves, and, from a click read back off the screen, the time from
the press to the first visible change, the intervals between frames and the last frame's time.
Figures are means over rounds with 95 % intervals; the pacing ones are medians."""
import argparse
import math
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_peer as peer  # noqa: E402

sys.path.insert(0, os.path.join(peer.ROOT, "tests", "x11"))
import layout  # noqa: E402

PACKAGES = peer.PACKAGES + ["libxext-dev"]
# A screen that holds flip's window at GDK_SCALE 3 (864 x 1050), and tumblet's at scale 3.
SCREEN = (1920, 1200)
FRAMES = 74             # presents of a click whose chain turns 8 cells: 2 + 9 x 8
# Board 2 of the menu, the frame of solved cells, at level 8: a click on column 4, row 2 turns
# eight cells, all within columns 4 and 5, rows 1 to 3, the area the frames are read from.
BOARD_INDEX, LEVEL = 1, 8
CLICK_CELL = (4, 2)
WATCH_CELLS = (4, 1, 2, 3)  # column, row, columns, rows
CLICK_WINDOW = 1.8      # seconds from the press over which a click's processor time counts
SETTLE = 0.4            # seconds for a program to come to rest after a reset or a move
POINTER_SECONDS, POINTER_RATE = 2.0, 250
TARGETS = {"switches_per_present": 2.5, "floor_goal": 1.5}
# Two-sided 95 % points of Student's t for 1 to 30 degrees of freedom.
T95 = [12.71, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179,
       2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
       2.060, 2.056, 2.052, 2.048, 2.045, 2.042]


def threads_of(pid):
    try:
        return os.listdir("/proc/%d/task" % pid)
    except OSError:
        return []


def cpu_and_switches(pid):
    """Processor ns and voluntary context switches of all the process's threads together."""
    cpu = switches = 0
    for task in threads_of(pid):
        base = "/proc/%d/task/%s/" % (pid, task)
        try:
            with open(base + "schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(base + "status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches += int(line.split()[1])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return cpu, switches


def interval(values):
    """Mean and the half width of its 95 % interval; none for no values."""
    if not values:
        return None, None
    mean = statistics.fmean(values)
    if len(values) < 2:
        return mean, None
    t = T95[len(values) - 2] if len(values) - 1 <= len(T95) else 1.96
    return mean, t * statistics.stdev(values) / math.sqrt(len(values))


class Program:
    """One of the programs compared: how to start it at a scale, and how to click it."""

    def __init__(self, name, command, env=None, board=False):
        self.name, self.command, self.env, self.board = name, command, env or {}, board

    def start(self, probe, x, scale):
        env = dict(x.env, **self.env)
        command = list(self.command)
        if self.board:
            env["QT_SCALE_FACTOR"] = str(scale)
        elif self.name == "flip":
            env["GDK_SCALE"] = str(scale)
        else:
            command.append(str(scale))
        x.pointer_away()
        return peer.Started(probe, command, peer.ASSETS, env)


def run(args, command, env, check=True):
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=60,
                          check=check)


class Driver:
    """A started program, driven by XTest through click_frames and xdotool."""

    def __init__(self, program, started, x, clicker, scale):
        self.program, self.started, self.x, self.clicker = program, started, x, clicker
        self.scale = scale
        self.left, self.top = started.geometry[0], started.geometry[1]

    def at(self, x, y):
        """Root coordinates of window coordinates given unscaled."""
        return self.left + x * self.scale, self.top + y * self.scale

    def inner(self, x, y):
        return self.at(x, y + layout.MENU_BAR)

    def move(self, point):
        run(None, ["xdotool", "mousemove", str(point[0]), str(point[1])], self.x.env)

    def press(self, point):
        run(None, [self.clicker, "click", str(point[0]), str(point[1]), "--settle", "50"],
            self.x.env)

    def prepare(self):
        """Level 8 and the board whose click turns eight cells, chosen as a player would."""
        time.sleep(1.0)  # the first board shown and start-up's work done
        if not self.program.board:
            return
        self.press(self.inner(*layout.level_button(LEVEL)))
        time.sleep(SETTLE)
        self.press(self.at(*layout.SETTINGS_MENU))
        time.sleep(SETTLE)
        run(None, ["xdotool", "key", "--delay", "80"] + layout.board_keys(BOARD_INDEX),
            self.x.env)
        time.sleep(SETTLE)

    def click_point(self):
        if self.program.board:
            return self.inner(*layout.cell_point(*CLICK_CELL, spot=(16, 16)))
        geometry = self.started.geometry
        return geometry[0] + geometry[2] // 2, geometry[1] + geometry[3] // 2

    def watch_area(self):
        if self.program.board:
            column, row, columns, rows = WATCH_CELLS
            left, top = self.inner(layout.CELL * column, layout.CELL * row)
            width, height = layout.CELL * columns * self.scale, layout.CELL * rows * self.scale
        else:
            left, top, width, height = self.started.geometry[:4]
        # The screen can only be read where it is.
        left, top = max(left, 0), max(top, 0)
        return (left, top, min(width, SCREEN[0] - left), min(height, SCREEN[1] - top))

    def reset(self):
        """The same board again for the next click: a new game of the layout; flip's and the
        floor's clicks need none."""
        if self.program.board:
            self.move(self.click_point())
            run(None, ["xdotool", "key", "ctrl+n"], self.x.env)
            time.sleep(SETTLE)

    def cpu_click(self):
        self.reset()
        point = self.click_point()
        self.move(point)
        time.sleep(SETTLE)
        pid = self.started.pid
        cpu0, sw0 = cpu_and_switches(pid)
        pressed = time.monotonic()
        run(None, [self.clicker, "click", str(point[0]), str(point[1]), "--settle", "0"],
            self.x.env)
        time.sleep(max(0.0, pressed + CLICK_WINDOW - time.monotonic()))
        cpu1, sw1 = cpu_and_switches(pid)
        return (cpu1 - cpu0) / 1e6, sw1 - sw0

    def timed_click(self):
        self.reset()
        point = self.click_point()
        self.move(point)
        time.sleep(SETTLE)
        area = self.watch_area()
        done = run(None, [self.clicker, "click", str(point[0]), str(point[1]), "--settle", "0",
                          "--watch"] + [str(v) for v in area] + ["--quiet", "400"], self.x.env)
        return [float(line.split()[1]) for line in done.stdout.splitlines()
                if line.startswith("change ")]

    def pointer_cpu(self):
        """Processor ms while the pointer only moves over the board, for 2 s."""
        if self.program.board:
            left, top = self.inner(4, 4)
            width = height = (layout.CELL * 6 - 8) * self.scale
        else:
            left, top, width, height = self.started.geometry[:4]
            left, top, width, height = left + 4, top + 4, width - 8, height - 8
        self.move((left, top))
        time.sleep(SETTLE)
        cpu0, _ = cpu_and_switches(self.started.pid)
        run(None, [self.clicker, "sweep", str(left), str(top), str(width), str(height),
                   str(POINTER_SECONDS), str(POINTER_RATE)], self.x.env)
        time.sleep(0.1)  # the last moves handled
        cpu1, _ = cpu_and_switches(self.started.pid)
        return (cpu1 - cpu0) / 1e6


def start_on(cpu, program, probe, x, scale):
    """Starts the program with every thread it makes on the one processor, where one is given:
    it inherits the processors its starter may run on."""
    if cpu is None:
        return program.start(probe, x, scale)
    everywhere = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {cpu})
    try:
        return program.start(probe, x, scale)
    finally:
        os.sched_setaffinity(0, everywhere)


def measure(program, probe, x, clicker, scale, clicks, pointer_only=False, cpu=None):
    started = start_on(cpu, program, probe, x, scale)
    try:
        driver = Driver(program, started, x, clicker, scale)
        driver.prepare()
        result = {"cpu": [], "switches": []}
        if pointer_only:
            result["changes"] = []
            result["pointer"] = driver.pointer_cpu()
            x.pointer_away()
            return result
        for _ in range(clicks):
            cpu, switches = driver.cpu_click()
            result["cpu"].append(cpu)
            result["switches"].append(switches)
        result["changes"] = driver.timed_click()
        if not result["changes"]:
            sys.exit("%s: its click changed nothing on the screen" % program.name)
        result["pointer"] = driver.pointer_cpu()
        x.pointer_away()
        return result
    finally:
        started.stop()


def round_order(number, names):
    """Each round starts with another program, and every other one runs backwards."""
    shift = number % len(names)
    order = names[shift:] + names[:shift]
    return order[::-1] if number % 2 else order


def summary(results):
    """Per program: the figures of each round, and of the clicks read off the screen."""
    rounds = {"cpu": [], "switches": [], "pointer": [], "latency": [], "last": [],
              "frames": []}
    intervals = []
    for r in results:
        rounds["cpu"].append(statistics.fmean(r["cpu"]))
        rounds["switches"].append(statistics.fmean(r["switches"]))
        rounds["pointer"].append(r["pointer"])
        changes = r["changes"]
        rounds["frames"].append(len(changes))
        if changes:
            rounds["latency"].append(changes[0])
            rounds["last"].append(changes[-1])
            intervals += [b - a for a, b in zip(changes, changes[1:])]
    return rounds, intervals


def cell(value, half=None, digits=1):
    if value is None:
        return "-"
    text = "%.*f" % (digits, value)
    return text + (" ± %.*f" % (digits, half) if half is not None else "")


def print_pointer_scale(scale, names, results, runs):
    """The pointer's figure alone, for rounds that timed no clicks."""
    pointer = {n: interval([r["pointer"] for r in results[n]]) for n in names}
    print("scale %d, %d rounds, CPU while only the pointer moves, ms per %g s: %s"
          % (scale, runs, POINTER_SECONDS,
             ", ".join("%s %s" % (n, cell(*pointer[n])) for n in names)))
    if "flip" in names:
        print("  tumblet <= flip: %s" % ("yes" if pointer["tumblet"][0] <= pointer["flip"][0]
                                           else "NO"))
    print()


def print_scale(scale, names, results, runs):
    stats = {name: summary(results[name]) for name in names}
    mean = {name: interval(stats[name][0]["cpu"]) for name in names}
    rows = []

    def row(label, values, target="", met=None):
        rows.append([label] + values + [target, "-" if met is None else ("yes" if met else "NO")])

    row("CPU per level-8 click, ms", [cell(*mean[n]) for n in names],
        "<= flip", None if "flip" not in names else mean["tumblet"][0] <= mean["flip"][0])
    if "floor" in names:
        row("  against the floor's 74 presents", [cell(mean[n][0] / mean["floor"][0], digits=2)
                                                 for n in names],
            "<= %.1f x (goal)" % TARGETS["floor_goal"],
            mean["tumblet"][0] <= TARGETS["floor_goal"] * mean["floor"][0])
    switches = {n: interval(stats[n][0]["switches"]) for n in names}
    row("voluntary context switches per click", [cell(*switches[n]) for n in names])
    per_present = {}
    for n in names:
        frames = FRAMES if n != "flip" else statistics.median(stats[n][0]["frames"] or [0])
        per_present[n] = switches[n][0] / frames if frames else None
    row("  per present (flip: per frame seen)", [cell(per_present[n], digits=2) for n in names],
        "<= %.1f" % TARGETS["switches_per_present"],
        per_present["tumblet"] <= TARGETS["switches_per_present"])
    pointer = {n: interval(stats[n][0]["pointer"]) for n in names}
    row("CPU while only the pointer moves, ms per %g s" % POINTER_SECONDS,
        [cell(*pointer[n]) for n in names], "<= flip",
        None if "flip" not in names else pointer["tumblet"][0] <= pointer["flip"][0])
    median = lambda values: statistics.median(values) if values else None
    row("press -> first visible change, ms (median)",
        [cell(median(stats[n][0]["latency"]), digits=2) for n in names])
    row("frame interval, ms: median", [cell(median(stats[n][1]), digits=3) for n in names])
    row("  standard deviation", [cell(statistics.stdev(stats[n][1]) if len(stats[n][1]) > 1
                                      else None, digits=3) for n in names])
    row("  min / max", ["%s / %s" % (cell(min(stats[n][1]), digits=2),
                                     cell(max(stats[n][1]), digits=2)) if stats[n][1] else "-"
                        for n in names])
    row("last frame after the press, ms (median)",
        [cell(median(stats[n][0]["last"]), digits=1) for n in names])
    row("frames seen per click (median)",
        [cell(median(stats[n][0]["frames"]), digits=0) for n in names])

    header = ["scale %d, %d rounds" % (scale, runs)] + names + ["target", "met"]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w)
                               for i, (c, w) in enumerate(zip(r, widths)))
    print(line(header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))
    print()


def main():
    parser = argparse.ArgumentParser(None, None, __doc__)
    parser.add_argument("--runs", type=int, default=8, help="rounds at each scale (default 8)")
    parser.add_argument("--clicks", type=int, default=2,
                        help="clicks timed for processor time in each round (default 2)")
    parser.add_argument("--scales", default="1,2,3", help="scale factors (default 1,2,3)")
    parser.add_argument("--build-dir", default=os.path.join(peer.ROOT, "build-bench"))
    parser.add_argument("--against", metavar="BINARY",
                        help="another tumblet build, measured beside this one")
    parser.add_argument("--no-flip", action="store_true", help="leave flip out")
    parser.add_argument("--pin", metavar="SERVER,PROGRAM",
                        help="run Xvfb on the one processor and each program on the other, "
                             "so that where the scheduler puts them, and with it what a wake-up "
                             "between them costs, is the same for every program and round")
    parser.add_argument("--pointer-only", action="store_true",
                        help="time only the pointer's moves, no clicks (quicker rounds)")
    args = parser.parse_args()
    if args.runs < 1 or args.clicks < 1:
        parser.error("--runs and --clicks must be at least 1")
    scales = [int(s) for s in args.scales.split(",")]
    pin = None
    if args.pin:
        try:
            pin = [int(v) for v in args.pin.split(",")]
        except ValueError:
            pin = []
        if len(pin) != 2 or not set(pin) <= os.sched_getaffinity(0):
            parser.error("--pin takes two processors this process may run on, as 2,3")
    args.build_dir = os.path.abspath(args.build_dir)

    peer.atexit.register(peer.cleanup)
    for number in (peer.signal.SIGINT, peer.signal.SIGTERM, peer.signal.SIGHUP):
        peer.signal.signal(number, peer.on_signal)
    peer.install_packages(PACKAGES)
    tumblet = peer.build_tumblet(args.build_dir)
    probe = peer.build_helper(args.build_dir, "start_probe", ["-lX11", "-lXtst"])
    clicker = peer.build_helper(args.build_dir, "click_frames", ["-lX11", "-lXtst"])
    floor = peer.build_helper(args.build_dir, "present_floor", ["-lX11", "-lXext"])
    programs = {"tumblet": Program("tumblet", [tumblet], board=True),
                "flip": Program("flip", [peer.find_flip()]),
                "floor": Program("floor", [floor])}
    if args.against:
        programs["against"] = Program("against", [os.path.abspath(args.against)], board=True)
    names = [n for n in ("tumblet", "against", "flip", "floor")
             if n in programs and not (n == "flip" and args.no_flip)]
    if args.pointer_only:
        names.remove("floor")  # it makes its presents and moves no pointer

    peer.SCREEN = SCREEN
    peer.POINTER_AWAY = (SCREEN[0] - 4, SCREEN[1] - 4)
    x = peer.Xvfb(False)
    if pin:
        os.sched_setaffinity(x.server.pid, {pin[0]})
    print("python3 bench/cpu_compare.py --runs %d --clicks %d --scales %s%s%s%s   (load average "
          "at the start: %s)" % (args.runs, args.clicks, args.scales,
                                  " --against " + args.against if args.against else "",
                                  " --pin " + args.pin if pin else "",
                                  " --pointer-only" if args.pointer_only else "",
                                  " ".join(open("/proc/loadavg").read().split()[:3])))
    for scale in scales:
        results = {name: [] for name in names}
        for number in range(args.runs):
            peer.log("scale %d, round %d of %d" % (scale, number + 1, args.runs))
            for name in round_order(number, names):
                results[name].append(measure(programs[name], probe, x, clicker, scale,
                                             args.clicks, args.pointer_only,
                                             pin[1] if pin else None))
                r = results[name][-1]
                peer.log("  %s: CPU per click %s ms, switches %s, pointer %.1f ms, %d frames"
                         % (name, ["%.1f" % c for c in r["cpu"]], r["switches"], r["pointer"],
                            len(r["changes"])))
        if args.pointer_only:
            print_pointer_scale(scale, names, results, args.runs)
        else:
            print_scale(scale, names, results, args.runs)
    print("load average at the end: %s; one Xvfb %dx%d, no window manager; flip at GDK_SCALE,"
          " tumblet at QT_SCALE_FACTOR, the floor at the same multiple of 192 x 212"
          % (" ".join(open("/proc/loadavg").read().split()[:3]), peer.SCREEN[0],
             peer.SCREEN[1]))


if __name__ == "__main__":
    main()
