#!/usr/bin/env python3
"""The X tests' own harness: a session whose start fails leaves nothing of it running."""
import os
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import main  # noqa: E402
from weston_session import WestonSession  # noqa: E402
from xsession import XSession  # noqa: E402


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


if __name__ == "__main__":
    main()
