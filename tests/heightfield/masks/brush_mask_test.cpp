// The footprints of brushes.
#include "heightfield/masks/brush_mask.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

// Builds brush footprints of several sizes and falloffs and compares them, row by row, with
// tables. A size must be set before a footprint is built, and one mask is sized and rebuilt over
// and over, so anything left of an earlier footprint shows up. The tables hold half of a symmetric
// disc; the tests mirror it with side - 1 - y.
TEST(brush_mask, hard_footprints_are_discs) {
    // The first full column of each row of the upper half.
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {0}},
        {2, {0}},
        {3, {1, 0}},
        {5, {1, 0, 0}},
        {6, {2, 1, 0}},
        {8, {3, 1, 1, 0}},
        {15, {6, 4, 2, 2, 1, 1, 0, 0}},
        {16, {5, 3, 2, 1, 1, 0, 0, 0}},
    };
    brush_mask_float mask;
    for (const auto& [side, starts] : cases) {
        mask.set_size(side);
        mask.build_round_footprint(brush_falloff::hard);
        for (int y = 0; y < side; ++y) {
            // Row y and its mirror share an entry: for side 5, rows 0 and 4 both start at column 1
            // and hold 5 - 2 * 1 = 3 cells.
            const int start = starts[std::min(y, side - 1 - y)];
            EXPECT_EQ(mask.row_start(y), start) << side << " row " << y;
            EXPECT_EQ(mask.row_length(y), side - 2 * start) << side << " row " << y;
            for (int x = 0; x < side; ++x) ASSERT_EQ(mask.get(x, y), x >= start && x < side - start ? 1 : 0);
        }
    }
}

// Full strength is 255 in a byte. On side 5 the linear strength two cells from the centre is 1/3,
// or 85; the cosine there is cos 60° = 0.5, and 127.5 is cut to 127. A falloff that is no known
// value, 9 here, gives the hard disc.
TEST(brush_mask, falloff_is_truncated_to_bytes) {
    const struct {
        brush_falloff falloff;
        int row;
        std::vector<int> bytes;
    } cases[] = {
        {brush_falloff::cosine, 0, {0, 99, 127, 99, 0}},
        {brush_falloff::cosine, 1, {99, 188, 220, 188, 99}},
        {brush_falloff::cosine, 2, {127, 220, 255, 220, 127}},
        {brush_falloff::linear, 2, {85, 170, 255, 170, 85}},
        {brush_falloff::cosine, 0, {0, 0, 84, 84, 0, 0}},
        {brush_falloff::cosine, 1, {0, 84, 160, 160, 84, 0}},
        {brush_falloff::cosine, 2, {84, 160, 247, 247, 160, 84}},
        {brush_falloff::cosine, 0, {255, 255}},
        {brush_falloff{9}, 0, {0, 255, 0}},
    };
    for (const auto& [falloff, row, bytes] : cases) {
        brush_mask mask;
        mask.set_size(static_cast<int>(bytes.size()));
        mask.build_round_footprint(brush_falloff::linear);
        // The second build has to replace the linear strengths of the first, those outside the new
        // disc included.
        mask.build_round_footprint(falloff);
        for (const int y : {row, mask.side() - 1 - row}) {
            EXPECT_EQ(std::vector<int>(mask.row(y).begin(), mask.row(y).end()), bytes);
        }
    }
}

TEST(brush_mask, floats_keep_the_exact_strength_and_no_size_is_refused) {
    brush_mask_float mask;
    mask.set_size(5);
    mask.build_round_footprint(brush_falloff::linear);
    EXPECT_FLOAT_EQ(mask.get(0, 2), 1.0f / 3);

    mask.set_size(0);
    EXPECT_FALSE(mask.is_valid());
    EXPECT_THROW(mask.build_round_footprint(brush_falloff::hard), range_error);
}

}  // namespace
}  // namespace quorin
