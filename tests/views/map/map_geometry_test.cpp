// What can be worked out without a window: coordinates, zoom steps, gridlines and the marquee's outline.
#include "views/map/map_geometry.h"

#include <gtest/gtest.h>

#include "document/selection/hf_selection.h"
#include "foundation/drawing/dib.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/gridline_settings.h"
#include "support/grids.h"
#include "views/map/overlays/hf_sel_marquee.h"
#include "views/map/overlays/map_gridlines.h"

namespace {

using namespace mesaform;
using quorin::FPoint;
using quorin::int_point;
using quorin::int_rect;
using texts = std::vector<std::string>;

TEST(map_geometry, converts_between_pixels_and_heixels) {
    const quorin::heightfield hf(100, 50);
    const map_geometry plain(hf, {200, 200});
    EXPECT_TRUE(plain.pane_to_heixel({0, 0}).inside);
    // Grid points lie half a heixel in, so pane position 0 becomes -0.5, which is outside the grid
    // though inside heixel 0.
    EXPECT_FALSE(plain.pane_to_grid({0, 0}).inside);
    EXPECT_EQ(plain.pane_to_grid({1, 1}).point, (FPoint{0.5f, 0.5f}));
    EXPECT_EQ(plain.pane_to_centred({10, 5}).point, (FPoint{-40, 20}));
    EXPECT_EQ(plain.grid_to_pane_clamped({150, -9}), (int_point{99, 0}));

    // A pan of -10 puts the first row ten pixels down. At 4:1, cell 3 then starts 3 × 4 = 12
    // across and 22 down, and its centre is two pixels further each way.
    const map_geometry close(hf, {200, 200}, {4, 1}, {0, -10});
    EXPECT_EQ(close.grid_to_pane({3, 3}), (int_point{12, 22}));
    EXPECT_EQ(close.grid_point_to_pane({3, 3}), (int_point{14, 24}));
    EXPECT_EQ(close.pane_to_grid_checked({15, 22}).point, (int_point{3, 3}));
    EXPECT_EQ(close.pane_to_heixel({0, 10}).point, (int_point{0, 0}));
    // (9 - 10) / 4 has to round down to -1; truncation would give row 0.
    EXPECT_EQ(close.pane_to_heixel({0, 9}).point, (int_point{0, -1}));  // the sky above the first row
    // The corners are inclusive: 200 / 4 gives columns 0 to 49, and (200 - 10) / 4 = 47.5 leaves
    // row 47 partly in view.
    EXPECT_EQ(close.visible_grid_rect(close.pane_bounds()), (int_rect{0, 0, 49, 47}));
    EXPECT_FALSE(close.visible_grid_rect({0, 0, 200, 10}).has_cells());

    EXPECT_EQ(map_geometry(hf, {}, {1, 3}).pane_to_heixel({5, 5}).point, (int_point{15, 15}));
}

TEST(map_zoom, steps_through_the_levels) {
    const struct {
        map_zoom from;
        // Large steps go from 8 to 12 or 5, small ones to 9 or 7. Below 1:1 the step changes the
        // denominator, as from 1:2 to 1:3.
        bool large;
        map_zoom in, out;
    } cases[] = {
        {{1, 1}, true, {2, 1}, {1, 2}},    {{1, 2}, true, {1, 1}, {1, 3}},    {{2, 1}, true, {3, 1}, {1, 1}},
        {{3, 1}, true, {4, 1}, {2, 1}},    {{8, 1}, false, {9, 1}, {7, 1}},   {{8, 1}, true, {12, 1}, {5, 1}},
        {{18, 1}, true, {27, 1}, {12, 1}}, {{19, 1}, true, {32, 1}, {13, 1}}, {{27, 1}, true, {32, 1}, {18, 1}},
        {{31, 1}, true, {32, 1}, {20, 1}},
    };
    for (const auto& [from, large, in, out] : cases) {
        EXPECT_EQ(from.zoomed_in(large), in) << from.text();
        EXPECT_EQ(from.zoomed_out(large), out) << from.text();
    }
    EXPECT_EQ((map_zoom{1, 3}).text(), "33%");
    EXPECT_EQ((map_zoom{32, 1}).text(), "3,200%");
}

struct gridline_layout : ::testing::Test {
    quorin::heightfield hf{257, 201};
    quorin::local_hf_coordsys cs;
    quorin::gridline_settings settings;

    gridline_layout() {
        cs.set_raster_size(hf.size());
        // One heixel is 10 m and rows run south, so column c lies at 12000 + 10c and row r at 5000
        // - 10r.
        cs.set_geotransform({12000, 10, 0, 5000, 0, -10});
        cs.prepare();
    }

    // Such as "100: 100 px".
    texts lines(std::vector<gridline> map_gridlines::*axis, map_zoom zoom = {}) {
        const map_gridlines all(settings, cs, map_geometry(hf, {300, 300}, zoom));
        texts listed;
        for (const gridline& line : all.*axis) {
            listed.push_back(std::to_string(std::lround(line.position)) + ": " + line.caption);
        }
        return listed;
    }
};

TEST_F(gridline_layout, takes_the_first_multiple_that_leaves_room) {
    EXPECT_EQ(lines(&map_gridlines::columns), (texts{"0: 0 px", "100: 100 px", "200: 200 px"}));
    EXPECT_EQ(lines(&map_gridlines::rows), (texts{"0: 0 px", "100: 100 px"}));
    EXPECT_EQ(lines(&map_gridlines::rows, {2, 1}), (texts{"0: 0 px", "50: 50 px", "100: 100 px", "150: 150 px"}));
}

TEST_F(gridline_layout, counts_from_the_origin_and_northings_fall_towards_the_south) {
    settings.spacings = {"1000 m"};
    settings.origin_x = "13500 m";
    settings.thousands_separator = true;
    // (13500 - 12000) / 10 puts the origin at column 150, and 1000 m is 100 heixels, so its
    // neighbours are 50 and 250.
    EXPECT_EQ(lines(&map_gridlines::columns), (texts{"50: 12,500 m", "150: 13,500 m", "250: 14,500 m"}));
    EXPECT_EQ(lines(&map_gridlines::rows), (texts{"0: 5,000 m", "100: 4,000 m"}));
}

TEST_F(gridline_layout, skips_spacings_that_are_of_no_use) {
    settings.spacings = {"0 px", "-10 px", "wide", "0.0000001 px"};
    EXPECT_EQ(lines(&map_gridlines::columns), texts{});
    // A usable spacing after four bad ones still counts; its next multiple, 240, is past the 201
    // rows.
    settings.spacings.push_back("120 px");
    EXPECT_EQ(lines(&map_gridlines::rows), (texts{"0: 0 px", "120: 120 px"}));
}

// The marquee is given the selection once and follows its later changes, so hf, selection and
// marquee must be declared in this order.
struct marquee_outline : ::testing::Test {
    quorin::heightfield hf{20, 5};
    hf_selection selection{hf};
    hf_sel_marquee marquee{selection};

    marquee_outline() { selection.reset_to_heightfield(); }

    // '#' for a light pixel of the outline, 'o' for a dark one.
    texts drawn(quorin::int_size size, int_point pan = {}) {
        quorin::dib picture(size.width, size.height);
        // Pure red is neither colour of the outline, so an untouched pixel can be told from a
        // light or a dark one.
        picture.fill({255, 0, 0});
        marquee.mark_for_recompute();
        marquee.recompute(map_geometry(hf, size, {}, pan));
        marquee.draw(picture, picture.bounds());

        texts rows(size.height);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const quorin::packed_color pixel = picture.get_pixel24(x, y);
                rows[y] += pixel.green ? '#' : pixel.red ? '.' : 'o';
            }
        }
        return rows;
    }
};

TEST_F(marquee_outline, marks_where_runs_begin_and_end_and_marches) {
    selection.select_shape({1, 1, 9, 3});
    selection.set_value(12, 2, 1);
    // The outline's far sides fall one past the rectangle, in column 10 and row 4. Dashes are four
    // pixels long and follow x + y: sums 4 to 7 are dark, 8 to 11 light.
    EXPECT_EQ(drawn({14, 5}), (texts{"..............",  //
                                     ".##oooo####...",  //
                                     ".#........o.o.",  //
                                     ".o........o...",  //
                                     ".ooo####oo...."}));
    marquee.advance_phase();
    EXPECT_EQ(drawn({14, 5})[1], ".###oooo###...");
}

TEST_F(marquee_outline, closes_at_the_masks_edge_but_not_at_the_panes) {
    selection.fill_value(65535);
    // Columns 17 to 21 are in view, so the field's end at 20 is drawn at x = 3. The selection runs
    // on past the left and top edges of the pane, which get no line.
    EXPECT_EQ(drawn({5, 4}, {17, 2}), (texts{"...#.", "...o.", "...o.", "#oo.."}));
}

}  // namespace
