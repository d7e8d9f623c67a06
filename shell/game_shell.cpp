// Start-up, the event loop and shutdown of the game.
#include "shell/game_shell.h"

#include "display/board_geometry.h"
#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/cell_words.h"
#include "display/overlays.h"
#include "game/game_state.h"
#include "game/ids.h"
#include "game/new_game.h"
#include "game/play_turn.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/board_cursor.h"
#include "shell/window_layout.h"

namespace shell {
namespace {

using display::BoardWidth;
using display::CellSize;
using display::ScreenHeight;

// Where the keyboard plays: the first cell until the player moves it, then kept for the run.
CellCursor Cursor;

void ShowCursor() {
    platform::ShowScreenCursor(CellSize * Cursor.column, CellSize * Cursor.row, CellSize, CellSize);
}

[[noreturn]] void FailStartUp(const char* text) {
    platform::ShowMessageBox("Error", text);
    platform::EndProgram();
}

void StartUp() {
    game::ResetGameState();
    platform::InitPlatform();
    if (platform::InitDrawingScreen() == 0) FailStartUp("Can't open DirectX 7 or later");
    if (platform::InitRotorDrawing() == 0) FailStartUp("Can't open DirectX 7 (3D) or later");
    game::LayoutId = 0;
    game::AboutShown = 0;
    game::GameWon = 0;
    game::Board = {};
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
    game::NewGame();
    game::Level = 1;
    Cursor = {};
    ShowCursor();
}

void OnGadget(int id) {
    if (id >= game::FirstLevelOption && id <= game::LastLevelOption) {
        game::Level = id - game::LevelOptionBase;
    }
    game::NewGame();
}

void OnMenu(int id) {
    if (id >= game::FirstLayoutItem && id <= game::LastLayoutItem) {
        game::LayoutId = id - game::FirstLayoutItem;
        ShowLayoutCheck();
        game::NewGame();
    } else if (id == game::NewItem) {
        game::NewGame();
    } else if (id == game::QuitItem) {
        platform::EndProgram();
    } else if (id == game::AboutItem) {
        display::ShowAboutBox();
        game::AboutShown = 1;
        platform::AnnounceOnScreen(display::AboutWords());
    }
}

// A turn, and for a reader what it did.
void PlayCell(int column, int row) {
    const display::CellGrid before = game::Board;
    game::PlayTurn(column, row);
    platform::AnnounceOnScreen(
        display::TurnWords(before, game::Board, game::MoveCount, game::GameWon == 1));
}

// A press at a point of the inner area, from the pointer or for a cell the player chose
// without it: every way of pressing keeps the same rules.
void PressAt(int x, int y) {
    if (game::AboutShown == 1) {
        display::RedrawBoard(game::Board);
        game::AboutShown = 0;
        platform::PresentScreen();
        platform::AnnounceOnScreen(display::AboutClosedWords);
    } else if (x >= 0 && x <= BoardWidth - 1 && game::GameWon == 0) {
        PlayCell(x / CellSize, y / CellSize);
    }
}

// The centre of a cell, where a press from the keyboard or a reader lands.
void PressCell(CellCursor cell) {
    PressAt(CellSize * cell.column + CellSize / 2, CellSize * cell.row + CellSize / 2);
}

void OnScreenKey(platform::ScreenKey key) {
    if (key == platform::ScreenKey::Press) {
        PressCell(Cursor);
        return;
    }
    const CellCursor moved = MoveCursor(Cursor, key);
    if (moved == Cursor) return;
    Cursor = moved;
    ShowCursor();
}

// A reader's press on a cell also makes it the keyboard's cell, so the player goes on from it.
void OnScreenPress(int x, int y) {
    if (x < 0 || x >= BoardWidth || y < 0 || y >= BoardWidth) return;
    Cursor = {x / CellSize, y / CellSize};
    ShowCursor();
    PressCell(Cursor);
}

}  // namespace

void RunOnePass() {
    using enum platform::EventCode;
    const int sampled_x = platform::CursorX();
    const int sampled_y = platform::CursorY();
    const platform::Event event = platform::WaitEvent();
    switch (event.code) {
        case GadgetEvent:
            OnGadget(event.item_id);
            break;
        case MenuEvent:
            OnMenu(event.item_id);
            break;
        case LeftButtonDown:
            // The press is placed where the cursor was when the pass began, not where the
            // button went down.
            PressAt(sampled_x, sampled_y);
            break;
        case ScreenKeyEvent:
            OnScreenKey(event.key);
            break;
        case ScreenPressEvent:
            OnScreenPress(event.x, event.y);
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
    game::ShowMoveCount();
    platform::PresentScreen();
}

void RunGame() {
    StartUp();
    for (;;) RunOnePass();
}

}  // namespace shell
