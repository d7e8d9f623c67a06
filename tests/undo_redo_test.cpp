// Undo and Redo through the shell over the recording platform: what they lead to, how they
// are shown and told, and when the menu offers them.
#include <gtest/gtest.h>

#include "display/cell_images.h"
#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::fake::CallsNamed;
using platform::fake::CountCalls;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using tumblet_test::BoardFrom;
using tumblet_test::BoardPicture;
using tumblet_test::DefaultRows;
using tumblet_test::FormatCall;
using tumblet_test::Gadget;
using tumblet_test::Menu;
using tumblet_test::Rows;
using tumblet_test::With;
using Calls = std::vector<std::string>;

const ScriptedEvent Undo = Menu(shell::UndoItem);
const ScriptedEvent Redo = Menu(shell::RedoItem);

// A press on the cell at (column, row), away from the cell's corners.
ScriptedEvent Press(int column, int row) {
    return tumblet_test::PressAt(32 * column + 10, 32 * row + 20);
}

class UndoRedo : public tumblet_test::FakePlatformTest {
  protected:
    void Play(const std::vector<ScriptedEvent>& events) {
        tumblet_test::StartAndRun(session_, events);
    }
    // One pass each, from where the game stands, with only their own calls recorded.
    void Passes(const std::vector<ScriptedEvent>& events) {
        State().calls.clear();
        State().announced.clear();
        State().announced_to_any_focus.clear();
        tumblet_test::RunPasses(session_, events);
    }
    // Whether the menu offers the item: as the game last set it, choosable unless it said not.
    static bool Offered(int item) {
        const auto found = State().enabled_items.find(item);
        return found == State().enabled_items.end() || found->second;
    }
    const game::Game& Game() const { return session_.game; }
};

// On the Default board at level 1, (2,3) turns (2,2) right, and again down; (4,1) turns (4,0)
// right.
const Rows A = With(DefaultRows, 2, 2, 'R');
const Rows AA = With(DefaultRows, 2, 2, 'D');
const Rows AAB = With(AA, 4, 0, 'R');
const Rows B = With(DefaultRows, 4, 0, 'R');

TEST_F(UndoRedo, TheMovesOfTheCurrentGameAreUndoneAndRedoneAndEveryDealForgetsThem) {
    const ScriptedEvent a = Press(2, 3), b = Press(4, 1);
    const ScriptedEvent deal = Menu(shell::NewItem), board = Menu(shell::LayoutItem(0)),
                        level = Gadget(shell::LevelOption(1));
    struct Case {
        const char* what;
        std::vector<ScriptedEvent> events;
        int move_count;
        Rows board;
        bool undo, redo;  // offered by the menu afterwards
    };
    const Case cases[] = {
        {"the start", {}, 0, DefaultRows, false, false},
        {"nothing to take back does nothing", {Undo, Redo}, 0, DefaultRows, false, false},
        {"a move", {a}, 1, A, true, false},
        {"three moves undone", {a, a, b, Undo, Undo, Undo}, 0, DefaultRows, false, true},
        {"one undo too many", {a, a, b, Undo, Undo, Undo, Undo}, 0, DefaultRows, false, true},
        {"and redone", {a, a, b, Undo, Undo, Undo, Redo, Redo, Redo}, 3, AAB, true, false},
        {"one redo too many", {a, a, b, Undo, Undo, Redo, Redo, Redo}, 3, AAB, true, false},
        {"halfway", {a, a, b, Undo, Undo, Redo}, 2, AA, true, true},
        {"a new move drops the redo", {a, a, Undo, Undo, b, Redo}, 1, B, true, false},
        {"New forgets the moves", {a, a, Undo, deal, Undo, Redo}, 0, DefaultRows, false, false},
        {"a board item too", {a, a, Undo, board, Undo, Redo}, 0, DefaultRows, false, false},
        {"a level button too", {a, a, Undo, level, Undo, Redo}, 0, DefaultRows, false, false},
        {"a new game's own moves", {a, deal, b, Undo, Undo}, 0, DefaultRows, false, true},
    };
    for (const Case& c : cases) {
        Fresh();
        Play(c.events);
        EXPECT_EQ(Game().move_count, c.move_count) << c.what;
        EXPECT_EQ(BoardPicture(Game().board), c.board) << c.what;
        EXPECT_FALSE(Game().game_won) << c.what;
        EXPECT_EQ(Offered(shell::UndoItem), c.undo) << c.what;
        EXPECT_EQ(Offered(shell::RedoItem), c.redo) << c.what;
    }
}

// A step through the history is no move: the board it leads to is drawn once, with no frames
// and no pressed cell, and shown with its count by the pass's common tail alone.
TEST_F(UndoRedo, AStepIsShownAtOnceWithoutTheTurnsAnimation) {
    Play({Gadget(shell::LevelOption(8)), Press(0, 5)});  // a chain of six turns
    ASSERT_EQ(Game().move_count, 1);
    for (const ScriptedEvent& step : {Undo, Redo}) {
        Passes({step});
        EXPECT_EQ(CountCalls("DrawSprite"), 36) << "the board, each cell once";
        for (const std::string& call : CallsNamed({"DrawSprite"})) {
            const int sprite = std::stoi(call.substr(call.find('(') + 1));
            EXPECT_TRUE(sprite == display::RedBack || sprite == display::GreenBack)
                << call << ": no pressed look";
        }
        for (const std::string& angle : CallsNamed({"SetRotorAngle"})) {
            const int degrees = std::stoi(angle.substr(angle.find(',') + 1));
            EXPECT_EQ(degrees % 90, 0) << angle << ": no frame of a turn";
        }
        EXPECT_EQ(CallsNamed({"PresentScreen", "SetControlText"}),
                  (Calls{FormatCall("SetControlText", shell::MovesLabel,
                                    std::to_string(Game().move_count)),
                         FormatCall("PresentScreen")}));
    }
    EXPECT_EQ(Game().move_count, 1);
}

// Undoing the winning move takes the win back, message and all, and the board plays again;
// redoing it brings the message back, and the board is closed to presses again.
TEST_F(UndoRedo, TheWinningMoveIsUndoneToABoardThatPlays) {
    Play({});
    session_.game.board = BoardFrom(With(tumblet_test::AllDownRows, 0, 1, 'R'));
    const game::Game nearly = Game();
    Passes({Press(0, 0)});
    ASSERT_TRUE(Game().game_won);

    Passes({Undo});
    EXPECT_EQ(Game(), nearly);
    EXPECT_EQ(CountCalls("DrawTextString"), 0) << "the board drawn over the win message";
    EXPECT_EQ(State().overlay_text, "");
    Passes({Redo});
    EXPECT_TRUE(Game().game_won);
    EXPECT_EQ(Game().move_count, 1);
    EXPECT_EQ(CallsNamed({"DrawTextString"}),
              Calls{FormatCall("DrawTextString", " You have won! ")});
    EXPECT_EQ(State().overlay_text, "You have won!");
    Passes({Press(3, 3)});
    EXPECT_EQ(Game().move_count, 1) << "a won game takes no press";

    Passes({Undo, Press(0, 0)});
    EXPECT_TRUE(Game().game_won) << "the undone game plays, and is won again";
    EXPECT_EQ(Game().move_count, 1);
}

// A reader hears each step wherever the focus is: which move it took back or made again, and
// the cells whose arrows it changed, row by row, with their arrows now.
TEST_F(UndoRedo, AReaderHearsWhichMoveAStepTookAndTheCellsItChanged) {
    Play({Gadget(shell::LevelOption(2)), Press(2, 3), Press(1, 5)});
    // (2,3) turned (2,2) and (3,2) right; (1,5) turned (1,4) and (2,4) right.
    Passes({Undo});
    EXPECT_EQ(State().announced_to_any_focus,
              Calls{"Undone: move 2, 2 cells changed: Row 5, column 2: arrow up, red; "
                    "Row 5, column 3: arrow up, red."});
    Passes({Undo, Redo});
    EXPECT_EQ(State().announced_to_any_focus,
              (Calls{"Undone: move 1, 2 cells changed: Row 3, column 3: arrow up, red; "
                     "Row 3, column 4: arrow up, red.",
                     "Redone: move 1, 2 cells changed: Row 3, column 3: arrow right, red; "
                     "Row 3, column 4: arrow right, red."}));
    Passes({Undo, Undo, Redo, Redo, Redo});
    EXPECT_EQ(State().announced_to_any_focus.size(), 3u) << "steps with nothing to do are silent";
}

TEST_F(UndoRedo, AReaderHearsTheWinThatARedoBringsBack) {
    Play({});
    session_.game.board = BoardFrom(With(tumblet_test::AllDownRows, 0, 1, 'R'));
    Passes({Press(0, 0), Undo, Redo});
    EXPECT_EQ(State().announced_to_any_focus,
              (Calls{"Move 1, 1 cell turned: Row 2, column 1: arrow down, green. You have won!",
                     "Undone: move 1, 1 cell changed: Row 2, column 1: arrow right, red.",
                     "Redone: move 1, 1 cell changed: Row 2, column 1: arrow down, green. "
                     "You have won!"}));
}

// A step draws the board over a box lying on it, and the box goes with it: the next press
// plays, on the board the player now sees.
TEST_F(UndoRedo, AStepClearsABoxAndTheNextPressPlays) {
    for (const int box : {shell::AboutItem, shell::HowToPlayItem}) {
        Fresh();
        Play({Press(2, 3), Menu(box), Undo});
        EXPECT_EQ(session_.box, shell::Box::None) << box;
        EXPECT_EQ(State().overlay_text, "") << box;
        Passes({Press(4, 1)});
        EXPECT_EQ(BoardPicture(Game().board), B) << box;
    }
}

}  // namespace
