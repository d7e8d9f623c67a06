// A counted click as the player sees and hears it: the pressed look, the frames of each quarter
// turn, the move count, the board again and the win.
#include "shell/play_turn.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/cell_images.h"
#include "display/turn_animation.h"
#include "game/game.h"
#include "shell/ids.h"
#include "tests/chain_cases.h"
#include "tests/test_support.h"

namespace {

using display::FramesPerQuarterTurn;
using game::QuarterTurn;
using platform::fake::CountCalls;
using tumblet_test::AllDownRows;
using tumblet_test::BoardFrom;
using tumblet_test::ChainCase;
using tumblet_test::DefaultRows;
using tumblet_test::FormatCall;
using tumblet_test::With;
using Calls = std::vector<std::string>;

// What the fake recorded, cut at each present: entry i holds the calls the i-th present
// showed, that is, those made since the present before it. Calls after the last present are
// dropped.
std::vector<Calls> Presents() {
    std::vector<Calls> presents(1);
    for (const std::string& call : platform::fake::State().calls) {
        if (call == FormatCall("PresentScreen")) {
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
    return FormatCall("DrawSprite", sprite, 32 * column, 32 * row);
}

// Where a DrawSprite call draws, its sprite left out.
std::string PlaceOf(const std::string& sprite_call) {
    return sprite_call.substr(sprite_call.find(','));
}

std::string RotorAngle(int angle) {
    return FormatCall("SetRotorAngle",
                      angle == game::SolvedAngle ? display::GreenArrowRotor : display::ArrowRotor,
                      angle);
}

std::string MovesText(int move_count) {
    return FormatCall("SetControlText", shell::MovesLabel, std::to_string(move_count));
}

class Chain : public tumblet_test::FakePlatformTest,
              public ::testing::WithParamInterface<ChainCase> {};

// The click plays the chain: each turn shown in nine presented frames of its own cell, one
// move shown, and the move given back as the rules make it.
TEST_P(Chain, PlayTurnShowsTheChain) {
    const ChainCase& c = GetParam();
    game::Game played = game::NewGame(0, c.level);
    played.board = BoardFrom(c.start);
    played.move_count = 4;
    const game::Move expected = game::ClickCell(played, c.column, c.row);

    const game::Move move = shell::PlayTurn(played, c.column, c.row);

    EXPECT_EQ(move.game, expected.game);
    EXPECT_EQ(move.turns, c.turns);
    EXPECT_EQ(platform::fake::CallsNamed({"SetControlText"}), Calls{MovesText(5)});
    const std::vector<Calls> presents = Presents();
    ASSERT_EQ(presents.size(), 2 + FramesPerQuarterTurn * c.turns.size())
        << "the pressed look, the frames, the end";
    // The pressed look is the clicked cell as it was, also where the chain comes back to it.
    const int clicked = played.board[c.column][c.row];
    const Calls pressed = Only(presents.front(), {"DrawSprite", "SetRotorAngle"});
    ASSERT_GE(pressed.size(), 2u);
    EXPECT_EQ(
        Calls(pressed.end() - 2, pressed.end()),
        (Calls{Sprite(clicked == game::SolvedAngle ? display::GreenPressed : display::RedPressed,
                      c.column, c.row),
               RotorAngle(clicked)}));
    for (std::size_t t = 0; t < c.turns.size(); ++t) {
        const QuarterTurn& turn = c.turns[t];
        for (std::size_t f = 0; f < FramesPerQuarterTurn; ++f) {
            const Calls drawn = Only(presents[1 + FramesPerQuarterTurn * t + f], {"DrawSprite"});
            ASSERT_EQ(drawn.size(), 1u) << "turn " << t << " frame " << f;
            EXPECT_EQ(PlaceOf(drawn[0]), PlaceOf(Sprite(display::RedBack, turn.column, turn.row)))
                << "turn " << t << " frame " << f << " draws its own cell";
        }
        EXPECT_EQ(Only(presents[FramesPerQuarterTurn * (t + 1)], {"SetRotorAngle"}),
                  Calls{RotorAngle(turn.to_angle)})
            << "the last frame of turn " << t << " shows the angle it leaves";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Chain, ::testing::ValuesIn(tumblet_test::ChainCases),
                         tumblet_test::ChainCaseName);

class Turn : public tumblet_test::FakePlatformTest {
  protected:
    // A game on the board at the level, as the rules deal and play it.
    static game::Game GameOn(const tumblet_test::Rows& rows, int level) {
        game::Game on = game::NewGame(0, level);
        on.board = BoardFrom(rows);
        return on;
    }
};

// The nine frames of one quarter turn step 10 degrees each, green only in a frame at 180, and
// a turn from 270 ends at 0, never 360.
TEST_F(Turn, EachFrameShowsItsAngleInItsColour) {
    struct Expect {
        char start;
        std::vector<int> angles;
    };
    const std::vector<Expect> turns = {
        {'U', {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {'R', {100, 110, 120, 130, 140, 150, 160, 170, 180}},
        {'D', {190, 200, 210, 220, 230, 240, 250, 260, 270}},
        {'L', {280, 290, 300, 310, 320, 330, 340, 350, 0}},
    };
    for (const Expect& turn : turns) {
        Fresh();
        const game::Move move =
            shell::PlayTurn(GameOn(With(DefaultRows, 2, 2, turn.start), 1), 2, 3);
        const std::vector<Calls> presents = Presents();
        ASSERT_EQ(presents.size(), 11u) << "from " << turn.start;
        for (int f = 0; f < FramesPerQuarterTurn; ++f) {
            const int angle = turn.angles[f];
            const int face = angle == game::SolvedAngle ? display::GreenBack : display::RedBack;
            EXPECT_EQ(Only(presents[1 + f], {"DrawSprite", "SetRotorAngle"}),
                      (Calls{Sprite(face, 2, 2), RotorAngle(angle)}))
                << "from " << turn.start << ", frame " << f + 1;
        }
        EXPECT_EQ(move.game.board[2][2], turn.angles.back());
    }
}

// The first present shows the board redrawn with the clicked cell pressed on top, and the
// pressed look stays until the board is redrawn at the end.
TEST_F(Turn, ShowsTheClickedCellPressedUntilTheBoardIsRedrawn) {
    struct Case {
        const char* what;
        tumblet_test::Rows board;
        int column, row;
        std::string pressed;
        std::string arrow;
    };
    const Case cases[] = {
        {"a solved cell", With(DefaultRows, 1, 1, 'D'), 1, 1, Sprite(display::GreenPressed, 1, 1),
         RotorAngle(180)},
        {"a red cell", With(DefaultRows, 1, 1, 'R'), 1, 1, Sprite(display::RedPressed, 1, 1),
         RotorAngle(90)},
        {"below the board", DefaultRows, 2, 6, Sprite(display::RedPressed, 2, 6), RotorAngle(0)},
    };
    for (const Case& c : cases) {
        Fresh();
        shell::PlayTurn(GameOn(c.board, 1), c.column, c.row);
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
        game::Game played = GameOn(With(AllDownRows, 0, 1, 'R'), win ? 1 : 2);
        played.move_count = 11;
        const game::Move move = shell::PlayTurn(played, 0, 0);
        const Calls end =
            Only(Presents().back(), {"SetControlText", "DrawSprite", "DrawTextString"});
        ASSERT_EQ(end.size(), win ? 38u : 37u) << "win " << win;
        EXPECT_EQ(end.front(), MovesText(12)) << "win " << win;
        if (win) {
            EXPECT_EQ(end.back(), FormatCall("DrawTextString", " You have won! "));
        }
        EXPECT_EQ(CountCalls("DrawTextString"), win ? 1 : 0);
        EXPECT_EQ(platform::fake::State().calls.back(), FormatCall("PresentScreen"))
            << "win " << win;
        EXPECT_EQ(move.game.game_won, win);
    }
}

}  // namespace
