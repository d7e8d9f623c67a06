"""Start-up where users start the game: a session bus, the accessibility bus, openbox and a few
other X clients on one Xvfb. Tumblet, a bare Qt Widgets window of its shape, sgt-puzzles' flip
and GNOME's lightsoff start in turn, round by round in a rotating order; each round's figures are
paired, tumblet against the bare window, since what the game adds to the toolkit is the point.
Run as `compare_peer.py --session`."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# What this mode runs besides compare_peer's own list, by Debian package name.
PACKAGES = ["dbus", "at-spi2-core", "openbox", "x11-apps", "lightsoff"]
A11Y_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LIGHTSOFF = "/usr/games/lightsoff"
# The other clients of the session, in corners away from where the games map.
OTHER_CLIENTS = [["xclock", "-geometry", "120x120+0-0"], ["xeyes", "-geometry", "120x90-0+0"]]
SETTLE_MS = 3000      # after the map, the soonest a window's still picture counts as finished
IDLE_SECONDS = 10.0
PROGRAMS = ("tumblet", "bare", "flip", "lightsoff")


def round_order(round_number, programs):
    """Tumblet and the bare window next to each other in every round, so that a pair shares
    the machine's state; which of them goes first alternates, and the pair moves between the
    start and the end of the round, so that none always follows the same program."""
    pair = [p for p in programs if p in ("tumblet", "bare", "against")]
    others = [p for p in programs if p not in pair]
    if round_number % 2:
        pair.reverse()
        others.reverse()
    return pair + others if round_number % 4 < 2 else others + pair


class Session:
    """The desktop: Xvfb, a session bus, the accessibility bus, openbox and other clients. Each
    part is waited for until it is there, however long a busy machine takes; one that ends
    instead, or hangs, ends the run with its name."""

    def __init__(self, peer):
        self.peer = peer
        self.bus_child = None
        self.runtime = tempfile.mkdtemp(prefix="tumblet-session-")
        try:
            self.start()
        except BaseException:
            self.close()  # the bus's child is no child of ours, so nothing else would end it
            raise

    def start(self):
        peer = self.peer
        self.x = peer.Xvfb(False)
        env = self.x.env
        env["XDG_RUNTIME_DIR"] = self.runtime
        # The bus lives as long as its child; the child's pid (the shell's, then sleep's) is
        # what ends it, and dbus-run-session then ends the bus.
        self.bus = peer.spawn(["dbus-run-session", "--", "sh", "-c",
                               'echo "$DBUS_SESSION_BUS_ADDRESS"; echo $$; exec sleep 100000'],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
        address, child = self.bus.stdout.readline().strip(), self.bus.stdout.readline().strip()
        if not child:
            sys.exit("the session bus did not start")
        env["DBUS_SESSION_BUS_ADDRESS"], self.bus_child = address, int(child)
        launcher = peer.spawn([A11Y_LAUNCHER, "--launch-immediately"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        peer.wait_for(lambda: self.running(launcher) and self.a11y_bus_up(),
                      "the accessibility bus")
        self.wm = peer.spawn(["openbox"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        peer.wait_for_window_manager(env, self.wm)
        for command in OTHER_CLIENTS:
            client = peer.spawn(command, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
            peer.wait_for(lambda: self.running(client) and self.run(
                ["xdotool", "search", "--onlyvisible", "--class", command[0]]).strip(),
                command[0] + "'s window")
        self.env = env

    def run(self, args):
        return subprocess.run(args, env=self.x.env, capture_output=True, text=True,
                              timeout=self.peer.HANG_GUARD).stdout

    @staticmethod
    def running(process):
        """True while the process runs; ends the run once it has ended, as it will not come up."""
        if process.poll() is not None:
            sys.exit("%s ended with %s before it came up" % (process.args[0], process.returncode))
        return True

    def a11y_bus_up(self):
        # Asking the launcher itself would have the session bus start a second one.
        return "boolean true" in self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"])

    def close(self):
        if self.bus_child is not None:
            self.peer.end_pid(self.bus_child)
            # dbus-run-session then ends the bus and itself; ended first, it would leave the bus.
            try:
                self.bus.wait(self.peer.HANG_GUARD)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.runtime, ignore_errors=True)


def memory_kib(pid):
    """Resident size, and the private anonymous memory of the heap and malloc's other arenas."""
    rss = heap = 0
    anonymous = False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            parts = line.split()
            if not parts[0].endswith(":"):  # a mapping's first line: range, perms, ..., path
                path = parts[5] if len(parts) > 5 else ""
                anonymous = path in ("", "[heap]")
            elif parts[0] == "Rss:":
                rss += int(parts[1])
            elif anonymous and parts[0] in ("Private_Dirty:", "Private_Clean:"):
                heap += int(parts[1])
    return rss, heap


def start_once(peer, probe, command, session, settled, memory_at):
    """One start: ms to the map and to the finished picture, CPU ms by then, memory at 1 s."""
    session.x.pointer_away()
    game = peer.Started(probe, command, peer.ASSETS, session.env, match_window=settled)
    try:
        figures = {"mapped": game.mapped_ms}
        shown = game.wait("window") if settled else None
        if shown == "timeout":
            peer.log("%s: its window never showed its settled picture" % game.name)
        elif shown:
            at, cpu = (float(v) for v in shown.split()[:2])
            figures.update(picture=at, cpu=cpu, unfinished=at - game.mapped_ms)
        peer.sleep_until(game.start + memory_at)
        rss, heap = memory_kib(game.pid)
        figures.update(rss=rss / 1024, heap=heap / 1024)
        return figures
    finally:
        game.stop()


def settled_picture(peer, probe, command, session, path):
    """The window's picture once it has settled, taken in a start of its own, or None."""
    session.x.pointer_away()
    warm = peer.Started(probe, command, peer.ASSETS, session.env, save=(path, SETTLE_MS))
    try:
        return path if warm.wait("saved") == path else None
    finally:
        warm.stop()


def idle_cpu_ms(peer, probe, command, session):
    """The CPU time the game uses while nobody touches it, from 2 s after its start."""
    game = peer.Started(probe, command, peer.ASSETS, session.env)
    try:
        peer.sleep_until(game.start + 2)
        before = thread_cpu_ns(game.pid)
        time.sleep(IDLE_SECONDS)
        return (thread_cpu_ns(game.pid) - before) / 1e6
    finally:
        game.stop()


def thread_cpu_ns(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended between the listing and the read
    return total


def spread(values):
    """Median with the quartiles and the extremes, as text."""
    if not values:
        return "-"
    if len(values) < 2:
        return "%.2f" % values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return "%.2f [%.2f-%.2f] (%.2f-%.2f)" % (statistics.median(values), q1, q3, min(values),
                                            max(values))


METRICS = [("mapped", "exec -> mapped ms"), ("picture", "exec -> first complete picture ms"),
           ("cpu", "CPU ms to the first picture"), ("rss", "RSS MiB at 1 s"),
           ("heap", "private heap MiB at 1 s"), ("unfinished", "mapped -> finished ms")]


def paired(results, key, first, second):
    return [a[key] - b[key] for a, b in zip(results[first], results[second])
            if key in a and key in b]


def report(results, programs, runs, idle):
    print("metric: median [quartiles] (min-max) over %d rounds" % runs)
    for key, label in METRICS:
        print(label)
        for name in programs:
            values = [r[key] for r in results[name] if key in r]
            print("  %-12s %s" % (name, spread(values)))
        for first, second in (("tumblet", "bare"), ("tumblet", "against")):
            pairs = paired(results, key, first, second) if second in results else []
            if pairs:
                lower = sum(1 for d in pairs if d < 0)
                print("  %-12s %s; %s lower in %d of %d rounds"
                      % (first + "-" + second, spread(pairs), first, lower, len(pairs)))
    checks = []
    picture = paired(results, "picture", "tumblet", "bare")
    if picture:
        checks.append(("first picture over the bare window <= 3 ms",
                       statistics.median(picture) <= 3.0))
    unfinished = [t["unfinished"] for t in results["tumblet"] if "unfinished" in t]
    if unfinished:
        checks.append(("unfinished window <= 2 ms (median)", statistics.median(unfinished) <= 2))
    own = [t["rss"] - b["rss"] for t, b in zip(results["tumblet"], results["bare"])]
    checks.append(("own RSS over the bare window <= 2 MiB", statistics.median(own) <= 2.0))
    checks.append(("idle CPU in %g s: %.3f ms" % (IDLE_SECONDS, idle), idle < 1.0))
    for label, met in checks:
        print("%-48s %s" % (label, "yes" if met else "NO"))


def run(args, peer):
    peer.install_packages(peer.PACKAGES + PACKAGES)
    tumblet = peer.build_tumblet(args.build_dir)
    probe = peer.build_helper(args.build_dir, "start_probe", ["-lX11", "-lXtst"])
    bare = peer.build_bare_window(args.build_dir)
    commands = {"tumblet": [tumblet], "bare": [bare],
                "flip": [peer.find_flip(), peer.FLIP_SEEDED], "lightsoff": [LIGHTSOFF]}
    programs = PROGRAMS
    if args.against:
        # Another build of the game, to weigh a change against: it goes with tumblet's pair.
        commands["against"] = [os.path.abspath(args.against)]
        programs = ("tumblet", "bare", "against", "flip", "lightsoff")
    helpers = os.path.join(args.build_dir, "bench-helpers")
    session = Session(peer)
    try:
        # Warm-up, not counted: fills the caches, and takes each window's finished picture.
        settled = {}
        for name in programs:
            path = os.path.join(helpers, "session_%s.rgb" % name)
            settled[name] = settled_picture(peer, probe, commands[name], session, path)
            if not settled[name]:
                peer.log("warning: no settled picture of %s; its picture times are left out"
                         % name)
        results = {name: [] for name in programs}
        for round_number in range(args.runs):
            for name in round_order(round_number, programs):
                figures = start_once(peer, probe, commands[name], session, settled[name],
                                     peer.MEMORY_AT)
                results[name].append(figures)
            peer.log("round %d of %d: %s" % (round_number + 1, args.runs, ", ".join(
                "%s %s ms" % (n, peer.fmt(results[n][-1].get("picture"))) for n in programs)))
        idle = idle_cpu_ms(peer, probe, commands["tumblet"], session)
    finally:
        session.close()
    print()
    print("python3 bench/compare_peer.py --session --runs %d%s"
          % (args.runs, " --against " + args.against if args.against else ""))
    print("one Xvfb %dx%d with a session bus, the accessibility bus, openbox, xclock and xeyes;"
          " a picture counts as complete when the window equals its picture in a warm-up start,"
          " taken once still, from %d ms after the map; flip started as `%s`"
          % (peer.SCREEN + (SETTLE_MS,) + (peer.FLIP_SEEDED,)))
    report(results, programs, args.runs, idle)
