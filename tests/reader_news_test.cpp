// What readers are told as the game is played: every move once and in order, bursts told once
// they have been played, new games, the board's edge, the status key, and the board's status.
#include <gtest/gtest.h>

#include "display/game_words.h"
#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::EventCode;
using platform::ScreenKey;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using tumblet_test::FormatCall;
using tumblet_test::Key;
using tumblet_test::Queued;
using Told = std::vector<std::string>;

class ReaderNews : public tumblet_test::FakePlatformTest {
  protected:
    // Starts the game, with the keyboard's cursor on column 0, row 1, whose arrow points up
    // into the first cell: each press there turns that cell once.
    void SetUp() override {
        FakePlatformTest::SetUp();
        StartWith({Key(ScreenKey::CursorDown)});
        State().announced_to_any_focus.clear();
        State().announced.clear();
        State().calls.clear();
    }
    void StartWith(const std::vector<ScriptedEvent>& events) {
        State().events.assign(events.begin(), events.end());
        try {
            shell::RunGame(session_);
        } catch (const platform::fake::ScriptRanOut&) {
        }
    }
    // Presses of the cursor's cell, the first after a pause and every later one typed while
    // the one before it was still being played.
    static std::vector<ScriptedEvent> Burst(int presses) {
        std::vector<ScriptedEvent> burst{Key(ScreenKey::Press)};
        for (int i = 1; i < presses; ++i) burst.push_back(Queued(Key(ScreenKey::Press)));
        return burst;
    }
    // One pass for each event; an event marked Queued already waits as the pass before ends.
    void Passes(const std::vector<ScriptedEvent>& events) {
        tumblet_test::RunPasses(session_, events);
    }
};

// Every press of a burst but the last finds the next already waiting: nothing is told until
// the burst has been played, and then one report, from the first move to the real count.
TEST_F(ReaderNews, ABurstIsToldOnceWhenItHasBeenPlayedEndingAtTheRealCount) {
    for (const int presses : {2, 10, 50}) {
        SetUp();
        const std::vector<ScriptedEvent> burst = Burst(presses);
        State().events.assign(burst.begin(), burst.end());
        for (int i = 1; i < presses; ++i) shell::RunOnePass(session_);
        EXPECT_EQ(State().announced_to_any_focus, Told{})
            << presses << ": told while presses waited";
        shell::RunOnePass(session_);
        // Quarter turns of the first cell: every fourth leaves it up again.
        const char* arrows[] = {"arrow up, red", "arrow right, red", "arrow down, green",
                                "arrow left, red"};
        EXPECT_EQ(State().announced_to_any_focus,
                  Told{"Moves 1 to " + std::to_string(presses) + ", " + std::to_string(presses) +
                       " turns of 1 cell: Row 1, column 1: " + arrows[presses % 4] + "."})
            << presses;
        EXPECT_EQ(session_.game.move_count, presses);
    }
}

// What came together is told together, in the order it happened, and each move once.
TEST_F(ReaderNews, NewsIsJoinedOnlyWhereItCameTogether) {
    const ScriptedEvent press = Key(ScreenKey::Press);
    const ScriptedEvent level_2 = tumblet_test::Gadget(shell::LevelOption(2));
    struct Case {
        const char* what;
        std::vector<ScriptedEvent> events;
        Told told;
    };
    const Case cases[] = {
        {"a pause between two bursts",
         {press, Queued(press), press, Queued(press)},
         {"Moves 1 to 2, 2 turns of 1 cell: Row 1, column 1: arrow down, green.",
          "Moves 3 to 4, 2 turns of 1 cell: Row 1, column 1: arrow up, red."}},
        {"presses at a human pace",
         {press, press},
         {"Move 1, 1 cell turned: Row 1, column 1: arrow right, red.",
          "Move 2, 1 cell turned: Row 1, column 1: arrow down, green."}},
        // The moves of two games are never one range: the new game's count starts again.
        {"a new game amid the burst",
         {press, Queued(level_2), Queued(press)},
         {"Move 1, 1 cell turned: Row 1, column 1: arrow right, red. New game: Default, "
          "level 2. Move 1, 2 cells turned: Row 1, column 1: arrow right, red; "
          "Row 1, column 2: arrow right, red."}},
    };
    for (const Case& c : cases) {
        SetUp();
        Passes(c.events);
        EXPECT_EQ(State().announced_to_any_focus, c.told) << c.what;
    }
}

// Only the player's input holds news back: a pointer that merely moves on after a click does
// not keep the click's move from being told.
TEST_F(ReaderNews, ThePointersMovesHoldNoNewsBack) {
    using tumblet_test::Plain;
    const ScriptedEvent click = tumblet_test::PressAt(32 * 0 + 16, 32 * 1 + 16);
    Passes({click, Queued(Plain(EventCode::PointerMove, 60, 60)),
            Queued(Plain(EventCode::LeftButtonUp, 60, 60)),
            Queued(Plain(EventCode::PointerMove, 70, 60))});
    ASSERT_EQ(State().announced_to_any_focus.size(), 1u);
    EXPECT_EQ(State().announced.size(), 1u);
    // The first pass told it, the moves after it waited as they came.
    State().announced_to_any_focus.clear();
    Passes({click, Queued(Plain(EventCode::PointerMove, 60, 60)), Queued(click)});
    EXPECT_EQ(State().announced_to_any_focus, Told{"Moves 2 to 3, 2 turns of 1 cell: Row 1, column 1: arrow left, "
                                 "red."})
        << "a press behind the moves holds the news for it";
}

// Keys that move the cursor while a burst is held are told in their place among its moves, the
// cell as it was then; of several in a row only the last, where the cursor stopped.
TEST_F(ReaderNews, ACursorMovedDuringABurstIsToldWhereItWent) {
    Passes({Key(ScreenKey::Press), Queued(Key(ScreenKey::CursorRight)),
            Queued(Key(ScreenKey::CursorDown)), Queued(Key(ScreenKey::CursorUp)),
            Queued(Key(ScreenKey::Press)), Queued(Key(ScreenKey::CursorUp))});
    EXPECT_EQ(State().announced_to_any_focus,
              Told{"Move 1, 1 cell turned: Row 1, column 1: arrow right, red. Cursor on Row 2, "
                   "column 2: arrow up, red. Move 2, 1 cell turned: Row 1, column 2: arrow "
                   "right, red. Cursor on Row 1, column 2: arrow right, red."});
    // On its own a cursor's move is heard as the cell it reaches takes a reader's focus.
    SetUp();
    Passes({Key(ScreenKey::CursorRight), Queued(Key(ScreenKey::CursorDown))});
    EXPECT_EQ(State().announced_to_any_focus, Told{});
}

TEST_F(ReaderNews, ANewGameByAnyWayIsToldWithItsBoardAndLevel) {
    struct Case {
        ScriptedEvent event;
        const char* told;
    };
    const Case cases[] = {
        {tumblet_test::Menu(shell::NewItem), "New game: Default, level 1."},
        {tumblet_test::Menu(shell::LayoutItem(4)), "New game: Cross, level 1."},
        {tumblet_test::Gadget(shell::LevelOption(5)), "New game: Default, level 5."},
        {tumblet_test::Gadget(shell::LevelOption(1)), "New game: Default, level 1."},
    };
    for (const Case& c : cases) {
        SetUp();
        Passes({Key(ScreenKey::Press), c.event});
        EXPECT_EQ(State().announced_to_any_focus,
                  (Told{"Move 1, 1 cell turned: Row 1, column 1: arrow right, red.", c.told}))
            << c.told;
    }
    // The game a run starts with is no news.
    Fresh();
    StartWith({});
    EXPECT_EQ(State().announced_to_any_focus, Told{});
}

// A cursor key that cannot move rings the desktop's bell and tells a reader which edge it met;
// it draws nothing. The same edge met twice in one burst is told once.
TEST_F(ReaderNews, AtTheEdgeTheBellRingsAndAReaderHearsWhichEdge) {
    struct Case {
        std::vector<ScriptedEvent> events;
        Told told;
        int bells;
    };
    const Case cases[] = {
        {{Key(ScreenKey::CursorLeft)}, {"Left edge."}, 1},
        {{Key(ScreenKey::CursorHome)}, {"Left edge."}, 1},
        {{Key(ScreenKey::CursorUp), Key(ScreenKey::CursorUp)}, {"Top edge."}, 1},
        {{Key(ScreenKey::CursorEnd), Key(ScreenKey::CursorRight)}, {"Right edge."}, 1},
        {{Key(ScreenKey::CursorEnd), Key(ScreenKey::CursorEnd)}, {"Right edge."}, 1},
        {{Key(ScreenKey::CursorLeft), Queued(Key(ScreenKey::CursorLeft))}, {"Left edge."}, 2},
        {{Key(ScreenKey::CursorDown), Key(ScreenKey::CursorDown), Key(ScreenKey::CursorDown),
          Key(ScreenKey::CursorDown), Key(ScreenKey::CursorDown)},
         {"Bottom edge."},
         1},
    };
    for (const Case& c : cases) {
        SetUp();
        Passes(c.events);
        EXPECT_EQ(State().announced_to_any_focus, c.told) << c.events.size() << " keys";
        EXPECT_EQ(platform::fake::CountCalls("RingBell"), c.bells) << c.events.size() << " keys";
    }
    // The edge's pass draws nothing: the bell and the common tail alone.
    SetUp();
    Passes({Key(ScreenKey::CursorLeft)});
    EXPECT_EQ(State().calls,
              (std::vector<std::string>{FormatCall("WaitEvent"), FormatCall("RingBell"),
                                        FormatCall("SetControlText", shell::MovesLabel, "0"),
                                        FormatCall("PresentScreen")}));
}

TEST_F(ReaderNews, TheStatusKeySaysHowTheGameStandsAndDrawsNothing) {
    Passes({tumblet_test::Gadget(shell::LevelOption(3)), Key(ScreenKey::Press)});
    State().calls.clear();
    Passes({Key(ScreenKey::Status)});
    ASSERT_EQ(State().announced_to_any_focus.size(), 3u);
    EXPECT_EQ(State().announced_to_any_focus.back(),
              "Default, level 3, 1 move, 0 of 36 arrows down.");
    EXPECT_EQ(State().calls,
              (std::vector<std::string>{FormatCall("WaitEvent"),
                                        FormatCall("SetControlText", shell::MovesLabel, "1"),
                                        FormatCall("PresentScreen")}));
}

// Words from the pointer's moves as much as from the keyboard's, wherever the focus is, and news
// held when the About box opens is told before the box's own words.
TEST_F(ReaderNews, MovesAreToldWhereverTheFocusIsAndBeforeTheAboutBox) {
    Passes({tumblet_test::PressAt(32 * 0 + 16, 32 * 1 + 16),
            Queued(tumblet_test::Menu(shell::AboutItem))});
    const std::string move = "Move 1, 1 cell turned: Row 1, column 1: arrow right, red.";
    EXPECT_EQ(State().announced_to_any_focus, (Told{move, "About: Tumblet, Version 0.6a, Norvik"}));
    EXPECT_EQ(State().announced, State().announced_to_any_focus);
}

// The board's status words change between bursts only: a name changing at every move of a
// burst would be one more thing for a reader to take while it is behind.
TEST_F(ReaderNews, TheBoardsStatusIsGivenBetweenBursts) {
    const std::string start = display::ScreenStatusWords(game::NewGame(0, 1));
    EXPECT_EQ(State().screen_status, start);
    State().events.assign({Key(ScreenKey::Press), Queued(Key(ScreenKey::Press))});
    shell::RunOnePass(session_);
    EXPECT_EQ(session_.game.move_count, 1);
    EXPECT_EQ(State().screen_status, start);
    shell::RunOnePass(session_);
    EXPECT_EQ(State().screen_status, display::ScreenStatusWords(session_.game));
    EXPECT_NE(State().screen_status.find("2 moves"), std::string::npos);
}

}  // namespace
