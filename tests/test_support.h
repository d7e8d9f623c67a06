// Shared set-up for tests that run the game against the recording platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/fake/fake_platform.h"
#include "shell/game_shell.h"

namespace tumblet_test {

using platform::EventCode;
using platform::fake::ScriptedEvent;

// Scripted messages, each with the pointer the pass that takes it samples (outside by default).
inline ScriptedEvent Plain(EventCode code, int x = -1, int y = -1) {
    return {{.code = code}, x, y};
}
inline ScriptedEvent Menu(int id) { return {{.code = EventCode::MenuEvent, .item_id = id}}; }
inline ScriptedEvent Gadget(int id) { return {{.code = EventCode::GadgetEvent, .item_id = id}}; }
// A left press with the pointer sampled at (x, y) of the inner area.
inline ScriptedEvent PressAt(int x, int y) { return Plain(EventCode::LeftButtonDown, x, y); }
inline ScriptedEvent Key(platform::ScreenKey key) {
    return {{.code = EventCode::ScreenKeyEvent, .key = key}};
}
// A screen reader's press on the area whose centre is (x, y) of the drawing screen.
inline ScriptedEvent ReaderPress(int x, int y) {
    return {{.code = EventCode::ScreenPressEvent, .x = x, .y = y}};
}

class FakePlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::fake::Reset();
        game::ResetGameState();
    }
};

// The board as six strings, row 0 first, one character per column: U R D L for the angles.
inline std::vector<std::string> BoardPicture() {
    std::vector<std::string> rows;
    for (int row = 0; row < game::BoardSide; ++row) {
        std::string line;
        for (int column = 0; column < game::BoardSide; ++column) {
            line += "URDL"[game::Board[column][row] / 90];
        }
        rows.push_back(line);
    }
    return rows;
}

// A board whose played cells are given by six strings in the same letters; the rest is 0.
inline display::CellGrid BoardFrom(const std::vector<std::string>& rows) {
    display::CellGrid board{};
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            board[column][row] = 90 * static_cast<int>(std::string("URDL").find(rows[row][column]));
        }
    }
    return board;
}

// Sets the played cells from six strings in the same letters.
inline void SetBoard(const std::vector<std::string>& rows) { game::Board = BoardFrom(rows); }

// Runs the game over the scripted events and then a close, which must end it. Gives the exit
// code it ended with, or -1, with a failure, when it did not end.
inline int RunToClose(const std::vector<platform::fake::ScriptedEvent>& events) {
    auto& scripted = platform::fake::State().events;
    scripted.assign(events.begin(), events.end());
    scripted.push_back(Plain(EventCode::CloseEvent));
    try {
        shell::RunGame();
    } catch (const platform::fake::ProgramEnded& ended) {
        return ended.exit_code;
    } catch (const platform::fake::ScriptRanOut&) {
        ADD_FAILURE() << "the game went on waiting after the window was closed";
        return -1;
    }
}

}  // namespace tumblet_test
