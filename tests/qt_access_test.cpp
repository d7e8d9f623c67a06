// What screen readers find of the real Qt layer: the window as a frame, the panel's buttons and
// label, the menu items with their shortcuts, the board as a table named with how the game
// stands, of cells they can focus, hear and press, and the notices that tell the game's news.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "display/cell_drawing.h"
#include "display/overlays.h"
#include "platform/qt/access/accessibles.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/message_pump.h"
#include "platform/qt/window/panel.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "qt_fixture.h"

namespace qt_test {
namespace {

using display::CellSize;
using game::BoardSide;

QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString AccessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* face = Face(object);
    return face ? face->text(which) : QString("(none)");
}

// The board's cell at (column, row) among the screen's children, which go row by row.
int CellIndex(int column, int row) { return row * BoardSide + column; }

TEST_F(QtPlatform, ScreenReadersHearWhatTheBoardPanelAndMenusAre) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    EXPECT_EQ(AccessibleText(screen, QAccessible::Name), "Board");
    EXPECT_TRUE(AccessibleText(screen, QAccessible::Description).contains("arrow"));
    EXPECT_EQ(AccessibleText(platform::qt::ControlWidget(ids::MovesLabel), QAccessible::Name),
              "Moves");
    for (int level = 1; level <= 8; ++level) {
        EXPECT_EQ(AccessibleText(LevelButton(level), QAccessible::Name),
                  QString("Level %1").arg(level));
    }
    // Menu items are children of their menu's interface.
    QMenu* file = platform::qt::MenuBarWidget()->actions().at(0)->menu();
    QAccessibleInterface* menu = Face(file);
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) names << menu->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains("New")) << names.join("|").toStdString();
    EXPECT_TRUE(names.contains("Quit")) << names.join("|").toStdString();
    QAccessibleInterface* new_item = menu->child(0);
    EXPECT_EQ(new_item->role(), QAccessible::MenuItem);
    EXPECT_EQ(new_item->text(QAccessible::Accelerator), "Ctrl+N");
    EXPECT_EQ(new_item->text(QAccessible::Description), "Deal the chosen board again");
    EXPECT_EQ(new_item->parent()->object(), file);
}

TEST_F(QtPlatform, TheWindowIsAFrameAndTheLevelButtonsRadioButtonsWithOneChecked) {
    QAccessibleInterface* window = Face(platform::qt::MainWindowWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "test");
    platform::SetRadioChecked(ids::LevelOption(5), true);
    for (int level = 1; level <= 8; ++level) {
        QAccessibleInterface* button = Face(LevelButton(level));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::RadioButton) << level;
        EXPECT_TRUE(button->state().checkable) << level;
        EXPECT_EQ(button->state().checked, level == 5) << level;
    }
}

TEST_F(QtPlatform, TheMoveLabelOffersItsTextToRead) {
    QObject* label = platform::qt::ControlWidget(ids::MovesLabel);
    platform::SetControlText(ids::MovesLabel, "17");
    QAccessibleTextInterface* text = Face(label)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Face(label)->text(QAccessible::Name), "Moves");
    EXPECT_EQ(text->characterCount(), 2);
    EXPECT_EQ(text->text(0, -1), "17");
    EXPECT_EQ(text->text(1, 2), "7");
    platform::SetControlText(ids::MovesLabel, "0");
    EXPECT_EQ(text->text(0, text->characterCount()), "0");
}

// A burst's counts are held back from readers while its presses wait, and told once they are
// played: also where the pass that finds the queue empty writes the count the label already
// shows, as the loop's every pass does.
TEST_F(QtPlatform, AMoveCountHeldBackWhileMessagesWaitIsToldByTheNextWriteOfTheSameCount) {
    QObject* label = platform::qt::ControlWidget(ids::MovesLabel);
    const auto told = [label] {
        return label->property(platform::qt::ToldTextProperty).toString().toStdString();
    };
    platform::SetControlText(ids::MovesLabel, "3");
    EXPECT_EQ(told(), "3");
    platform::qt::PushMessage(Of(EventCode::LeftButtonDown));
    platform::SetControlText(ids::MovesLabel, "4");
    platform::SetControlText(ids::MovesLabel, "5");
    EXPECT_EQ(told(), "3") << "held back while a press waits";
    platform::WaitEvent();
    platform::SetControlText(ids::MovesLabel, "5");
    EXPECT_EQ(told(), "5") << "told once the queue is empty, though the text stayed";
    platform::SetControlText(ids::MovesLabel, "5");
    EXPECT_EQ(told(), "5");
}

TEST_F(QtPlatform, TheBoardOffersItsCellsWhereTheyLieAndTheOverlayAsDescription) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    game::CellGrid board{};
    board[2][4] = 90;  // column 3, row 5
    board[5][0] = 180;
    display::RedrawBoard(board);
    QAccessibleInterface* face = Face(screen);
    ASSERT_EQ(face->childCount(), BoardSide * BoardSide);
    QAccessibleInterface* cell = face->child(CellIndex(2, 4));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Row 5, column 3: arrow right, red");
    const QPoint corner(2 * CellSize, 4 * CellSize);
    EXPECT_EQ(cell->rect(), QRect(screen->mapToGlobal(corner), QSize(CellSize, CellSize)));
    EXPECT_EQ(cell->parent(), face);
    EXPECT_EQ(face->indexOfChild(cell), CellIndex(2, 4));
    const QPoint centre = screen->mapToGlobal(corner + QPoint(CellSize / 2, CellSize / 2));
    EXPECT_EQ(face->childAt(centre.x(), centre.y()), cell);
    EXPECT_EQ(face->child(CellIndex(5, 0))->text(QAccessible::Name),
              "Row 1, column 6: arrow down, green");
    // A redraw renames the cells it drew, and keeps the same interfaces.
    board[2][4] = 270;
    display::RedrawBoard(board);
    EXPECT_EQ(face->childCount(), BoardSide * BoardSide);
    EXPECT_EQ(face->child(CellIndex(2, 4)), cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "Row 5, column 3: arrow left, red");

    const QString plain = face->text(QAccessible::Description);
    display::ShowWinMessage();
    EXPECT_EQ(face->text(QAccessible::Description), "You have won!");
    display::ShowAboutBox();
    EXPECT_EQ(face->text(QAccessible::Description), "Tumblet\nVersion 0.6a\nNorvik");
    display::RedrawBoard(board);
    EXPECT_EQ(face->text(QAccessible::Description), plain);
}

TEST_F(QtPlatform, TheBoardIsATableOfCellsThatAReaderCanFocusTellAndPress) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    display::RedrawBoard(game::CellGrid{});
    QAccessibleInterface* face = Face(screen);
    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), BoardSide);
    EXPECT_EQ(table->columnCount(), BoardSide);
    EXPECT_EQ(table->cellAt(4, 2), face->child(CellIndex(2, 4)));
    EXPECT_EQ(table->cellAt(BoardSide, 0), nullptr);
    QAccessibleInterface* cell = face->child(CellIndex(2, 4));
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);

    // Pressed by a reader, a cell reports a press at its centre.
    const QPoint corner(2 * CellSize, 4 * CellSize);
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_EQ(cell->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(PendingEvents(), (Events{platform::Event{.code = EventCode::ScreenPressEvent,
                                                       .x = corner.x() + CellSize / 2,
                                                       .y = corner.y() + CellSize / 2}}));

    // The cursor's cell is the focused one while the board has the focus, and the words told
    // while it has are a notification's.
    platform::ShowScreenCursor(corner.x(), corner.y(), CellSize, CellSize);
    EXPECT_FALSE(cell->state().focused);
    QAccessibleInterface* notice = platform::qt::ScreenNoticeForTest();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    platform::AnnounceOnScreen("not for anyone");
    EXPECT_EQ(notice->text(QAccessible::Name), "");
    screen->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_EQ(face->focusChild(), cell);
    platform::AnnounceOnScreen("Move 1, no cell turned.");
    QAccessibleInterface* first = platform::qt::ScreenNoticeForTest();
    EXPECT_EQ(first->text(QAccessible::Name), "Move 1, no cell turned.");
    // The next words come from another notice, so that a reader still finds the first's.
    platform::AnnounceOnScreen("Move 2, no cell turned.");
    EXPECT_NE(platform::qt::ScreenNoticeForTest(), first);
    EXPECT_EQ(platform::qt::ScreenNoticeForTest()->text(QAccessible::Name),
              "Move 2, no cell turned.");
    EXPECT_EQ(first->text(QAccessible::Name), "Move 1, no cell turned.");
    EXPECT_EQ(face->childCount(), BoardSide * BoardSide)
        << "the notice is none of the board's cells";
    platform::ShowScreenCursor(corner.x() + CellSize, corner.y(), CellSize, CellSize);
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(face->focusChild(), face->child(CellIndex(3, 4)));
    LevelButton(1)->setFocus();
    EXPECT_EQ(face->focusChild(), nullptr);
}

// What a menu item or a window's shortcut did is told whatever has the focus; what the board's
// keys did only while the board has it.
TEST_F(QtPlatform, WordsForAnyFocusAreToldWhereTheBoardsOwnAreNot) {
    display::RedrawBoard(game::CellGrid{});
    LevelButton(1)->setFocus();
    platform::AnnounceOnScreen("Move 1, no cell turned.");
    QAccessibleInterface* before = platform::qt::ScreenNoticeForTest();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->text(QAccessible::Name), "") << "the board's words, without its focus";
    platform::AnnounceFromAnyFocus("About: Tumblet, Version 0.6a, Norvik");
    QAccessibleInterface* notice = platform::qt::ScreenNoticeForTest();
    EXPECT_EQ(notice->text(QAccessible::Name), "About: Tumblet, Version 0.6a, Norvik");
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    platform::qt::DrawingScreenWidget()->setFocus(Qt::TabFocusReason);
    platform::AnnounceFromAnyFocus("About box closed");
    EXPECT_EQ(platform::qt::ScreenNoticeForTest()->text(QAccessible::Name), "About box closed");
}

// A reader announces a table with its name and size as the focus enters it, and a filler not
// at all; the name carries how the game stands.
TEST_F(QtPlatform, TheBoardIsATableNamedWithHowTheGameStands) {
    QAccessibleInterface* face = Face(platform::qt::DrawingScreenWidget());
    EXPECT_EQ(face->role(), QAccessible::Table);
    EXPECT_EQ(face->text(QAccessible::Name), "Board");
    platform::SetScreenStatus("Cross, level 2, 3 moves.");
    EXPECT_EQ(face->text(QAccessible::Name), "Board: Cross, level 2, 3 moves.");
    platform::SetScreenStatus("Cross, level 2, 4 moves.");
    EXPECT_EQ(face->text(QAccessible::Name), "Board: Cross, level 2, 4 moves.");
    display::ShowWinMessage();  // the overlay is the description's, never the name's
    EXPECT_EQ(face->text(QAccessible::Name), "Board: Cross, level 2, 4 moves.");
}

// The game's news reaches a reader wherever the focus is, each report through a notice of its
// own: a reader that comes to an earlier report late still finds its words, not later ones.
TEST_F(QtPlatform, TheGamesNewsIsToldWhereverTheFocusIsEachReportInANoticeOfItsOwn) {
    display::RedrawBoard(game::CellGrid{});
    LevelButton(1)->setFocus();
    std::vector<QAccessibleInterface*> notices;
    for (int move = 1; move <= 20; ++move) {
        platform::AnnounceFromAnyFocus("Move " + std::to_string(move) + ", no cell turned.");
        notices.push_back(platform::qt::ScreenNoticeForTest());
    }
    for (int move = 1; move <= 20; ++move) {
        QAccessibleInterface* notice = notices[static_cast<std::size_t>(move - 1)];
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->role(), QAccessible::Notification);
        EXPECT_EQ(notice->text(QAccessible::Name), QString("Move %1, no cell turned.").arg(move));
    }
    // The About box's words keep to the focused board.
    platform::AnnounceOnScreen("About: not for the level button");
    EXPECT_EQ(platform::qt::ScreenNoticeForTest(), notices.back());
    EXPECT_EQ(Face(platform::qt::DrawingScreenWidget())->childCount(), BoardSide * BoardSide)
        << "no notice is one of the board's cells";
}

// The game gives the board the focus to show a cell: the cell is framed and is the one a reader
// finds focused, wherever the focus was; the board keeps it when given it again.
TEST_F(QtPlatform, TheBoardTakesTheFocusFromTheGameWithItsCursorsCellFocused) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    display::RedrawBoard(game::CellGrid{});
    platform::ShowScreenCursor(2 * CellSize, 4 * CellSize, CellSize, CellSize);
    const QPoint ring(2 * CellSize + 1, 4 * CellSize + 1);
    ASSERT_NE(screen->grab().toImage().pixel(ring), qRgb(255, 255, 255)) << "unframed";
    for (QWidget* before : {static_cast<QWidget*>(LevelButton(1)), screen}) {
        before->setFocus();
        QCoreApplication::processEvents();
        platform::FocusDrawingScreen();
        EXPECT_TRUE(screen->hasFocus());
        EXPECT_EQ(Face(screen)->focusChild(), Face(screen)->child(CellIndex(2, 4)));
        const QImage shown = screen->grab().toImage();
        EXPECT_EQ(shown.pixel(ring), qRgb(255, 255, 255))
            << "the frame's white ring inside its black edge";
    }
}

// Readers take an item's shortcut from its press action's key binding, in three parts: the
// mnemonic, the path through the menus, and the accelerator as GTK writes it.
TEST_F(QtPlatform, MenuItemsOfferTheirShortcutsAsTheirPressActionsKeyBinding) {
    struct Case {
        int id;
        QStringList binding;
    };
    const QString press = QAccessibleActionInterface::pressAction();
    for (const Case& c :
         {Case{ids::NewItem, {"", "", "<Control>n"}}, Case{ids::QuitItem, {"", "", "<Control>q"}},
          Case{ids::HintItem, {"", "", "h"}}, Case{ids::AboutItem, {}},
          Case{ids::LayoutItem(3), {}}}) {
        QAccessibleInterface* item = Face(platform::qt::MenuItemAction(c.id));
        ASSERT_NE(item, nullptr) << c.id;
        ASSERT_NE(item->actionInterface(), nullptr) << c.id;
        EXPECT_EQ(item->actionInterface()->keyBindingsForAction(press), c.binding) << c.id;
        EXPECT_EQ(item->actionInterface()->keyBindingsForAction("other"), QStringList{}) << c.id;
    }
}

}  // namespace
}  // namespace qt_test
