// The words a screen reader hears about the game as a whole: its goal, how it stands, a new
// game, and the keyboard's cursor meeting the board's edge.
#include "display/game_words.h"

#include "display/cell_words.h"
#include "display/overlays.h"
#include "game/layouts.h"

namespace display {
namespace {

constexpr int CellCount = game::BoardSide * game::BoardSide;

// Counts a cell only when its angle equals the solved one exactly, the same test that makes it
// green.
int CellsDown(const game::CellGrid& board) {
    int down = 0;
    for (int column = 0; column < game::BoardSide; ++column) {
        for (int row = 0; row < game::BoardSide; ++row) {
            if (board[column][row] == game::SolvedAngle) ++down;
        }
    }
    return down;
}

// Leaves the sentence open, since StatusWords goes on with a comma and NewGameWords closes it with
// a period.
std::string Board(const game::Game& game) {
    return std::string(game::LayoutName(game.layout_id)) + ", level " + std::to_string(game.level);
}

}  // namespace

std::string GoalWords() {
    return "Turn every arrow down to win. A press on a cell turns the cell its arrow leads to a "
           "quarter turn clockwise, then follows that cell's new arrow, for as many cells as the "
           "level.";
}

std::string StatusWords(const game::Game& game) {
    // Only a count of exactly 1 takes the singular, so a fresh count reads "0 moves, ".
    const std::string moves = game.move_count == 1 ? " move, " : " moves, ";
    std::string words = Board(game) + ", " + std::to_string(game.move_count) + moves +
                        std::to_string(CellsDown(game.board)) + " of " + std::to_string(CellCount) +
                        " arrows down.";
    if (game.game_won) words += " " + WinWords();
    return words;
}

std::string ScreenStatusWords(const game::Game& game) {
    const std::string status = StatusWords(game);
    // After a win the status already ends with the win words, so the goal is added only while the
    // game is still open.
    return game.game_won ? status : status + " Turn every arrow down to win.";
}

std::string NewGameWords(const game::Game& game) { return "New game: " + Board(game) + "."; }

std::string EdgeWords(Edge edge) {
    // With no default case, compilers that check enum switches can warn when a new Edge has no
    // words here.
    switch (edge) {
        case Edge::Top:
            return "Top edge.";
        case Edge::Bottom:
            return "Bottom edge.";
        case Edge::Left:
            return "Left edge.";
        case Edge::Right:
            return "Right edge.";
    }
    // Reached only by a value outside the four enumerators, which yields an empty string.
    return {};
}

std::string CursorWords(int column, int row, int angle) {
    // CellName ends without a period, so it is added here.
    return "Cursor on " + CellName(column, row, angle) + ".";
}

}  // namespace display
