#!/usr/bin/env python3
"""CPack makes the Debian package from the build tree, its program is hardened, and lintian finds
nothing to mend in it."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from hardening import check_hardened

BUILD = sys.argv[1]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="tumblet deb ")
        made = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.out])
        assert made.returncode == 0, made.stdout + made.stderr
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        cls.deb = os.path.join(cls.out, "tumblet_0.6a-1_%s.deb" % arch)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def field(self, name):
        return run(["dpkg-deb", "--field", self.deb, name], check=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Version"), "0.6a-1")
        # dpkg-shlibdeps worked out the libraries the game links.
        depends = self.field("Depends")
        for library in ("libqt6widgets6", "libqt6gui6", "libc6"):
            self.assertIn(library, depends)

    def test_installs_under_usr_with_a_stripped_program(self):
        contents = run(["dpkg-deb", "--contents", self.deb], check=True).stdout
        for path in ("./usr/games/tumblet", "./usr/libexec/tumblet/tumblet",
                     "./usr/share/games/tumblet/arrow.bmp"):
            self.assertIn(" %s\n" % path, contents)
        # A games package keeps its commands in /usr/games only.
        self.assertNotIn(" ./usr/bin/", contents)
        unpacked = os.path.join(self.out, "unpacked")
        run(["dpkg-deb", "--extract", self.deb, unpacked], check=True)
        kind = run(["file", "-b", os.path.join(unpacked, "usr/libexec/tumblet/tumblet")],
                   check=True).stdout
        self.assertIn("ELF", kind)
        self.assertIn(", stripped", kind)
        # Stripped as Debian strips: the compiler's notes go too.
        sections = run(["readelf", "--wide", "--section-headers",
                        os.path.join(unpacked, "usr/libexec/tumblet/tumblet")], check=True).stdout
        self.assertIn(".text", sections)
        self.assertNotRegex(sections, r"\s\.comment\s")

    def test_program_is_hardened(self):
        unpacked = os.path.join(self.out, "hardened")
        run(["dpkg-deb", "--extract", self.deb, unpacked], check=True)
        check_hardened(self, os.path.join(unpacked, "usr/libexec/tumblet/tumblet"),
                       os.path.join(BUILD, "tumblet"))

    def test_lintian_finds_no_error(self):
        checked = run(["lintian", "--fail-on", "error", "--display-info", self.deb])
        print(checked.stdout + checked.stderr, file=sys.stderr)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_lintian_reports_only_the_first_upload(self):
        # Every tag lintian knows, pedantic and experimental ones too; a first upload closes no
        # bug report, which is the one thing a package outside the archive cannot mend.
        checked = run(["lintian", "--display-info", "--pedantic", "--display-experimental",
                       "--show-overrides", self.deb])
        tags = sorted({line.split()[2] for line in checked.stdout.splitlines()
                       if re.match(r"[A-Z]: tumblet", line)})
        self.assertEqual(tags, ["initial-upload-closes-no-bugs"], checked.stdout + checked.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
