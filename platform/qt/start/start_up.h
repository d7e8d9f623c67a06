// What the Qt layer settles before the toolkit starts (descriptors, quit signals, services,
// platform, scale, fonts), and what it sets going right after.
#pragma once

#include <optional>

class QString;

namespace platform::qt {

// Opens every closed standard descriptor on /dev/null, so that no connection can take one of
// their numbers, and lets writes to a pipe without a reader fail instead of killing the game.
void GuardStandardStreams();

// SIGTERM, SIGINT and SIGHUP end the process with exit code 0 at once, from before the toolkit
// starts until the event loop takes over.
void CatchQuitSignals();

// Asks the session bus, and the accessibility service on it, for an answer; the question goes
// out now, and FinishServiceProbe reads the answers, waiting for them up to a short deadline.
// Where they do not come in time, the toolkit is given a bus address that fails at once, so
// that nothing of it waits on the silent bus: the game then runs without one.
void StartServiceProbe();
void FinishServiceProbe();

// What the probe of the chosen display learnt; zero where it is not known.
struct DisplayFacts {
    int width = 0;  // of the default screen, in device pixels
    int height = 0;
    double desktop_dpi = 0;  // the desktop's own font resolution (Xft.dpi on X)
};

// Picks the first platform from the user's choice (or X, then Wayland) that gives a window on a
// desktop, whose display answers and whose plugin loads, and pins Qt to it. Nothing when there
// is none.
std::optional<DisplayFacts> ChoosePlatform();
// Loads the named platform's plugin (a name as QT_QPA_PLATFORM gives it) and keeps it loaded;
// false, with a line on standard error, where it is found and cannot load.
bool PlatformPluginLoads(const QString& name);

// Lets the platform choice accept the platforms without a window (offscreen, minimal), for
// tests of the Qt layer that run without a display.
void AllowWindowlessPlatforms();

// Keeps every source of scaling to whole factors, from 1 up to the largest factor at which the
// window still fits the display, and never more than MaxScaleFactor.
inline constexpr int MaxScaleFactor = 8;
void BoundScaleFactors(const DisplayFacts& display);

// Whether the process's limits on threads, stack, open files and address space leave the
// toolkit room to run, raising a soft limit that is too low where the hard one allows; where
// they do not, a line on standard error names the limit. Under a bounded address space the heap
// keeps to one arena from here on.
bool LimitsLeaveRoomForToolkit();
// Whether a start-up helper thread fits too: a thread more than the toolkit's own, with a stack
// of ample size by default, and no bound on the address space for its stack and heap to strain.
bool RoomForHelperThread();

// Starts fontconfig's set-up on a helper thread, for Qt's first text to find it done; the
// thread is joined by FinishFontSetUp, before Qt can reach fontconfig itself (its first widget).
// Nothing may change the environment in between: fontconfig reads it on the thread. Without
// room for the thread, the set-up is done before StartFontSetUp returns.
void StartFontSetUp();
void FinishFontSetUp();

// Once the toolkit runs and before its first widget: where Qt follows GTK's settings, GTK's
// high-contrast themes (and GNOME's high-contrast switch) become the application's palette.
void FollowDesktopTheme();

// Once the toolkit runs, a request to quit also arrives in the event wait as a CloseEvent.
void DeliverQuitSignals();
// From here on, a display that goes away ends the process with exit code 0, not a crash.
void WatchForDisplayLoss();

}  // namespace platform::qt
