// Bitmaps handed out by rows and blocks.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "foundation/drawing/dib.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/converting_providers.h"
#include "images/bitmaps/image_provider.h"
#include "images/bitmaps/pixel_levels.h"

using namespace quorin;
using testing::ElementsAre;

namespace {

// Reads pixels through the providers' common interface, one at a time, by row or by block, and
// turns rows of levels into bytes. position_provider answers with the position as the colour, so a
// result tells which pixel was asked for. The other tests stack providers on a bitmap or wrap a
// dib, which must stay alive while it is read.
struct position_provider : bitmap_provider {
    int_size get_size() override { return {8, 8}; }
    _RGBcolor get_rgb(int x, int y) override { return {static_cast<float>(x), static_cast<float>(y), 0}; }
};

TEST(bitmap_provider, rows_and_blocks_are_made_of_its_pixels) {
    position_provider provider;
    std::vector<_RGBcolor> block(4);
    // The rectangle includes its right and bottom edges, so 2 to 3 by 3 to 4 gives four pixels,
    // row by row.
    provider.get_rgb_block({2, 3, 3, 4}, block);
    EXPECT_THAT(block, ElementsAre(_RGBcolor{2, 3}, _RGBcolor{3, 3}, _RGBcolor{2, 4}, _RGBcolor{3, 4}));

    std::vector<packed_color> colors(2);
    provider.get_color_row(1, 0, colors);
    EXPECT_THAT(colors, ElementsAre(packed_color{255, 0, 0}, packed_color{255, 0, 0}));
    // Red 1 weighs 0.3, and 0.3 x 255 = 76.5 rounds up to 77. Position (7, 7) goes far above 1 and
    // is clamped.
    EXPECT_EQ(provider.get_index(1, 0), 77);
    EXPECT_EQ(provider.get_index(7, 7), 255);
}

TEST(bitmap_provider, grey_passes_on_the_alpha_of_a_bitmap) {
    bitmap24a picture;
    picture.allocate(2, 1);
    picture.set_rgba(1, 0, {{0, 1, 0, 1}});
    // The flag inverts the alpha and leaves the colour alone: the opaque green pixel gets alpha 0
    // but keeps its grey, 0.59 x 255 = 150.
    image_provider inverted(picture, true);
    rgb2gray_provider grey(inverted, 8);

    std::vector<float> alphas(2);
    std::vector<std::uint8_t> indexes(2);
    grey.get_alpha_row(0, 0, alphas);
    grey.get_index_row(0, 0, indexes);
    EXPECT_TRUE(grey.has_alpha());
    EXPECT_THAT(alphas, ElementsAre(1, 0));
    EXPECT_EQ(grey.get_alpha(1, 0), 0);
    EXPECT_THAT(indexes, ElementsAre(0, 150));
    EXPECT_DOUBLE_EQ(grey.get_gray(1, 0), 0.59);
}

TEST(bitmap_provider, reads_the_padded_rows_of_a_dib) {
    dib picture(3, 2);
    // Three pixels take 9 bytes, padded to 12, so a reader that took the rows as packed would miss
    // this pixel in row 1.
    picture.set_pixel24(2, 1, {255, 0, 0});
    dib_provider provider(picture);
    std::vector<packed_color> colors(2);
    provider.get_color_row(1, 1, colors);
    EXPECT_THAT(colors, ElementsAre(packed_color{}, packed_color{255, 0, 0}));
    EXPECT_EQ(provider.get_rgb(2, 1), (_RGBcolor{1, 0, 0}));
}

// A row long enough for the wide loop and its remainder, each level with the byte that rounding and clamping give.
TEST(pixel_levels, a_row_of_levels_becomes_rounded_clamped_bytes) {
    const std::vector<std::pair<float, std::uint8_t>> cases = {
        {std::nanf(""), 0},
        {-1, 0},
        {-0.0f, 0},
        {0, 0},
        {0.0019f, 0},
        {0.002f, 1},
        {0.5f, 128},
        {0.498f, 127},
        {1, 255},
        {7, 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    std::vector<float> levels;
    std::vector<std::uint8_t> expected;
    // Eleven cases make an odd step, so each repeat puts a level in another place of a wide
    // register. The 44 levels also leave a remainder for registers of 8 or 16.
    for (int repeat = 0; repeat < 4; ++repeat) {
        for (const auto& [level, byte] : cases) {
            levels.push_back(level);
            expected.push_back(byte);
        }
    }
    std::vector<std::uint8_t> bytes(levels.size());
    clamp_to_bytes(levels, bytes);
    EXPECT_EQ(bytes, expected);
}

}  // namespace
