#!/usr/bin/env python3
"""Runs every benchmark once, briefly, and fails where one reports an error; no figure is judged.
With the peer comparison, also that its desktop session leaves nothing behind when it fails.
Run as: smoke_test.py present BENCH_BINARY ASSETS  |  smoke_test.py peer|cpu BUILD_DIR
        |  smoke_test.py hint BENCH_BINARY  |  smoke_test.py hint_answer BENCH_BINARY"""
import os
import subprocess
import sys
import tempfile
import time
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "x11"))
from xsession import XSession  # noqa: E402

MODE, ARGS = sys.argv[1], [os.path.abspath(arg) for arg in sys.argv[2:]]
# Each run's guard against a hang, so sized that all of a test's runs fit in its ctest TIMEOUT
# (600 s) and a hung run still gets to say so. A run ends as soon as it is done, so a busy
# machine only makes it take longer: the pacing benchmark takes seconds, and a peer comparison
# or a round of the processor-time comparison under a minute, quiet or busy.
PRESENT_GUARD, PEER_GUARD, CPU_GUARD = 150, 280, 280
# The hint's benchmark at the short limits below takes seconds; both its runs fit the TIMEOUT.
HINT_GUARD = 280


def run_guarded(test, args, guard, **kwargs):
    """Runs args to its end and returns its status and its output (stdout, then stderr). A run
    still going after guard seconds is taken as hung: asked to end, so that it ends what it
    started, and the test fails with what it wrote."""
    with subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          **kwargs) as process:
        try:
            out, err = process.communicate(timeout=guard)
        except subprocess.TimeoutExpired:
            process.terminate()
            try:
                out, err = process.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                process.kill()
                out, err = process.communicate()
            test.fail("still running after %d s, so taken as hung: %s\nits output:\n%s%s"
                      % (guard, " ".join(args), out, err))
    return process.returncode, out, err


class PresentBench(unittest.TestCase):
    """The pacing benchmark where it is measured: offscreen, and on X with and without a window
    manager, whose exposures add repaints that are no presents."""

    def run_bench(self, env):
        binary, assets = ARGS
        # A short minimum time: each drawing benchmark runs a few hundred times, the click five.
        status, out, err = run_guarded(self, [binary, "--benchmark_min_time=0.01"],
                                       PRESENT_GUARD, cwd=assets, env=env)
        self.assertEqual(status, 0, out + err)
        self.assertNotIn("ERROR OCCURRED", out + err)
        for name in ("BM_LevelEightClick", "BM_DrawCellAtTurningAngle", "BM_RedrawBoard"):
            self.assertIn(name, out)
        self.assertIn("interval_median_ms=", out)

    def test_offscreen(self):
        self.run_bench(dict(os.environ, QT_QPA_PLATFORM="offscreen"))

    def test_on_x(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                with XSession(window_manager=window_manager) as x:
                    self.run_bench(x.env)


class PeerComparison(unittest.TestCase):
    def test_one_run_of_each_measurement(self):
        (build,) = ARGS
        status, out, err = run_guarded(self, [sys.executable, os.path.join(
            HERE, "compare_peer.py"), "--runs", "1", "--build-dir", build], PEER_GUARD)
        # The script ends with an error wherever a measurement cannot be made.
        self.assertEqual(status, 0, out + err)

    def test_one_round_in_the_desktop_session(self):
        (build,) = ARGS
        status, out, err = run_guarded(self, [sys.executable, os.path.join(
            HERE, "compare_peer.py"), "--session", "--runs", "1", "--build-dir", build],
            PEER_GUARD)
        self.assertEqual(status, 0, out + err)
        # Each program's start is timed to its complete picture, not only to its map.
        picture = out.split("exec -> first complete picture ms")[1].split("\n")[1:5]
        self.assertEqual([line.split()[0] for line in picture],
                         ["tumblet", "bare", "flip", "lightsoff"], out + err)
        self.assertNotIn(" -", "".join(picture), out + err)


class HintBench(unittest.TestCase):
    """The hint's benchmark, a few boards a level and a short limit: every level reports."""

    def run_bench(self, *arguments):
        (binary,) = ARGS
        status, out, err = run_guarded(self, [binary, *arguments], HINT_GUARD)
        self.assertEqual(status, 0, out + err)
        return out

    def test_mid_game_boards(self):
        output = self.run_bench("--boards", "2", "--limit-ms", "200")
        for level in range(1, 9):
            self.assertIn("level %d: won" % level, output)
        self.assertIn("peak", output)

    def test_starts_beside_the_record(self):
        output = self.run_bench("--starts", "--limit-ms", "20")
        self.assertEqual(output.count(" record "), 96, output)


class HintAnswerBench(unittest.TestCase):
    """The hint's answer times, two boards a level, with the work bound and by the clock alone:
    every level reports."""

    def test_both_bounds(self):
        (binary,) = ARGS
        for arguments in ([], ["--clock-only"]):
            with self.subTest(arguments=arguments):
                status, out, err = run_guarded(self, [binary, "--boards", "2", *arguments],
                                               HINT_GUARD)
                self.assertEqual(status, 0, out + err)
                for level in range(1, 9):
                    self.assertIn("level %d: answer" % level, out)


def processes_with(variable):
    """The pids of the running processes (not zombies) that have variable (b"NAME=value") in
    their environment."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as environ:
                if variable in environ.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            pass  # ended meanwhile, or not ours to read
    return found


class FailedSessionStart(unittest.TestCase):
    """A desktop session whose start fails leaves none of its processes behind: the session bus
    outlives dbus-run-session, and no process of the benchmark's is its parent."""

    def test_window_manager_ends_at_once(self):
        import compare_peer
        import desktop_session
        folder = self.enterContext(tempfile.TemporaryDirectory())
        with open(os.path.join(folder, "openbox"), "w") as fake:
            fake.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(folder, "openbox"), 0o755)
        # Every process of the session carries its runtime folder in its environment.
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime)
        with mock.patch.dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"]), \
                mock.patch.object(desktop_session.tempfile, "mkdtemp", return_value=runtime):
            with self.assertRaises(SystemExit) as failed:
                desktop_session.Session(compare_peer)
        compare_peer.cleanup()  # as the benchmark does on its way out
        self.assertIn("openbox ended with 1", str(failed.exception.code))
        self.assertFalse(os.path.exists(runtime))
        # Ended processes may take a moment to go; one still there after a minute stays.
        variable = b"XDG_RUNTIME_DIR=" + runtime.encode()
        deadline = time.monotonic() + 60
        while processes_with(variable) and time.monotonic() < deadline:
            time.sleep(0.05)
        left = processes_with(variable)
        self.assertEqual([open("/proc/%d/cmdline" % pid).read() for pid in left], [], "left")


class CpuComparison(unittest.TestCase):
    def test_one_round_at_one_scale(self):
        (build,) = ARGS
        status, out, err = run_guarded(self, [sys.executable, os.path.join(
            HERE, "cpu_compare.py"), "--runs", "1", "--clicks", "1", "--scales", "1",
            "--build-dir", build], CPU_GUARD)
        # The script ends with an error wherever a measurement cannot be made.
        self.assertEqual(status, 0, out + err)
        self.assertIn("CPU per level-8 click", out)


if __name__ == "__main__":
    only = {"present": [PresentBench], "peer": [PeerComparison, FailedSessionStart],
            "hint": [HintBench], "hint_answer": [HintAnswerBench],
            "cpu": [CpuComparison]}[MODE]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(case)
                               for case in only)
    sys.exit(not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful())
