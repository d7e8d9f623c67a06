// The chain of quarter turns a click sets off, its frames, the move count and the win.
#include "game/play_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "game/game_state.h"
#include "game/turn_rules.h"
#include "tests/test_support.h"

namespace game {
// Spells a turn out in a failure message, instead of its bytes.
void PrintTo(const QuarterTurn& t, std::ostream* out) {
    *out << "(" << t.column << "," << t.row << ") " << t.from_angle << "->" << t.to_angle;
}
}  // namespace game

namespace {

using game::QuarterTurn;
using platform::fake::CountCalls;
using tumblet_test::BoardFrom;
using tumblet_test::BoardPicture;
using tumblet_test::SetBoard;
using Calls = std::vector<std::string>;

const std::vector<std::string> Default(6, "UUUUUU");  // the "Default" layout: every arrow up
const std::vector<std::string> AllDown(6, "DDDDDD");

std::vector<std::string> With(std::vector<std::string> rows, int column, int row, char cell) {
    rows[row][column] = cell;
    return rows;
}

// What the fake recorded, cut at each present: entry i holds the calls the i-th present
// showed, that is, those made since the present before it. Calls after the last present are
// dropped.
std::vector<Calls> Presents() {
    std::vector<Calls> presents(1);
    for (const std::string& call : platform::fake::State().calls) {
        if (call == "PresentScreen()") {
            presents.emplace_back();
        } else {
            presents.back().push_back(call);
        }
    }
    presents.pop_back();
    return presents;
}

// The calls among these whose name is one of names.
Calls Only(const Calls& calls, std::initializer_list<std::string> names) {
    Calls kept;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end()) kept.push_back(call);
    }
    return kept;
}

std::string Sprite(int sprite, int column, int row) {
    return "DrawSprite(" + std::to_string(sprite) + "," + std::to_string(32 * column) + "," +
           std::to_string(32 * row) + ")";
}

// Where a DrawSprite call draws, its sprite left out.
std::string PlaceOf(const std::string& sprite_call) {
    return sprite_call.substr(sprite_call.find(','));
}

std::string RotorAngle(int angle) {
    return "SetRotorAngle(" + std::to_string(angle == 180 ? 4 : 3) + "," + std::to_string(angle) +
           ")";
}

struct ChainCase {
    const char* name;
    std::vector<std::string> start;
    int level;
    int column, row;
    std::vector<QuarterTurn> turns;
    bool won;
};

// The edge cases of a click's chain, each with the turns it must make.
const ChainCase ChainCases[] = {
    {"DefaultLevel1TurnsTheCellAbove", Default, 1, 2, 3, {{2, 2, 0, 90}}, false},
    {"DefaultLevel8EndsPastColumn5",
     Default,
     8,
     2,
     5,
     {{2, 4, 0, 90}, {3, 4, 0, 90}, {4, 4, 0, 90}, {5, 4, 0, 90}},
     false},
    {"Row0PointsOffTheBoardAtOnce", Default, 3, 4, 0, {}, false},
    {"ComesBackIntoTheClickedCell",
     With(With(Default, 0, 0, 'R'), 1, 0, 'D'),
     3,
     0,
     0,
     {{1, 0, 180, 270}, {0, 0, 90, 180}, {0, 1, 0, 90}},
     false},
    // A ring of four cells, entered from (0,1): each turn points on to the next cell, twice.
    {"TurnsCellsTwiceRoundARing",
     {"UUUUUU", "RURUUU", "ULDUUU", "UUUUUU", "UUUUUU", "UUUUUU"},
     8,
     0,
     1,
     {{1, 1, 0, 90},
      {2, 1, 90, 180},
      {2, 2, 180, 270},
      {1, 2, 270, 0},
      {1, 1, 90, 180},
      {1, 2, 0, 90},
      {2, 2, 270, 0},
      {2, 1, 180, 270}},
     false},
    {"LeftTurnsOnToUp", With(Default, 3, 3, 'L'), 1, 3, 4, {{3, 3, 270, 0}}, false},
    {"Row6StartsUpwardsIntoRow5", Default, 2, 2, 6, {{2, 5, 0, 90}, {3, 5, 0, 90}}, false},
    {"TheLastUnsolvedCellTurnedWins", With(AllDown, 0, 1, 'R'), 1, 0, 0, {{0, 1, 90, 180}}, true},
    {"GoingOnPastTheSolvedCellSpoilsTheWin",
     With(AllDown, 0, 1, 'R'),
     2,
     0,
     0,
     {{0, 1, 90, 180}, {0, 2, 180, 270}},
     false},
    {"AnUnsolvedCellInTheLastCellScannedIsNoWin",
     With(With(AllDown, 4, 5, 'R'), 5, 5, 'U'),
     1,
     4,
     4,
     {{4, 5, 90, 180}},
     false},
    {"AWinFromRow6AtLevel8", With(AllDown, 0, 5, 'R'), 8, 0, 6, {{0, 5, 90, 180}}, true},
};

// A failing case names itself by its name, in the test's name and in its parameter.
std::string CaseName(const ::testing::TestParamInfo<ChainCase>& param) { return param.param.name; }
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class Chain : public tumblet_test::FakePlatformTest,
              public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, TurnsTheCellsTheArrowsLeadTo) {
    const ChainCase& c = GetParam();
    display::CellGrid board = BoardFrom(c.start);
    EXPECT_EQ(game::ChainOfTurns(board, c.level, c.column, c.row), c.turns);
    for (const QuarterTurn& turn : c.turns) board[turn.column][turn.row] = turn.to_angle;
    EXPECT_EQ(game::AllCellsSolved(board), c.won);
}

// The click plays the chain: each turn stored and shown in nine presented frames of its own
// cell, one move counted and shown, the win announced.
TEST_P(Chain, PlayTurnPlaysTheChain) {
    const ChainCase& c = GetParam();
    SetBoard(c.start);
    display::CellGrid expected = game::Board;
    for (const QuarterTurn& turn : c.turns) expected[turn.column][turn.row] = turn.to_angle;
    game::Level = c.level;
    game::MoveCount = 4;

    game::PlayTurn(c.column, c.row);

    EXPECT_EQ(game::Board, expected);
    EXPECT_EQ(game::MoveCount, 5) << "every click counts, turning or not";
    EXPECT_EQ(game::GameWon, c.won ? 1 : 0);
    EXPECT_EQ(platform::fake::CallsNamed({"SetControlText"}), Calls{"SetControlText(32,\"5\")"});
    const std::vector<Calls> presents = Presents();
    ASSERT_EQ(presents.size(), 2 + 9 * c.turns.size()) << "the pressed look, the frames, the end";
    for (std::size_t t = 0; t < c.turns.size(); ++t) {
        const QuarterTurn& turn = c.turns[t];
        for (std::size_t f = 0; f < 9; ++f) {
            const Calls drawn = Only(presents[1 + 9 * t + f], {"DrawSprite"});
            ASSERT_EQ(drawn.size(), 1u) << "turn " << t << " frame " << f;
            EXPECT_EQ(PlaceOf(drawn[0]), PlaceOf(Sprite(5, turn.column, turn.row)))
                << "turn " << t << " frame " << f << " draws its own cell";
        }
        EXPECT_EQ(Only(presents[9 * (t + 1)], {"SetRotorAngle"}), Calls{RotorAngle(turn.to_angle)})
            << "the last frame of turn " << t << " shows the stored angle";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Chain, ::testing::ValuesIn(ChainCases), CaseName);

class Turn : public tumblet_test::FakePlatformTest {
  protected:
    // For each case of a loop: no calls recorded, every game value 0.
    void Fresh() { SetUp(); }
};

// The nine frames of one quarter turn step 10 degrees each, green only in a frame at 180, and
// a turn from 270 ends at 0, never 360.
TEST_F(Turn, EachFrameShowsItsAngleInItsColour) {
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
        Fresh();
        SetBoard(Default);
        game::Board[2][2] = turn.start;
        game::Level = 1;
        game::PlayTurn(2, 3);
        const std::vector<Calls> presents = Presents();
        ASSERT_EQ(presents.size(), 11u) << "from " << turn.start;
        for (int f = 0; f < 9; ++f) {
            const int angle = turn.angles[f];
            EXPECT_EQ(Only(presents[1 + f], {"DrawSprite", "SetRotorAngle"}),
                      (Calls{Sprite(angle == 180 ? 6 : 5, 2, 2), RotorAngle(angle)}))
                << "from " << turn.start << ", frame " << f + 1;
        }
        EXPECT_EQ(game::Board[2][2], turn.angles.back());
    }
}

// The first present shows the board redrawn with the clicked cell pressed on top, and the
// pressed look stays until the board is redrawn at the end.
TEST_F(Turn, ShowsTheClickedCellPressedUntilTheBoardIsRedrawn) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        int column, row;
        std::string pressed;
        std::string arrow;
    };
    const Case cases[] = {
        {"a solved cell", With(Default, 1, 1, 'D'), 1, 1, Sprite(8, 1, 1), RotorAngle(180)},
        {"a red cell", With(Default, 1, 1, 'R'), 1, 1, Sprite(7, 1, 1), RotorAngle(90)},
        {"below the board", Default, 2, 6, Sprite(7, 2, 6), RotorAngle(0)},
    };
    for (const Case& c : cases) {
        Fresh();
        SetBoard(c.board);
        game::Level = 1;
        game::PlayTurn(c.column, c.row);
        const std::vector<Calls> presents = Presents();
        ASSERT_GE(presents.size(), 11u) << c.what;
        const Calls first = Only(presents.front(), {"DrawSprite", "SetRotorAngle"});
        ASSERT_EQ(first.size(), 2u * 37) << c.what << ": the whole board, then the pressed cell";
        EXPECT_EQ(first[first.size() - 2], c.pressed) << c.what;
        EXPECT_EQ(first.back(), c.arrow) << c.what;
        for (std::size_t p = 1; p + 1 < presents.size(); ++p) {
            for (const std::string& sprite : Only(presents[p], {"DrawSprite"})) {
                EXPECT_NE(PlaceOf(sprite), PlaceOf(c.pressed))
                    << c.what << ": the frames leave the pressed cell alone";
            }
        }
        EXPECT_EQ(Only(presents.back(), {"DrawSprite"}).size(), 36u) << c.what;
    }
}

// After the frames: the count written, the board redrawn, and on a win the message drawn over
// it; the last present shows all of that.
TEST_F(Turn, TheEndShowsTheCountTheBoardAndAnyWin) {
    for (const bool win : {true, false}) {
        Fresh();
        SetBoard(With(AllDown, 0, 1, 'R'));
        game::Level = win ? 1 : 2;
        game::MoveCount = 11;
        game::PlayTurn(0, 0);
        const Calls end =
            Only(Presents().back(), {"SetControlText", "DrawSprite", "DrawTextString"});
        ASSERT_EQ(end.size(), win ? 38u : 37u) << "win " << win;
        EXPECT_EQ(end.front(), "SetControlText(32,\"12\")") << "win " << win;
        if (win) {
            EXPECT_EQ(end.back(), "DrawTextString(\" You have won! \")");
        }
        EXPECT_EQ(CountCalls("DrawTextString"), win ? 1 : 0);
        EXPECT_EQ(platform::fake::State().calls.back(), "PresentScreen()") << "win " << win;
        EXPECT_EQ(game::GameWon, win ? 1 : 0);
    }
}

}  // namespace
