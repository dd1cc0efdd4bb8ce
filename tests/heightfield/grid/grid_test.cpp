// The grid: setters, the ranges of its slabs, and its listeners.
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/plugin/raster_records.h"
#include "foundation/system/strips.h"
#include "heightfield/display_names.h"
#include "heightfield/grid/report.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/grid/written_ranges.h"
#include "heightfield/plugin_records.h"
#include "heightfield/surface/normals.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::rows;
using test::rows_of;
using testing::ElementsAre;
using testing::HasSubstr;

// Each setter writes one post outside the work area (column 0) and one inside it (column 1), so a
// single row of the table shows whether the work area is obeyed, which limits clamp the value and
// whether the known maximum follows.
TEST(heightfield, setters_differ_in_work_area_limits_and_widening) {
    struct setter {
        void (*write)(heightfield&, int column);
        bool skips;
        float stored;
        bool widens;
    };
    // The starting height is 10, and the inputs are picked so that the limits tell the setters
    // apart. Blending half way to 5000 gives 2505, cut to the edit limit 100, while a quarter of
    // the way to 50 gives 10 + 0.25 * 40 = 20. Adding 200 gives 210, past the edit limits but
    // within 4096; the edit form turns 10 + 95 = 105 into 100.
    const setter setters[] = {
        {[](heightfield& g, int x) { g.set_elevation(x, 0, 5000); }, false, 4096, false},
        {[](heightfield& g, int x) { g.set_elevation_raw(x, 0, 5000); }, false, 5000, false},
        {[](heightfield& g, int x) { g.set_elevation_clipped(x, 0, 5000); }, true, 4096, true},
        {[](heightfield& g, int x) { g.set_elevation_edit(x, 0, 5000); }, true, 100, true},
        {[](heightfield& g, int x) { g.blend_elevation(x, 0, 0.5, 5000); }, true, 100, true},
        {[](heightfield& g, int x) { g.blend_elevation(x, 0, 0.25, 50); }, true, 20, true},
        {[](heightfield& g, int x) { g.store_clamped(g.post(x, 0), 5000); }, false, 4096, true},
        {[](heightfield& g, int x) { g.add_to_post(g.post(x, 0), 200); }, false, 210, true},
        {[](heightfield& g, int x) { g.clamp_to_eelev_range(g.post(x, 0), 5000); }, false, 100, true},
        {[](heightfield& g, int x) { g.add_to_post_edit(g.post(x, 0), 95); }, false, 100, true},
    };
    for (const setter& s : setters) {
        // The trace is the index in the table, which works because s is a reference into the
        // array; a copy would make the subtraction meaningless.
        SCOPED_TRACE(&s - setters);
        test::grid grid(rows{{10, 10}});
        grid.set_edit_limits({-100, 100});
        grid.set_work_area({1, 0, 1, 0});
        s.write(grid, 0);
        s.write(grid, 1);
        EXPECT_EQ(rows_of(grid), (rows{{s.skips ? 10 : s.stored, s.stored}}));
        // A setter that does not widen leaves the maximum at 10 although a higher post is now
        // stored, so its caller has to update the range afterwards.
        EXPECT_EQ(grid.current_max(), s.widens ? s.stored : 10);
    }
}

TEST(heightfield, updates_only_the_touched_slabs_and_then_tells_its_listeners) {
    heightfield grid(300, 200);
    // Slabs are 128 posts on a side and the last ones are cut short: 300 columns need 3 and 200
    // rows need 2. Rectangles include their right and bottom edges, hence 299 and 199.
    EXPECT_EQ(grid.slab_counts(), (int_size{3, 2}));
    EXPECT_EQ(grid.slab_rect(2, 1), (int_rect{256, 128, 299, 199}));
    grid.set_elevation(299, 199, -7);
    grid.update_range_quietly();

    // Columns 130 to 140 and rows 10 to 20 lie wholly in the second slab of the first row, index
    // 1.
    const int_rect changed{130, 10, 140, 20};
    test::event_recorder events(grid);
    events.on_event = [&](int code, void* param) {
        // The comparison binds tighter than the conditional, so param is read as a rectangle only
        // for area_changed; for the other event it must be the grid itself.
        EXPECT_TRUE(code == event_code(heightfield_event::area_changed) ? *static_cast<int_rect*>(param) == changed
                                                                        : param == &grid);
    };
    // This post is outside the changed rectangle but in the same slab, which is rescanned whole,
    // so the 9 is found.
    grid.set_elevation(255, 127, 9);
    // Slab 0 is not touched by the update, so its 50 stays out of the grid's range. That the final
    // maximum is 9 shows that other slabs are not rescanned.
    grid.set_elevation(0, 0, 50);
    grid.update_range(changed);
    EXPECT_EQ(events.codes, test::codes_of(heightfield_event::area_changed, heightfield_event::changed));
    EXPECT_EQ(grid.slabs().get(1), (float_range{0, 9}));
    // Slab (2, 1) has index 1 * 3 + 2 = 5 and keeps the -7 found by the earlier quiet update,
    // which still counts in the grid's minimum.
    EXPECT_EQ(grid.slabs().get(5), (float_range{-7, 0}));
    EXPECT_EQ(grid.range(), (float_range{-7, 9}));
}

TEST(heightfield, ranges_match_a_plain_scan_and_pass_over_nan) {
    const forced_strip_count strips(3);
    // Every seventh column is NaN. The size leaves the last slab, (2, 3), only 13 columns by 6
    // rows, so short rows are scanned as well as full ones of 128.
    test::grid grid(269, 390, [](int x, int z) { return x % 7 == 3 ? NAN : test::rough(x, z); });
    for (const int_point slab : {int_point{0, 0}, {1, 2}, {2, 3}}) {
        const int_rect area = grid.slab_rect(slab.x, slab.y);
        float_range expected{1000, -1000};
        for (int z = area.top; z <= area.bottom; ++z) {
            // fmin and fmax return the other operand when one is NaN, which makes this plain loop
            // pass over NaN too.
            for (float e : grid.row(z, area)) expected = {std::fmin(expected.min, e), std::fmax(expected.max, e)};
        }
        EXPECT_EQ(grid.slab_range(slab.x, slab.y), expected);
        EXPECT_EQ(grid.elevation_range(area), expected);
    }
    // A rectangle wholly off the grid and a grid without posts both give no range, so callers must
    // test the result before they dereference it.
    EXPECT_FALSE(grid.elevation_range(int_rect{400, 0, 500, 5}));
    EXPECT_FALSE(heightfield().elevation_range());
}

// Equal extremes differ only where they are zeros of both signs; the scan keeps the first one that it meets, post
// after post along the rows. Here the first zero of the second row is the one that a scan in lanes of four, or of
// eight, meets last.
TEST(heightfield, ranges_keep_the_first_of_equal_zeros) {
    // The two zeros compare equal as floats, so only their bits can show which one was kept.
    const auto bits = [](float_range range) {
        return std::pair{std::bit_cast<std::uint32_t>(range.min), std::bit_cast<std::uint32_t>(range.max)};
    };
    // With 1 around them the zeros are the minimum, and with -1 the maximum, so both ends of the
    // range are covered.
    for (const float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        std::vector<float> zeros(40, sign);
        zeros[9] = -0.0f * sign;
        zeros[12] = 0.0f * sign;
        zeros[20] = -0.0f * sign;
        zeros[33] = -0.0f * sign;
        const test::grid grid(rows{std::vector<float>(40, sign), zeros});

        const auto scanned_from = [&](float_range seen) {
            for (int z = 0; z < grid.breadth(); ++z) {
                for (const float post : grid.row(z)) {
                    // The strict comparison is what keeps the first zero: a later zero of either
                    // sign is not less than it.
                    if (post < seen.min) seen.min = post;
                    if (post > seen.max) seen.max = post;
                }
            }
            return seen;
        };
        EXPECT_EQ(bits(grid.range()), bits(scanned_from(slab_ranges::nothing_seen)));
        EXPECT_EQ(bits(grid.slab_range(0, 0)), bits(scanned_from(slab_ranges::nothing_seen)));
        EXPECT_EQ(bits(*grid.elevation_range(grid.extents())), bits(scanned_from({sign, sign})));
    }
}

// The range of the grid is widened by the slabs' pairs in the order of their index, so of equal zeros it keeps the one
// of the first slab, even where a zero of the other sign comes earlier along the rows in a later slab; a rectangle's
// range is scanned along the rows from its top-left post. Rows handed to written_ranges, here over a range that
// nothing has updated, end the same.
TEST(heightfield, the_grid_takes_its_zero_from_the_first_slab_and_a_rectangle_from_the_first_row) {
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    for (const float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        test::grid grid(256, 2, [&](int, int) { return sign; });
        const float in_slab_0 = 0.0f * sign;   // second row, fourth column
        const float in_slab_1 = -0.0f * sign;  // first row, in the second slab
        grid.post(3, 1) = in_slab_0;
        grid.post(200, 0) = in_slab_1;

        // The written rows must go first, while the range is still out of date;
        // update_range_quietly then starts from a range that is already right.
        for (const bool by_rows : {true, false}) {
            SCOPED_TRACE(by_rows ? "written rows" : "update_range");
            if (by_rows) {
                written_ranges found(grid, grid.extents());
                for (int z = 0; z < grid.breadth(); ++z) found.row_written(z);
                found.finish();
            } else {
                grid.update_range_quietly();
            }
            EXPECT_EQ(test::slabs_unlike_a_scan(grid), "");
            const float grid_end = sign > 0 ? grid.range().min : grid.range().max;
            EXPECT_EQ(bits(grid_end), bits(in_slab_0));
            const float_range scanned = *grid.elevation_range(grid.extents());
            EXPECT_EQ(bits(sign > 0 ? scanned.min : scanned.max), bits(in_slab_1));
        }
    }
}

TEST(heightfield, says_goodbye_to_its_listeners) {
    struct : listener {
        int last = 0;
        void on_notify(int code, void*) override { last = code; }
    } watcher;
    // The temporary grid dies at the end of this statement, so the listener has its last event
    // before the next line reads it. The watcher is declared first and outlives the grid.
    heightfield().add_listener(&watcher);
    EXPECT_EQ(watcher.last, event_code(heightfield_event::destroyed));
}

TEST(heightfield, the_working_rectangle_follows_the_selection_but_not_the_work_area) {
    test::grid grid(4, 2, test::rough);
    grid.set_work_area({0, 0, 0, 0});
    // The corners may come in the wrong order: they are sorted to columns 2 to 9 and rows -5 to 1,
    // then cut to the 4 by 2 grid. The work area of one post has no effect.
    EXPECT_EQ(grid.work_rect(int_rect{9, 1, 2, -5}), (int_rect{2, 0, 3, 1}));
    // A selection in which no post has weight counts as no selection, so the whole grid is the
    // working rectangle.
    grid.select({{0, 0, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(grid.work_rect(), grid.extents());
    grid.select({{0, 0, 0, 0}, {0, 1, 1, 0}});
    EXPECT_EQ(grid.work_rect(), (int_rect{1, 1, 2, 1}));
    // Row 0 does not meet the selected posts in row 1, so there is no rectangle at all rather than
    // an empty one.
    EXPECT_FALSE(grid.work_rect(int_rect{0, 0, 3, 0}));
}

TEST(heightfield, finds_a_uniform_border) {
    test::grid grid({{2, 2, 2}, {2, 9, 2}, {2, 2, 2}});
    EXPECT_EQ(grid.uniform_border_level(), 2);
    // Post (2, 1) is on the right edge, so one odd post is enough to lose the level; the 9 in the
    // middle did not matter.
    grid.set_elevation(2, 1, 3);
    EXPECT_FALSE(grid.uniform_border_level());
}

TEST(heightfield, describes_itself_to_plug_ins_and_coordinate_systems) {
    test::grid grid(rows{{-1, 2, 5}});
    grid.set_edit_limits({-3, 4});
    grid.set_work_area({1, 0, 2, 0});
    MSF_HF_INFO info{};
    MSF_HF_LIMITS limits{};
    get_raster_record(grid, info);
    get_limits_record(grid, limits);
    // FieldsAre matches by the order of declaration, so a field added or moved in the record
    // breaks this line. The 12 equals three posts of 4 bytes.
    EXPECT_THAT(info, testing::FieldsAre(-1, 5, 3, 1, 4, 12, testing::_, ElementsAre(4, 0, 1, 1)));
    EXPECT_THAT(limits, testing::FieldsAre(-4096, 4096, -3, 4, 1, 0, 2, 0, 1, testing::_));
    EXPECT_EQ(raster_size_callback(grid), (int_size{3, 2}));
}

TEST(row_writer, obeys_each_of_its_rules) {
    // By default the weight 0 post is still clamped, from 70 to 50, whereas selected_posts leaves
    // it at 70. The third post blends by 13107 / 65535 = 0.2, from 0 to 20. With edit limits and
    // the work area, columns 0 and 3 keep 1e9 and 0, and 70 becomes 30.
    const std::pair<write_rules, std::vector<float>> cases[] = {
        {{}, {50, 50, 20, 50}},
        {{.selection = weighting::selected_posts}, {50, 70, 20, 50}},
        {{.selection = weighting::ignored, .clamp = clamping::none}, {100, 100, 100, 100}},
        {{.clamp = clamping::edit_limits, .inside_work_area = true}, {1e9, 30, 20, 0}},
    };
    for (const auto& [rules, expected] : cases) {
        test::grid grid(rows{{1e9, 70, 0, 0}});
        grid.select({{65535, 0, 13107, 65535}});
        grid.set_limits({0, 50});
        grid.set_edit_limits({0, 30});
        grid.set_work_area({1, 0, 2, 0});
        const row_writer writer(grid, rules);
        // Six values from column -1 overhang the row of four at both ends, and the next call names
        // a row below the grid; the parts outside must be dropped.
        writer.write(0, -1, std::vector<float>(6, 100));
        writer.write(1, 0, std::vector<float>(4, 100));
        EXPECT_EQ(rows_of(grid).front(), expected);
    }
}

TEST(row_writer, transforms_a_rectangle_on_several_threads) {
    const forced_strip_count strips(2);
    test::grid grid({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    row_writer(grid).transform({1, 1, 2, 2}, nullptr, [](float old) { return -old; });
    EXPECT_EQ(rows_of(grid), (rows{{1, 2, 3}, {4, -5, -6}, {7, -8, -9}}));
}

TEST(heightfield_report, measures_volume_area_and_memory) {
    // The four posts average 4, which is 1 above the lowest post, over a single face of area 1.
    EXPECT_DOUBLE_EQ(volume(test::grid({{3, 3}, {3, 7}})), 1);
    // One triangle is flat, with area 0.5. The other has three sides of length sqrt(2), so its
    // area is sqrt(3) / 2.
    EXPECT_NEAR(surface_area(test::grid({{0, 0}, {0, 1}})), 0.5 + std::sqrt(3.0) / 2, 1e-12);
    EXPECT_EQ(surface_area(heightfield(1, 5)), 0);

    heightfield grid(256, 256);
    EXPECT_EQ(memory_usage(grid), 267780u);
    // The size passed in replaces the grid's own: 40000 * 40000 * 4 bytes does not fit in 32 bits,
    // so the product must be formed in a wider type.
    EXPECT_EQ(memory_usage(grid, memory_kind::elevations, 40000, 40000), 6400000000u);
    build_normals_cache(grid, {0, 0, 10, 6}, 2);
    EXPECT_EQ(memory_usage(grid, memory_kind::normals_cache), 5u * 3 * 12);
}

TEST(heightfield_report, lists_everything_in_order) {
    // 1025 columns bring out the thousands separators, and 1025 * 3 * 4 = 12300 bytes is the 12.01
    // K of the report.
    test::grid grid(1025, 3, [](int, int) { return 12.5f; });
    grid.set_work_area({1, 0, 4, 1});
    std::string text = "Before\r\n";
    describe(grid, text);
    EXPECT_THAT(text, testing::StartsWith(
                          "Before\r\nSize:\t1,025 x 3 vertices\r\n\t1,024 x 2 faces\r\n"
                          "Physical span:\tFlat at 12.5 px\r\nMax. polygons:\t4,096\r\nVolume:\t0 cubic pixels\r\n"
                          "Approx. surface area:\t2,048 square pixels\r\n"
                          "Min. elevation:\t -4,096 px\r\nMax. elevation:\t 4,096 px\r\n"
                          "Min. editing elevation:\t -4,096 px\r\nMax. editing elevation:\t 4,096 px\r\n"
                          "Has work area:\tTRUE\r\n    Position:\t1, 0\r\n    Size:\t4 x 2 pixels\r\n"
                          "Memory usage:\r\n    Elevations:\t12.01 K\r\n    Slabs:\t88"));

    // The clipped setter widens the range by itself, so no update is needed before the second
    // report, which is appended to the first.
    grid.set_elevation_clipped(1, 0, 2000.25);
    describe(grid, text);
    EXPECT_THAT(text, HasSubstr("Physical span:\t12.5 to 2,000.25 px\r\n"));
    EXPECT_STREQ(wireframe_style_name(3), "Point cloud");
    EXPECT_THROW(lighting_quality_name(5), enum_error);
}

}  // namespace
}  // namespace quorin
