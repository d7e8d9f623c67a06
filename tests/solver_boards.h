// Boards for the tests of the hint's search: from rows of arrow letters, and at random.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "game/solver_board.h"

namespace solver_test {

// Six strings, row 0 first, one letter a column: U R D L for arrows up, right, down, left.
inline game::RulesGrid GridFrom(const std::vector<std::string>& rows) {
    game::RulesGrid grid{};
    for (int row = 0; row < game::SolverSide; ++row) {
        for (int column = 0; column < game::SolverSide; ++column) {
            grid[column][row] = 90 * static_cast<int>(std::string("URDL").find(rows[row][column]));
        }
    }
    return grid;
}

inline game::SolverBoard BoardFrom(const std::vector<std::string>& rows) {
    return game::FromGrid(GridFrom(rows));
}

// A board whose cells are solved with the given odds and otherwise at random, so that both
// nearly won and scrambled boards come up.
inline game::SolverBoard RandomBoard(std::mt19937& random, double solved_share) {
    game::SolverBoard board;
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int cell = 0; cell < game::SolverCells; ++cell) {
        if (share(random) >= solved_share) board.SetTurnsLeft(cell, static_cast<int>(random() % 4));
    }
    return board;
}

// A start and some random clicks of played cells, as a player in mid-game might leave it.
inline game::SolverBoard MidGame(std::mt19937& random, int level, int clicks) {
    game::SolverBoard board = game::LayoutBoard(static_cast<int>(random() % game::SolverLayouts));
    for (int click = 0; click < clicks; ++click) {
        game::Click(board, static_cast<int>(random() % game::SolverCells), level);
    }
    return board;
}

}  // namespace solver_test
