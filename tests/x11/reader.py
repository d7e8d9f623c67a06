"""A screen reader's view of the running game through the accessibility bus, read with
pyatspi: starting the bus, reading a node, and the tree a reader's review walks. Needs Debian's
/usr/bin/python3, for which python3-pyatspi is installed. Read nothing before
start_accessibility_bus has returned: the library keeps to the first bus it finds."""
import subprocess
import warnings

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

from xsession import DEADLINE  # noqa: E402


def quiet():
    """pyatspi still goes through calls its own library has since renamed; that is not the
    test's to report. Call it where the warnings are filtered anew (unittest does so per run)."""
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")


def pump():
    """Hands the bus messages that have come in to the listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def start_accessibility_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    # Asking the bus launcher itself would have the session bus start a second one.
    def launched():
        owner = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, 1000, None)
        return owner.unpack()[0]
    deadline = GLib.get_monotonic_time() + DEADLINE * 1000000
    while not launched():
        if GLib.get_monotonic_time() > deadline or launcher.poll() is not None:
            raise RuntimeError("the accessibility bus did not come up")
        GLib.usleep(50000)
    return launcher


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def role(node):
    return node.getRoleName()


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def text_of(node):
    """The node's text, or None when it offers none."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def applications():
    """The applications the registry knows, with their process ids, asked afresh."""
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()
    found = []
    for app in children(desktop):
        try:
            found.append((app, app.get_process_id()))
        except GLib.Error:
            pass  # a game that has gone
    return found


def read_afresh(app):
    """Every later read of the application goes to it, never to a copy that an event may not
    yet have brought up to date."""
    app.set_cache_mask(Atspi.Cache.NONE)


def tree(node, depth=0):
    """The lines a reader's review walks through: role, name, description, text, checked.
    Menus are left out, and the board's cells shortened to their first and last few."""
    line = "  " * depth + "%s %r" % (role(node), node.name)
    if node.description:
        line += " description=%r" % node.description
    if text_of(node) is not None:
        line += " text=%r" % text_of(node)
    if checked(node):
        line += " [checked]"
    lines = [line]
    kids = [kid for kid in children(node) if role(kid) != "menu bar"]
    if len(kids) == 36 and all(role(kid) == "table cell" for kid in kids):
        shown = kids[:3] + [None] + kids[-2:]
    else:
        shown = kids
    for kid in shown:
        if kid is None:
            lines.append("  " * (depth + 1) + "... (36 table cells, row by row)")
        else:
            lines += tree(kid, depth + 1)
    return lines
