// The Qt layer's start and end: the first showing of the window, the fresh back buffer, the
// start-up's error box, and a release that leaves nothing behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/message_pump.h"
#include "platform/qt/window/panel.h"
#include "platform/window.h"
#include "qt_fixture.h"
#include "shell/window_layout.h"

namespace qt_test {
namespace {

TEST_F(QtPlatform, TheWindowShowsOnlyOnceFinishedWithStartUpsPictureInIt) {
    EXPECT_TRUE(hidden_until_wait_) << "menus, panel and board are made before it shows";
    ASSERT_FALSE(shown_picture_.isNull());
    EXPECT_EQ(shown_picture_.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(shown_picture_.pixel(display::BoardWidth - 1, display::ScreenHeight - 1),
              QColor(Qt::blue).rgb());
    EXPECT_TRUE(platform::qt::MainWindowWidget()->isVisible());
}

TEST_F(QtPlatform, TheBackBufferStartsBlackAtItsFullSize) {
    EXPECT_EQ(initial_buffer_.size(), QSize(display::BoardWidth, display::ScreenHeight));
    QImage black(display::BoardWidth, display::ScreenHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(initial_buffer_, black);
}

QMessageBox* VisibleMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
    }
    return nullptr;
}

TEST_F(QtPlatform, TheMessageBoxIsModalWithItsTitleTextAndOneOkButton) {
    QString title, text;
    int buttons = -1;
    bool modal = false, answered = false;
    // Looks for the box while ShowMessageBox waits in it, and presses its OK button. Without a
    // box by the deadline it closes whatever modal window there is, so the test fails here.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = VisibleMessageBox();
        if (box == nullptr) {
            if (waited.elapsed() < DeadlineMs) return;
            poll.stop();
            CloseOpenWindows();
            return;
        }
        poll.stop();
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        modal = box->isModal();
        answered = true;
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    platform::ShowMessageBox("Error", "Can't open Screen");  // returns once the box is closed
    poll.stop();
    EXPECT_TRUE(answered) << "no message box came up";
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text, "Can't open Screen");
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(modal);
}

// Each part forgets at the release what the run made of it: a platform started again (as after
// every test) would otherwise take the last run's leavings for its own.
TEST_F(QtPlatform, APlatformStartedAgainAfterItsReleaseStartsAfresh) {
    // A run that leaves its mark: a panel font fitted to a larger desktop font of the moment,
    // a sample of the pointer, and a message not yet taken.
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPixelSize(22);
    QApplication::setFont(large);
    platform::AddRadioButton(SpareControlId, display::BoardWidth + shell::PanelIndent,
                             shell::LevelBase + 10 + 15 * 8, 40, 10, "9");
    QApplication::setFont(desktop);
    ASSERT_NE(LevelButton(1)->font(), QApplication::font(LevelButton(1)))
        << "the panel's font was made smaller";
    QCursor::setPos(platform::qt::MainWindowWidget()->mapToGlobal(Inner(10, 20)));
    ASSERT_EQ(platform::CursorX(), 10);
    platform::qt::PushMessage(Of(EventCode::MenuEvent, ids::NewItem));

    TearDown();
    EXPECT_FALSE(platform::qt::MessageWaiting()) << "a message of the run before";
    SetUp();
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        EXPECT_EQ(control->font(), QApplication::font(control)) << "control " << id;
    }
    QCursor::setPos(platform::qt::MainWindowWidget()->mapToGlobal(Inner(30, 40)));
    EXPECT_EQ(platform::CursorY(), 40) << "a pass of the new run samples the pointer anew";
}

}  // namespace
}  // namespace qt_test
