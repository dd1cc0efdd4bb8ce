// The micro-grids of bumpy cells: their heights from the rendering's draws.
#include "render/scanline/scanline_bumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace mesaform;
using namespace quorin;

struct displaced {
    std::vector<float> heights;
    scanline_random after;
};

displaced displace(int size, float amplitude) {
    displaced result{std::vector<float>(static_cast<std::size_t>(size * size)), {}};
    result.after.seed(5);
    displace_micro_grid({result.heights, size}, amplitude, result.after);
    return result;
}

// A micro-grid of 3 is displaced at its one centre: the centre's share of the amplitude is (q - 0.5) x s x 3 / 3,
// with q the second draw, or the third when the first was below 0.15.
TEST(micro_grid, a_grid_of_three_moves_only_its_centre_by_its_draws) {
    displaced grid = displace(3, 2);
    scanline_random draws;
    draws.seed(5);
    float roughness = 0.2f;
    if (draws.fraction() < 0.15f) {
        const float draw = draws.fraction();
        roughness = draw * draw + 0.05f;
    }
    const float centre = (draws.fraction() - 0.5f) * 2 * roughness * 3 / 3;
    EXPECT_EQ(grid.heights, (std::vector<float>{0, 0, 0, 0, centre, 0, 0, 0, 0}));
    EXPECT_EQ(grid.after.next(), draws.next());
}

// A mask weight of 0 leaves the grid flat, but its draws are made all the same.
TEST(micro_grid, no_amplitude_leaves_it_flat_and_draws_as_many) {
    for (const int size : {3, 5, 17, 257}) {
        displaced flat = displace(size, 0);
        displaced bumpy = displace(size, 1);
        EXPECT_EQ(std::ranges::count(flat.heights, 0.0f), size * size) << size;
        EXPECT_LT(std::ranges::count(bumpy.heights, 0.0f), size * size) << size;
        EXPECT_EQ(flat.after.next(), bumpy.after.next()) << size;
    }
}

// The draws are skipped in order, and the heights made from them later on a core: the generator ends where displacing
// would leave it, whichever draws come out below 0.15.
TEST(micro_grid, skipping_its_draws_leaves_the_generator_where_displacing_would) {
    for (const int size : {3, 5, 9, 65, 257}) {
        for (const std::uint32_t seed : {0u, 5u, 12345u}) {
            std::vector<float> heights(static_cast<std::size_t>(size * size));
            scanline_random displacing;
            scanline_random skipping;
            displacing.seed(seed);
            skipping.seed(seed);
            displace_micro_grid({heights, size}, 1, displacing);
            skip_displacement_draws(skipping, size);
            EXPECT_EQ(skipping.next(), displacing.next()) << size << ", " << seed;
        }
    }
}

// The large micro-grids are made a quarter at a time, each quarter from where its draws start: to the same heights, bit
// for bit, as the whole grid made at once, in any order of the quarters.
TEST(micro_grid, quarters_made_apart_give_the_heights_of_the_whole_grid) {
    for (const int size : {5, 9, 65, 257}) {
        for (const float amplitude : {0.3f, 5.0f}) {
            const displaced whole = displace(size, amplitude);
            scanline_random random;
            random.seed(5);
            const scanline_random start = random;
            quarter_draws quarters;
            skip_displacement_draws(random, size, quarters);
            EXPECT_EQ(random.next(), scanline_random(whole.after).next()) << size;

            std::vector<float> heights(whole.heights.size());
            const micro_heights grid{heights, size};
            displace_micro_grid_middle(grid, amplitude, start);
            for (const int quarter : {3, 1, 2, 0}) {
                displace_micro_grid_quarter(grid, quarter, amplitude, quarters[static_cast<std::size_t>(quarter)]);
            }
            EXPECT_EQ(heights, whole.heights) << size << ", " << amplitude;
        }
    }
}

}  // namespace
