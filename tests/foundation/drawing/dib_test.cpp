// The dib: its rows, depths, palette and sizes.
#include "foundation/drawing/dib.h"

#include <gmock/gmock.h>

#include <array>
#include <climits>

#include "foundation/drawing/dib_pane.h"
#include "foundation/errors/exceptions.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

// Images are created at the supported depths, then filled, copied, shrunk and drawn on, and read
// back pixel by pixel. Rows are padded to a multiple of four bytes, and 24-bit pixels lie in
// memory as blue, green, red. dib_pane adds a record of the area that needs redrawing.
TEST(dib, pads_rows_and_shows_the_nearest_colour_at_every_depth) {
    const struct {
        int bits;
        std::size_t stride;
        packed_color shown;
    } cases[] = {
        {1, 4, {255, 255, 255}}, {8, 12, {200, 200, 200}}, {16, 20, {255, 206, 148}}, {24, 28, {250, 200, 150}}};
    for (const auto& row : cases) {
        dib image(9, 2, row.bits);
        image.fill(packed_color::black());
        EXPECT_EQ(image.color_at(8, 1), packed_color::black()) << row.bits;
        image.fill({250, 200, 150});
        // Nine pixels need 2, 9, 18 or 27 bytes, which padding raises to 4, 12, 20 and 28.
        EXPECT_EQ(image.stride(), row.stride);
        // At 16 bits a channel has 31 steps: 200 is shown as 25 / 31 of 255, or 206, and 150 as 18
        // / 31, or 148.
        EXPECT_EQ(image.color_at(8, 1), row.shown) << row.bits;
    }
}

TEST(dib, creating_the_same_size_again_keeps_pixels_and_row_order) {
    dib image(1, 2);
    image.set_pixel24(0, 1, {1, 2, 3});
    // A row of one pixel is padded to 4 bytes, so row 1 starts at offset 4.
    EXPECT_THAT(std::vector(image.bits() + 4, image.bits() + 7), testing::ElementsAre(3, 2, 1));
    // Size and depth are unchanged, so the call keeps the image as it is and the requested
    // bottom-up order has no effect.
    image.create(1, 2, 24, row_order::bottom_up);
    EXPECT_TRUE(image.is_top_down());
    EXPECT_EQ(image.get_pixel24(0, 1), (packed_color{1, 2, 3}));
}

TEST(dib, a_refused_size_or_depth_leaves_it_empty) {
    dib image(2, 2);
    // The image already existed; a refused request still discards it.
    EXPECT_THAT([&] { image.create(2, 2, 32); },
                test::throws_text<general_error>(
                    "limitcheck: only 1-bit, 8-bit, 16-bit or 24-bit DIBSections can be created."));
    EXPECT_FALSE(image.is_created());
    EXPECT_THROW(image.create_indexed(2, 2, 16, {}), text_error);
    for (const int side : {0, -5, INT_MAX}) EXPECT_THROW(image.create(side, side), text_error);
    EXPECT_EQ(image.bounds(), pixel_rect{});
}

TEST(dib, assign_copies_the_palette_and_turns_the_rows_top_down) {
    dib source, copy;
    source.create_indexed(1, 3, 8, std::array<packed_color, 2>{{{9, 8, 7}, {1, 2, 3}}}, row_order::bottom_up);
    // row counts in memory order, and a bottom-up image stores its lowest line first, so this is y
    // = 2 in the top-down copy.
    source.row(0)[0] = 1;
    copy.assign(source);
    EXPECT_EQ(copy.get_pixel8(0, 2), 1);
    EXPECT_EQ(copy.color_at(0, 2), (packed_color{1, 2, 3}));
    copy.assign(dib());
    EXPECT_FALSE(copy.is_created());
}

TEST(dib, shrinks_to_truncated_block_means) {
    dib image(10, 10);
    for (int y = 0; y < 10; ++y) {
        // Red is x², at most 81, green is y and blue 255, so a mean reveals which columns and rows
        // went into it.
        for (int x = 0; x < 10; ++x) image.set_pixel24(x, y, packed_color::from_word(x * x | y << 8 | 255 << 16));
    }
    const auto third = image.shrink_by_3();
    // 10 / 3 is cut to 3; the last column and row are dropped.
    EXPECT_EQ(third->size(), (int_size{3, 3}));
    EXPECT_EQ(third->get_pixel24(2, 1), (packed_color{(36 + 49 + 64) / 3, 4, 255}));
    EXPECT_EQ(image.shrink_by_4()->get_pixel24(1, 0), (packed_color{(16 + 25 + 36 + 49) / 4, 1, 255}));
    // Two columns do not fill one block of three, so there is no result.
    EXPECT_FALSE(dib(2, 9).shrink_by_3());

    dib half(6, 6);
    // The rectangle is clipped to what both images hold. Ten source pixels give five halves, so
    // column and row 5 of the target stay black, as does column 3 left of the rectangle.
    image.shrink_by_2_into(half, pixel_rect{4, -3, 99, 99});
    EXPECT_EQ(half.get_pixel24(4, 4), (packed_color{(64 + 81) / 2, 8, 255}));
    EXPECT_EQ(half.get_pixel24(3, 4), packed_color::black());
    EXPECT_EQ(half.get_pixel24(5, 5), packed_color::black());
}

TEST(dib, dotted_lines_change_the_pixels_with_an_even_sum) {
    dib image(6, 4);
    image.fill(packed_color::grey(101));
    image.darken_dotted_line(5, 2, 1, 2);
    image.lighten_dotted_line(1, 9, 4, -9);
    image.lighten_dotted_line(6, 0, 6, 3);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Darkening halves 101 to 50, and lightening averages it with 255 to 178. In row 2 the
            // even sums fall on x = 2 and 4, in column 1 on y = 1 and 3; the line at x = 6 lies
            // outside and changes nothing.
            const int expected = y == 2 && (x == 2 || x == 4) ? 50 : x == 1 && y % 2 == 1 ? 178 : 101;
            EXPECT_EQ(image.get_pixel24(x, y).green, expected) << x << ' ' << y;
        }
    }
}

TEST(dib_pane, gathers_what_was_invalidated_inside_it) {
    dib_pane pane(10, 10);
    EXPECT_TRUE(pane.is_clean());
    pane.invalidate({20, 20, 30, 30});
    // Even a rectangle wholly outside ends the clean state, though it adds nothing to the area
    // gathered below.
    EXPECT_FALSE(pane.is_clean());
    pane.invalidate({2, 3, 4, 5});
    pane.invalidate({8, 4, 15, 6});
    // The two rectangles are joined into their bounding box, with the right edge 15 cut to the
    // pane's 10.
    EXPECT_EQ(pane.dirty(), (pixel_rect{2, 3, 10, 6}));
    pane.invalidate();
    EXPECT_EQ(pane.dirty(), pane.bounds());
    pane.clear_dirty();
    EXPECT_TRUE(pane.is_clean());
}

}  // namespace
}  // namespace quorin
