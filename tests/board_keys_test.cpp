// Playing from the keyboard and through a reader: the board's cursor, and its press kept to
// the rules of a click.
#include <gtest/gtest.h>

#include "shell/board_cursor.h"
#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::ScreenKey;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using shell::Cell;
using tumblet_test::BoardPicture;
using tumblet_test::FormatCall;
using tumblet_test::Key;
using Calls = std::vector<std::string>;

class BoardKeys : public tumblet_test::FakePlatformTest {
  protected:
    // Starts the game and runs the events, leaving it waiting for the next.
    void StartWith(const std::vector<ScriptedEvent>& events) {
        State().events.assign(events.begin(), events.end());
        try {
            shell::RunGame(session_);
        } catch (const platform::fake::ScriptRanOut&) {
        }
    }
    // The calls that the events make, one pass each, from where the game stands.
    Calls CallsOf(const std::vector<ScriptedEvent>& events) {
        State().calls.clear();
        tumblet_test::RunPasses(session_, events);
        return State().calls;
    }
    static std::string CursorArea() {
        const auto& c = State().screen_cursor;
        return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) +
               "x" + std::to_string(c.height);
    }
    const game::Game& Game() const { return session_.game; }
};

TEST_F(BoardKeys, ArrowsMoveOneCellAndStopAtTheEdgeHomeAndEndGoAlongTheRow) {
    struct Case {
        Cell from;
        ScreenKey key;
        Cell to;
    };
    const Case cases[] = {
        {{2, 3}, ScreenKey::CursorUp, {2, 2}},   {{2, 3}, ScreenKey::CursorDown, {2, 4}},
        {{2, 3}, ScreenKey::CursorLeft, {1, 3}}, {{2, 3}, ScreenKey::CursorRight, {3, 3}},
        {{2, 0}, ScreenKey::CursorUp, {2, 0}},   {{2, 5}, ScreenKey::CursorDown, {2, 5}},
        {{0, 3}, ScreenKey::CursorLeft, {0, 3}}, {{5, 3}, ScreenKey::CursorRight, {5, 3}},
        {{3, 4}, ScreenKey::CursorHome, {0, 4}}, {{3, 4}, ScreenKey::CursorEnd, {5, 4}},
        {{3, 4}, ScreenKey::Press, {3, 4}},      {{3, 4}, ScreenKey::None, {3, 4}},
    };
    for (const Case& c : cases) {
        const Cell moved = shell::MoveCursor(c.from, c.key);
        EXPECT_TRUE(moved == c.to)
            << "key " << static_cast<int>(c.key) << " from " << c.from.column << "," << c.from.row
            << " gave " << moved.column << "," << moved.row;
    }
}

TEST_F(BoardKeys, TheCursorStartsOnTheFirstCellAndFollowsTheKeys) {
    tumblet_test::RunToClose(session_, {});
    EXPECT_EQ(CursorArea(), "0,0 32x32");
    Fresh();
    tumblet_test::RunToClose(session_, {Key(ScreenKey::CursorRight), Key(ScreenKey::CursorRight),
                                        Key(ScreenKey::CursorDown), Key(ScreenKey::CursorLeft)});
    EXPECT_EQ(CursorArea(), "32,32 32x32");
    EXPECT_EQ(session_.cursor, (Cell{1, 1}));
    EXPECT_EQ(Game().move_count, 0) << "moving the cursor plays nothing";
}

// Space or Return on the cursor's cell and a click at that cell make the very same calls, the
// pacing's presents among them.
TEST_F(BoardKeys, APressKeyPlaysTheCursorsCellExactlyAsAClickThere) {
    const ScriptedEvent level_8 = tumblet_test::Gadget(shell::LevelOption(8));
    StartWith({level_8});
    const ScriptedEvent click = tumblet_test::PressAt(32 * 2 + 5, 32 * 5 + 30);
    const Calls by_pointer = CallsOf({click, click});
    const auto board_by_pointer = BoardPicture(Game().board);
    ASSERT_EQ(Game().move_count, 2);

    Fresh();
    StartWith({level_8, Key(ScreenKey::CursorEnd), Key(ScreenKey::CursorHome),
               Key(ScreenKey::CursorRight), Key(ScreenKey::CursorRight)});
    // A move of the cursor draws nothing: its pass is the common tail alone.
    const Calls tail{FormatCall("WaitEvent"), FormatCall("SetControlText", shell::MovesLabel, "0"),
                     FormatCall("PresentScreen")};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(CallsOf({Key(ScreenKey::CursorDown)}), tail);
    EXPECT_EQ(CursorArea(), "64,160 32x32");
    EXPECT_EQ(CallsOf({Key(ScreenKey::Press), Key(ScreenKey::Press)}), by_pointer);
    EXPECT_EQ(BoardPicture(Game().board), board_by_pointer);
}

TEST_F(BoardKeys, APressKeyKeepsTheRulesOfAClickAboutBoxAndWin) {
    // The About box: the first press only clears it, the second plays.
    tumblet_test::RunToClose(session_,
                             {tumblet_test::Menu(shell::AboutItem), Key(ScreenKey::CursorDown),
                              Key(ScreenKey::Press), Key(ScreenKey::Press)});
    EXPECT_EQ(Game().move_count, 1);
    EXPECT_EQ(session_.box, shell::Box::None);
    EXPECT_EQ(Game().board[0][0], game::AngleRight) << "(0,1) points up into (0,0), which turns";

    // After a win a press plays nothing until a new game.
    Fresh();
    StartWith({});  // the cursor on the first cell again
    session_.game.board =
        tumblet_test::BoardFrom(tumblet_test::With(tumblet_test::AllDownRows, 0, 1, 'R'));
    tumblet_test::RunPasses(session_, {Key(ScreenKey::Press)});
    EXPECT_TRUE(Game().game_won);
    tumblet_test::RunPasses(session_, {Key(ScreenKey::Press)});
    EXPECT_EQ(Game().move_count, 1);
    tumblet_test::RunPasses(session_,
                            {tumblet_test::Gadget(shell::FirstLevelOption), Key(ScreenKey::Press)});
    EXPECT_EQ(Game().move_count, 1) << "a new game plays again";
}

TEST_F(BoardKeys, AReadersPressPlaysTheCellAtItsPointAndMovesTheCursorThere) {
    tumblet_test::RunToClose(session_, {tumblet_test::ReaderPress(32 * 3 + 16, 32 * 4 + 16),
                                        tumblet_test::ReaderPress(32 * 3 + 16, 200),
                                        tumblet_test::ReaderPress(200, 16)});
    EXPECT_EQ(Game().move_count, 1) << "a point off the played cells plays nothing";
    EXPECT_EQ(Game().board[3][3], game::AngleRight);
    EXPECT_EQ(CursorArea(), "96,128 32x32");
    EXPECT_EQ(session_.cursor, (Cell{3, 4}));
}

// A reader's press keeps the About box's rule, but a point that names no played cell is no
// press at all: the box stays.
TEST_F(BoardKeys, AReadersPressOnlyClearsTheAboutBoxFromACell) {
    tumblet_test::RunToClose(session_, {tumblet_test::Menu(shell::AboutItem),
                                        tumblet_test::ReaderPress(32 * 3 + 16, 200)});
    EXPECT_EQ(session_.box, shell::Box::About);
    Fresh();
    tumblet_test::RunToClose(session_, {tumblet_test::Menu(shell::AboutItem),
                                        tumblet_test::ReaderPress(32 * 3 + 16, 32 * 4 + 16)});
    EXPECT_EQ(session_.box, shell::Box::None);
    EXPECT_EQ(Game().move_count, 0);
    EXPECT_EQ(session_.cursor, (Cell{3, 4})) << "the cursor goes there all the same";
}

// The game's news and the About box's words are told wherever the focus is.
TEST_F(BoardKeys, EveryTurnTheNewGameAndTheAboutBoxAreToldToReaders) {
    tumblet_test::RunToClose(
        session_, {tumblet_test::Gadget(shell::LevelOption(2)), Key(ScreenKey::Press),
                   Key(ScreenKey::CursorDown), Key(ScreenKey::Press),
                   tumblet_test::Menu(shell::AboutItem), tumblet_test::PressAt(100, 100)});
    const std::vector<std::string> news{"New game: Default, level 2.", "Move 1, no cell turned.",
                                        "Move 2, 2 cells turned: Row 1, column 1: arrow right, "
                                        "red; Row 1, column 2: arrow right, red."};
    std::vector<std::string> all = news;
    all.insert(all.end(), {"About: Tumblet, Version 0.6a, Norvik", "About box closed"});
    EXPECT_EQ(State().announced, all);
    EXPECT_EQ(State().announced_to_any_focus, all);
}

}  // namespace
