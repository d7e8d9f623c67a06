"""Whether a game has taken every message so far: its main thread asleep, waiting for more."""


def main_thread_waits(pid, looks):
    """One look at the main thread, appended to looks; true once the last four looks all
    found it asleep in its wait (its kernel wait channel a poll, or where the kernel does
    not name it, asleep without using any processor time since the look before)."""
    task = "/proc/%d/task/%d/" % (pid, pid)
    try:
        with open(task + "stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except FileNotFoundError:
        fields = ["X"]
    if fields[0] in ("Z", "X"):
        # An ended game waits for nothing; it is not left to the deadline to say so.
        raise AssertionError("the game (pid %d) has ended" % pid)
    state, ticks = fields[0], int(fields[11]) + int(fields[12])
    try:
        with open(task + "wchan") as wchan:
            channel = wchan.read().strip()
    except OSError:
        channel = ""
    named = channel not in ("", "0")
    looks.append((state == "S" and ("poll" in channel if named else True), ticks))
    last = looks[-4:]
    return len(last) == 4 and all(asleep for asleep, _ in last) and \
        len({ticks for _, ticks in last}) == 1


def wait_idle(x, pid):
    """Polls (through x's wait_for) until the game's main thread waits for messages."""
    looks = []
    x.wait_for(lambda: main_thread_waits(pid, looks), what="the game to wait for messages")
