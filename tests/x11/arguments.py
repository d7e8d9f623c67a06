"""The one command line of the X tests: the built game, its asset folder, any further paths a
test takes (with take), then unittest's own arguments (test names, -k patterns). Read once,
when the first test module imports it."""
import sys
import unittest

if len(sys.argv) < 3:
    sys.exit("usage: %s GAME ASSET_FOLDER [PATHS...] [unittest arguments]" % sys.argv[0])
BINARY, ASSETS = sys.argv[1], sys.argv[2]
_rest = sys.argv[3:]


def take():
    """The next path of the command line, for a test that needs one beyond the two."""
    return _rest.pop(0)


def unittest_argv():
    """What unittest reads: the program's name and what the paths leave."""
    return sys.argv[:1] + _rest


def main():
    unittest.main(argv=unittest_argv(), verbosity=2)
