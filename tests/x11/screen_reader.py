"""A real screen reader on the test's X server: Orca, with its speech written down.

Orca is started as its own launcher starts it (its settings manager activated, then its main),
but from Debian's /usr/bin/python3 directly: the launcher refuses to start beside another Orca
of the same user, and other tests may run one. Orca's debug output goes to a line-buffered file,
whose "SPEECH OUTPUT" lines are what it said. Speech goes through speech-dispatcher to a generic
module that writes each utterance to a file, with ALSA's default device a null one: the espeak
module blocks where there is no sound card, and Orca with it. Everything lives in a home folder
of the session's own, so that no user's settings take part.

Run inside a session bus of the test's own (dbus-run-session), as the reader test is. With
TUMBLET_ORCA_EVENTS set, Orca also writes down every event it takes, for finding out why it
said nothing.
"""
import os
import re
import signal
import subprocess
import time

from xsession import DEADLINE

# What /usr/bin/orca does once it has read its options, without its check for other Orcas.
ORCA_MAIN = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_INFO if len(sys.argv) > 3 else debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

SPEECHD_CONF = """\
AddModule "utterances" "sd_generic" "utterances.conf"
DefaultModule utterances
AudioOutputMethod "alsa"
LogDir "{home}/speechd-log"
Timeout 2
"""

# $DATA is the utterance, quoted by the module; one line each.
UTTERANCES_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {file}"
AddVoice "en" "MALE1" "utterances"
GenericLanguage "en" "en" "utf-8"
"""

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{[^{}]*\}\s*$", re.MULTILINE)
READY = "Screen reader on."


class Orca:
    """Orca running on an X server and the accessibility bus of the session."""

    def __init__(self, x, home):
        self.x = x
        self.home = home
        self.debug_path = os.path.join(home, "orca-debug.out")
        self.utterances_path = os.path.join(home, "utterances.txt")
        self.env = dict(x.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        config = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(os.path.join(config, "modules"), exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONF.format(home=home))
        with open(os.path.join(config, "modules", "utterances.conf"), "w") as out:
            out.write(UTTERANCES_CONF.format(file=self.utterances_path))
        with open(os.path.join(home, ".asoundrc"), "w") as out:
            out.write("pcm.!default { type null }\n")
        self.prefs = os.path.join(home, "orca-prefs")
        os.makedirs(self.prefs, exist_ok=True)
        self.process = None
        self.said_before = 0  # utterances heard before the latest mark

    def start(self):
        events = ["events"] if os.environ.get("TUMBLET_ORCA_EVENTS") else []
        self.errors = open(os.path.join(self.home, "orca-stderr.txt"), "w+")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", ORCA_MAIN, self.debug_path, self.prefs] + events,
            env=self.env, stdin=subprocess.DEVNULL, stdout=self.errors, stderr=self.errors,
            start_new_session=True)
        self.wait_said(lambda said: READY in said, "Orca to say it is on")
        return self

    def stop(self):
        if self.process is not None:
            self.errors.close()
        if self.process is not None and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        # The speech server Orca's client started ends by itself once idle; the pid file says
        # which it is, so that none is left behind a test that ends at once.
        runtime = self.env.get("XDG_RUNTIME_DIR", "")
        pid_file = os.path.join(runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as pid:
                os.kill(int(pid.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass

    def spoken(self):
        """Everything Orca has said so far, one utterance each."""
        try:
            with open(self.debug_path, errors="replace") as debug:
                return [match.group(1) for match in SPOKEN.finditer(debug.read())]
        except FileNotFoundError:
            return []

    def mark(self):
        """From here on, wait_said looks only at what is said after this."""
        self.said_before = len(self.spoken())

    def since_mark(self):
        return self.spoken()[self.said_before:]

    def wait_said(self, condition, what, seconds=DEADLINE):
        """Waits until condition holds for the text of everything said since the mark; gives
        that text. Orca's death ends the wait at once."""
        deadline = time.monotonic() + seconds
        while True:
            said = "\n".join(self.since_mark())
            if condition(said):
                return said
            if self.process.poll() is not None:
                self.errors.seek(0)
                raise AssertionError("Orca ended (%s) before %s; it said: %r; its output: %s"
                                     % (self.process.returncode, what, self.since_mark(),
                                        self.errors.read()[-2000:]))
            if time.monotonic() > deadline:
                raise AssertionError("waited %s s for %s; Orca said since: %r"
                                     % (seconds, what, self.since_mark()))
            time.sleep(0.05)

    def utterances(self):
        """What the speech server was given to say, one line each."""
        try:
            with open(self.utterances_path, errors="replace") as said:
                return said.read().splitlines()
        except FileNotFoundError:
            return []


def start_accessibility_bus(env):
    """The accessibility bus launcher, given the X display as a desktop's session gives it."""
    return subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
