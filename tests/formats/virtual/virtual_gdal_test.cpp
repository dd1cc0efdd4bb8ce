// A downsampled window onto a file that GDAL reads in blocks.
#include <gmock/gmock.h>

#include "formats/gdal/gdal_fixture.h"
#include "formats/virtual/virtual_datasets.h"

namespace quorin {
namespace {

using testing::ElementsAre;

// A GeoTIFF of 16 x 16 blocks, whose posts are 100 × row + column, with a void at (21, 13).
struct virtual_gdal : test::gdal_fixture {
    virtual_gdal() {
        test::rows posts(40, std::vector<float>(48));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) posts[y][x] = x == 21 && y == 13 ? -32768.0f : 100.0f * y + x;
        grid_file(posts, "posts.asc", "-32768");
        run("gdal_translate -q -ot Float32 -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 posts.asc blocks.tif");
    }
};

TEST_F(virtual_gdal, downsamples_a_part_of_a_block_tiled_file) {
    auto source = open(data_format_id::tiff, "blocks.tif");
    source->window = {10, 6, 33, 25};
    auto part = subarea_hf_format::instance().open(std::move(source));
    part->read_info();
    EXPECT_EQ(part->size(), (int_size{24, 20}));
    std::vector<float> corner(2);
    part->read_area({0, 0, 1, 0}, std::span(corner));
    EXPECT_THAT(corner, ElementsAre(610, 611));

    auto half = downsampled_hf_format::instance().open(std::move(part), 0.5f);
    half->read_info();
    EXPECT_EQ(half->size(), (int_size{12, 10}));
    std::vector<float> means(3);
    // Output (5, 3) covers the file's (20..21, 12..13), where (21, 13) is void.
    half->read_area({4, 3, 6, 3}, std::span(means));
    EXPECT_FLOAT_EQ(means[0], 100 * 12.5f + 18.5f);
    EXPECT_FLOAT_EQ(means[1], (1220 + 1221 + 1320) / 3.0f);
    EXPECT_FLOAT_EQ(means[2], 100 * 12.5f + 22.5f);
}

}  // namespace
}  // namespace quorin
