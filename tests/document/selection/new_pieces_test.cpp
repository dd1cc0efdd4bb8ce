// New floating pieces: pasted text, pictures and heightfields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/selection/paste_source.h"
#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "foundation/tags/root_tag.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "heightfield/merge_function.h"
#include "selected_ground.h"
#include "support/throws_text.h"

using namespace quorin;
using namespace mesaform;
using namespace test;
using testing::Each;
using testing::FloatNear;

namespace {

// Every system made here has its corner at (500000, 4000000), so two systems with different
// spacings cover ground from the same point, and the spacing alone decides how their pixels
// correspond. One raw unit is elevation_scale metres.
template <class System = local_hf_coordsys>
System system_of(int_size size, double spacing, double elevation_scale = 1) {
    System system;
    system.set_raster_size(size);
    system.set_geotransform({500000, spacing, 0, 4000000, 0, spacing});
    // The mapping is switched on first because the next statement writes through the pointer that
    // elevation() returns.
    system.enable_elevation_mapping(true);
    *system.elevation() = {elevation_scale, 0, measurement::meter()};
    return system;
}

// The argument more says that a sibling follows, and last closes the level. That is all that nests
// the tags: format and data are siblings of extents because extents was written with more.
root_tag tree_of(const heightfield& grid) {
    using enum tag_position;
    // The tree gets its size up front: the posts plus 1000 bytes for the tags around them.
    root_tag tree(grid.elevations().size_bytes() + 1000);
    tree.begin(tag_mode::writing);
    tree.write_branch("header", more);
    tree.write_int32("version", 0, last);
    tree.write_branch("body", last);
    tree.write_branch("heixels", last);
    tree.write_branch("extents", more);
    tree.write_int32("width", grid.width(), more);
    tree.write_int32("breadth", grid.breadth(), last);
    tree.write_branch("format", more);
    tree.write_int32("depth", 32, more);
    tree.write_int32("fp", 1, last);
    // The floats go in as raw bytes, row after row. The copy does not check its destination, so
    // the reserved size must be the byte size of the posts.
    std::ranges::copy(std::as_bytes(grid.elevations()),
                      tree.reserve("data", last, grid.elevations().size_bytes()).begin());
    tree.end();
    return tree;
}

// Negative elevations are transparent.
struct pasted_grid : paste_source {
    pasted_grid(const heightfield& posts, const heightfield_coordsys& system) : posts(posts), system(system) {}

    int_size paste_size() const override { return posts.size(); }
    const heightfield_coordsys& paste_coordsys() const override { return system; }
    void read_paste_row(int row, std::span<float> elevations, std::span<float> alphas) const override {
        std::ranges::copy(posts.row(row), elevations.begin());
        // Alphas are computed from the row just copied, so the copy comes first. The bool turns
        // into 1 or 0: an elevation of 0 is opaque and -1 is transparent.
        std::ranges::transform(elevations, alphas.begin(), [](float elevation) { return elevation >= 0; });
    }

    // Both members are references, so the grid and the system must outlive the paste source. The
    // tests pass it as a temporary made from their own locals.
    const heightfield& posts;
    const heightfield_coordsys& system;
};

class new_pieces : public testing::Test, public selected_ground {
protected:
    // An elevation tells where its post came from: 7010 is 5000 + 10 + 100 * 20, the post at x 10,
    // z 20. With 40 columns, no two posts share a value.
    new_pieces() : selected_ground(40, 30, [](int x, int z) { return 5000 + x + 100 * z; }) {}
};

TEST_F(new_pieces, text_is_centred_and_clamped_only_when_it_lands) {
    dib text(10, 6, 8, row_order::bottom_up);
    text.picture_row(0)[0] = 255;
    text.picture_row(0)[1] = 2;
    selection.float_from_bitmap(text, {20, 20}, 9000);
    // Half the size is taken off the given centre: 20 - 10 / 2 = 15 and 20 - 6 / 2 = 17. The 8-bit
    // pixels widen to 16 bits by a factor of 257, so 2 becomes 514 and 255 becomes full.
    EXPECT_EQ(selection.float_offset(), (int_point{15, 17}));
    EXPECT_THAT(selection.row(0).first(3), testing::ElementsAre(full, 514, 0));

    // The limit drops only after the text floats at 9000. The full pixel at the piece's corner
    // lands on (15, 17), where merging has to cut it to 8000.
    ground.set_limits({0, 8000});
    selection.defloat_into(merge_mode::replace);
    EXPECT_EQ(ground.elevation(15, 17), 8000);
}

TEST_F(new_pieces, a_failed_paste_leaves_the_old_piece) {
    const grid source({{9000, 2}});
    mask_map16 given;
    set_values(given, {{full, 0}});
    selection.float_from_heightfield(source, given, {5, 5});

    EXPECT_THROW(selection.float_from_heightfield(heightfield(), given, {}), range_error);
    // At this spacing the two posts would lie 32767 document pixels apart, far more than the paste
    // accepts.
    const auto coarse = system_of(source.size(), 32767);
    EXPECT_THAT([&] { selection.float_from_tag_tree(tree_of(source), {}, system_of(ground.size(), 1), &coarse); },
                throws_text<general_error>("pasting too large"));
    // Posts, mask and offset are all still those of the first paste. Its 2 x 1 piece around (5, 5)
    // starts at 5 - 2 / 2 = 4 and 5 - 1 / 2 = 5, in whole numbers.
    EXPECT_EQ(piece(), (rows{{9000, 2}}));
    EXPECT_EQ(picture_of(selection), picture{"#."});
    EXPECT_EQ(selection.float_offset(), (int_point{4, 5}));
}

TEST_F(new_pieces, a_georeferenced_paste_takes_the_spacing_and_units_of_the_document) {
    const grid source(101, 11, [](int, int) { return 5000; });
    const auto pasted = system_of(source.size(), 20, 3);
    selection.float_from_tag_tree(tree_of(source), {0, 0}, system_of(ground.size(), 10), &pasted);
    // 101 posts have 100 gaps of 20, which make 200 gaps of 10 and so 201 posts; likewise 11
    // become 21. The offset is 0 - 201 / 2 = -100, and the elevations are 5000 * 3 = 15000.
    EXPECT_EQ(selection.size(), (int_size{201, 21}));
    EXPECT_EQ(selection.float_offset(), (int_point{-100, -10}));
    EXPECT_TRUE(selection.is_full());
    EXPECT_THAT(selection.linked_heightfield().elevations(), Each(FloatNear(15000, 1)));

    // For a document with a plain raster system the pasted spacing and scale are ignored, and the
    // posts arrive as they were.
    selection.float_from_tag_tree(tree_of(source), {0, 0}, raster_hf_coordsys(), &pasted);
    EXPECT_EQ(piece(), rows_of(source));
}

TEST_F(new_pieces, a_shrinking_positioned_paste_averages_the_opaque_pixels) {
    const grid source({{1, 3, -1, 8, -1, -1, 5000}, {5, 7, -1, 6, -1, -1, 7000}});
    const auto system = system_of(source.size(), 1, 2);
    const auto document = system_of(ground.size(), 2);
    selection.float_reprojected(document, pasted_grid(source, system), {3, 4}, {0, 0}, {5, 1});
    // Each pixel covers 2 x 2 source pixels and doubles their elevation. The first is (1 + 3 + 5 +
    // 7) / 4 * 2 = 8; the second averages only 8 and 6, giving 14. The fourth lies half beyond the
    // source's last column, which halves its mask, while transparent pixels inside the source do
    // not lower the second one's.
    EXPECT_EQ(piece(), (rows{{8, 14, 0, 12000, 0}}));
    EXPECT_EQ(values_of(selection), (mask_rows{{full, full, 0, 32768, 0}}));
    EXPECT_EQ(selection.float_offset(), (int_point{3, 4}));

    selection.float_reprojected(document, pasted_grid(source, system), {}, {9, 9}, source.size());
    // When the size asked for is the source's own, the row comes out post for post with only the
    // scale of 2 applied, even to transparent posts: -1 becomes -2.
    EXPECT_EQ(piece()[0], (std::vector<float>{2, 6, -2, 16, -2, -2, 10000}));
    EXPECT_EQ(picture_of(selection)[0], "##.#..#");
}

TEST_F(new_pieces, an_enlarging_positioned_paste_fades_at_the_edge_without_a_trench_on_any_number_of_threads) {
    const grid source(8, 8, [](int x, int) { return 100 + 10 * x; });
    const auto system = system_of<dem_coordsys>(source.size(), 40);
    const auto document = system_of<dem_coordsys>(ground.size(), 10);
    std::vector<rows> results;
    for (const int strips : {1, 5}) {
        // The forced count lasts until the end of the loop body, so it covers the paste below. The
        // two results are compared exactly, not within a tolerance.
        const forced_strip_count forced(strips);
        selection.float_reprojected(document, pasted_grid(source, system), {}, {0, 2}, {32, 28});
        results.push_back(piece());
    }
    EXPECT_EQ(results[0], results[1]);
    // Column 16 falls midway between source columns 3 and 4, which hold 130 and 140.
    EXPECT_NEAR(piece()[14][16], 135, 0.01);
    EXPECT_EQ(selection.get_value(16, 14), full);

    // On the edge, the two pixels inside weigh 23 / 48 and 1 / 48.
    EXPECT_NEAR(piece()[14][0], 100 + 10 / 24.0, 0.01);
    // The weights inside add up to 24 / 48, which is the mask. The elevation is divided by that
    // same sum, (23 * 100 + 110) / 24 = 100.42; without the division it would sink to about 50.
    EXPECT_NEAR(selection.get(0, 14), 0.5, 0.001);
}

TEST_F(new_pieces, resizing_keeps_the_centre_and_the_source_of_a_float_in_place) {
    select({10, 20, 11, 21});
    selection.float_in_place();
    selection.move_float_offset({5, 1});
    selection.float_resized(4, 2, 0, 101, scaling_mode::nearest);
    // The range 0 to 101 is as wide as the piece's own, 7010 to 7111, and the elevations stay
    // where they are.
    EXPECT_EQ(piece(), (rows{{7010, 7010, 7011, 7011}, {7110, 7110, 7111, 7111}}));
    EXPECT_EQ(selection.float_offset(), (int_point{13, 20}));

    selection.float_resized(2, 2, 6000, 6202, scaling_mode::nearest);
    // The span of 101 is stretched to 202, so differences double: 7011 lies 1 above the lowest
    // post and becomes 6002, and 7110 becomes 6200.
    EXPECT_EQ(piece(), (rows{{6000, 6002}, {6200, 6202}}));
}

TEST_F(new_pieces, a_quarter_turn_keeps_the_centre) {
    select({10, 20, 12, 20});
    selection.rotate_into_floating(90, 1);
    EXPECT_EQ(piece(), (rows{{7010}, {7011}, {7012}}));
    // The middle post stays at (11, 20): the row began one post to its left, and the column begins
    // one post above it.
    EXPECT_EQ(selection.float_offset(), (int_point{11, 19}));

    selection.rotate_into_floating(90, 1);
    EXPECT_EQ(piece(), (rows{{7012, 7011, 7010}}));
    EXPECT_EQ(selection.float_offset(), (int_point{10, 20}));
}

TEST_F(new_pieces, turning_keeps_a_hard_mask_hard_and_a_soft_one_soft) {
    for (const bool hard : {true, false}) {
        selection.clear();
        select({5, 5, 24, 24});
        std::ranges::replace(selection.values(), full, 40000);
        // Hard means one value throughout, not necessarily full. A single pixel of 39999 is enough
        // to make the mask soft, and uniform_value() is then 0.
        if (!hard) selection.set_value(15, 15, 39999);

        std::vector<float> fractions;
        progress_reporter progress([&](float fraction) { fractions.push_back(fraction); });
        selection.rotate_into_floating(30, 3, &progress);
        EXPECT_EQ(selection.uniform_value(), hard ? 40000 : 0);
        // The selected square has 20 x 20 = 400 pixels, so this bound leaves room for what the
        // turns lose at the edges.
        EXPECT_GT(selection.count_nonzero(), 320u);
        EXPECT_EQ(selection.size(), selection.linked_heightfield().size());
        EXPECT_TRUE(std::ranges::is_sorted(fractions));
    }
}

}  // namespace
