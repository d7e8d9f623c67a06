// The toolkit's start in the order its pieces need, the two checks start-up makes of it, and the
// release of everything at the end.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/event_loop_choice.h"
#include "platform/qt/access/accessibles.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/message_pump.h"
#include "platform/qt/window/panel.h"
#include "platform/qt/x11/x11_platform.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace platform {
namespace {

// The program reads no options, so Qt is given none either: only its environment counts.
int app_argc = 1;
char app_name[] = "tumblet";
char* app_argv[] = {app_name, nullptr};

// The toolkit, from InitPlatform to the release.
std::unique_ptr<QApplication> app;

// The game takes no text, so it needs no input method: loading one (and, for some, connecting
// to its service) only holds back the first picture.
void UseNoInputMethod() { qputenv("QT_IM_MODULE", "none"); }

std::optional<std::string_view> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return value;
}

// GLib's loop is woken by the display's reader thread at every message it queues, while the
// pointer moves too, where the toolkit's own is woken once until it next looks: the game's
// thread then wakes only for its own passes. Qt reads the choice as its application starts.
void ChooseEventLoop() {
    const bool own = ToolkitsOwnLoopFits({.no_glib = Variable("QT_NO_GLIB"),
                                          .platform_theme = Variable("QT_QPA_PLATFORMTHEME"),
                                          .current_desktop = Variable("XDG_CURRENT_DESKTOP"),
                                          .desktop_session = Variable("DESKTOP_SESSION")});
    if (own) qputenv("QT_NO_GLIB", "1");
}

// Qt 6.4 reads the desktop's accessibility status (org.a11y.Status) only when the
// accessibility bus appears, and never hears of its later changes: a screen reader that starts
// after the game sets the status on and the game never joins. So the game joins whatever
// accessibility bus there is, as Qt does when told to always; a reader that comes later finds
// it there. Qt sends a reader only the events it has asked for, so without one nothing more
// goes out than the registration.
void JoinAnyAccessibilityBus() { qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"); }

}  // namespace

void InitPlatform() {
    if (app) return;
    qt::GuardStandardStreams();
    qt::CatchQuitSignals();
    // Where the limits leave the toolkit no room for its threads, stack, files or address space
    // it would hang, abort or crash part way: the game reports its start-up failure instead.
    if (!qt::LimitsLeaveRoomForToolkit()) return;
    qt::StartServiceProbe();  // answered while the display is probed
    UseNoInputMethod();
    ChooseEventLoop();
    JoinAnyAccessibilityBus();
    // Qt aborts when its platform cannot start, so without a usable one the game reports its
    // start-up failure and ends with exit code 0 instead.
    const auto display = qt::ChoosePlatform();
    qt::FinishServiceProbe();
    if (!display) return;
    qt::BoundScaleFactors(*display);
    qt::SendPicturesInTheConnection();
    // The menu bar stays in the window: a desktop's global menu would leave its rows empty.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The game keeps nothing to save or restore, so a session manager has nothing to give it,
    // and talking to one can only hold start-up back: one that accepts and never answers would
    // keep the window from ever showing.
    QCoreApplication::setAttribute(Qt::AA_DisableSessionManager);
    // The environment is settled from here on; Qt itself does not reach fontconfig before
    // its first widget.
    qt::StartFontSetUp();
    app = std::make_unique<QApplication>(app_argc, app_argv);
    qt::FollowDesktopTheme();
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        qt::AdoptX11Connection(x11->connection());
    }
    qt::WatchForDisplayLoss();
    qt::DeliverQuitSignals();
    QGuiApplication::setDesktopFileName(qt::DesktopId);
    // The class part of the X windows' WM_CLASS, which the desktop entry's StartupWMClass names.
    QCoreApplication::setApplicationName(QStringLiteral("tumblet"));
    qt::InstallMenuItemAccessibility();
    qt::StartMessagePump();
    qt::FinishFontSetUp();
}

int InitDrawingScreen() {
    if (!app || !qt::WindowsTakePaint()) return 0;
    QImage probe(1, 1, QImage::Format_RGB32);
    if (probe.isNull()) return 0;
    QPainter painter;
    if (!painter.begin(&probe)) return 0;
    painter.end();
    return 1;
}

int InitRotorDrawing() {
    // Turn a 2 x 2 picture a quarter clockwise with its black keyed out, and check the result.
    const std::uint32_t source[4] = {0xFF0000FF, 0xFF000000, 0xFF00FF00, 0xFFFF0000};
    std::uint32_t target[4] = {1, 1, 1, 1};
    BlitRotatedKeyed({target, 2, 2, 2}, {source, 2, 2, 2}, 0, 0, 90);
    const std::uint32_t expected[4] = {0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 1};
    return std::equal(target, target + 4, expected) ? 1 : 0;
}

void EndProgram() {
    // Qt's Wayland plugin can hang for good in its own teardown: destroying the application
    // waits for its event thread, which may itself be waiting on a read of the connection that
    // the main thread began. The window would be gone and the process left behind. There the
    // process ends without that teardown; the compositor frees what the connection held.
    if (app && qt::OnWayland()) qt::EndWithoutTeardown();
    qt::ReleasePlatform();
    std::exit(0);
}

namespace qt {

bool ToolkitRunning() { return app != nullptr; }

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Rotors and sprites first, then the drawing screen, then every window with its shortcuts; each
// room forgets all it kept, so that nothing of this run reaches a platform started again.
void ReleasePlatform() {
    ReleaseDrawingScreen();
    ReleaseMessagePump();
    DropStartPicture();
    ReleaseMenus();
    ReleasePanel();
    // Takes the drawing screen, menus, shortcuts and controls with it.
    ReleaseMainWindow();
    ReleaseX11();
    app.reset();
}

}  // namespace qt
}  // namespace platform
