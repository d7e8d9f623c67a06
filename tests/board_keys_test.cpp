// Playing from the keyboard: the board's cursor, and its press kept to the rules of a click.
#include <gtest/gtest.h>

#include "display/cell_words.h"
#include "game/game_state.h"
#include "game/ids.h"
#include "shell/board_cursor.h"
#include "tests/test_support.h"

namespace {

using platform::fake::ScriptedEvent;
using platform::fake::State;
using shell::CellCursor;
using Calls = std::vector<std::string>;

using platform::ScreenKey;
using tumblet_test::Key;

class BoardKeys : public tumblet_test::FakePlatformTest {
  protected:
    // Starts the game and runs the events, leaving it waiting for the next.
    static void StartWith(const std::vector<ScriptedEvent>& events) {
        State().events.assign(events.begin(), events.end());
        try {
            shell::RunGame();
        } catch (const platform::fake::ScriptRanOut&) {
        }
    }
    // The calls that the events make, one pass each, from where the game stands.
    static Calls CallsOf(const std::vector<ScriptedEvent>& events) {
        State().calls.clear();
        State().events.assign(events.begin(), events.end());
        for (std::size_t i = 0; i < events.size(); ++i) shell::RunOnePass();
        return State().calls;
    }
    static std::string CursorArea() {
        const auto& c = State().screen_cursor;
        return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) +
               "x" + std::to_string(c.height);
    }
};

TEST_F(BoardKeys, ArrowsMoveOneCellAndStopAtTheEdgeHomeAndEndGoAlongTheRow) {
    struct Case {
        CellCursor from;
        ScreenKey key;
        CellCursor to;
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
        const CellCursor moved = shell::MoveCursor(c.from, c.key);
        EXPECT_TRUE(moved == c.to)
            << "key " << static_cast<int>(c.key) << " from " << c.from.column << "," << c.from.row
            << " gave " << moved.column << "," << moved.row;
    }
}

TEST_F(BoardKeys, TheCursorStartsOnTheFirstCellAndFollowsTheKeys) {
    tumblet_test::RunToClose({});
    EXPECT_EQ(CursorArea(), "0,0 32x32");
    platform::fake::Reset();
    tumblet_test::RunToClose({Key(ScreenKey::CursorRight), Key(ScreenKey::CursorRight),
                              Key(ScreenKey::CursorDown), Key(ScreenKey::CursorLeft)});
    EXPECT_EQ(CursorArea(), "32,32 32x32");
    EXPECT_EQ(game::MoveCount, 0) << "moving the cursor plays nothing";
}

// Space or Return on the cursor's cell and a click at that cell make the very same calls, the
// pacing's presents among them.
TEST_F(BoardKeys, APressKeyPlaysTheCursorsCellExactlyAsAClickThere) {
    const ScriptedEvent level_8 = tumblet_test::Gadget(game::LevelOptionBase + 8);
    StartWith({level_8});
    const ScriptedEvent click = tumblet_test::PressAt(32 * 2 + 5, 32 * 5 + 30);
    const Calls by_pointer = CallsOf({click, click});
    const auto board_by_pointer = tumblet_test::BoardPicture();
    ASSERT_EQ(game::MoveCount, 2);

    platform::fake::Reset();
    game::ResetGameState();
    StartWith({level_8, Key(ScreenKey::CursorEnd), Key(ScreenKey::CursorHome),
               Key(ScreenKey::CursorRight), Key(ScreenKey::CursorRight)});
    // A move of the cursor draws nothing: its pass is the common tail alone.
    const Calls tail{"WaitEvent()", "SetControlText(32,\"0\")", "PresentScreen()"};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(CallsOf({Key(ScreenKey::CursorDown)}), tail);
    EXPECT_EQ(CursorArea(), "64,160 32x32");
    EXPECT_EQ(CallsOf({Key(ScreenKey::Press), Key(ScreenKey::Press)}), by_pointer);
    EXPECT_EQ(tumblet_test::BoardPicture(), board_by_pointer);
}

TEST_F(BoardKeys, APressKeyKeepsTheRulesOfAClickAboutBoxAndWin) {
    // The About box: the first press only clears it, the second plays.
    tumblet_test::RunToClose({tumblet_test::Menu(game::AboutItem), Key(ScreenKey::CursorDown),
                              Key(ScreenKey::Press), Key(ScreenKey::Press)});
    EXPECT_EQ(game::MoveCount, 1);
    EXPECT_EQ(game::AboutShown, 0);
    EXPECT_EQ(game::Board[0][0], 90) << "(0,1) points up into (0,0), which turns";

    // After a win a press plays nothing until a new game.
    platform::fake::Reset();
    game::ResetGameState();
    StartWith({});  // the cursor on the first cell again
    tumblet_test::SetBoard(std::vector<std::string>(6, "DDDDDD"));
    game::Board[0][1] = 90;
    game::Level = 1;
    State().events = {Key(ScreenKey::Press), Key(ScreenKey::Press),
                      tumblet_test::Gadget(game::FirstLevelOption), Key(ScreenKey::Press)};
    shell::RunOnePass();
    EXPECT_EQ(game::GameWon, 1);
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 1);
    shell::RunOnePass();
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 1) << "a new game plays again";
}

TEST_F(BoardKeys, AReadersPressPlaysTheCellAtItsPointAndMovesTheCursorThere) {
    tumblet_test::RunToClose({tumblet_test::ReaderPress(32 * 3 + 16, 32 * 4 + 16),
                              tumblet_test::ReaderPress(32 * 3 + 16, 200)});
    EXPECT_EQ(game::MoveCount, 1) << "a point off the board plays nothing";
    EXPECT_EQ(game::Board[3][3], 90);
    EXPECT_EQ(CursorArea(), "96,128 32x32");
}

TEST_F(BoardKeys, EveryTurnAndTheAboutBoxAreToldToReaders) {
    tumblet_test::RunToClose({tumblet_test::Gadget(game::LevelOptionBase + 2),
                              Key(ScreenKey::Press), Key(ScreenKey::CursorDown),
                              Key(ScreenKey::Press), tumblet_test::Menu(game::AboutItem),
                              tumblet_test::PressAt(100, 100)});
    EXPECT_EQ(State().announced, (std::vector<std::string>{
                                     "Move 1, no cell turned.",
                                     "Move 2, 2 cells turned: Row 1, column 1: arrow right, "
                                     "red; Row 1, column 2: arrow right, red.",
                                     "About: Tumblet, Version 0.6a, Norvik", "About box closed"}));
}

}  // namespace
