// File > Hint through the shell over the recording platform: the move it shows and the words
// it tells, following it, after a win, over a box, and the question thought over between looks
// at the queue, dropped by new input and answered within its budget.
#include "shell/hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hint_record.h"
#include "game/solver_board.h"
#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::EventCode;
using platform::ScreenKey;
using platform::fake::CountCalls;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using tumblet_test::Key;
using tumblet_test::Menu;
using tumblet_test::Plain;
using Calls = std::vector<std::string>;

const ScriptedEvent Hint = Menu(shell::HintItem);
const ScriptedEvent Space = Key(ScreenKey::Press);

// The event as one that arrives while the game thinks, found by the look after the nth.
ScriptedEvent ArrivingAfterLooks(ScriptedEvent event, int looks) {
    event.arrives_after_looks = looks;
    return event;
}

std::string Words(int column, int row, int moves) {
    return "Hint: row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
           ", " + std::to_string(moves) + (moves == 1 ? " move" : " moves") + " to win.";
}

// The recorded way to the win from the board at the level, as cells; empty off the record.
std::vector<shell::Cell> RecordedRest(const game::CellGrid& board, int level) {
    std::vector<shell::Cell> rest;
    if (const auto answer = game::LookUpBook(game::FromGrid(board), level)) {
        for (const game::HintMove& move : game::MovesOfCells(answer->rest)) {
            rest.push_back({move.column, move.row});
        }
    }
    return rest;
}

class HintCommand : public tumblet_test::FakePlatformTest {
  protected:
    // Started, on the layout at the level, with nothing recorded yet.
    void StartOn(int layout_id, int level) {
        tumblet_test::StartAndRun(session_, {});
        session_.game = game::NewGame(layout_id, level);
        Forget();
    }
    // Cells played on the game as it stands, without the shell, for a board of a test's own.
    void Click(int column, int row) {
        session_.game = game::ClickCell(session_.game, column, row).game;
    }
    void Forget() {
        State().calls.clear();
        State().announced.clear();
        State().announced_to_any_focus.clear();
        State().screen_cursor = {};
    }
    // The events, each taken by a pass, and as many passes as an open question needs: the loop
    // would wait for the next message after that.
    void Play(const std::vector<ScriptedEvent>& events) {
        State().events.assign(events.begin(), events.end());
        for (int pass = 0; pass < 100'000; ++pass) {
            if (State().events.empty() && !shell::HintThinking(session_)) return;
            shell::RunOnePass(session_);
        }
        FAIL() << "still thinking";
    }
    // Just so many passes over the events; a pass that thinks takes none of them.
    void Passes(const std::vector<ScriptedEvent>& events, int passes) {
        State().events.assign(events.begin(), events.end());
        for (int pass = 0; pass < passes; ++pass) shell::RunOnePass(session_);
    }
    // The cursor as the player sees it: the area framed and the board given the focus.
    void ExpectHintShownAt(shell::Cell cell) {
        EXPECT_EQ(session_.cursor, cell);
        EXPECT_EQ(State().screen_cursor.x, 32 * cell.column);
        EXPECT_EQ(State().screen_cursor.y, 32 * cell.row);
        EXPECT_EQ(State().screen_cursor.width, 32);
        EXPECT_GE(CountCalls("FocusDrawingScreen"), 1);
    }
    // Level 5 on Cross, three clicks in: a board that lies on no recorded win.
    void StartOffTheRecord() {
        StartOn(4, 5);
        Click(0, 0);
        Click(3, 2);
        Click(5, 4);
        ASSERT_TRUE(RecordedRest(session_.game.board, 5).empty());
    }
};

// From a start, the record gives the answer with the first slice: the cursor moves to its first
// move and the board takes the focus, framing it, and a reader hears where it is and how many
// moves the win takes. The hint is no move, and the search is gone once it has answered.
TEST_F(HintCommand, TheFirstMoveOfTheWayToTheWinIsShownFocusedAndTold) {
    for (const auto& [layout, level] : {std::pair{0, 1}, {3, 3}, {6, 5}, {11, 8}}) {
        SCOPED_TRACE("layout " + std::to_string(layout) + " level " + std::to_string(level));
        Fresh();
        StartOn(layout, level);
        const std::vector<shell::Cell> win = RecordedRest(session_.game.board, level);
        ASSERT_FALSE(win.empty());
        const game::Game before = session_.game;
        Play({Hint});
        ExpectHintShownAt(win.front());
        EXPECT_EQ(State().announced_to_any_focus,
                  Calls{Words(win.front().column, win.front().row, static_cast<int>(win.size()))});
        EXPECT_EQ(session_.game, before) << "no move made";
        EXPECT_EQ(session_.history, game::History{});
        EXPECT_FALSE(shell::HintThinking(session_));
        EXPECT_EQ(State().control_texts[shell::MovesLabel], "0");
    }
}

// Followed by Space, hint after hint wins in as many moves as the first hint said, each hint
// after the first given at once from the win it found; an undo goes back along it, and is
// answered at once as well. Once the game is won a hint says so, and changes nothing.
TEST_F(HintCommand, FollowingTheHintsWinsAndEachNextOneComesAtOnce) {
    StartOn(0, 8);
    const std::vector<shell::Cell> win = RecordedRest(session_.game.board, 8);
    ASSERT_FALSE(win.empty());
    const auto expect_hint = [&](std::size_t step) {
        ExpectHintShownAt(win[step]);
        EXPECT_EQ(
            State().announced_to_any_focus,
            Calls{Words(win[step].column, win[step].row, static_cast<int>(win.size() - step))});
        EXPECT_FALSE(shell::HintThinking(session_)) << "answered in the pass that asked";
    };
    Play({Hint, Space});
    for (std::size_t step = 1; step < win.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step == 3) {
            Play({Menu(shell::UndoItem)});
            Forget();
            Passes({Hint}, 1);
            expect_hint(step - 1);
            Play({Menu(shell::RedoItem)});
        }
        Forget();
        Passes({Hint}, 1);
        expect_hint(step);
        Play({Space});
        EXPECT_EQ(session_.game.move_count, static_cast<int>(step + 1));
    }
    ASSERT_TRUE(session_.game.game_won);
    const game::Game won = session_.game;
    const game::History history = session_.history;
    Forget();
    Play({Hint});
    EXPECT_EQ(State().announced_to_any_focus, Calls{"The game is already won."});
    EXPECT_EQ(CountCalls("FocusDrawingScreen"), 0);
    EXPECT_EQ(session_.game, won);
    EXPECT_EQ(session_.history, history);
}

// A board that the kept win does not pass through is thought over afresh: the player went
// another way, or dealt another game.
TEST_F(HintCommand, ABoardOffTheKeptWinIsThoughtOverAfresh) {
    StartOn(0, 8);
    const std::vector<shell::Cell> win = RecordedRest(session_.game.board, 8);
    Play({Hint});
    const shell::Cell elsewhere{(win.front().column + 3) % 6, win.front().row};
    session_.cursor = elsewhere;
    Play({Space});
    ASSERT_TRUE(RecordedRest(session_.game.board, 8).empty()) << "off the record";
    session_.hint.budget = {
        .slice_work = 40'000, .total_work = 400'000, .time = std::chrono::minutes(1)};
    Passes({Hint}, 1);
    EXPECT_TRUE(shell::HintThinking(session_));
    Play({});
    EXPECT_FALSE(shell::HintThinking(session_));
    EXPECT_NE(session_.cursor, elsewhere) << "a move that turns something";
}

// Input that comes while the question is thought over drops it: no hint is shown or told, and
// the input is handled next, as it would have been without the question. The window system's
// own messages, a pointer's move among them, drop nothing.
TEST_F(HintCommand, NewInputDropsTheQuestionAndIsHandledNext) {
    struct Case {
        const char* name;
        ScriptedEvent input;
        bool drops;
    };
    const Case cases[] = {
        {"a key on the board", Key(ScreenKey::CursorRight), true},
        {"Space on the board", Space, true},
        {"a press", tumblet_test::PressAt(32 * 4 + 10, 32 * 1 + 20), true},
        {"a menu choice", Menu(shell::NewItem), true},
        {"a level button", tumblet_test::Gadget(shell::LevelOption(2)), true},
        {"the hint again", Hint, true},
        {"the pointer's move", Plain(EventCode::PointerMove), false},
        {"a repaint", Plain(EventCode::Paint), false},
        {"a focus change", Plain(EventCode::FocusIn), false},
    };
    // Twenty slices: far from enough to finish, and no more than a test should wait for.
    const shell::HintBudget budget{
        .slice_work = 1000, .total_work = 20'000, .time = std::chrono::minutes(1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the input does without a question.
        Fresh();
        StartOffTheRecord();
        Play({c.input});
        const game::Game handled = session_.game;
        const shell::Cell cursor_after = session_.cursor;

        Fresh();
        StartOffTheRecord();
        session_.hint.budget = budget;
        // Asked, then two looks find nothing and the third finds the input.
        Passes({Hint, ArrivingAfterLooks(c.input, 2)}, 4);
        if (!c.drops) {
            EXPECT_TRUE(shell::HintThinking(session_)) << "still thinking";
            EXPECT_EQ(State().events.size(), 1u) << "the message still waits";
            while (shell::HintThinking(session_)) shell::RunOnePass(session_);
            ASSERT_EQ(State().announced_to_any_focus.size(), 1u);
            EXPECT_TRUE(State().announced_to_any_focus.front().starts_with("Hint: "));
            continue;
        }
        EXPECT_TRUE(State().events.empty()) << "the input was taken";
        EXPECT_EQ(CountCalls("FocusDrawingScreen"), 0);
        for (const std::string& words : State().announced_to_any_focus) {
            EXPECT_FALSE(words.starts_with("Hint")) << words;
        }
        // Asked again, the question starts afresh; anything else leaves none open.
        EXPECT_EQ(shell::HintThinking(session_), c.input.event == Hint.event);
        if (c.input.event == Hint.event) continue;
        EXPECT_EQ(session_.game, handled);
        EXPECT_EQ(session_.cursor, cursor_after);
    }
}

// When the budget is spent before any whole way to the win is found, the best first move found
// so far is shown, and told as only that; it is not kept, so the next hint thinks again. The
// clock ends a question as the work does: with no time, one slice is all it gets.
TEST_F(HintCommand, ABudgetSpentBeforeAWholeWinGivesTheBestFirstMoveSaidAsSuch) {
    struct Case {
        const char* name;
        shell::HintBudget budget;
    };
    const Case cases[] = {
        {"the work", {.slice_work = 1, .total_work = 1, .time = std::chrono::minutes(1)}},
        {"the time", {.slice_work = 1, .total_work = 1'000'000'000, .time = {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartOffTheRecord();
        session_.hint.budget = c.budget;
        Passes({Hint}, 2);
        EXPECT_FALSE(shell::HintThinking(session_)) << "answered by the one slice";
        ASSERT_EQ(State().announced_to_any_focus.size(), 1u);
        const shell::Cell cell = session_.cursor;
        EXPECT_EQ(State().announced_to_any_focus.front(),
                  "Hint: row " + std::to_string(cell.row + 1) + ", column " +
                      std::to_string(cell.column + 1) +
                      ", a first move; no whole way to the win found yet.");
        ExpectHintShownAt(cell);
        const game::CellGrid board = session_.game.board;
        EXPECT_NE(game::ClickCell(session_.game, cell.column, cell.row).game.board, board)
            << "a move that turns a cell";
        Passes({Hint}, 1);
        EXPECT_TRUE(shell::HintThinking(session_)) << "thought over again";
    }
}

// Off the record, the search's whole win is the hint's, and its count is that win's: following
// it wins in just so many moves. (Work alone bounds it here, so that the answer is the same on
// any machine.)
TEST_F(HintCommand, AWinFoundByTheSearchIsOneThatWins) {
    StartOffTheRecord();
    session_.hint.budget = {
        .slice_work = 40'000, .total_work = 2'000'000, .time = std::chrono::minutes(1)};
    Play({Hint});
    ASSERT_EQ(State().announced_to_any_focus.size(), 1u);
    const std::string words = State().announced_to_any_focus.front();
    const std::string::size_type count_at = words.rfind(", ") + 2;
    ASSERT_TRUE(words.ends_with(" moves to win.")) << words;
    const int moves = std::stoi(words.substr(count_at));
    for (int move = 0; move < moves; ++move) Play({Space, Hint});
    EXPECT_TRUE(session_.game.game_won);
    EXPECT_EQ(session_.game.move_count, 3 + moves);
}

// A box over the board is cleared by the hint, as Undo clears it: the board is drawn again, a
// reader hears the box go and then the hint, and the cursor's frame shows on the move.
TEST_F(HintCommand, ABoxShownIsClearedAndTheHintGivenOverTheBoard) {
    for (const auto& [box, closed] : {std::pair{shell::AboutItem, "About box closed"},
                                      std::pair{shell::HowToPlayItem, "How to play closed"}}) {
        SCOPED_TRACE(closed);
        Fresh();
        StartOn(2, 3);
        const std::vector<shell::Cell> win = RecordedRest(session_.game.board, 3);
        Play({Menu(box)});
        ASSERT_NE(session_.box, shell::Box::None);
        Forget();
        Play({Hint});
        EXPECT_EQ(session_.box, shell::Box::None);
        EXPECT_GE(CountCalls("DrawSprite") + CountCalls("DrawRotor"), 36) << "the board redrawn";
        ExpectHintShownAt(win.front());
        ASSERT_EQ(State().announced_to_any_focus.size(), 2u);
        EXPECT_TRUE(State().announced_to_any_focus[0].starts_with(closed))
            << State().announced_to_any_focus[0];
        EXPECT_TRUE(State().announced_to_any_focus[1].starts_with("Hint: "));
        EXPECT_EQ(session_.game.move_count, 0);
    }
}

}  // namespace
