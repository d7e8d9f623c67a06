// The main window on Qt Widgets: its opening, centring and first showing, and the message box.
#include "platform/qt/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/x11/x11_platform.h"
#include "platform/window.h"

namespace platform {
namespace {

// A close request is a message for the game to act on, never a close by itself.
class MainWindow : public QWidget {
  public:
    MainWindow() { setAttribute(Qt::WA_QuitOnClose, false); }

  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The main window from its opening to the platform's release.
struct WindowState {
    MainWindow* window = nullptr;
    bool show_pending = false;    // asked to be visible, shown once start-up has finished it
    bool centre_pending = false;  // to be centred with its frame just before it is shown
    int inner_width = 0;
    int inner_height = 0;
};
WindowState state;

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

// Every size the build put into the program's resources (a folder each), so that title bars,
// task bars and switchers each find one at their own size instead of scaling another.
QIcon AppIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next() + QStringLiteral("/%1.png").arg(qt::DesktopId));
    }
    return icon;
}

// Centres the main window with the frame the window manager said it would have, if it waits
// to be.
void PlaceCentred() {
    if (!state.centre_pending || state.window == nullptr) return;
    state.centre_pending = false;
    // The frame's top-left goes to the computed point. The window is placed by its inner area,
    // so the frame's left and top widths come on top; without word from the window manager the
    // frame counts as nothing.
    const QMargins frame = qt::FrameExtentsAnswer().value_or(QMargins());
    const QPoint origin = CentredOrigin(state.window->size().grownBy(frame));
    state.window->windowHandle()->setPosition(origin + QPoint(frame.left(), frame.top()));
}

// The drawing screen, made before the controls, comes first in the window's tab order, and the
// chain goes round: from the last control Tab reaches the screen, and from the screen the first
// control. So the screen is the tab stop after the controls, and only where the focus starts
// needs saying: on the first control, not on the screen that Qt would pick by itself.
void FocusFirstControl() {
    QWidget* screen = qt::DrawingScreenWidget();
    if (screen == nullptr) return;
    for (QWidget* next = screen->nextInFocusChain(); next != screen;
         next = next->nextInFocusChain()) {
        if (next != state.window && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

// Gives the main window its icon.
void SetWindowIcon() {
    if (state.window != nullptr) state.window->setWindowIcon(AppIcon());
}

}  // namespace

WindowHandle OpenMainWindow(int inner_width, int inner_height, std::uint32_t style,
                            const std::string& title) {
    if (!qt::ToolkitRunning() || state.window != nullptr) return 0;
    state.window = new MainWindow();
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

void ShowMessageBox(const std::string& title, const std::string& text) {
    // No display to show a box on, or one on which it would stand black: the terminal is all
    // there is.
    if (!qt::ToolkitRunning() || !qt::WindowsTakePaint()) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    qt::ShowFinishedWindow();  // an open main window stands behind the box
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, state.window);
    box.exec();
}

void RingBell() {
    if (qt::ToolkitRunning()) QApplication::beep();
}

void FocusDrawingScreen() {
    QWidget* screen = qt::DrawingScreenWidget();
    if (screen == nullptr || screen->hasFocus()) return;
    // Qt tells readers of the focus as it moves, with the cursor's cell as the focused child,
    // so the cell comes before any words the game tells next.
    screen->setFocus(Qt::OtherFocusReason);
}

namespace qt {

QWidget* MainWindowWidget() { return state.window; }

QSize InnerAreaSize() { return {state.inner_width, state.inner_height}; }

void ShowFinishedWindow() {
    if (!state.show_pending || state.window == nullptr) return;
    state.show_pending = false;
    // What start-up drew is the picture the first pass presents; showing it now spares the
    // window a black board until then.
    PresentWithoutPacing();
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

// Takes the drawing screen, menus, shortcuts and controls with it.
void ReleaseMainWindow() {
    delete state.window;
    state = WindowState{};
}

}  // namespace qt
}  // namespace platform
