// When the display goes away under the running game, the game ends at once with exit code 0.
#include <unistd.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

QtMessageHandler toolkit_handler = nullptr;

// Qt's Wayland plugin ends the process straight after one of these warnings, and shows no
// other sign beforehand that its connection to the compositor is gone.
bool WaylandConnectionLost(QtMsgType type, const QString& text) {
    return type == QtWarningMsg && text.startsWith(QLatin1String("The Wayland connection "));
}

// Qt's X plugin, too, says that its connection broke before it ends the process; here the
// connection itself tells, whatever the words.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (toolkit_handler != nullptr) toolkit_handler(type, context, text);
    if (WaylandConnectionLost(type, text) || DisplayLost()) EndWithoutTeardown();
}

// Qt's X plugin ends the process with exit() from inside its event dispatch when the
// connection breaks. Static teardown would then destroy the application object under the
// main window, over the dead connection. Whatever ends the process while the platform is
// still up, the windows go first, while the display can still take their destruction.
void OnExit() {
    if (!ToolkitRunning()) return;
    if (DisplayLost()) EndWithoutTeardown();
    ReleasePlatform();
}

}  // namespace

// Also where the display is gone: nothing is left to close there, and the toolkit's windows
// must not be torn down over a dead connection. _exit skips the flushing exit would do.
void EndWithoutTeardown() {
    std::fflush(nullptr);
    _exit(0);
}

void EndIfDisplayLost() {
    if (!DisplayLost()) return;
    std::fputs("tumblet: the connection to the display was lost\n", stderr);
    EndWithoutTeardown();
}

void WatchForDisplayLoss() {
    // Once per process, also where the platform starts again after a release (as for each of
    // the Qt layer's tests): a second install would chain the handler to itself.
    static bool watching = false;
    if (std::exchange(watching, true)) return;
    toolkit_handler = qInstallMessageHandler(OnToolkitMessage);
    // Registered after the platform state and the application exist, so it runs before
    // either is destroyed.
    std::atexit(OnExit);
}

}  // namespace platform::qt
