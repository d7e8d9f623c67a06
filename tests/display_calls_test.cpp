// Which images, rotors and boxes the display asks the platform for.
#include <gtest/gtest.h>

#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/overlays.h"
#include "tests/test_support.h"

namespace {

using platform::fake::State;
using Calls = std::vector<std::string>;

class DisplayCalls : public tumblet_test::FakePlatformTest {};

TEST_F(DisplayCalls, ImagesComeFromTheWorkingDirectoryAndRotorsFromTheArrows) {
    display::LoadBoardImages();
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
    const Case cases[] = {
        {180, false, 6, 4}, {0, false, 5, 3},   {90, false, 5, 3}, {270, false, 5, 3},
        {170, false, 5, 3}, {190, false, 5, 3}, {180, true, 8, 4}, {0, true, 7, 3},
        {90, true, 7, 3},   {270, true, 7, 3},
    };
    for (const Case& c : cases) {
        platform::fake::Reset();
        display::DrawCellAt(3, 6, c.angle, c.pressed);
        const std::string rotor = std::to_string(c.rotor);
        EXPECT_EQ(State().calls,
                  (Calls{"DrawSprite(" + std::to_string(c.face) + ",96,192)",
                         "SetRotorAngle(" + rotor + "," + std::to_string(c.angle) + ")",
                         "BeginRotors()", "DrawRotor(" + rotor + ",96,192)", "EndRotors()"}))
            << "angle " << c.angle << " pressed " << c.pressed;
    }
}

TEST_F(DisplayCalls, RedrawGoesColumnByColumnOverThePlayedCellsOnly) {
    display::CellGrid board{};
    board[1][0] = 180;
    board[6][0] = 90;  // never drawn
    display::RedrawBoard(board);
    const auto sprites = platform::fake::CallsNamed({"DrawSprite"});
    ASSERT_EQ(sprites.size(), 36u);
    EXPECT_EQ(sprites[0], "DrawSprite(5,0,0)");
    EXPECT_EQ(sprites[1], "DrawSprite(5,0,32)");
    EXPECT_EQ(sprites[6], "DrawSprite(6,32,0)");
    EXPECT_EQ(sprites[35], "DrawSprite(5,160,160)");
    EXPECT_EQ(platform::fake::CountCalls("PresentScreen"), 0);
}

TEST_F(DisplayCalls, AboutBoxIsAOnePixelFramedPanelWithThreeLines) {
    display::ShowAboutBox();
    const Calls& calls = State().calls;
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(calls[0], "BeginScreenDrawing()");
    EXPECT_EQ(calls[1], "FillBox(47,52,130,72,0)");
    EXPECT_EQ(calls[2], "FillBox(48,53,128,70,16777215)");
    EXPECT_EQ(calls[3], "SetTextColour(0,0,0)");
    EXPECT_EQ(calls[4], "SetTextPosition(64,65)");
    EXPECT_EQ(calls[5], "DrawTextString(\"      Tumblet\")");
    EXPECT_EQ(calls[6], "SetTextPosition(64,85)");
    EXPECT_EQ(calls[8], "SetTextPosition(64,100)");
    EXPECT_EQ(calls[9], "DrawTextString(\"        Norvik\")");
    EXPECT_EQ(calls[10], "EndScreenDrawing()");
}

TEST_F(DisplayCalls, WinMessageSetsNoColourOfItsOwn) {
    display::ShowWinMessage();
    EXPECT_EQ(State().calls, (Calls{"BeginScreenDrawing()", "SetTextPosition(45,85)",
                                    "DrawTextString(\" You have won! \")", "EndScreenDrawing()"}));
}

}  // namespace
