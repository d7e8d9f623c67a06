// Which images, rotors and boxes the display asks the platform for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/overlays.h"
#include "platform/screen.h"
#include "tests/test_support.h"

namespace {

using platform::fake::State;
using tumblet_test::FormatCall;
using Calls = std::vector<std::string>;

class DisplayCalls : public tumblet_test::FakePlatformTest {};

// The whole call list is compared, so an extra, missing or reordered call fails. Both arrow images
// must be loaded before the rotors made from them, and they alone are loaded as RotorTexture.
TEST_F(DisplayCalls, ImagesComeFromTheWorkingDirectoryAndRotorsFromTheArrows) {
    display::LoadBoardImages();
    using namespace display;
    using platform::PlainSprite;
    using platform::RotorTexture;
    EXPECT_EQ(State().calls,
              (Calls{
                  FormatCall("LoadSpriteImage", ArrowImage, "./arrow.bmp", RotorTexture),
                  FormatCall("LoadSpriteImage", GreenArrowImage, "./arrow_green.bmp", RotorTexture),
                  FormatCall("LoadSpriteImage", RedBack, "./backr.bmp", PlainSprite),
                  FormatCall("LoadSpriteImage", GreenBack, "./backg.bmp", PlainSprite),
                  FormatCall("LoadSpriteImage", RedPressed, "./PressR.bmp", PlainSprite),
                  FormatCall("LoadSpriteImage", GreenPressed, "./PressG.bmp", PlainSprite),
                  FormatCall("MakeRotor", ArrowRotor, ArrowImage),
                  FormatCall("MakeRotor", GreenArrowRotor, GreenArrowImage),
              }));
}

// Only an angle of exactly 180 gives the green face and arrow, which 170 and 190 check from both
// sides. Being pressed changes the face but never the rotor.
TEST_F(DisplayCalls, ACellPicksItsFaceAndArrowByAngleAndPress) {
    struct Case {
        int angle;
        bool pressed;
        int face;
        int rotor;
    };
    using namespace display;
    const Case cases[] = {
        {180, false, GreenBack, GreenArrowRotor},   {0, false, RedBack, ArrowRotor},
        {90, false, RedBack, ArrowRotor},           {270, false, RedBack, ArrowRotor},
        {170, false, RedBack, ArrowRotor},          {190, false, RedBack, ArrowRotor},
        {180, true, GreenPressed, GreenArrowRotor}, {0, true, RedPressed, ArrowRotor},
        {90, true, RedPressed, ArrowRotor},         {270, true, RedPressed, ArrowRotor},
    };
    for (const Case& c : cases) {
        // The recorded calls pile up, so without this the second row would be compared with ten
        // calls instead of its own five.
        platform::fake::Reset();
        // Cells are 32 pixels apart, so column 3, row 6 lands at (96, 192). Row 6 is drawn here
        // because the caller asks for it; leaving it out is up to RedrawBoard.
        display::DrawCellAt(3, 6, c.angle, c.pressed);
        // The face comes first, since the arrow is drawn over it at the same place, and the
        // rotor's angle is set before it is drawn.
        EXPECT_EQ(State().calls,
                  (Calls{FormatCall("DrawSprite", c.face, 96, 192),
                         FormatCall("SetRotorAngle", c.rotor, c.angle), FormatCall("BeginRotors"),
                         FormatCall("DrawRotor", c.rotor, 96, 192), FormatCall("EndRotors")}))
            << "angle " << c.angle << " pressed " << c.pressed;
    }
}

// Column by column, top to bottom within a column, each played cell once in the colour of its
// angle; column 6 and row 6 are never drawn, and nothing is presented.
TEST_F(DisplayCalls, RedrawGoesColumnByColumnOverThePlayedCellsOnly) {
    // The grid is indexed by column, then row, and starts with every angle at 0. The one 180, at
    // [1][0], must therefore show as the only green face, at x 32, y 0.
    game::CellGrid board{};
    board[1][0] = 180;
    board[6][0] = 90;  // never drawn
    board[0][6] = 90;  // never drawn
    display::RedrawBoard(board);
    std::vector<std::pair<int, int>> places;  // (x, y) of each cell's face, in drawing order
    for (const std::string& call : platform::fake::CallsNamed({"DrawSprite"})) {
        int sprite = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(call.c_str(), "DrawSprite(%d,%d,%d)", &sprite, &x, &y), 3) << call;
        EXPECT_EQ(sprite, x == 32 && y == 0 ? display::GreenBack : display::RedBack) << call;
        places.emplace_back(x, y);
    }
    // Six columns of six rows. This stops the test on a wrong count, as front() and back() below
    // are undefined on an empty vector.
    ASSERT_EQ(places.size(), 36u);
    // Pairs compare by x and then y, which is column order. Sorting alone would let a repeated
    // place through, but it puts equal places side by side, where adjacent_find sees them.
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "column by column";
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end()) << "each cell once";
    EXPECT_EQ(places.front(), std::make_pair(0, 0));
    EXPECT_EQ(places.back(), std::make_pair(160, 160));
    EXPECT_EQ(platform::fake::CountCalls("PresentScreen"), 0);
}

// The black box is filled first and the white one over it, one pixel further in and two pixels
// smaller each way: 47 to 177 across against 48 to 176, which leaves the frame.
TEST_F(DisplayCalls, AboutBoxIsAOnePixelFramedPanelWithThreeLines) {
    display::ShowAboutBox();
    EXPECT_EQ(State().calls, (Calls{"BeginScreenDrawing()", "FillBox(47,52,130,72,0)",
                                    "FillBox(48,53,128,70,16777215)", "SetTextColour(0,0,0)",
                                    "SetTextPosition(64,65)", "DrawTextString(\"      Tumblet\")",
                                    "SetTextPosition(64,85)", "DrawTextString(\"  Version 0.6a\")",
                                    "SetTextPosition(64,100)", "DrawTextString(\"        Norvik\")",
                                    "EndScreenDrawing()"}));
}

// The list has no SetTextColour and no FillBox, so the text takes the colour already in force and
// goes straight over what is on the screen.
TEST_F(DisplayCalls, WinMessageSetsNoColourOfItsOwn) {
    display::ShowWinMessage();
    EXPECT_EQ(State().calls, (Calls{"BeginScreenDrawing()", "SetTextPosition(45,85)",
                                    "DrawTextString(\" You have won! \")", "EndScreenDrawing()"}));
}

}  // namespace
