// Zooming a dib.
#include <gtest/gtest.h>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

// Doubles small bitmaps with a triangle filter and compares single pixels with values that can be
// worked out by hand, for a zoom into another dib and for a resize in place.
TEST(dib_zoom, touches_only_its_channel) {
    dib source(2, 2);
    source.fill({9, 0, 9});
    source.set_pixel24(1, 1, {9, 200, 9});
    dib destination(4, 4);
    destination.fill({1, 2, 3});

    source.zoom(destination, 3, 1, {resample::filter::triangle});
    EXPECT_EQ(destination.get_pixel24(0, 0), (packed_color{1, 0, 3}));
    // Pixel 1 maps to 1 * 2 / 4 = 0.5 in both directions, so a quarter of 200 arrives.
    EXPECT_EQ(destination.get_pixel24(1, 1), (packed_color{1, 50, 3}));
    EXPECT_EQ(destination.get_pixel24(3, 2), (packed_color{1, 200, 3}));

    dib grey(4, 4, 8);
    EXPECT_THROW(source.zoom(grey, 3, 1), invalid_argument);
}

TEST(dib_zoom, resizing_keeps_the_picture_upright) {
    dib bitmap(3, 2, 8, row_order::bottom_up);
    bitmap.picture_row(0)[0] = 120;
    bitmap.resize(3, 2);
    EXPECT_EQ(bitmap.picture_row(0)[0], 120) << "the same size is not filtered";

    bitmap.resize(6, 4, {resample::filter::triangle});
    EXPECT_EQ(bitmap.size(), (int_size{6, 4}));
    EXPECT_EQ(bitmap.get_pixel8(0, 0), 120);
    EXPECT_EQ(bitmap.get_pixel8(1, 1), 30);
    // Row 3 maps to 1.5, past the middle of the bottom source row; an upside-down result would
    // give 120.
    EXPECT_EQ(bitmap.get_pixel8(0, 3), 0);
}

}  // namespace
}  // namespace quorin
