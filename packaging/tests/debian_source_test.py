#!/usr/bin/env python3
"""The Debian source package builds with dpkg-buildpackage: twice, in two different folders, to
the same bytes; its program is hardened; it holds what the CPack package holds, plus debug
symbols of its own; and lintian finds nothing to mend. Run as: SOURCE BUILD (the CMake build
the CPack package comes from)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from hardening import check_hardened

SOURCE, BUILD = sys.argv[1], sys.argv[2]
# Fields both ways of packaging set from their own copies of the same words.
SHARED_FIELDS = ("Package", "Version", "Architecture", "Maintainer", "Depends", "Section",
                 "Priority", "Homepage", "Description")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def copy_sources(to):
    """The sources without what builds leave at the top: build trees and dpkg's own output."""
    def left_out(folder, names):
        if os.path.samefile(folder, SOURCE):
            return [n for n in names if n.startswith(("build", "obj-", ".git"))]
        if os.path.basename(folder) == "debian":
            return [n for n in names if n in ("tumblet", "tumblet-dbgsym", ".debhelper", "tmp",
                                               "files", "debhelper-build-stamp")
                    or n.endswith(".substvars")]
        return []
    shutil.copytree(SOURCE, to, ignore=left_out, symlinks=True)


def build_package(tree, results, key):
    # dpkg-buildpackage takes the build's time from debian/changelog and the flags from
    # dpkg-buildflags; nothing from the caller's environment may stand in for them.
    env = {k: v for k, v in os.environ.items()
           if k not in ("SOURCE_DATE_EPOCH", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS",
                        "DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES", "MAKEFLAGS")}
    # The suite runs the tests itself; the package build leaves them out.
    env["DEB_BUILD_OPTIONS"] = "nocheck parallel=4"
    results[key] = run(["dpkg-buildpackage", "-us", "-uc", "-b", "-Pnocheck"], cwd=tree, env=env,
                       timeout=1200)


class DebianSourcePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="tumblet-debian-")
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        cls.host = run(["dpkg-architecture", "-qDEB_HOST_GNU_TYPE"], check=True).stdout.strip()
        # Two folders of different names and depths: nothing of the path may reach the package.
        cls.trees = [os.path.join(cls.out, "one", "tumblet"),
                     os.path.join(cls.out, "second", "deeper", "tumblet-0.6a")]
        results, threads = {}, []
        for tree in cls.trees:
            copy_sources(tree)
            threads.append(threading.Thread(target=build_package, args=(tree, results, tree)))
            threads[-1].start()
        for thread in threads:
            thread.join()
        for tree in cls.trees:
            built = results[tree]
            assert built.returncode == 0, built.stdout[-6000:] + built.stderr[-6000:]
        cls.debs = [{name: os.path.join(os.path.dirname(tree), "%s_0.6a-1_%s.deb" % (name, arch))
                     for name in ("tumblet", "tumblet-dbgsym")} for tree in cls.trees]
        cls.changes = os.path.join(os.path.dirname(cls.trees[0]), "tumblet_0.6a-1_%s.changes" % arch)
        cls.cpack_out = os.path.join(cls.out, "cpack")
        made = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.cpack_out])
        assert made.returncode == 0, made.stdout + made.stderr
        cls.cpack_deb = os.path.join(cls.cpack_out, "tumblet_0.6a-1_%s.deb" % arch)
        cls.unpacked = os.path.join(cls.out, "unpacked")
        run(["dpkg-deb", "--extract", cls.debs[0]["tumblet"], cls.unpacked], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    @staticmethod
    def paths(deb):
        listing = run(["dpkg-deb", "--contents", deb], check=True).stdout
        return sorted(line.split()[5] for line in listing.splitlines() if line.split()[5] != "./")

    @staticmethod
    def field(deb, name):
        return run(["dpkg-deb", "--field", deb, name], check=True).stdout.strip()

    def test_two_builds_give_the_same_bytes(self):
        for name in ("tumblet", "tumblet-dbgsym"):
            with self.subTest(package=name):
                with open(self.debs[0][name], "rb") as one, open(self.debs[1][name], "rb") as two:
                    self.assertTrue(one.read() == two.read(), "%s differs between the builds" % name)

    def test_holds_what_the_cpack_package_holds(self):
        self.assertEqual(self.paths(self.debs[0]["tumblet"]), self.paths(self.cpack_deb))
        for name in SHARED_FIELDS:
            with self.subTest(field=name):
                self.assertEqual(self.field(self.debs[0]["tumblet"], name),
                                 self.field(self.cpack_deb, name))

    def test_debug_symbols_package_matches_the_program(self):
        notes = run(["readelf", "--notes", os.path.join(self.unpacked, "usr/libexec/tumblet/tumblet")],
                    check=True).stdout
        build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
        debug_file = "./usr/lib/debug/.build-id/%s/%s.debug" % (build_id[:2], build_id[2:])
        self.assertIn(debug_file, self.paths(self.debs[0]["tumblet-dbgsym"]))

    def test_program_is_hardened(self):
        check_hardened(self, os.path.join(self.unpacked, "usr/libexec/tumblet/tumblet"),
                       os.path.join(self.trees[0], "obj-" + self.host, "tumblet"))

    def test_test_target_without_the_tests(self):
        # What dh_auto_test runs when the tests are not built: an empty suite, not an error.
        ran = run(["make", "-C", os.path.join(self.trees[0], "obj-" + self.host), "test"],
                  timeout=300)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        self.assertIn("No tests were found", ran.stdout + ran.stderr)

    def test_lintian_reports_only_the_first_upload(self):
        checked = run(["lintian", "--display-info", "--pedantic", "--display-experimental",
                       "--show-overrides", self.changes])
        tags = sorted({line.split()[2] for line in checked.stdout.splitlines()
                       if re.match(r"[A-Z]: tumblet", line)})
        self.assertEqual(tags, ["initial-upload-closes-no-bugs"], checked.stdout + checked.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
