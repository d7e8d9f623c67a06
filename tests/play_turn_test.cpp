// The chain of quarter turns a click sets off, its frames, the move count and the win.
#include "game/play_turn.h"

#include <gtest/gtest.h>

#include "display/cell_images.h"
#include "game/game_state.h"
#include "tests/test_support.h"

namespace {

using platform::fake::CallsNamed;
using platform::fake::CountCalls;
using tumblet_test::BoardPicture;
using tumblet_test::SetBoard;

const std::vector<std::string> AllUp(6, "UUUUUU");
const std::vector<std::string> AllDown(6, "DDDDDD");

std::vector<std::string> With(std::vector<std::string> rows, int column, int row, char cell) {
    rows[row][column] = cell;
    return rows;
}

struct ChainCase {
    const char* what;
    std::vector<std::string> start;
    int level;
    int column, row;
    std::vector<std::string> expected;
    int turned;
    bool won;
};

class Chain : public tumblet_test::FakePlatformTest,
              public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, TurnsTheCellsTheArrowsLeadTo) {
    const ChainCase& c = GetParam();
    SetBoard(c.start);
    game::Level = c.level;
    game::MoveCount = 4;

    game::PlayTurn(c.column, c.row);

    EXPECT_EQ(BoardPicture(), c.expected);
    EXPECT_EQ(game::MoveCount, 5) << "every click counts, turning or not";
    EXPECT_EQ(game::GameWon, c.won ? 1 : 0);
    EXPECT_EQ(CountCalls("PresentScreen"), 2 + 9 * c.turned);
    EXPECT_EQ(CallsNamed({"SetControlText"}), std::vector<std::string>{"SetControlText(32,\"5\")"});
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(game::Board[6][i], 0);
        EXPECT_EQ(game::Board[i][6], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Chain,
    ::testing::Values(
        ChainCase{"one step up", AllUp, 1, 2, 3, With(AllUp, 2, 2, 'R'), 1, false},
        ChainCase{"runs off the right edge and loses the rest",
                  AllUp,
                  8,
                  2,
                  5,
                  {"UUUUUU", "UUUUUU", "UUUUUU", "UUUUUU", "UURRRR", "UUUUUU"},
                  4,
                  false},
        ChainCase{"row 0 points off the board at once", AllUp, 3, 4, 0, AllUp, 0, false},
        ChainCase{"re-enters the clicked cell", With(With(AllUp, 0, 0, 'R'), 1, 0, 'D'), 3, 0, 0,
                  With(With(With(AllUp, 0, 0, 'D'), 1, 0, 'L'), 0, 1, 'R'), 3, false},
        ChainCase{"a click below the board starts from row 6", AllUp, 2, 2, 6,
                  With(With(AllUp, 2, 5, 'R'), 3, 5, 'R'), 2, false},
        ChainCase{"left wraps round to up", With(AllUp, 3, 3, 'L'), 1, 3, 4, AllUp, 1, false},
        ChainCase{"the last cell solved wins", With(AllDown, 0, 1, 'R'), 1, 0, 0, AllDown, 1, true},
        ChainCase{"going on past the solved cell spoils it", With(AllDown, 0, 1, 'R'), 2, 0, 0,
                  With(AllDown, 0, 2, 'L'), 2, false},
        ChainCase{"a win from below the board at level 8", With(AllDown, 0, 5, 'R'), 8, 0, 6,
                  AllDown, 1, true}),
    [](const auto& instance) { return "case" + std::to_string(instance.index); });

// The angles and images of the nine frames of one quarter turn, as drawn.
std::vector<std::string> FrameCalls(int start_angle) {
    SetBoard(AllUp);
    game::Board[2][2] = start_angle;
    game::Level = 1;
    game::PlayTurn(2, 3);
    std::vector<std::string> frames;
    const auto calls = CallsNamed({"DrawSprite", "SetRotorAngle", "PresentScreen"});
    // Skip the redraw (72 calls), the pressed look (2) and its present (1).
    for (std::size_t i = 75; i + 1 < calls.size() && frames.size() < 27; ++i) {
        frames.push_back(calls[i]);
    }
    return frames;
}

class Frames : public tumblet_test::FakePlatformTest {};

TEST_F(Frames, AngleAndColourFollowEachFrame) {
    struct Expect {
        int start;
        std::vector<int> angles;
    };
    const std::vector<Expect> turns = {
        {0, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {90, {100, 110, 120, 130, 140, 150, 160, 170, 180}},
        {180, {190, 200, 210, 220, 230, 240, 250, 260, 270}},
        {270, {280, 290, 300, 310, 320, 330, 340, 350, 0}},
    };
    for (const Expect& turn : turns) {
        platform::fake::Reset();
        const auto frames = FrameCalls(turn.start);
        ASSERT_EQ(frames.size(), 27u) << "from " << turn.start;
        for (int f = 0; f < 9; ++f) {
            const int angle = turn.angles[f];
            const bool green = angle == 180;  // green in that one frame only
            EXPECT_EQ(frames[3 * f], "DrawSprite(" + std::to_string(green ? 6 : 5) + ",64,64)");
            EXPECT_EQ(frames[3 * f + 1], "SetRotorAngle(" + std::to_string(green ? 4 : 3) + "," +
                                             std::to_string(angle) + ")");
            EXPECT_EQ(frames[3 * f + 2], "PresentScreen()");
        }
        EXPECT_EQ(game::Board[2][2], turn.angles.back());
    }
}

class Turn : public tumblet_test::FakePlatformTest {};

TEST_F(Turn, ShowsTheClickedCellPressedUntilTheBoardIsRedrawn) {
    SetBoard(With(AllUp, 1, 1, 'D'));
    game::Level = 1;
    game::PlayTurn(1, 1);  // down into (1,2)
    const auto sprites = CallsNamed({"DrawSprite", "PresentScreen"});
    ASSERT_GE(sprites.size(), 38u);
    EXPECT_EQ(sprites[36], "DrawSprite(8,32,32)") << "solved cell pressed: green pressed face";
    EXPECT_EQ(sprites[37], "PresentScreen()");
    // After the frames: the move count, a full redraw, no win, one last present.
    const auto& calls = platform::fake::State().calls;
    EXPECT_EQ(calls.back(), "PresentScreen()");
    EXPECT_EQ(CountCalls("DrawTextString"), 0);
}

TEST_F(Turn, AWinIsAnnouncedOverTheRedrawnBoardAndThenPresented) {
    SetBoard(With(AllDown, 0, 1, 'R'));
    game::Level = 1;
    game::MoveCount = 11;
    game::PlayTurn(0, 0);
    const auto tail =
        CallsNamed({"SetControlText", "DrawSprite", "DrawTextString", "PresentScreen"});
    ASSERT_GE(tail.size(), 39u);
    EXPECT_EQ(tail[tail.size() - 39], "SetControlText(32,\"12\")");
    EXPECT_EQ(tail[tail.size() - 2], "DrawTextString(\" You have won! \")");
    EXPECT_EQ(tail.back(), "PresentScreen()");
    EXPECT_EQ(game::GameWon, 1);
}

}  // namespace
