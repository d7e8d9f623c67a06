// Undo and Redo of the current game's moves: each shown at once, without the turns' animation.
#include "shell/move_history.h"

#include <utility>

#include "display/cell_drawing.h"
#include "display/cell_words.h"
#include "display/overlays.h"
#include "game/history.h"
#include "platform/screen.h"
#include "shell/overlay_boxes.h"
#include "shell/reader_news.h"
#include "shell/window_layout.h"

namespace shell {
namespace {

// The game a step led to, drawn over whatever lay on the board. A box lying there is drawn
// over too, and so goes: the next press plays, as the board the player now sees invites.
void ShowStepTaken(Session& session, game::HistoryStep step) {
    session.game = std::move(step.game);
    session.history = std::move(step.history);
    display::RedrawBoard(session.game.board);
    ForgetBox(session);
    if (session.game.game_won) display::ShowWinMessage();
    ShowUndoRedo(game::CanUndo(session.history), game::CanRedo(session.history));
}

}  // namespace

void RecordMove(Session& session, const game::Game& before) {
    session.history = game::AfterMove(std::move(session.history), before);
    ShowUndoRedo(true, false);
}

void UndoMove(Session& session) {
    if (!game::CanUndo(session.history)) return;
    const game::Game undone = session.game;
    ShowStepTaken(session, game::Undo(std::move(session.history), session.game));
    // Told with the rest of a burst, in its place, once the player stops.
    TellWords(session, display::UndoWords(undone.move_count, undone.board, session.game.board));
}

void RedoMove(Session& session) {
    if (!game::CanRedo(session.history)) return;
    const game::CellGrid before = session.game.board;
    ShowStepTaken(session, game::Redo(std::move(session.history), session.game));
    TellWords(session, display::RedoWords(session.game.move_count, before, session.game.board,
                                          session.game.game_won));
}

void ForgetMoves(Session& session) {
    session.history = {};
    ShowUndoRedo(false, false);
}

}  // namespace shell
