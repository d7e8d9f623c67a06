// Boards written as six strings, row 0 first, one character per column: U R D L for the angles.
#pragma once

#include <string>
#include <vector>

#include "game/board.h"

namespace tumblet_test {

using Rows = std::vector<std::string>;

inline const Rows DefaultRows(6, "UUUUUU");  // the "Default" layout: every arrow up
inline const Rows AllDownRows(6, "DDDDDD");

// The rows with one cell changed.
inline Rows With(Rows rows, int column, int row, char cell) {
    rows[row][column] = cell;
    return rows;
}

// The played cells of a board as rows.
inline Rows BoardPicture(const game::CellGrid& board) {
    Rows rows;
    for (int row = 0; row < game::BoardSide; ++row) {
        std::string line;
        for (int column = 0; column < game::BoardSide; ++column) {
            line += "URDL"[board[column][row] / game::QuarterTurnDegrees];
        }
        rows.push_back(line);
    }
    return rows;
}

// A board whose played cells are given by rows; the rest is 0.
inline game::CellGrid BoardFrom(const Rows& rows) {
    game::CellGrid board{};
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            board[column][row] = game::QuarterTurnDegrees *
                                 static_cast<int>(std::string("URDL").find(rows[row][column]));
        }
    }
    return board;
}

}  // namespace tumblet_test
