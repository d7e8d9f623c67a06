// What one run of the game keeps between events: the game itself and the screen's own state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "display/cell_words.h"
#include "game/game.h"
#include "game/history.h"
#include "shell/board_cursor.h"
#include "shell/hint_question.h"

namespace shell {

// The boxes that can lie over the board.
enum class Box { None, About, HowToPlay };

// Where the keyboard's cursor went while news was held, in words of the cell as it was then.
struct CursorNews {
    std::string words;
};

// What readers are yet to be told, in the order it happened: held while more input waits, so
// that a burst of presses is told once it has been played. Each item is a move, the cursor's
// move, or words of their own (a new game, the board's edge, the game's status).
struct HeldNews {
    std::vector<std::variant<display::MoveNews, CursorNews, std::string>> items;
};

// The latest whole way to the win that a hint found, from the board it was found on. A player
// who follows it, and asks again, is given its next move at once.
struct KeptWin {
    game::CellGrid from{};
    int level = 0;
    std::vector<Cell> moves;
};

// The hint's side of the session: the question being thought over, if any, which holds the
// search and all its memory until it is answered or dropped.
struct HintState {
    HintBudget budget;
    std::unique_ptr<HintQuestion> question;
    KeptWin kept;
};

struct Session {
    game::Game game;
    // The current game's moves that Undo and Redo go through; every deal starts it afresh.
    game::History history;
    // The box over the board, if any: the next press only clears it, and so does Escape.
    Box box = Box::None;
    // Where the keyboard plays: the first cell until the player moves it, then kept for the run.
    Cell cursor;
    HeldNews news;
    HintState hint;
    // The game whose status the board last gave readers: the words follow from it alone.
    std::optional<game::Game> status_given_for;
};

}  // namespace shell
