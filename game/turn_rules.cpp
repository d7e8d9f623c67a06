// The rules of a click as values: which cells a click turns, in order, and when a board is won.
#include "game/turn_rules.h"

namespace game {
namespace {

bool OnBoard(int column, int row) {
    return column >= 0 && column < BoardSide && row >= 0 && row < BoardSide;
}

// Moves one cell the way the angle's arrow points.
void Step(int angle, int& column, int& row) {
    switch (angle) {
        case AngleUp:
            --row;
            break;
        case AngleRight:
            ++column;
            break;
        case AngleDown:
            ++row;
            break;
        case AngleLeft:
            --column;
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<QuarterTurn> ChainOfTurns(CellGrid board, int level, int column, int row) {
    std::vector<QuarterTurn> turns;
    for (int step = 1; step <= level; ++step) {
        Step(board[column][row], column, row);
        if (!OnBoard(column, row)) break;
        int& angle = board[column][row];
        const int from = angle;
        angle = (angle + QuarterTurnDegrees) % FullTurn;
        turns.push_back({column, row, from, angle});
    }
    return turns;
}

bool AllCellsSolved(const CellGrid& board) {
    for (int column = 0; column < BoardSide; ++column) {
        for (int row = 0; row < BoardSide; ++row) {
            if (board[column][row] != SolvedAngle) return false;
        }
    }
    return true;
}

}  // namespace game
