// Start-up, the event loop and shutdown of the game.
#include "shell/game_shell.h"

#include "display/board_geometry.h"
#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/game_words.h"
#include "display/overlays.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/board_press.h"
#include "shell/hint.h"
#include "shell/ids.h"
#include "shell/move_history.h"
#include "shell/overlay_boxes.h"
#include "shell/reader_news.h"
#include "shell/window_layout.h"

namespace shell {
namespace {

using display::BoardWidth;
using display::ScreenHeight;

[[noreturn]] void FailStartUp(const char* text) {
    platform::ShowMessageBox("Error", text);
    platform::EndProgram();
}

// A fresh game of the layout at the level, drawn but not presented, with no moves to undo.
void DealNewGame(Session& session, int layout_id, int level) {
    session.game = game::NewGame(layout_id, level);
    ForgetMoves(session);
    display::RedrawBoard(session.game.board);
}

// The same for the player who asked for it, by any way: readers hear which game it is.
void DealAskedGame(Session& session, int layout_id, int level) {
    DealNewGame(session, layout_id, level);
    TellWords(session, display::NewGameWords(session.game));
}

void StartUp(Session& session) {
    session = {};
    platform::InitPlatform();
    if (platform::InitDrawingScreen() == 0) FailStartUp("Can't open DirectX 7 or later");
    if (platform::InitRotorDrawing() == 0) FailStartUp("Can't open DirectX 7 (3D) or later");
    const auto style = platform::TitleBarStyle | platform::SystemMenuStyle |
                       platform::MinimiseBoxStyle | platform::VisibleStyle | platform::CentredStyle;
    const platform::WindowHandle window =
        platform::OpenMainWindow(BoardWidth + SidePanelWidth, ScreenHeight, style, WindowTitle);
    // No screen opens without a window, so a failed window ends here as well.
    if (window == 0 || platform::OpenDrawingScreen(window, 0, platform::MenuBarHeight(), BoardWidth,
                                                   ScreenHeight) == 0) {
        FailStartUp("Can't open Screen");
    }
    BuildMenus();
    BuildSidePanel();
    DescribeWindow();
    display::LoadBoardImages();
    DealNewGame(session, 0, 1);  // "Default" at level 1, as the panel's first button shows
    ShowCursor(session.cursor);
    TellHeldNews(session);  // nothing to tell yet, but the board's status for readers to find
}

void OnGadget(Session& session, int id) {
    int level = session.game.level;
    if (id >= FirstLevelOption && id <= LastLevelOption) level = id - FirstLevelOption + 1;
    // Every control's event deals afresh, a frame's or the label's as well.
    DealAskedGame(session, session.game.layout_id, level);
}

void OnMenu(Session& session, int id) {
    if (id >= FirstLayoutItem && id <= LastLayoutItem) {
        const int layout_id = id - FirstLayoutItem;
        ShowLayoutCheck(layout_id);
        DealAskedGame(session, layout_id, session.game.level);
    } else if (id == NewItem) {
        DealAskedGame(session, session.game.layout_id, session.game.level);
    } else if (id == QuitItem) {
        platform::EndProgram();
    } else if (id == UndoItem) {
        UndoMove(session);
    } else if (id == RedoItem) {
        RedoMove(session);
    } else if (id == HowToPlayItem) {
        ShowBox(session, Box::HowToPlay);
    } else if (id == AboutItem) {
        ShowBox(session, Box::About);
    } else if (id == CloseBoxCommand) {
        ClearBox(session);
    } else if (id == HintItem) {
        AskForHint(session);
    }
}

void OnScreenKey(Session& session, platform::ScreenKey key) {
    if (key == platform::ScreenKey::Press) {
        PressBoard(session, session.cursor);
        return;
    }
    if (key == platform::ScreenKey::Status) {
        TellWords(session, display::StatusWords(session.game));
        return;
    }
    const Cell moved = MoveCursor(session.cursor, key);
    if (moved == session.cursor) {
        // A key that goes nowhere is not lost on the player: the desktop's alert for the eye
        // or ear, and the edge's name for a reader. Nothing is drawn.
        if (const auto edge = EdgeAhead(key)) {
            platform::RingBell();
            TellWords(session, display::EdgeWords(*edge));
        }
        return;
    }
    session.cursor = moved;
    // Under a box the cursor moves unseen, and shows where it went once the box is cleared.
    if (session.box == Box::None) ShowCursor(session.cursor);
    NoteCursorMove(session);
}

// A reader presses one of the named cells, at its centre; the press also makes it the
// keyboard's cell, so that the player goes on from there. Any other point is stale and plays
// nothing, not even the press that would clear the About box.
void OnScreenPress(Session& session, int x, int y) {
    const std::optional<Cell> cell = CellAtPoint(x, y);
    if (!cell || cell->row >= game::BoardSide) return;
    session.cursor = *cell;
    if (session.box == Box::None) ShowCursor(session.cursor);
    NoteCursorMove(session);
    PressBoard(session, cell);
}

}  // namespace

void RunOnePass(Session& session) {
    // While a hint is thought over the loop does not wait: it thinks a slice at a time for as
    // long as no input waits, and input makes the question moot, since the board it asked
    // about may be gone. Without a question the pass waits for a message as it always has.
    if (HintThinking(session)) {
        if (!platform::InputWaiting()) {
            ThinkAboutHint(session);
            return;
        }
        DropHintQuestion(session);
    }
    using enum platform::EventCode;
    const int sampled_x = platform::CursorX();
    const int sampled_y = platform::CursorY();
    const platform::Event event = platform::WaitEvent();
    switch (event.code) {
        case GadgetEvent:
            OnGadget(session, event.item_id);
            break;
        case MenuEvent:
            OnMenu(session, event.item_id);
            break;
        case LeftButtonDown:
            // The press is placed where the cursor was when the pass began, not where the
            // button went down.
            PressBoard(session, CellAtPoint(sampled_x, sampled_y));
            break;
        case ScreenKeyEvent:
            OnScreenKey(session, event.key);
            break;
        case ScreenPressEvent:
            OnScreenPress(session, event.x, event.y);
            break;
        case NoEvent:
            platform::PresentScreen();
            platform::SleepMs(IdleSleepMs);
            break;
        case CloseEvent:
            platform::EndProgram();
        default:
            break;
    }
    ShowMoveCount(session.game.move_count);
    platform::PresentScreen();
    TellHeldNews(session);
}

void RunGame(Session& session) {
    StartUp(session);
    for (;;) RunOnePass(session);
}

void RunGame() {
    Session session;
    RunGame(session);
}

}  // namespace shell
