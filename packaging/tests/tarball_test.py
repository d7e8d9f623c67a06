#!/usr/bin/env python3
"""scripts/make-tarball.sh on a small repository of its own: the orig tarball is named by the
changelog's upstream version, holds the commit (or with --worktree the working tree) under one
folder without debian/, packs a commit to the same bytes every time, never replaces a different
tarball of the same name, and with --unpack adds the same commit's debian/. Run as: SOURCE."""
import os
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest

SCRIPT = os.path.join(sys.argv[1], "scripts", "make-tarball.sh")
GIT_ENV = {"GIT_AUTHOR_NAME": "Test", "GIT_AUTHOR_EMAIL": "test@tumblet.home.arpa",
           "GIT_COMMITTER_NAME": "Test", "GIT_COMMITTER_EMAIL": "test@tumblet.home.arpa",
           "GIT_CONFIG_NOSYSTEM": "1", "HOME": "/nonexistent"}


def changelog(version):
    return ("tumblet (%s) unstable; urgency=medium\n\n  * A release.\n\n"
            " -- Norvik <norvik@tumblet.home.arpa>  Tue, 22 Dec 2026 12:00:00 +0000\n" % version)


def release(version):
    return "project(tumblet)\nset(TUMBLET_RELEASE %s)\n" % version


class Repository:
    """A git repository with the script and the two files it reads the versions from."""

    def __init__(self, folder, debian_version="1.2b-3", release_version="1.2b"):
        self.root = os.path.join(folder, "tumblet")
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(self.root, "scripts"))
        self.write("debian/changelog", changelog(debian_version))
        self.write("debian/rules", "#!/usr/bin/make -f\n", executable=True)
        self.write("packaging/CMakeLists.txt", release(release_version))
        self.write("game/rules.txt", "committed\n")
        self.write("game/gone.txt", "deleted after the commit\n")
        self.write(".gitignore", "/build/\n")
        self.git("init", "-q")
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "first")

    def write(self, path, text, executable=False):
        path = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o775 if executable else 0o664)  # a group-writable umask's modes

    def git(self, *args):
        subprocess.run(["git", "-C", self.root] + list(args), check=True,
                       env=dict(os.environ, **GIT_ENV))

    def make(self, *args):
        return subprocess.run([os.path.join(self.root, "scripts", "make-tarball.sh")] + list(args),
                              capture_output=True, text=True, env=dict(os.environ, **GIT_ENV))


def members(path):
    """{name: (mode, bytes)} of the tarball's files."""
    with tarfile.open(path) as tar:
        return {m.name: (stat.S_IMODE(m.mode), tar.extractfile(m).read())
                for m in tar.getmembers() if m.isfile()}


def read(path):
    with open(path, "rb") as f:
        return f.read()


class MakeTarball(unittest.TestCase):
    def setUp(self):
        self.folder = self.enterContext(tempfile.TemporaryDirectory(prefix="tumblet tarball "))
        self.repo = Repository(self.folder)
        self.out = os.path.join(self.folder, "out")
        # Work after the commit that packing a commit must not see.
        self.repo.write("game/rules.txt", "changed, not committed\n")
        self.repo.write("game/new.txt", "not yet added\n")
        self.repo.write("build/tumblet", "a build's output\n")
        self.repo.write("debian/changelog", changelog("9.9-1"))
        os.remove(os.path.join(self.repo.root, "game/gone.txt"))

    def made(self, *args):
        made = self.repo.make("--output", self.out, *args)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        return os.path.join(self.out, "tumblet_1.2b.orig.tar.gz")

    def test_a_commit_is_packed_under_its_version_without_debian(self):
        packed = members(self.made())
        self.assertEqual(sorted(packed), ["tumblet-1.2b/.gitignore", "tumblet-1.2b/game/gone.txt",
                                          "tumblet-1.2b/game/rules.txt",
                                          "tumblet-1.2b/packaging/CMakeLists.txt",
                                          "tumblet-1.2b/scripts/make-tarball.sh"])
        self.assertEqual(packed["tumblet-1.2b/game/rules.txt"], (0o644, b"committed\n"))
        self.assertEqual(packed["tumblet-1.2b/scripts/make-tarball.sh"][0], 0o755)

    def test_the_working_tree_is_packed_as_it_is_without_what_git_ignores(self):
        # The version comes from the working tree too, here the edited changelog.
        self.repo.write("packaging/CMakeLists.txt", release("9.9"))
        made = self.repo.make("--output", self.out, "--worktree")
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        packed = members(os.path.join(self.out, "tumblet_9.9.orig.tar.gz"))
        self.assertEqual(sorted(packed), ["tumblet-9.9/.gitignore", "tumblet-9.9/game/new.txt",
                                          "tumblet-9.9/game/rules.txt",
                                          "tumblet-9.9/packaging/CMakeLists.txt",
                                          "tumblet-9.9/scripts/make-tarball.sh"])
        self.assertEqual(packed["tumblet-9.9/game/rules.txt"], (0o644, b"changed, not committed\n"))
        self.assertEqual(packed["tumblet-9.9/scripts/make-tarball.sh"][0], 0o755)

    def test_a_commit_packs_to_the_same_bytes_every_time(self):
        first = read(self.made())
        os.remove(os.path.join(self.out, "tumblet_1.2b.orig.tar.gz"))
        time.sleep(1.1)  # a clock that reached the file's bytes would now show
        self.assertEqual(read(self.made()), first)
        # Packing again over it is no change, so it is no error.
        self.assertEqual(read(self.made()), first)

    def test_a_different_tarball_of_the_same_name_is_kept(self):
        os.makedirs(self.out)
        earlier = os.path.join(self.out, "tumblet_1.2b.orig.tar.gz")
        with open(earlier, "wb") as f:
            f.write(b"the tarball published before")
        made = self.repo.make("--output", self.out)
        self.assertNotEqual(made.returncode, 0)
        self.assertIn("must not change", made.stderr)
        self.assertEqual(read(earlier), b"the tarball published before")

    def test_unpack_adds_the_same_commits_debian_folder(self):
        self.made("--unpack")
        tree = os.path.join(self.out, "tumblet-1.2b")
        self.assertEqual(read(os.path.join(tree, "debian/changelog")),
                         changelog("1.2b-3").encode())
        self.assertTrue(os.access(os.path.join(tree, "debian/rules"), os.X_OK))
        self.assertEqual(read(os.path.join(tree, "game/rules.txt")), b"committed\n")
        # A second unpack would mix two trees: refused.
        os.remove(os.path.join(self.out, "tumblet_1.2b.orig.tar.gz"))
        again = self.repo.make("--output", self.out, "--unpack")
        self.assertNotEqual(again.returncode, 0)
        self.assertIn("exists", again.stderr)


class Versions(unittest.TestCase):
    def test_the_upstream_version_is_the_changelogs_without_epoch_or_revision(self):
        cases = [  # (debian/changelog's version, TUMBLET_RELEASE, the tarball it gives or None)
            ("1.2b-3", "1.2b", "tumblet_1.2b.orig.tar.gz"),
            ("2:1.2b-3", "1.2b", "tumblet_1.2b.orig.tar.gz"),
            ("1.2-rc1-1", "1.2-rc1", "tumblet_1.2-rc1.orig.tar.gz"),  # only the last hyphen
            ("1.2b", "1.2b", None),          # a native version has no upstream tarball
            ("1.2b-3", "1.2a", None),        # the title bar would name another release
        ]
        for debian_version, release_version, expected in cases:
            with self.subTest(debian=debian_version, release=release_version):
                with tempfile.TemporaryDirectory(prefix="tumblet version ") as folder:
                    repo = Repository(folder, debian_version, release_version)
                    out = os.path.join(folder, "out")
                    made = repo.make("--output", out)
                    written = sorted(os.listdir(out)) if os.path.isdir(out) else []
                    if expected is None:
                        self.assertNotEqual(made.returncode, 0, made.stdout)
                        self.assertEqual(written, [])
                    else:
                        self.assertEqual(made.returncode, 0, made.stderr)
                        self.assertEqual(written, [expected])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
