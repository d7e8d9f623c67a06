// The window's furniture on the real Qt layer: the menu bar and its check mark, the side panel's
// level buttons, and the fonts fitted to both.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>

#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/panel.h"
#include "platform/window.h"
#include "qt_fixture.h"
#include "shell/window_layout.h"

namespace qt_test {
namespace {

// The geometries are compared whole, so the drawing screen must begin at y = MenuHeight, directly
// under the bar. The title list is compared whole too, so an extra title or a changed order fails
// as well.
TEST_F(QtPlatform, TheMenuBarIsTwentyPixelsAndLeavesTheSixRowsInView) {
    QMenuBar* bar = platform::qt::MenuBarWidget();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, InnerWidth, MenuHeight));
    EXPECT_EQ(platform::qt::DrawingScreenWidget()->geometry(),
              QRect(0, MenuHeight, display::BoardWidth, display::ScreenHeight));
    EXPECT_EQ(platform::qt::MainWindowWidget()->size(), QSize(InnerWidth, InnerHeight));
    QStringList titles;
    for (QAction* action : bar->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"File", "Settings", "Help"}));
}

TEST_F(QtPlatform, TheDesktopFontIsKeptWhereItFitsAndMadeSmallerWhereNot) {
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        EXPECT_EQ(control->font(), QApplication::font(control)) << "control " << id;
    }
    // A desktop font too large for the 20-pixel bar and the 10-pixel level buttons: what a
    // title or control made from now on meets. The ninth button stands below the eighth.
    const QFont desktop = QApplication::font();
    // Only the pixel size differs from the desktop font, so the family checks below show that
    // fitting shrinks the font rather than swapping it for another face.
    QFont large = desktop;
    large.setPixelSize(22);
    QApplication::setFont(large);
    platform::AddMenuTitle("Window");
    // Eight steps of 15 pixels put this button 120 pixels below the first, the same spacing that
    // separates the clicks at y = 65 and y = 125 on levels 1 and 5.
    platform::AddRadioButton(SpareControlId, display::BoardWidth + shell::PanelIndent,
                             shell::LevelBase + 10 + 15 * 8, 40, 10, "9");
    // The application font is shared by the whole process, so it is put back before the checks;
    // left large, it would reach whatever is made later.
    QApplication::setFont(desktop);
    QMenuBar* bar = platform::qt::MenuBarWidget();
    for (QAction* title : bar->actions()) {
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(title)))
            << title->text().toStdString();
    }
    // QFontInfo gives the size really in use, whereas QFont::pixelSize() is -1 for a font set in
    // points.
    EXPECT_LT(QFontInfo(bar->font()).pixelSize(), 22);
    EXPECT_EQ(bar->font().family(), large.family());
    const QFont panel = platform::qt::ControlWidget(SpareControlId)->font();
    EXPECT_LT(QFontInfo(panel).pixelSize(), 22);
    EXPECT_EQ(panel.family(), large.family());
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        EXPECT_EQ(control->font(), panel) << "the panel shares one font: control " << id;
    }
}

TEST_F(QtPlatform, TheBoardMarkIsACheckMarkThatOnlyTheGameMoves) {
    constexpr int Circle = ids::LayoutItem(3);
    QAction* chosen = platform::qt::MenuItemAction(Circle);
    for (int id = ids::FirstLayoutItem; id <= ids::LastLayoutItem; ++id) {
        QAction* item = platform::qt::MenuItemAction(id);
        EXPECT_EQ(item->isChecked(), id == ids::FirstLayoutItem) << id;
        EXPECT_EQ(item->actionGroup(), nullptr) << "a group would draw radio dots";
    }
    // A checkable QAction flips its own state in trigger(), so the mark stays off only if that
    // flip is undone.
    chosen->trigger();
    EXPECT_FALSE(chosen->isChecked()) << "choosing an item does not move the mark by itself";
    EXPECT_EQ(PendingEvents(), Events{Of(EventCode::MenuEvent, Circle)});
    // With no action group, checking one item does not uncheck another, so the old mark is cleared
    // by its own call.
    platform::SetMenuItemChecked(ids::FirstLayoutItem, false);
    platform::SetMenuItemChecked(Circle, true);
    // Now the flip would go the other way, from checked to unchecked, and the mark must still
    // hold.
    chosen->trigger();
    EXPECT_TRUE(chosen->isChecked());
}

TEST_F(QtPlatform, ALevelButtonReportsEveryClickAfterThePressReachesTheLoop) {
    const auto click = [](int level) {
        return Events{Of(EventCode::LeftButtonDown), Of(EventCode::LeftButtonUp),
                      Of(EventCode::GadgetEvent, ids::LevelOption(level))};
    };
    ASSERT_TRUE(LevelButton(1)->isChecked());
    // This click changes no checked state, so a report tied to the change alone would be missing
    // here.
    ClickInner(230, 65);  // "1", already selected
    EXPECT_EQ(PendingEvents(), click(1));
    ClickInner(230, 125);  // "5"
    // Only the latest click's events are expected, so the call before must already have taken the
    // earlier ones.
    EXPECT_EQ(PendingEvents(), click(5));
    EXPECT_TRUE(LevelButton(5)->isChecked());
    EXPECT_FALSE(LevelButton(1)->isChecked());
    ClickInner(230, 65);
    EXPECT_EQ(PendingEvents(), click(1));
    // The frames and the label pass their clicks on as plain presses.
    for (const QPoint at : {QPoint(196, 20), QPoint(225, 25), QPoint(280, 180)}) {
        ClickInner(at.x(), at.y());
        EXPECT_EQ(PendingEvents(),
                  (Events{Of(EventCode::LeftButtonDown), Of(EventCode::LeftButtonUp)}))
            << at.x() << "," << at.y();
    }
}

}  // namespace
}  // namespace qt_test
