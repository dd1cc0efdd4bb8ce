// Blending by coverage, and the flat quad rasterizer.
#include "foundation/raster/coverage_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/drawing/dib.h"
#include "foundation/raster/flat_quad_rasterizer.h"

namespace quorin {
namespace {

std::vector<int> greens_of_row(const dib& bitmap, int y) {
    std::vector<int> greens;
    for (int x = 0; x < bitmap.width(); ++x) greens.push_back(bitmap.get_pixel24(x, y).green);
    return greens;
}

TEST(coverage_blend, no_cover_keeps_a_byte_and_a_full_cover_forgets_it) {
    for (int old = 0; old < 256; ++old) {
        SCOPED_TRACE(old);
        ASSERT_EQ(blend_coverage(old, 1, 0), old);
        ASSERT_EQ(blend_coverage(old, 1, 1), 255);
        ASSERT_EQ(blend_coverage(old, 0, 1), 0);
        // 255 * sqrt(128 / 255) is about 180.7, which gives 180 without its fraction.
        ASSERT_EQ(blend_coverage(old, byte_to_level(128), 1), 180);
    }
}

TEST(coverage_blend, runs_are_mirrored_and_clipped) {
    const coverage_run run{0, 1, {255, 128, 64}};
    dib bitmap(8, 3);
    // The run lies in row 1. Moved left by one, its 255 falls off the edge, and 128 and 64 arrive
    // as 180 and 127 at x = 0 and 1.
    run.blend(bitmap, {-1, 0}, 255);
    // Mirrored and moved, sample i lands at 8 - i: the first falls off the right edge, the others
    // reach x = 7 and 6.
    run.blend_mirrored(bitmap, {-2, 0}, 255, 5);
    // This run would land in row 1 + 2 = 3 and the next in row 1 - 2 = -1, both outside, so rows 0
    // and 2 stay black.
    run.blend(bitmap, {0, 2}, 255);
    run.blend_mirrored(bitmap, {0, -2}, 255, 2);
    EXPECT_EQ(greens_of_row(bitmap, 0), std::vector(8, 0));
    EXPECT_EQ(greens_of_row(bitmap, 1), (std::vector{180, 127, 0, 0, 0, 0, 127, 180}));
    EXPECT_EQ(greens_of_row(bitmap, 2), std::vector(8, 0));
}

TEST(flat_quad_rasterizer, reaches_every_corner_of_a_large_bitmap) {
    dib bitmap(2000, 1400);
    flat_quad_rasterizer rasterizer;
    rasterizer.set_color({255, 128, 0});
    // No target is set yet, so this call has nowhere to draw and must simply return.
    rasterizer.rasterize(0, 0.5, 10, 0.5, 1);
    rasterizer.set_target(&bitmap);
    // A width of 2 around y = 1400 covers 1399 to 1401, of which only row 1399 is in the bitmap.
    rasterizer.rasterize(-50, 1400, 2050, 1400, 2);
    EXPECT_EQ(bitmap.get_pixel24(0, 0), packed_color::black());
    EXPECT_EQ(bitmap.get_pixel24(1999, 1398), packed_color::black());
    EXPECT_EQ(bitmap.get_pixel24(0, 1399), (packed_color{255, 180, 0}));
    EXPECT_EQ(bitmap.get_pixel24(1999, 1399), (packed_color{255, 180, 0}));
}

TEST(flat_quad_rasterizer, a_guide_line_is_black_within_white) {
    dib bitmap(5, 5);
    bitmap.fill(packed_color::grey(90));
    draw_guide_line(bitmap, {2.5, 0}, {2.5, 5});
    // x = 2.5 is the middle of column 2, so the white falls on columns 1 and 3.
    EXPECT_EQ(greens_of_row(bitmap, 2), (std::vector{90, 255, 0, 255, 90}));
}

}  // namespace
}  // namespace quorin
