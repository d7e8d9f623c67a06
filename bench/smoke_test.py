#!/usr/bin/env python3
"""Runs every benchmark once, briefly, and fails where one reports an error; no figure is judged.
Run as: smoke_test.py present BENCH_BINARY ASSETS  |  smoke_test.py peer BUILD_DIR"""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "x11"))
from xsession import XSession  # noqa: E402

MODE, ARGS = sys.argv[1], [os.path.abspath(arg) for arg in sys.argv[2:]]


class PresentBench(unittest.TestCase):
    """The pacing benchmark where it is measured: offscreen, and on X with and without a window
    manager, whose exposures add repaints that are no presents."""

    def run_bench(self, env):
        binary, assets = ARGS
        # A short minimum time: each drawing benchmark runs a few hundred times, the click five.
        ran = subprocess.run([binary, "--benchmark_min_time=0.01"], cwd=assets, env=env,
                             capture_output=True, text=True, timeout=240)
        output = ran.stdout + ran.stderr
        self.assertEqual(ran.returncode, 0, output)
        self.assertNotIn("ERROR OCCURRED", output)
        for name in ("BM_LevelEightClick", "BM_DrawCellAtTurningAngle", "BM_RedrawBoard"):
            self.assertIn(name, ran.stdout)
        self.assertIn("interval_median_ms=", ran.stdout)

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
        ran = subprocess.run([sys.executable, os.path.join(HERE, "compare_peer.py"), "--runs", "1",
                              "--build-dir", build], capture_output=True, text=True, timeout=540)
        # The script ends with an error wherever a measurement cannot be made.
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)

    def test_one_round_in_the_desktop_session(self):
        (build,) = ARGS
        ran = subprocess.run([sys.executable, os.path.join(HERE, "compare_peer.py"), "--session",
                              "--runs", "1", "--build-dir", build], capture_output=True,
                             text=True, timeout=540)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        # Each program's start is timed to its complete picture, not only to its map.
        picture = ran.stdout.split("exec -> first complete picture ms")[1].split("\n")[1:5]
        self.assertEqual([line.split()[0] for line in picture],
                         ["tumblet", "bare", "flip", "lightsoff"], ran.stdout)
        self.assertNotIn(" -", "".join(picture), ran.stdout)


if __name__ == "__main__":
    only = {"present": PresentBench, "peer": PeerComparison}[MODE]
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(only)
    sys.exit(not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful())
