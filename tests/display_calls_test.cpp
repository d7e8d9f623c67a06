// Which images, rotors and boxes the display asks the platform for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/overlays.h"
#include "tests/test_support.h"

namespace {

using platform::fake::State;
using Calls = std::vector<std::string>;

// Calls the display functions one at a time and compares what they ask of the fake platform with
// the expected requests. The fake records each request as a string with its arguments in
// State().calls, so comparing whole lists checks order and numbers together. The redraw test
// instead parses the recorded sprite calls back into positions and checks those.
class DisplayCalls : public tumblet_test::FakePlatformTest {};

TEST_F(DisplayCalls, ImagesComeFromTheWorkingDirectoryAndRotorsFromTheArrows) {
    display::LoadBoardImages();
    // Order counts here: images 1 and 2 must be loaded before rotors 3 and 4 are made from them.
    EXPECT_EQ(State().calls, (Calls{
                                 "LoadSpriteImage(1,\"./arrow.bmp\",4)",
                                 "LoadSpriteImage(2,\"./arrow_green.bmp\",4)",
                                 "LoadSpriteImage(5,\"./backr.bmp\",0)",
                                 "LoadSpriteImage(6,\"./backg.bmp\",0)",
                                 "LoadSpriteImage(7,\"./PressR.bmp\",0)",
                                 "LoadSpriteImage(8,\"./PressG.bmp\",0)",
                                 "MakeRotor(3,1)",
                                 "MakeRotor(4,2)",
                             }));
}

TEST_F(DisplayCalls, ACellPicksItsFaceAndArrowByAngleAndPress) {
    struct Case {
        int angle;
        bool pressed;
        int face;
        int rotor;
    };
    // Green, face 6 or pressed 8 with rotor 4, belongs to exactly 180; 170 and 190, which a
    // turning cell passes through, must still give red.
    const Case cases[] = {
        {180, false, 6, 4}, {0, false, 5, 3},   {90, false, 5, 3}, {270, false, 5, 3},
        {170, false, 5, 3}, {190, false, 5, 3}, {180, true, 8, 4}, {0, true, 7, 3},
        {90, true, 7, 3},   {270, true, 7, 3},
    };
    for (const Case& c : cases) {
        // Without the reset the list would still hold earlier cases' calls and the full comparison
        // would fail.
        platform::fake::Reset();
        // Column 3 gives x = 3 * 32 = 96 and row 6 gives y = 192, just below the played rows but
        // still drawn.
        display::DrawCellAt(3, 6, c.angle, c.pressed);
        const std::string rotor = std::to_string(c.rotor);
        EXPECT_EQ(State().calls,
                  (Calls{"DrawSprite(" + std::to_string(c.face) + ",96,192)",
                         "SetRotorAngle(" + rotor + "," + std::to_string(c.angle) + ")",
                         "BeginRotors()", "DrawRotor(" + rotor + ",96,192)", "EndRotors()"}))
            << "angle " << c.angle << " pressed " << c.pressed;
    }
}

// Column by column, top to bottom within a column, each played cell once in the colour of its
// angle; column 6 and row 6 are never drawn, and nothing is presented.
TEST_F(DisplayCalls, RedrawGoesColumnByColumnOverThePlayedCellsOnly) {
    display::CellGrid board{};
    // The grid is indexed column first, so this green cell is expected at x 32, y 0.
    board[1][0] = 180;
    board[6][0] = 90;  // never drawn
    board[0][6] = 90;  // never drawn
    display::RedrawBoard(board);
    std::vector<std::pair<int, int>> places;  // (x, y) of each cell's face, in drawing order
    for (const std::string& call : platform::fake::CallsNamed({"DrawSprite"})) {
        int sprite = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(call.c_str(), "DrawSprite(%d,%d,%d)", &sprite, &x, &y), 3) << call;
        EXPECT_EQ(sprite, x == 32 && y == 0 ? 6 : 5) << call;
        places.emplace_back(x, y);
    }
    // Six columns by six rows; stopping on a wrong count also keeps front() and back() off an
    // empty list.
    ASSERT_EQ(places.size(), 36u);
    // Pairs compare by x, then y. Equal neighbours would pass as sorted, so adjacent_find has to
    // rule out duplicates.
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "column by column";
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end()) << "each cell once";
    EXPECT_EQ(places.front(), std::make_pair(0, 0));
    EXPECT_EQ(places.back(), std::make_pair(160, 160));
    EXPECT_EQ(platform::fake::CountCalls("PresentScreen"), 0);
}

TEST_F(DisplayCalls, AboutBoxIsAOnePixelFramedPanelWithThreeLines) {
    display::ShowAboutBox();
    // The white box starts one pixel further in and is two pixels smaller each way; drawn first,
    // it would be covered by the black one.
    EXPECT_EQ(State().calls, (Calls{"BeginScreenDrawing()", "FillBox(47,52,130,72,0)",
                                    "FillBox(48,53,128,70,16777215)", "SetTextColour(0,0,0)",
                                    "SetTextPosition(64,65)", "DrawTextString(\"      Tumblet\")",
                                    "SetTextPosition(64,85)", "DrawTextString(\"  Version 0.6a\")",
                                    "SetTextPosition(64,100)", "DrawTextString(\"        Norvik\")",
                                    "EndScreenDrawing()"}));
}

TEST_F(DisplayCalls, WinMessageSetsNoColourOfItsOwn) {
    display::ShowWinMessage();
    // Comparing the full list is what shows that no SetTextColour call is made.
    EXPECT_EQ(State().calls, (Calls{"BeginScreenDrawing()", "SetTextPosition(45,85)",
                                    "DrawTextString(\" You have won! \")", "EndScreenDrawing()"}));
}

}  // namespace
