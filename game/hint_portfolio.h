// Which searches a hint runs, in order, and how much work each may take.
#pragma once

#include <cstdint>
#include <span>

#include "game/solver_bounds.h"

namespace game {

enum class SearchKind {
    Rejoin,  // a few clicks back onto a recorded win (when the record is used)
    Exact,   // iterative deepening on the lower bound: shortest wins, near a win or at level 1
    Beam,    // a beam search from the board
    Polish,  // beam searches from the boards along the best win, for a shorter rest
};

struct SearchStep {
    SearchKind kind = SearchKind::Beam;
    int width = 0;  // beam width; for Exact, the table's size as a power of two; Rejoin's depth
    GuideWeights weights;   // how the beam scores boards
    std::int64_t work = 0;  // the most work the step may take
    int noise = 0;          // for beams, per level: BeamSettings gets noise * level
    std::uint32_t seed = 0;
};

// The steps at a level (1 to 8). Small, cheap searches come first, so that a win is known
// early; wider and more varied ones follow to find shorter wins. Every step fits the hint's
// memory cap.
std::span<const SearchStep> PortfolioFor(int level);

// The most memory one hint may hold at any time, in bytes.
inline constexpr std::int64_t HintMemoryCap = std::int64_t{32} << 20;

}  // namespace game
