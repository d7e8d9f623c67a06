// The record: the shortest win found offline from each of the 96 starts, and lookups in it.
#include "game/hint_record.h"

#include <array>

namespace game {
namespace {

constexpr RecordedWin Record[] = {
#include "game/hint_record.inc"
};

}  // namespace

std::span<const RecordedWin> RecordedWins() { return Record; }

std::vector<std::uint8_t> CellsOf(const RecordedWin& win) {
    std::vector<std::uint8_t> cells;
    cells.reserve(win.moves.size() / 2);
    // Testing at + 1 keeps both digits of a pair in range, so an odd last digit is dropped. The
    // pair "03" becomes the cell at column 0, row 3.
    for (std::size_t at = 0; at + 1 < win.moves.size(); at += 2) {
        cells.push_back(
            static_cast<std::uint8_t>(CellIndex(win.moves[at] - '0', win.moves[at + 1] - '0')));
    }
    return cells;
}

std::optional<BookAnswer> LookUpBook(const SolverBoard& board, int level) {
    std::optional<BookAnswer> best;
    for (const RecordedWin& win : Record) {
        if (win.level != level) continue;
        const std::vector<std::uint8_t> cells = CellsOf(win);
        SolverBoard along = LayoutBoard(win.layout_id);
        // The board is compared before each click is played, so the won board at the end is never
        // matched and an answer holds at least one click.
        for (std::size_t step = 0; step < cells.size(); ++step) {
            if (along == board) {
                const std::size_t rest = cells.size() - step;
                // A match at step 4 of a 10-click win leaves 6 clicks. Of equal rests, the earlier
                // entry in Record stays.
                if (!best || rest < best->rest.size()) {
                    best =
                        BookAnswer{{cells.begin() + static_cast<std::ptrdiff_t>(step), cells.end()},
                                   win.optimal};
                }
                break;
            }
            Click(along, cells[step], level);
        }
    }
    return best;
}

std::vector<RecordPoint> RecordPointsOf(int level) {
    std::vector<RecordPoint> points;
    for (std::size_t index = 0; index < std::size(Record); ++index) {
        const RecordedWin& win = Record[index];
        if (win.level != level) continue;
        SolverBoard along = LayoutBoard(win.layout_id);
        const std::vector<std::uint8_t> cells = CellsOf(win);
        for (std::size_t step = 0; step < cells.size(); ++step) {
            // The index counts through the whole Record, entries of other levels included, because
            // RestFrom uses it to look the win up there.
            points.push_back({along, static_cast<int>(index), static_cast<int>(step)});
            Click(along, cells[step], level);
        }
    }
    return points;
}

std::vector<std::uint8_t> RestFrom(const RecordPoint& point) {
    const std::vector<std::uint8_t> cells = CellsOf(Record[point.win]);
    // Points come from steps below the win's length, so at least one click is left.
    return {cells.begin() + point.step, cells.end()};
}

}  // namespace game
