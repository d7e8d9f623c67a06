// Which searches a hint runs, in order, and how much work each may take.
#include "game/hint_portfolio.h"

#include <array>

namespace game {
namespace {

// Mixes of the estimate's parts (forced ends, surplus exits, turns, starved cells) that each
// steer well from some boards and badly from others; trying several is what makes a win from
// every board likely.
constexpr GuideWeights Plain{1, 1, 1, 4};
constexpr GuideWeights Ends{2, 2, 1, 4};
constexpr GuideWeights Surplus{1, 2, 1, 4};
constexpr GuideWeights Circles{1, 3, 2, 8};

constexpr std::int64_t Thousand = 1000;
constexpr std::int64_t Million = 1000 * Thousand;

constexpr SearchStep Beam(int width, GuideWeights weights, std::int64_t work) {
    return {SearchKind::Beam, width, weights, work};
}

// The same beam with a seed of noise, 2 per level: about a click's worth of score, as a click
// that gets one nearer takes some 2 * level off it. Beams of one mix differ a lot with it.
constexpr SearchStep Seeded(int width, GuideWeights weights, std::int64_t work,
                            std::uint32_t seed) {
    return {SearchKind::Beam, width, weights, work, 2, seed};
}

// Every level starts by looking for a way back onto the record, for a player who followed the
// hints and then clicked elsewhere: a few thousand boards, and then the rest of a recorded win.
constexpr SearchStep Rejoin{SearchKind::Rejoin, 3, Plain, 100 * Thousand};

// Level 1: every click turns one cell, the bound is often exact, and the exact search finds a
// shortest win in a few thousand clicks from most boards. A small beam first gives some win
// within milliseconds in case the exact search needs longer; wider beams back it up.
constexpr std::array LevelOne{
    Rejoin,
    Beam(64, Plain, 1 * Million),
    SearchStep{SearchKind::Exact, 18, Plain, 2 * Million},
    Beam(256, Ends, 4 * Million),
    SearchStep{SearchKind::Polish, 64, Plain, 8 * Million},
    SearchStep{SearchKind::Exact, 20, Plain, 200 * Million},
};

// Levels 2 to 8: beams of growing width, each mix in turn, then polishing of the best win, and
// seeded beams for as long as the caller still gives work (a fast machine reaches them within
// its second, a slow one not).
constexpr std::array Higher{
    Rejoin,
    Beam(64, Plain, 2 * Million),
    Beam(64, Surplus, 2 * Million),
    Beam(256, Ends, 6 * Million),
    Beam(256, Circles, 6 * Million),
    Beam(1024, Plain, 20 * Million),
    SearchStep{SearchKind::Polish, 64, Surplus, 40 * Million},
    Beam(4096, Surplus, 80 * Million),
    Beam(4096, Ends, 80 * Million),
    SearchStep{SearchKind::Polish, 256, Plain, 200 * Million},
    Seeded(4096, Plain, 80 * Million, 0x9E3779B9u),
    Seeded(4096, Surplus, 80 * Million, 0x7F4A7C15u),
    Seeded(4096, Circles, 80 * Million, 0x85EBCA6Bu),
    SearchStep{SearchKind::Polish, 1024, Surplus, 400 * Million},
};

}  // namespace

std::span<const SearchStep> PortfolioFor(int level) {
    if (level <= 1) return LevelOne;
    return Higher;
}

}  // namespace game
