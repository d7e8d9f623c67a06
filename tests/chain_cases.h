// The edge cases of a click's chain, each with the quarter turns it must make: one table for
// the rules over the game value and for the animation that shows them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/turn_rules.h"
#include "tests/board_rows.h"

namespace game {
// Spells a turn out in a failure message, instead of its bytes.
inline void PrintTo(const QuarterTurn& t, std::ostream* out) {
    *out << "(" << t.column << "," << t.row << ") " << t.from_angle << "->" << t.to_angle;
}
}  // namespace game

namespace tumblet_test {

struct ChainCase {
    const char* name;
    Rows start;
    int level;
    int column, row;
    std::vector<game::QuarterTurn> turns;
    bool won;
};

inline const ChainCase ChainCases[] = {
    {"DefaultLevel1TurnsTheCellAbove", DefaultRows, 1, 2, 3, {{2, 2, 0, 90}}, false},
    {"DefaultLevel8EndsPastColumn5",
     DefaultRows,
     8,
     2,
     5,
     {{2, 4, 0, 90}, {3, 4, 0, 90}, {4, 4, 0, 90}, {5, 4, 0, 90}},
     false},
    {"Row0PointsOffTheBoardAtOnce", DefaultRows, 3, 4, 0, {}, false},
    {"ComesBackIntoTheClickedCell",
     With(With(DefaultRows, 0, 0, 'R'), 1, 0, 'D'),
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
    // (2,2) sends the chain to each of its neighbours in turn, each of which sends it back:
    // four turns of (2,2) leave it as it was.
    {"TurnsOneCellFourTimesRoundToItsOwnArrow",
     {"UUUUUU", "UUDUUU", "UUUDUU", "UULUUU", "UUUUUU", "UUUUUU"},
     8,
     2,
     1,
     {{2, 2, 0, 90},
      {3, 2, 180, 270},
      {2, 2, 90, 180},
      {2, 3, 270, 0},
      {2, 2, 180, 270},
      {1, 2, 0, 90},
      {2, 2, 270, 0},
      {2, 1, 180, 270}},
     false},
    {"LeftTurnsOnToUp", With(DefaultRows, 3, 3, 'L'), 1, 3, 4, {{3, 3, 270, 0}}, false},
    {"Row6StartsUpwardsIntoRow5", DefaultRows, 2, 2, 6, {{2, 5, 0, 90}, {3, 5, 0, 90}}, false},
    {"TheLastUnsolvedCellTurnedWins",
     With(AllDownRows, 0, 1, 'R'),
     1,
     0,
     0,
     {{0, 1, 90, 180}},
     true},
    {"GoingOnPastTheSolvedCellSpoilsTheWin",
     With(AllDownRows, 0, 1, 'R'),
     2,
     0,
     0,
     {{0, 1, 90, 180}, {0, 2, 180, 270}},
     false},
    {"AnUnsolvedCellInTheLastCellScannedIsNoWin",
     With(With(AllDownRows, 4, 5, 'R'), 5, 5, 'U'),
     1,
     4,
     4,
     {{4, 5, 90, 180}},
     false},
    {"AWinFromRow6AtLevel8", With(AllDownRows, 0, 5, 'R'), 8, 0, 6, {{0, 5, 90, 180}}, true},
};

// A failing case names itself by its name, in the test's name and in its parameter.
inline std::string ChainCaseName(const ::testing::TestParamInfo<ChainCase>& param) {
    return param.param.name;
}
inline void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

}  // namespace tumblet_test
