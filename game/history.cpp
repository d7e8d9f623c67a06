// The moves of the current game that can be taken back and made again, as a value.
#include "game/history.h"

#include <utility>

namespace game {
namespace {

// One step from the back of one list to the current game, the current game onto the back of
// the other: an undo and a redo are the same move between opposite lists.
HistoryStep Step(History history, std::vector<Game> History::*from, std::vector<Game> History::*to,
                 const Game& current) {
    std::vector<Game>& source = history.*from;
    if (source.empty()) return {current, std::move(history)};
    Game next = std::move(source.back());
    source.pop_back();
    (history.*to).push_back(current);
    return HistoryStep{std::move(next), std::move(history)};
}

}  // namespace

History AfterMove(History history, const Game& before) {
    history.undoable.push_back(before);
    history.redoable.clear();
    return history;
}

HistoryStep Undo(History history, const Game& current) {
    return Step(std::move(history), &History::undoable, &History::redoable, current);
}

HistoryStep Redo(History history, const Game& current) {
    return Step(std::move(history), &History::redoable, &History::undoable, current);
}

bool CanUndo(const History& history) { return !history.undoable.empty(); }
bool CanRedo(const History& history) { return !history.redoable.empty(); }

}  // namespace game
