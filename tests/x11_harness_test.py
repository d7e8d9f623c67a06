#!/usr/bin/env python3
"""The X tests' own harness: a session whose start fails leaves nothing of it running, and one
with a window manager counts as started only once the manager answers."""
import os
import subprocess
import sys
import tempfile
import time
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import main  # noqa: E402
from weston_session import WestonSession  # noqa: E402
from window_manager import ManagerProbe  # noqa: E402
from xsession import XSession, stop_process  # noqa: E402


class FailedStarts(unittest.TestCase):
    def start_failing(self, start, **programs):
        """Runs start with the named programs replaced by shell scripts; it must fail, and every
        process it started must have ended."""
        folder = self.enterContext(tempfile.TemporaryDirectory())
        for name, script in programs.items():
            path = os.path.join(folder, name)
            with open(path, "w") as program:
                program.write("#!/bin/sh\n" + script + "\n")
            os.chmod(path, 0o755)
        started = []
        popen = subprocess.Popen

        def recorded(*args, **kwargs):
            started.append(popen(*args, **kwargs))
            return started[-1]
        with mock.patch.dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"]), \
                mock.patch.object(subprocess, "Popen", recorded):
            with self.assertRaises(Exception):
                start()
        self.assertTrue(started)
        self.assertEqual([p.args for p in started if p.poll() is None], [], "left running")

    def test_cases(self):
        cases = [
            ("the X server ends at once", lambda: XSession(), {"Xvfb": "exit 1"}),
            ("the window manager ends at once", lambda: XSession(window_manager=True),
             {"openbox": "exit 1"}),
            ("the compositor ends at once", lambda: WestonSession(), {"weston": "exit 1"}),
        ]
        for name, start, programs in cases:
            with self.subTest(name):
                self.start_failing(start, **programs)


class WindowManagerProbe(unittest.TestCase):
    def test_answered_only_once_a_manager_runs(self):
        x = self.enterContext(XSession())
        probe = ManagerProbe(x.env["DISPLAY"])
        self.addCleanup(probe.close)
        # With no manager on the display nothing can answer, however long the probe asks.
        for _ in range(10):
            self.assertFalse(probe.answered())
            time.sleep(0.05)
        manager = subprocess.Popen(["openbox"], env=x.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, manager)
        # The asks before it came went to nobody; the same probe is answered all the same.
        x.wait_for(probe.answered, what="openbox to answer the probe")


if __name__ == "__main__":
    main()
