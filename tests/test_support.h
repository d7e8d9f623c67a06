// Shared set-up for tests that run the game against the recording platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/fake/fake_platform.h"

namespace tumblet_test {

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

// Sets the played cells from six strings in the same letters.
inline void SetBoard(const std::vector<std::string>& rows) {
    game::Board = {};
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            game::Board[column][row] =
                90 * static_cast<int>(std::string("URDL").find(rows[row][column]));
        }
    }
}

}  // namespace tumblet_test
