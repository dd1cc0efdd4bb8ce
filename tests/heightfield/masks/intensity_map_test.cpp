// The intensity maps at every depth.
#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/plugin/raster_records.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::picture;
using test::picture_of;
using testing::ElementsAre;

// The tests below put the same pictures through maps of each depth and expect the same answers, so
// a depth whose packing differs can't drift away from the others. Pictures go in through map_of()
// and come back through picture_of(), with '#' for a value that is set. Layout, rounding and the
// stretching of values have tests of their own.
constexpr int all_depths[] = {1, 2, 4, 8, 16, 32};

// Sets 1 for each '#' and 0 for the rest. The first row gives the width, so the picture needs at
// least one row and no row may be shorter than the first.
std::unique_ptr<intensity_map> map_of(int bits, const picture& cells) {
    std::unique_ptr<intensity_map> map = new_intensity_map(bits);
    map->allocate(cells.front().size(), cells.size());
    for (int y = 0; y < map->height(); ++y) {
        for (int x = 0; x < map->width(); ++x) map->set(x, y, cells[y][x] == '#');
    }
    return map;
}

// The depth asked for is raised to the next one there is, 5 to 8 or 24 to 32; 0 gives 4 bits and
// more than 32 is refused. Values round to the nearest step: at 2 bits 0.5 * 3 = 1.5 becomes 2 and
// reads back as 2/3. Below 8 bits the leftmost value takes the highest bits of its byte.
TEST(intensity_map, each_depth_has_its_own_layout) {
    struct layout {
        unsigned asked;
        int bits, stride, byte_index, byte;
        float read;
    };
    // 0.5 at (8, 1) of a 9 x 2 map.
    const layout layouts[] = {{1, 1, 2, 3, 0x80, 1},
                              {2, 2, 3, 5, 0x80, 2 / 3.0f},
                              {0, 4, 5, 9, 0x80, 8 / 15.0f},
                              {5, 8, 9, 17, 128, 128 / 255.0f},
                              {9, 16, 18, 35, 0x80, 32768 / 65535.0f},
                              {24, 32, 36, 71, 0x3F, 0.5}};
    for (const layout& expected : layouts) {
        SCOPED_TRACE(expected.bits);
        const auto map = new_intensity_map(expected.asked);
        EXPECT_FALSE(map->is_valid());
        map->allocate(9, 2);
        // Full strength goes in first so that the next call has bits to clear: at 2 bits, 2 merely
        // added to 3 would leave 0xC0 instead of 0x80.
        map->set(8, 1, 1);
        map->set(8, 1, 0.5);
        EXPECT_EQ(map->data()[expected.byte_index], expected.byte);
        EXPECT_EQ(map->get(8, 1), expected.read);
        // Rows follow each other unpadded and only the whole is rounded up to four bytes: at 2
        // bits, 2 rows of 3 bytes take 8, plus a fixed 24.
        EXPECT_EQ(map->memory_used(), (expected.stride * 2 + 3) / 4 * 4 + 24u);
        MSF_RASTER_DESCRIPTION description;
        map->describe(description);
        EXPECT_THAT(description, testing::FieldsAre(map->data().data(), expected.stride, 9, 2, 0, 0, expected.bits));

        map->release();
        EXPECT_FALSE(map->is_valid() || map->any_nonzero());
        // Releasing drops the storage at each depth, but the maps below 16 bits still report their
        // old width.
        EXPECT_EQ(map->width(), expected.bits < 16 ? 9 : 0);
    }
    EXPECT_THROW(new_intensity_map(33), invalid_argument);
}

TEST(intensity_map, finds_bounds_and_outlines_at_every_depth) {
    for (const int bits : all_depths) {
        SCOPED_TRACE(bits);
        const auto map = map_of(bits, {"......", "..###.", "#.###.", "..####", "...#.."});
        EXPECT_EQ(map->nonzero_bounds(), (int_rect{0, 1, 5, 4}));
        EXPECT_EQ(map->count_nonzero(), 12u);
        // The rectangle reaches past the map and is cut to it, which leaves (4, 3) and (5, 3) as
        // the two values that count.
        EXPECT_EQ(map->count_nonzero(int_rect{4, 3, 9, 9}), 2u);
        EXPECT_TRUE(map->is_uniform(int_rect{2, 1, 4, 3}));
        EXPECT_FALSE(map->is_uniform());

        intensity_map1 edge;
        const outline_summary summary = map->outline(edge);
        // A cell is on the outline if one of its four neighbours is blank or off the map; (3, 2)
        // and (3, 3) have four set neighbours and drop out. The count below is of cell sides, not
        // of marked cells, of which there are 10.
        EXPECT_EQ(picture_of(edge), (picture{"......", "..###.", "#.#.#.", "..#.##", "...#.."}));
        EXPECT_EQ(summary.bounds, map->bounds());
        EXPECT_EQ(summary.count, 16u + 4);  // the perimeters of the two areas
    }
}

TEST(intensity_map, is_changed_alike_at_every_depth) {
    for (const int bits : all_depths) {
        SCOPED_TRACE(bits);
        const auto map = map_of(bits, {"##.", "...", "..#"});
        map->mirror(true);
        EXPECT_EQ(picture_of(*map), (picture{".##", "...", "#.."}));
        map->mirror(false);
        map->invert();
        EXPECT_EQ(picture_of(*map), (picture{".##", "###", "#.."}));
        // The source is always 8 bits deep, so the copy converts as well. Of the two columns
        // taken, the second would land in column 3 and is lost.
        map->copy_rect(*map_of(8, {"#..", "#.#"}), {1, 0, 2, 1}, {2, 0});
        EXPECT_EQ(picture_of(*map), (picture{".#.", "##.", "#.."}));
        // assign() needs a map of the same size, whereas assign_from() below fills a map that has
        // none yet.
        EXPECT_THROW(map->assign(*map_of(bits, {"#"})), invalid_argument);

        // The bits that pad a row are no values.
        map->fill(1);
        EXPECT_TRUE(map->is_full());
        map->assign(*map_of(4, {"...", "...", "..."}));
        EXPECT_FALSE(map->any_nonzero() || map->is_full());
        EXPECT_EQ(map->bounds(), map->extents());
    }
}

TEST(intensity_map, measures_and_stretches_its_values) {
    intensity_map32 map, copy;
    map.allocate(2, 2);
    // A map of zeros has no range to stretch and stays as it is.
    map.normalize();
    EXPECT_FALSE(map.any_nonzero());

    std::ranges::copy(std::vector{0.125f, 0.375f, 0.5f, 0.5f}, map.values().begin());
    // The step is 0.5 - 0.375; the two equal values don't count as a step of 0.
    EXPECT_EQ(map.smallest_step(), 0.125);
    EXPECT_EQ(map.value_range({0.25, 0.25}), (float_range{0.125, 0.5}));
    copy.assign_from(map);
    // The stretch starts from 0, not from the smallest value: 0 to 0.5 becomes 1 to 3, so 0.125
    // turns into 1 + 4 * 0.125 = 1.5. Floats may go above 1.
    copy.normalize({1, 3});
    EXPECT_THAT(copy.values(), ElementsAre(1.5, 2.5, 3, 3));

    intensity_map4 coarse;
    coarse.allocate(3, 1);
    coarse.fill(0.2f);
    // Too large a value is held to 15, the F in the first byte. The fill wrote 0.2 * 15 = 3 and
    // left the unused half byte and the padding at 0.
    coarse.set(1, 0, 7);
    EXPECT_THAT(coarse.data(), ElementsAre(0x3F, 0x30, 0, 0));
}

}  // namespace
}  // namespace quorin
