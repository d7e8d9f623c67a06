// Start-up, the event loop and shutdown of the game.
#include "shell/game_shell.h"

#include "display/board_geometry.h"
#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/overlays.h"
#include "game/game_state.h"
#include "game/ids.h"
#include "game/new_game.h"
#include "game/play_turn.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/window_layout.h"

namespace shell {
namespace {

using display::BoardWidth;
using display::CellSize;
using display::ScreenHeight;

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
    }
}

// The press is placed where the cursor was when the pass began, not where the button went down.
void OnLeftButtonDown(int sampled_x, int sampled_y) {
    if (game::AboutShown == 1) {
        display::RedrawBoard(game::Board);
        game::AboutShown = 0;
        platform::PresentScreen();
    } else if (sampled_x >= 0 && sampled_x <= BoardWidth - 1 && game::GameWon == 0) {
        game::PlayTurn(sampled_x / CellSize, sampled_y / CellSize);
    }
}

}  // namespace

void RunOnePass() {
    const int sampled_x = platform::CursorX();
    const int sampled_y = platform::CursorY();
    switch (platform::WaitEvent()) {
        case platform::GadgetEvent:
            OnGadget(platform::EventItemId());
            break;
        case platform::MenuEvent:
            OnMenu(platform::EventItemId());
            break;
        case platform::LeftButtonDown:
            OnLeftButtonDown(sampled_x, sampled_y);
            break;
        case platform::NoEvent:
            platform::PresentScreen();
            platform::SleepMs(IdleSleepMs);
            break;
        case platform::CloseEvent:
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
