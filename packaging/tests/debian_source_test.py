#!/usr/bin/env python3
"""The Debian source package as a packager makes it: scripts/make-tarball.sh packs the tree as
this test sees it (committed or not) into the orig tarball and unpacks it with debian/ added;
dpkg-buildpackage -S makes the source package there, and -b builds the binary packages twice,
in that tree and in the source package as dpkg-source unpacks it elsewhere, to the same bytes.
The program is hardened; the package holds what the CPack package holds, plus debug symbols of
its own; the tarball alone, without debian/, still configures and builds upstream's way; and
lintian reports nothing beyond a short list of explained tags. Run as: SOURCE BUILD (the CMake
build the CPack package comes from)."""
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import threading
import unittest

from hardening import check_hardened

SOURCE, BUILD = sys.argv[1], sys.argv[2]
VERSION = "0.6a-1"
UPSTREAM = VERSION.split("-")[0]
# Fields both ways of packaging set from their own copies of the same words.
SHARED_FIELDS = ("Package", "Version", "Architecture", "Maintainer", "Depends", "Section",
                 "Priority", "Homepage", "Description")
# Every tag lintian still reports, pedantic and experimental ones included, and why each stays.
# Any other tag fails the test, and so does one of these that no longer shows (mend the list).
KNOWN_TAGS = {
    # A first upload closes no bug report: only the archive's "intent to package" bug could be
    # closed, and a package outside the archive has none.
    ("tumblet", "initial-upload-closes-no-bugs"),
    # Tumblet has no public web site to name (a pedantic tag).
    ("tumblet source", "no-homepage-field"),
    # DEP-12's upstream metadata is there to name the public repository and bug tracker, and
    # Tumblet has neither; a file without them draws two tags of its own (an experimental tag).
    ("tumblet source", "upstream-metadata-file-is-missing"),
}


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def package_env():
    # dpkg-buildpackage takes the build's time from debian/changelog and the flags from
    # dpkg-buildflags; nothing from the caller's environment may stand in for them.
    env = {k: v for k, v in os.environ.items()
           if k not in ("SOURCE_DATE_EPOCH", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS",
                        "DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES", "MAKEFLAGS")}
    # The suite runs the tests itself; the package build leaves them out.
    env["DEB_BUILD_OPTIONS"] = "nocheck parallel=4"
    return env


def build_binaries(tree, results):
    results[tree] = run(["dpkg-buildpackage", "-us", "-uc", "-b", "-Pnocheck"], cwd=tree,
                        env=package_env(), timeout=1200)


def lintian_tags(*files):
    """{(package, tag)} of every tag lintian gives, and its whole report."""
    checked = run(["lintian", "--info", "--display-info", "--pedantic", "--display-experimental",
                   "--show-overrides"] + list(files))
    report = checked.stdout + checked.stderr
    tags = {(found.group(1), found.group(2))
            for found in re.finditer(r"^[A-MO-Z]: (tumblet[^:]*): (\S+)", checked.stdout, re.M)}
    return tags, report


class DebianSourcePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if run(["git", "-C", SOURCE, "rev-parse", "--is-inside-work-tree"]).returncode != 0:
            raise unittest.SkipTest("the orig tarball is made from a git checkout; %s is none"
                                    % SOURCE)
        cls.out = tempfile.mkdtemp(prefix="tumblet-debian-")
        cls.addClassCleanup(shutil.rmtree, cls.out)  # also when this set-up fails
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        cls.host = run(["dpkg-architecture", "-qDEB_HOST_GNU_TYPE"], check=True).stdout.strip()
        # The packager's steps: the tarball with the tree unpacked beside it, then the source
        # package made there.
        cls.first = os.path.join(cls.out, "one")
        made = run([os.path.join(SOURCE, "scripts", "make-tarball.sh"), "--worktree", "--unpack",
                    "--output", cls.first])
        assert made.returncode == 0, made.stdout + made.stderr
        cls.orig = os.path.join(cls.first, "tumblet_%s.orig.tar.gz" % UPSTREAM)
        cls.trees = [os.path.join(cls.first, "tumblet-" + UPSTREAM)]
        source = run(["dpkg-buildpackage", "-us", "-uc", "-S"], cwd=cls.trees[0],
                     env=package_env(), timeout=600)
        assert source.returncode == 0, source.stdout[-6000:] + source.stderr[-6000:]
        cls.dsc = os.path.join(cls.first, "tumblet_%s.dsc" % VERSION)
        # As a build daemon gets it: the source package unpacked in a folder of another name and
        # depth, so that nothing of either path may reach the packages.
        cls.trees.append(os.path.join(cls.out, "second", "deeper", "tumblet"))
        os.makedirs(os.path.dirname(cls.trees[1]))
        unpacked = run(["dpkg-source", "--extract", cls.dsc, cls.trees[1]])
        assert unpacked.returncode == 0, unpacked.stdout + unpacked.stderr
        results, threads = {}, []
        for tree in cls.trees:
            threads.append(threading.Thread(target=build_binaries, args=(tree, results)))
            threads[-1].start()
        for thread in threads:
            thread.join()
        for tree in cls.trees:
            built = results[tree]
            assert built.returncode == 0, built.stdout[-6000:] + built.stderr[-6000:]
        cls.debs = [{name: os.path.join(os.path.dirname(tree),
                                        "%s_%s_%s.deb" % (name, VERSION, arch))
                     for name in ("tumblet", "tumblet-dbgsym")} for tree in cls.trees]
        cls.source_changes = os.path.join(cls.first, "tumblet_%s_source.changes" % VERSION)
        cls.binary_changes = os.path.join(cls.first, "tumblet_%s_%s.changes" % (VERSION, arch))
        cls.cpack_out = os.path.join(cls.out, "cpack")
        made = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.cpack_out])
        assert made.returncode == 0, made.stdout + made.stderr
        cls.cpack_deb = os.path.join(cls.cpack_out, "tumblet_%s_%s.deb" % (VERSION, arch))
        cls.unpacked = os.path.join(cls.out, "unpacked")
        run(["dpkg-deb", "--extract", cls.debs[0]["tumblet"], cls.unpacked], check=True)

    @staticmethod
    def paths(deb):
        listing = run(["dpkg-deb", "--contents", deb], check=True).stdout
        return sorted(line.split()[5] for line in listing.splitlines() if line.split()[5] != "./")

    @staticmethod
    def field(deb, name):
        return run(["dpkg-deb", "--field", deb, name], check=True).stdout.strip()

    def test_source_package_is_the_tarball_and_the_debian_folder(self):
        with open(self.dsc) as f:
            listed = set(re.findall(r"^ [0-9a-f]{64} \d+ (\S+)$", f.read(), re.M))
        self.assertEqual(listed, {os.path.basename(self.orig),
                                  "tumblet_%s.debian.tar.xz" % VERSION})
        with tarfile.open(os.path.join(self.first, "tumblet_%s.debian.tar.xz" % VERSION)) as tar:
            names = {m.name for m in tar.getmembers() if m.isfile()}
        for name in ("debian/control", "debian/rules", "debian/copyright", "debian/watch",
                     "debian/source/format"):
            self.assertIn(name, names)
        # The unpacked tree is the tarball as it is: dpkg-source found nothing to patch.
        self.assertFalse([n for n in names if n.startswith("debian/patches/")], names)
        with tarfile.open(self.orig) as tar:
            self.assertFalse([m.name for m in tar.getmembers()
                              if m.name.split("/")[1:2] == ["debian"]])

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

    def test_tarball_alone_builds_without_the_debian_folder(self):
        # Another distribution's packager starts from the tarball with no debian/ of ours.
        upstream = os.path.join(self.out, "upstream")
        os.makedirs(upstream)
        run(["tar", "-xzf", self.orig, "-C", upstream], check=True)
        tree = os.path.join(upstream, "tumblet-" + UPSTREAM)
        build = os.path.join(upstream, "build")
        configured = run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DTUMBLET_TESTS=OFF",
                          "-DTUMBLET_BENCH=OFF"], timeout=300)
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        # The documents are where the build used to reach into debian/; the program itself is
        # built twice above already.
        built = run(["cmake", "--build", build, "--target", "tumblet_compressed_docs"],
                    timeout=300)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertTrue(os.path.exists(os.path.join(build, "packaging", "tumblet.6.gz")))

    def test_lintian_reports_only_the_known_tags(self):
        tags, report = lintian_tags(self.source_changes, self.binary_changes)
        # The tags alone in the log; their explanations come with a failure.
        print("\n".join(line for line in report.splitlines() if not line.startswith("N:")),
              file=sys.stderr)
        self.assertEqual(sorted(tags), sorted(KNOWN_TAGS), report)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
