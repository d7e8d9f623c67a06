// What the rest of the Qt layer asks of the toolkit that start-up started: whether it runs and
// where, the ways the process ends early, and the release of everything.
#pragma once

namespace platform::qt {

// True from InitPlatform's start of the toolkit, which needs a display, to the release.
bool ToolkitRunning();
// True where Qt runs as a Wayland client.
bool OnWayland();
// Whether Qt can paint a window on the display: false where its visuals are colour-mapped or of
// a depth Qt has no pixel format for, where every window would stay black.
bool WindowsTakePaint();
// True where the game follows the desktop's theme as GTK tells it, as under a GNOME-like
// desktop: its colours, and the side panel's markers drawn to stand out in any of them.
bool FollowingDesktopTheme();

// Ends the process with exit code 0 at once, output flushed, without destructors: for where
// the toolkit's own teardown cannot be trusted to finish.
[[noreturn]] void EndWithoutTeardown();
// Ends the process with exit code 0 when the display is gone, with a line on standard error.
void EndIfDisplayLost();

// From the first wait on, a quit signal only notes a request, which the loop acts on.
void QuitSignalsToLoop();
bool QuitRequested();

// Everything EndProgram releases, without ending the process: every room of the Qt layer is
// then as before InitPlatform, and the platform can be started again.
void ReleasePlatform();

}  // namespace platform::qt
