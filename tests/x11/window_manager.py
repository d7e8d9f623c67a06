"""Whether a window manager has got as far as managing windows, asked of the manager itself.

A manager names itself on the root window (_NET_SUPPORTING_WM_CHECK) as soon as it has taken
the screen, before the rest of its start-up; a client that maps a window in that gap can have
its map request read and then left lying until some later event wakes the manager. On a busy
machine the gap is wide enough to lose a window that way. So a session is taken as ready only
once the manager answers a request from its event loop: the frame size it would give a new
window (_NET_REQUEST_FRAME_EXTENTS), which it answers by setting _NET_FRAME_EXTENTS on it.
"""
import ctypes
import ctypes.util

_PROPERTY_NOTIFY, _CLIENT_MESSAGE = 28, 33
_PROPERTY_CHANGE_MASK = 1 << 22
_SUBSTRUCTURE_NOTIFY_MASK, _SUBSTRUCTURE_REDIRECT_MASK = 1 << 19, 1 << 20


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("atom", ctypes.c_ulong), ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage),
                ("xproperty", _PropertyEvent), ("pad", ctypes.c_long * 24)]


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    display, window, atom = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong
    for name, result, args in [
            ("XOpenDisplay", display, [ctypes.c_char_p]),
            ("XDefaultRootWindow", window, [display]),
            ("XCreateSimpleWindow", window, [display, window, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_ulong, ctypes.c_ulong]),
            ("XSelectInput", ctypes.c_int, [display, window, ctypes.c_long]),
            ("XInternAtom", atom, [display, ctypes.c_char_p, ctypes.c_int]),
            ("XSendEvent", ctypes.c_int, [display, window, ctypes.c_int, ctypes.c_long,
                                          ctypes.POINTER(_Event)]),
            ("XFlush", ctypes.c_int, [display]),
            ("XCheckTypedWindowEvent", ctypes.c_int, [display, window, ctypes.c_int,
                                                      ctypes.POINTER(_Event)]),
            ("XCloseDisplay", ctypes.c_int, [display])]:
        function = getattr(lib, name)
        function.restype, function.argtypes = result, args
    return lib


class ManagerProbe:
    """One connection to the display and a window of its own that is never mapped; each call
    of answered() asks again, so that a request read during the manager's start-up and left
    lying is followed by one that wakes it."""

    def __init__(self, display_name):
        self.x = _xlib()
        self.display = self.x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open the display %s" % display_name)
        self.root = self.x.XDefaultRootWindow(self.display)
        self.window = self.x.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        self.x.XSelectInput(self.display, self.window, _PROPERTY_CHANGE_MASK)
        self.request = self.x.XInternAtom(self.display, b"_NET_REQUEST_FRAME_EXTENTS", False)
        self.extents = self.x.XInternAtom(self.display, b"_NET_FRAME_EXTENTS", False)
        self.done = False

    def answered(self):
        """True once the manager has answered any of the requests so far; otherwise asks
        again and returns False at once."""
        event = _Event()
        while not self.done and self.x.XCheckTypedWindowEvent(
                self.display, self.window, _PROPERTY_NOTIFY, ctypes.byref(event)):
            self.done = event.xproperty.atom == self.extents
        if not self.done:
            ask = _Event()
            ask.xclient.type = _CLIENT_MESSAGE
            ask.xclient.window = self.window
            ask.xclient.message_type = self.request
            ask.xclient.format = 32
            self.x.XSendEvent(self.display, self.root, False,
                              _SUBSTRUCTURE_NOTIFY_MASK | _SUBSTRUCTURE_REDIRECT_MASK,
                              ctypes.byref(ask))
            self.x.XFlush(self.display)
        return self.done

    def close(self):
        # Closing the connection destroys the window with it.
        if self.display:
            self.x.XCloseDisplay(self.display)
            self.display = None
