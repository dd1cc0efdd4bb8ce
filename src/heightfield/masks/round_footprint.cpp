#include "heightfield/masks/round_footprint.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// A computed circle looks lumpy at small sizes, so their corners are cut by hand.
constexpr int largest_hand_cut = 15;

// A cell that every corner loses from this side length on, as does its mirror image in the diagonal.
struct corner_cut {
    int from_side;
    int nearer;
    int farther;
};

constexpr corner_cut corner_cuts[] = {{3, 0, 0},  {6, 0, 1},  {8, 0, 2},  {11, 0, 3}, {11, 1, 1},
                                      {13, 0, 4}, {13, 1, 2}, {15, 0, 5}, {15, 1, 3}};

}  // namespace

bool in_round_footprint(int side, int x, int y) {
    const int from_side = std::min(x, side - 1 - x);
    const int from_end = std::min(y, side - 1 - y);
    if (side <= largest_hand_cut) {
        return std::ranges::none_of(corner_cuts, [&](const corner_cut& cut) {
            return side >= cut.from_side && cut.nearer == std::min(from_side, from_end) &&
                   cut.farther == std::max(from_side, from_end);
        });
    }
    const double radius = side / 2.0;
    const double dx = radius - (side - 1 - from_side);
    const double dy = radius - (side - 1 - from_end);
    return std::sqrt(dx * dx + dy * dy) + 0.5 < radius;
}

}  // namespace quorin
