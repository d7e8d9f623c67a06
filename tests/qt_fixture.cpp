// The Qt layer's tests' fixture and helpers: the platform's start as the game's, and readings of
// its pictures, messages and widgets.
#include "qt_fixture.h"

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "display/cell_images.h"
#include "game/board.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/message_pump.h"
#include "platform/qt/window/panel.h"
#include "platform/screen.h"
#include "shell/window_layout.h"

void PrintTo(const QFont& font, std::ostream* out) { *out << font.toString().toStdString(); }

namespace platform {
void PrintTo(const Event& e, std::ostream* out) {
    *out << "{code " << static_cast<int>(e.code) << ", item " << e.item_id << ", key "
         << static_cast<int>(e.key) << ", at " << e.x << "," << e.y << "}";
}
void PrintTo(EventCode code, std::ostream* out) { *out << static_cast<int>(code); }
}  // namespace platform

namespace qt_test {

std::uint32_t Pixel(int x, int y) { return platform::qt::BackBuffer().pixel(x, y) | 0xFF000000u; }

platform::DecodedImage Asset(const char* name) {
    std::ifstream in(name, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    auto image = platform::DecodeBmp(bytes);
    if (!image) ADD_FAILURE() << name << " does not decode";
    return image ? *image : platform::DecodedImage{32, 32, std::vector<std::uint32_t>(1024)};
}

std::uint32_t At(const platform::DecodedImage& image, int x, int y) {
    return image.pixels[y * image.width + x];
}

QWindow* Surface() { return platform::qt::MainWindowWidget()->windowHandle(); }

QPoint Inner(int x, int y) { return QPoint(x, y + MenuHeight); }

Codes PendingMessages() {
    QCoreApplication::processEvents();
    Codes codes;
    while (platform::qt::MessageWaiting()) codes.push_back(platform::WaitEvent().code);
    return codes;
}

Events PendingEvents() {
    QCoreApplication::processEvents();
    Events found;
    while (platform::qt::MessageWaiting()) {
        const platform::Event event = platform::WaitEvent();
        if (event.code != EventCode::PointerMove) found.push_back(event);
    }
    return found;
}

platform::Event Of(EventCode code, int item_id) { return {.code = code, .item_id = item_id}; }

void ForgetEarlierClicks() {
    QTest::lastMouseTimestamp +=
        std::max(QTest::mouseDoubleClickInterval,
                 QGuiApplication::styleHints()->mouseDoubleClickInterval()) +
        1;
}

void ClickInner(int x, int y) {
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, Inner(x, y));
    ForgetEarlierClicks();
}

// Hiding as well keeps a window that refuses to close from holding the loop.
void CloseOpenWindows() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        popup->hide();
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        modal->hide();
    }
}

QAbstractButton* LevelButton(int level) {
    return qobject_cast<QAbstractButton*>(platform::qt::ControlWidget(ids::LevelOption(level)));
}

void QtPlatform::SetUp() {
    platform::qt::AllowWindowlessPlatforms();
    platform::InitPlatform();
    ASSERT_NE(platform::InitDrawingScreen(), 0);
    ASSERT_NE(platform::InitRotorDrawing(), 0);
    desktop_font_ = QApplication::font();
    const auto handle =
        platform::OpenMainWindow(InnerWidth, InnerHeight, platform::VisibleStyle, "test");
    ASSERT_NE(handle, 0u);
    ASSERT_NE(platform::OpenDrawingScreen(handle, 0, platform::MenuBarHeight(), display::BoardWidth,
                                          display::ScreenHeight),
              0);
    initial_buffer_ = platform::qt::BackBuffer().copy();
    shell::BuildMenus();
    shell::BuildSidePanel();
    shell::DescribeWindow();
    ASSERT_NE(platform::qt::MenuBarWidget(), nullptr);
    display::LoadBoardImages();
    // Something of start-up's own in the back buffer, not yet presented.
    platform::qt::BackBuffer().fill(Qt::blue);
    QWidget* window = platform::qt::MainWindowWidget();
    hidden_until_wait_ = !window->isVisible();
    platform::WaitEvent();  // the first wait shows the window
    shown_picture_ = platform::qt::PresentedImage().copy();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Surface(), DeadlineMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Surface(), DeadlineMs));
    focus_at_start_ = QApplication::focusWidget();
    window->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window; }, DeadlineMs));
    // A black picture shown: the back buffer black, and presented as start-up's first showing
    // presents it, with no pacing wait.
    platform::qt::BackBuffer().fill(Qt::black);
    platform::qt::PresentWithoutPacing();
    ForgetEarlierClicks();
    PendingMessages();
}

void QtPlatform::TearDown() {
    CloseOpenWindows();
    // The desktop's font is the application's, which a test may have changed to see what the
    // menus and panel make of a larger one; the next test meets the desktop's own again.
    if (QCoreApplication::instance() != nullptr && QApplication::font() != desktop_font_) {
        QApplication::setFont(desktop_font_);
    }
    // The window system's queue outlives the application: what a test left in it (the
    // pointer moves of QCursor::setPos) must be taken now, not by the next application.
    QCoreApplication::processEvents();
    platform::qt::ReleasePlatform();
}

}  // namespace qt_test
