"""The hardening Debian asks of a package's program, checked on an installed copy of it."""
import re
import subprocess


def check_hardened(test, installed, unstripped):
    """installed: the program as a package installs it; unstripped: the same build's program
    before stripping, whose symbols show where its functions begin."""
    # Debian 12's C start files carry no control-flow marking, so no program linked with them
    # is marked as a whole; that the game's own code is built for it is checked below instead.
    checked = subprocess.run(["hardening-check", "--nocfprotection", installed],
                             capture_output=True, text=True)
    test.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
    code = subprocess.run(["objdump", "--disassemble", unstripped], capture_output=True,
                          text=True, check=True).stdout
    # Compiled for indirect-branch tracking, every function opens on a branch target.
    main = re.search(r"<main>:\n\s*[0-9a-f]+:\s+(?:[0-9a-f]{2} )+\s*(\S+)", code)
    test.assertIsNotNone(main, "no main in " + unstripped)
    test.assertEqual(main.group(1), "endbr64")
