// How to play and the About box over the recording platform: how How to play is drawn, what a
// reader hears of both boxes, and the ways each is cleared.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/overlays.h"
#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::ScreenKey;
using platform::fake::CallsNamed;
using platform::fake::CountCalls;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using tumblet_test::BoardPicture;
using tumblet_test::DefaultRows;
using tumblet_test::FormatCall;
using tumblet_test::Menu;
using tumblet_test::PressAt;
using Calls = std::vector<std::string>;

const ScriptedEvent Escape = Menu(shell::CloseBoxCommand);

class HelpBox : public tumblet_test::FakePlatformTest {
  protected:
    void Play(const std::vector<ScriptedEvent>& events) {
        tumblet_test::StartAndRun(session_, events);
    }
    // One pass each, from where the game stands, with only their own calls and words kept.
    void Passes(const std::vector<ScriptedEvent>& events) {
        State().calls.clear();
        State().announced.clear();
        State().announced_to_any_focus.clear();
        tumblet_test::RunPasses(session_, events);
    }
    const game::Game& Game() const { return session_.game; }
};

struct Box {
    int x, y, width, height;
};

Box BoxOf(const std::string& fill_call) {
    Box box{};
    int colour = 0;
    EXPECT_EQ(std::sscanf(fill_call.c_str(), "FillBox(%d,%d,%d,%d,%d)", &box.x, &box.y, &box.width,
                          &box.height, &colour),
              5)
        << fill_call;
    return box;
}

// Drawn as the About box is: one drawing pass with a black frame and a white panel a pixel
// inside it, then black lines of text on the panel, 15 pixels apart at least as the screen's
// font is fitted to, none reaching the panel's edge or the band below the board. What the
// lines say is what a reader finds the screen describing.
TEST_F(HelpBox, HowToPlayIsAFramedPanelOfLinesOnTheBoard) {
    display::ShowHowToPlay();
    const Calls& calls = State().calls;
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls.front(), FormatCall("BeginScreenDrawing"));
    EXPECT_EQ(calls.back(), FormatCall("EndScreenDrawing"));
    const Calls fills = CallsNamed({"FillBox"});
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_TRUE(fills[0].ends_with(",0)")) << fills[0] << ": black";
    ASSERT_TRUE(fills[1].ends_with(",16777215)")) << fills[1] << ": white";
    const Box frame = BoxOf(fills[0]), panel = BoxOf(fills[1]);
    EXPECT_EQ(panel.x, frame.x + 1);
    EXPECT_EQ(panel.y, frame.y + 1);
    EXPECT_EQ(panel.width, frame.width - 2);
    EXPECT_EQ(panel.height, frame.height - 2);
    EXPECT_GE(frame.x, 0);
    EXPECT_GE(frame.y, 0);
    EXPECT_LE(frame.x + frame.width, 192) << "on the board";
    EXPECT_LE(frame.y + frame.height, 192) << "above the band below the board";
    EXPECT_EQ(CallsNamed({"SetTextColour"}), Calls{FormatCall("SetTextColour", 0, 0, 0)});

    const Calls positions = CallsNamed({"SetTextPosition"});
    const Calls texts = CallsNamed({"DrawTextString"});
    ASSERT_EQ(positions.size(), texts.size());
    ASSERT_GE(texts.size(), 5u);
    std::string lines;
    int previous_y = -1000;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(positions[i].c_str(), "SetTextPosition(%d,%d)", &x, &y), 2);
        EXPECT_GT(x, panel.x) << texts[i];
        EXPECT_GT(y, panel.y) << texts[i];
        EXPECT_GE(y - previous_y, 15) << texts[i] << ": its band would cut the line above";
        EXPECT_LE(y + 15, panel.y + panel.height) << texts[i] << ": on the panel";
        previous_y = y;
        const std::string& call = texts[i];
        lines += (lines.empty() ? "" : "\n") +
                 call.substr(call.find('"') + 1, call.rfind('"') - call.find('"') - 1);
    }
    EXPECT_EQ(State().overlay_text, lines);
}

// The box tells what a click turns and where the level comes in, the goal, and the keys that
// play and step back, and a reader hears all of it.
TEST_F(HelpBox, AReaderHearsTheRulesAndTheKeysAsTheBoxOpensFromAnyFocus) {
    Play({Menu(shell::HowToPlayItem)});
    ASSERT_EQ(State().announced_to_any_focus.size(), 1u);
    const std::string& words = State().announced_to_any_focus.front();
    EXPECT_TRUE(words.starts_with("How to play: ")) << words;
    for (const char* told :
         {"click", "quarter turn", "level", "down", "Space", "Ctrl+Z", "Ctrl+Y", "Escape"}) {
        EXPECT_NE(words.find(told), std::string::npos) << told << " in: " << words;
    }
    EXPECT_EQ(session_.box, shell::Box::HowToPlay);
    Passes({Menu(shell::AboutItem)});
    EXPECT_EQ(State().announced_to_any_focus, Calls{"About: Tumblet, Version 0.6a, Norvik"});
    EXPECT_EQ(session_.box, shell::Box::About) << "the box drawn last is the one shown";
}

// Each box is cleared by any press (of the pointer, wherever it fell, or Space and Return on
// the focused board) and by Escape from any focus; the board is drawn again over it, nothing is
// played, and a reader hears that it closed.
TEST_F(HelpBox, EachBoxIsClearedByAPressOrEscapeAndNothingIsPlayed) {
    struct Way {
        const char* what;
        ScriptedEvent event;
    };
    const Way ways[] = {
        {"a press on a cell", PressAt(40, 100)},
        {"a press on the side panel", PressAt(250, 70)},
        {"a press that waited while the pointer left", PressAt(-1, -1)},
        {"Space or Return on the board", tumblet_test::Key(ScreenKey::Press)},
        {"Escape", Escape},
    };
    struct Shown {
        int item;
        shell::Box box;
        const char* closed;
    };
    const Shown boxes[] = {
        {shell::AboutItem, shell::Box::About, "About box closed"},
        {shell::HowToPlayItem, shell::Box::HowToPlay, "How to play closed"},
    };
    for (const Shown& shown : boxes) {
        for (const Way& way : ways) {
            Fresh();
            Play({Menu(shown.item)});
            ASSERT_EQ(session_.box, shown.box) << shown.closed;
            Passes({way.event});
            EXPECT_EQ(session_.box, shell::Box::None) << shown.closed << " by " << way.what;
            EXPECT_EQ(Game().move_count, 0) << shown.closed << " by " << way.what;
            EXPECT_EQ(BoardPicture(Game().board), DefaultRows)
                << shown.closed << " by " << way.what;
            EXPECT_EQ(CountCalls("DrawSprite"), 36) << shown.closed << " by " << way.what;
            EXPECT_EQ(State().overlay_text, "") << shown.closed << " by " << way.what;
            EXPECT_EQ(State().announced_to_any_focus, Calls{shown.closed})
                << shown.closed << " by " << way.what;
            Passes({PressAt(40, 100)});
            EXPECT_EQ(Game().move_count, 1) << "the next press plays; " << way.what;
        }
    }
}

// The keyboard's frame is not drawn over a box, where it would hide some of its words. The
// cursor still moves under it, and shows where it went once the box is cleared.
TEST_F(HelpBox, TheCursorHidesUnderABoxAndShowsWhereItWentOnceCleared) {
    const auto framed = [] {
        const auto& c = State().screen_cursor;
        return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) +
               "x" + std::to_string(c.height);
    };
    for (const ScriptedEvent& clear :
         {Escape, tumblet_test::Key(ScreenKey::Press), Menu(shell::UndoItem)}) {
        Fresh();
        Play({PressAt(40, 100), tumblet_test::Key(ScreenKey::CursorRight),
              Menu(shell::HowToPlayItem)});
        EXPECT_EQ(framed(), "0,0 0x0") << "hidden under the box";
        Passes({tumblet_test::Key(ScreenKey::CursorDown)});
        EXPECT_EQ(framed(), "0,0 0x0") << "still hidden";
        Passes({clear});
        EXPECT_EQ(framed(), "32,32 32x32");
        EXPECT_EQ(session_.cursor, (shell::Cell{1, 1}));
    }
}

// Without a box Escape is a key like any other: the pass is its common tail alone.
TEST_F(HelpBox, EscapeWithoutABoxDoesNothing) {
    Play({PressAt(40, 100)});
    Passes({Escape});
    EXPECT_EQ(State().calls,
              (Calls{FormatCall("WaitEvent"), FormatCall("SetControlText", shell::MovesLabel, "1"),
                     FormatCall("PresentScreen")}));
    EXPECT_TRUE(State().announced.empty());
}

// How to play follows the About box's rules: shown over a won game it covers the message, and
// the press that clears it draws the board without it; a new game draws over the box, yet the
// next press still only clears it.
TEST_F(HelpBox, HowToPlayKeepsTheAboutBoxsRulesOverAWinAndANewGame) {
    Play({});
    session_.game.board =
        tumblet_test::BoardFrom(tumblet_test::With(tumblet_test::AllDownRows, 0, 1, 'R'));
    Passes({PressAt(10, 10), Menu(shell::HowToPlayItem), PressAt(10, 10)});
    ASSERT_TRUE(Game().game_won);
    EXPECT_EQ(Game().move_count, 1);
    EXPECT_EQ(session_.box, shell::Box::None);
    EXPECT_EQ(State().overlay_text, "") << "the win message went with the box";

    Fresh();
    Play({Menu(shell::HowToPlayItem), Menu(shell::NewItem), PressAt(40, 100)});
    EXPECT_EQ(Game().move_count, 0) << "the press only cleared the box";
    Passes({PressAt(40, 100)});
    EXPECT_EQ(Game().move_count, 1);
}

}  // namespace
