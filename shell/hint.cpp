// File > Hint (H): the next move towards the win, shown by the keyboard's cursor and told.
#include "shell/hint.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/hint_words.h"
#include "game/game.h"
#include "platform/window.h"
#include "shell/overlay_boxes.h"
#include "shell/reader_news.h"

namespace shell {
namespace {

// The rest of the kept win from the board the game is at, if the board lies on it: the player
// followed some of its moves, undid some, or has not moved since it was found.
std::optional<std::vector<Cell>> RestOfKeptWin(const Session& session) {
    const KeptWin& kept = session.hint.kept;
    if (kept.level != session.game.level) return std::nullopt;
    game::Game along{.board = kept.from, .level = kept.level};
    for (std::size_t step = 0; step < kept.moves.size(); ++step) {
        if (along.board == session.game.board) {
            return std::vector<Cell>(kept.moves.begin() + static_cast<std::ptrdiff_t>(step),
                                     kept.moves.end());
        }
        along = game::ClickCell(along, kept.moves[step].column, kept.moves[step].row).game;
    }
    return std::nullopt;
}

// The cursor goes to the move and the board takes the focus, which frames it and has a reader
// hear the cell; the words come after.
void ShowHint(Session& session, Cell move, std::string words) {
    session.cursor = move;
    ShowCursor(session.cursor);
    platform::FocusDrawingScreen();
    TellWords(session, std::move(words));
}

void ShowWin(Session& session, const std::vector<Cell>& win) {
    const Cell first = win.front();
    ShowHint(session, first,
             display::HintWords(first.column, first.row, static_cast<int>(win.size())));
}

}  // namespace

void AskForHint(Session& session) {
    DropHintQuestion(session);
    ClearBox(session);
    if (session.game.game_won) {
        TellWords(session, display::WonHintWords());
        return;
    }
    // The kept win stays whole, so that a player who undoes moves back along it is still on it.
    if (const std::optional<std::vector<Cell>> rest = RestOfKeptWin(session)) {
        ShowWin(session, *rest);
        return;
    }
    session.hint.question =
        std::make_unique<HintQuestion>(session.game.board, session.game.level, session.hint.budget);
}

bool HintThinking(const Session& session) { return session.hint.question != nullptr; }

void ThinkAboutHint(Session& session) {
    if (!HintThinking(session)) return;
    std::optional<HintAnswer> answer = session.hint.question->Think();
    if (!answer) return;
    DropHintQuestion(session);
    if (!answer->win.empty()) {
        session.hint.kept = {session.game.board, session.game.level, std::move(answer->win)};
        ShowWin(session, session.hint.kept.moves);
    } else if (answer->first) {
        const Cell first = *answer->first;
        ShowHint(session, first, display::FirstMoveHintWords(first.column, first.row));
    } else {
        TellWords(session, display::WonHintWords());
    }
    // No message was taken for this pass, so the loop's tail does not run: the words are told
    // here, as the tail would tell them.
    TellHeldNews(session);
}

void DropHintQuestion(Session& session) { session.hint.question.reset(); }

}  // namespace shell
