// The window, cursor, message box and shutdown operations on Qt Widgets.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/qt_access.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/start/start_up.h"
#include "platform/qt/x11/x11_platform.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace platform {
namespace {

using qt::State;

// The program reads no options, so Qt is given none either: only its environment counts.
int app_argc = 1;
char app_name[] = "tumblet";
char* app_argv[] = {app_name, nullptr};

Qt::WindowFlags FlagsFor(std::uint32_t style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & TitleBarStyle) flags |= Qt::WindowTitleHint;
    if (style & SystemMenuStyle) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & MinimiseBoxStyle) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// Half the display less half the window with its frame, each rounded down; a window larger
// than the display counts as the display's size there, so that it starts at the display's edge.
QPoint CentredOrigin(QSize window) {
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const int w = std::min(window.width(), display.width());
    const int h = std::min(window.height(), display.height());
    return display.topLeft() + QPoint(display.width() / 2 - w / 2, display.height() / 2 - h / 2);
}

// The game's id on the desktop: its desktop entry, icon and metadata go by this name.
constexpr char DesktopId[] = "org.norvik.Tumblet";

// Every size the build put into the program's resources (a folder each), so that title bars,
// task bars and switchers each find one at their own size instead of scaling another.
QIcon AppIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext()) icon.addFile(sizes.next() + QStringLiteral("/%1.png").arg(DesktopId));
    return icon;
}

// The game takes no text, so it needs no input method: loading one (and, for some, connecting
// to its service) only holds back the first picture.
void UseNoInputMethod() { qputenv("QT_IM_MODULE", "none"); }

// Qt 6.4 reads the desktop's accessibility status (org.a11y.Status) only when the
// accessibility bus appears, and never hears of its later changes: a screen reader that starts
// after the game sets the status on and the game never joins. So the game joins whatever
// accessibility bus there is, as Qt does when told to always; a reader that comes later finds
// it there. Qt sends a reader only the events it has asked for, so without one nothing more
// goes out than the registration.
void JoinAnyAccessibilityBus() { qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"); }

}  // namespace

void InitPlatform() {
    if (State().app) return;
    qt::GuardStandardStreams();
    qt::CatchQuitSignals();
    qt::StartServiceProbe();  // answered while the display is probed
    UseNoInputMethod();
    JoinAnyAccessibilityBus();
    // Qt aborts when its platform cannot start, so without a usable one the game reports its
    // start-up failure and ends with exit code 0 instead.
    const auto display = qt::ChoosePlatform();
    qt::FinishServiceProbe();
    if (!display) return;
    qt::BoundScaleFactors(*display);
    // The menu bar stays in the window: a desktop's global menu would leave its rows empty.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The game keeps nothing to save or restore, so a session manager has nothing to give it,
    // and talking to one can only hold start-up back: one that accepts and never answers would
    // keep the window from ever showing.
    QCoreApplication::setAttribute(Qt::AA_DisableSessionManager);
    // The environment is settled from here on; Qt itself does not reach fontconfig before
    // its first widget.
    qt::StartFontSetUp();
    State().app = std::make_unique<QApplication>(app_argc, app_argv);
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        qt::AdoptX11Connection(x11->connection());
    }
    qt::WatchForDisplayLoss();
    qt::DeliverQuitSignals();
    QGuiApplication::setDesktopFileName(DesktopId);
    // The class part of the X windows' WM_CLASS, which the desktop entry's StartupWMClass names.
    QCoreApplication::setApplicationName(QStringLiteral("tumblet"));
    qt::InstallMenuItemAccessibility();
    State().app->installEventFilter(&State().pump);
    qt::FinishFontSetUp();
}

int InitDrawingScreen() {
    if (!State().app || QGuiApplication::primaryScreen() == nullptr) return 0;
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

WindowHandle OpenMainWindow(int inner_width, int inner_height, std::uint32_t style,
                            const std::string& title) {
    auto& state = State();
    if (!state.app || state.window != nullptr) return 0;
    state.window = new qt::MainWindow();
    state.window->setWindowFlags(FlagsFor(style));
    state.window->setWindowTitle(QString::fromStdString(title));
    qt::UseFrameAccessible(state.window);
    // A Wayland compositor may give any window a size of its own (maximised, full screen) and
    // ends a client that does not take it; there the size is the least the window may have,
    // and the board and panel keep their places in its top left corner.
    if (qt::OnWayland()) {
        state.window->setMinimumSize(inner_width, inner_height);
        state.window->resize(inner_width, inner_height);
    } else {
        state.window->setFixedSize(inner_width, inner_height);
    }
    state.inner_width = inner_width;
    state.inner_height = inner_height;
    if (style & CentredStyle) {
        // Placed just before it is shown, by its frame: the window manager answers meanwhile.
        state.window->createWinId();
        qt::AskFrameExtents(static_cast<std::uint32_t>(state.window->winId()));
        state.centre_pending = true;
    }
    // Shown by the first wait, once menus, panel and first board are in it: a window shown now
    // would stand empty and black for as long as the rest of start-up takes.
    if (style & VisibleStyle) state.show_pending = true;
    return reinterpret_cast<WindowHandle>(state.window);
}

int MenuBarHeight() { return qt::MenuBarPixels; }

Event WaitEvent() {
    auto& state = State();
    qt::ShowFinishedWindow();
    qt::QuitSignalsToLoop();
    while (state.pump.Empty()) state.app->processEvents(QEventLoop::WaitForMoreEvents);
    return state.pump.Take();
}

namespace {

// The pointer in inner-area coordinates, or nothing outside the area (bounds inclusive).
std::optional<QPoint> CursorInInnerArea() {
    auto& state = State();
    if (state.window == nullptr) return std::nullopt;
    const std::optional<QPoint> in_window = state.pump.Pointer();
    state.pump.Sampled(in_window);
    if (!in_window) return std::nullopt;
    const QPoint p = *in_window - QPoint(0, state.attached_menu_height);
    const int height = state.inner_height - state.attached_menu_height;
    if (p.x() < 0 || p.y() < 0 || p.x() > state.inner_width || p.y() > height) return std::nullopt;
    return p;
}

}  // namespace

// A pass reads x and then y of one sample, so that the pair is the pointer at one moment, not x
// from before a move and y from after it, and the pass asks the window system only once.
int CursorX() {
    auto& state = State();
    state.cursor_sample = CursorInInnerArea();
    state.cursor_sampled = true;
    return state.cursor_sample ? state.cursor_sample->x() : -1;
}

int CursorY() {
    auto& state = State();
    if (!state.cursor_sampled) {
        state.cursor_sample = CursorInInnerArea();
        state.cursor_sampled = true;
    }
    return state.cursor_sample ? state.cursor_sample->y() : -1;
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    if (!State().app) {  // no display to show a box on: the terminal is all there is
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    qt::ShowFinishedWindow();  // an open main window stands behind the box
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, State().window);
    box.exec();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void EndProgram() {
    // Qt's Wayland plugin can hang for good in its own teardown: destroying the application
    // waits for its event thread, which may itself be waiting on a read of the connection that
    // the main thread began. The window would be gone and the process left behind. There the
    // process ends without that teardown; the compositor frees what the connection held.
    if (State().app && qt::OnWayland()) qt::EndWithoutTeardown();
    qt::ReleasePlatform();
    std::exit(0);
}

namespace qt {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Rotors and sprites first, then the drawing screen, then every window with its shortcuts.
void ReleasePlatform() {
    auto& state = State();
    state.sprites.Clear();
    state.pass.reset();
    if (state.app) state.app->removeEventFilter(&state.pump);
    DropStartPicture();
    // Takes the drawing screen, menus, shortcuts and controls with it.
    delete std::exchange(state.window, nullptr);
    state.screen = nullptr;
    state.menu_bar = nullptr;
    state.current_menu = nullptr;
    state.menu_items.clear();
    state.controls.clear();
    state.radio_groups.clear();
    state.last_placed_control = nullptr;
    // A font fitted to a desktop font of before would be taken for the desktop's own.
    state.panel_font.reset();
    state.attached_menu_height = 0;
    state.back_buffer = QImage();
    state.presented = QImage();
    state.show_pending = false;
    state.centre_pending = false;
    ReleaseX11();
    state.pump.Clear();
    state.cursor_sampled = false;
    state.cursor_sample.reset();
    state.app.reset();
}

PlatformState& State() {
    static PlatformState state;
    return state;
}

MainWindow::MainWindow() { setAttribute(Qt::WA_QuitOnClose, false); }

void MainWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

QWidget* MainWindowWidget() { return State().window; }

void PlaceCentred() {
    auto& state = State();
    if (!state.centre_pending || state.window == nullptr) return;
    state.centre_pending = false;
    // The frame's top-left goes to the computed point. The window is placed by its inner area,
    // so the frame's left and top widths come on top; without word from the window manager the
    // frame counts as nothing.
    const QMargins frame = FrameExtentsAnswer().value_or(QMargins());
    const QPoint origin = CentredOrigin(state.window->size().grownBy(frame));
    state.window->windowHandle()->setPosition(origin + QPoint(frame.left(), frame.top()));
}

namespace {

// The drawing screen, made before the controls, comes first in the window's tab order, and the
// chain goes round: from the last control Tab reaches the screen, and from the screen the first
// control. So the screen is the tab stop after the controls, and only where the focus starts
// needs saying: on the first control, not on the screen that Qt would pick by itself.
void FocusFirstControl() {
    const auto& state = State();
    if (state.screen == nullptr) return;
    for (QWidget* next = state.screen->nextInFocusChain(); next != state.screen;
         next = next->nextInFocusChain()) {
        if (next != state.window && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

}  // namespace

void ShowFinishedWindow() {
    auto& state = State();
    if (!state.show_pending || state.window == nullptr) return;
    state.show_pending = false;
    // What start-up drew is the picture the first pass presents; showing it now spares the
    // window a black board until then.
    if (!state.back_buffer.isNull()) {
        std::memcpy(state.presented.bits(), state.back_buffer.constBits(),
                    static_cast<std::size_t>(state.back_buffer.sizeInBytes()));
    }
    PlaceCentred();
    // The picture must be the window's background before the server maps the window. Without
    // a window manager the map follows the request at once, so the picture comes first. A
    // window manager takes the request and maps the window only once it has framed it, which
    // takes longer than making the picture: the request goes out first and the picture is
    // made meanwhile, instead of the two one after the other.
    const bool managed = WindowManagerRunning();
    QWidget* window = state.window;
    const auto native = static_cast<std::uint32_t>(window->winId());
    const auto picture = [window] { return window->grab().toImage(); };
    if (!managed) SetStartPicture(native, picture);
    FocusFirstControl();
    window->show();
    FlushDisplay();
    if (managed) SetStartPicture(native, picture);
    // Loading the icon loads every image-format plugin Qt has, to ask each about the file; the
    // server maps the window with its picture meanwhile, and the icon follows a moment later.
    FlushDisplay();
    SetWindowIcon();
}

void SetWindowIcon() {
    if (State().window != nullptr) State().window->setWindowIcon(AppIcon());
}

}  // namespace qt
}  // namespace platform
