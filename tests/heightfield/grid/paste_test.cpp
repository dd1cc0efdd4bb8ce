// Pasting one grid onto another: merges, scales, and the limits.
#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/merge_function.h"
#include "support/grids.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using test::rows;
using test::rows_of;

// Pastes, fills, copies, resizes, crops, pads and assigns small grids, then compares the posts
// with values worked out by hand or with a grid made another way. Grids are built from literal
// rows and read back through rows_of, so an expectation looks like the grid itself. Many tests
// first set limits, a work area or a selection, and the result shows which of them the operation
// heeded. The storage tests also attach an event_recorder or a throwing progress_reporter, to see
// what a listener meets midway and what is left after a failure.
constexpr scaling_mode all_modes[] = {scaling_mode::nearest, scaling_mode::area_average, scaling_mode::filtered};

// Stretches the whole source over the whole of a new grid by replacing, so the rows returned hold
// nothing but what the scaling mode produced.
rows scaled(const rows& source, int width, int breadth, scaling_mode mode) {
    heightfield result(width, breadth);
    paste(result, test::grid(source), whole_grid, whole_grid, merge_mode::replace, mode);
    return rows_of(result);
}

TEST(paste, merges_in_seven_ways) {
    // The position in this table is the number of the merge mode, so reordering either one breaks
    // the test. The columns pair grid and pasted posts as 2 and 3, -2 and 3, 2 and -3, 0 and 0;
    // entry 1 adds them to 5, 1, -1 and 0.
    const rows expected = {{3, 3, -3, 0},  {5, 1, -1, 0}, {-1, -5, 5, 0},     {3, 3, 2, 0},
                           {2, -2, -3, 0}, {0, 3, 2, 0},  {2.5, 0.5, -0.5, 0}};
    for (unsigned index = 0; index < expected.size(); ++index) {
        test::grid grid(rows{{2, -2, 2, 0}});
        paste(grid, test::grid(rows{{3, 3, -3, 0}}), whole_grid, whole_grid, merge_mode(index));
        EXPECT_EQ(rows_of(grid).front(), expected[index]) << index;
        // The pasted post is the first argument and the grid's post the second. The order matters
        // for entry 2, where -2 minus 3 gives -5 and the reverse would give 5.
        EXPECT_EQ(mesaform::get_elevation_merge_function(index).merge(3, -2), expected[index][1]);
    }
    // Valid numbers run from 0 to 6, and both neighbours of that range must throw rather than pick
    // some function.
    EXPECT_THROW(mesaform::get_elevation_merge_function(7), code_error);
    EXPECT_THROW(mesaform::get_elevation_merge_function(merge_mode(-1)), code_error);
}

TEST(paste, scales_in_each_mode) {
    // Each source column fills two target columns. The middle one of the three rows lies equally
    // near both source rows and takes the upper one.
    EXPECT_EQ(scaled({{0, 4}, {8, 12}}, 4, 3, scaling_mode::nearest),
              (rows{{0, 0, 4, 4}, {0, 0, 4, 4}, {8, 8, 12, 12}}));
    // When enlarging, this mode interpolates: target x reads source position x / 2, so 0.5 gives 2
    // and 1 gives 4. Position 1.5 lies past the last post and repeats it.
    EXPECT_EQ(scaled({{0, 4}}, 4, 1, scaling_mode::area_average), (rows{{0, 2, 4, 4}}));
    // The middle column is shared between the two boxes.
    EXPECT_EQ(scaled({{0, 6, 12}, {6, 12, 18}}, 2, 1, scaling_mode::area_average), (rows{{5, 13}}));
    // The B-spline weighs a post by 2/3, and its neighbours by 1/6.
    const rows spread = scaled({{0, 0, 6, 0, 0}}, 10, 1, scaling_mode::filtered);
    // Target column 2 falls on source column 1, a neighbour of the 6, and gets 6 / 6 = 1. Column 4
    // falls on the 6 itself and gets 6 * 2/3 = 4.
    EXPECT_FLOAT_EQ(spread[0][2], 1);
    EXPECT_FLOAT_EQ(spread[0][4], 4);
    // At equal size a paste must leave the posts alone in each mode. Filtering here would flatten
    // the 6 to 4 and raise its neighbours to 1.
    for (const scaling_mode mode : all_modes) EXPECT_EQ(scaled({{0, 6, 0}}, 3, 1, mode), (rows{{0, 6, 0}}));
}

TEST(paste, keeps_to_the_work_area_and_the_limits_but_ignores_the_selection) {
    for (const scaling_mode mode : all_modes) {
        test::grid grid({{1, 1, 1, -5000}, {1, 1, 1, 1}});
        // The one selected post lies outside the work area, so a paste that heeded the selection
        // would change nothing at all.
        grid.select({{1, 0, 0, 0}, {0, 0, 0, 0}});
        grid.set_work_area({2, 0, 3, 0});
        // The source rectangle is the single post 6000, and the target overhangs the grid. Work
        // area and grid cut it to columns 2 and 3 of row 0. There 1 + 6000 is cut to 4096, while
        // -5000 + 6000 gives 1000, which shows that the old post enters the sum unclamped.
        paste(grid, test::grid(rows{{0, 6000}}), int_rect{1, 0, 1, 0}, int_rect{1, 0, 9, 9}, merge_mode::add, mode);
        EXPECT_EQ(rows_of(grid), (rows{{1, 1, 4096, 1000}, {1, 1, 1, 1}}));
    }
}

TEST(paste, onto_itself_gives_what_a_paste_from_a_copy_gives) {
    const forced_strip_count strips(3);
    const auto high = [](int x, int z) { return 5000 + test::rough(x, z); };
    const int_rect from{2, 2, 5, 5};
    // The first three targets overlap the source at the same size, shifted along different
    // directions, so no single copying order would suit them all. The fourth encloses the source
    // and is scaled, and the last one lies beside it.
    for (const int_rect to : {from.translated(1, 0), from.translated(-1, 1), from.translated(1, -2),
                              int_rect{0, 0, 7, 6}, int_rect{6, 0, 8, 8}}) {
        test::grid grid(9, 9, high), expected(9, 9, high);
        // The posts lie around 5000 and their sums around 10000. Under the default limits the sums
        // would be cut to one value, and a wrong post would go unnoticed.
        grid.remove_limits();
        expected.remove_limits();
        // The reference takes its posts from a third grid with the same contents, so nothing
        // written here can be read again as source.
        paste(expected, test::grid(9, 9, high), from, to, merge_mode::add);
        paste(grid, grid, from, to, merge_mode::add);
        EXPECT_EQ(rows_of(grid), rows_of(expected));
    }
}

TEST(paste, block_copies_are_raw_and_fills_are_clamped) {
    test::grid grid(rows{{10, 10, 10}});
    const test::grid source(rows{{1, 9000, 60, 9000}});
    // 13107 is a fifth of 65535, so the middle post takes a fifth of any change, the left one none
    // and the right one all of it.
    grid.select({{0, 13107, 65535}});
    grid.set_work_area({0, 0, 0, 0});
    // Offset -1 drops the first source post and lines up 9000, 60, 9000 with the grid. With the
    // selection applied, the middle becomes 10 + 0.2 * (60 - 10) = 20. The right post gets 9000
    // despite the limits, and the work area, which covers column 0, holds nothing back.
    copy_rect_from(grid, source, source.extents(), {-1, 0}, true);
    EXPECT_EQ(rows_of(grid), (rows{{10, 20, 9000}}));

    grid.set_limits({0, 120});
    // The fill value is cut to 120 before it is blended: 20 + 0.2 * (120 - 20) = 40. Blending 9000
    // first and cutting afterwards would give 120 in the middle too.
    fill(grid, whole_grid, 9000);
    EXPECT_EQ(rows_of(grid), (rows{{10, 40, 120}}));

    // Without the last argument the selection is ignored, so even the unselected left post is
    // overwritten.
    copy_rect_from(grid, source, {1, 0, 2, 0}, {0, 0});
    EXPECT_EQ(rows_of(grid), (rows{{9000, 60, 120}}));
}

TEST(storage, each_change_of_size_sends_its_own_events) {
    const std::vector<int> reshaped = test::codes_of(heightfield_event::changed);
    const std::vector<int> resized = test::codes_of(heightfield_event::area_changed, heightfield_event::changed);
    // Each change is paired with the events expected from it, in order. Allocating is silent,
    // reshaping and assigning report one event, and the changes that resize, crop or pad report
    // the area first.
    const std::pair<void (*)(heightfield&), std::vector<int>> cases[] = {
        {[](heightfield& g) { g.allocate(200, 2); }, {}},
        {[](heightfield& g) { g.reshape(200, 2); }, reshaped},
        {[](heightfield& g) { g.assign(heightfield(200, 2)); }, reshaped},
        {[](heightfield& g) { g.resize(200, 2, true); }, resized},
        {[](heightfield& g) {
             g.crop({1, 1, 2, 2});
         },
         resized},
        {[](heightfield& g) {
             g.pad({200, 9});
         },
         resized},
    };
    for (const auto& [change, codes] : cases) {
        heightfield grid(4, 4);
        // Each change, even the silent one, must drop this work area; the check at the end of the
        // loop relies on it being set here.
        grid.set_work_area({1, 1, 2, 2});
        test::event_recorder events(grid);
        // Listeners are called while the grid still counts as resizing, yet the slabs must already
        // match the new slab counts, since a listener may read them.
        events.on_event = [&](int, void*) {
            EXPECT_TRUE(grid.is_resizing());
            EXPECT_EQ(grid.slabs().size(), grid.slab_counts().cell_count());
        };
        // Resizing to the present size must send nothing, or its events would appear in front of
        // those of the change.
        grid.resize(4, 4);
        change(grid);
        EXPECT_EQ(events.codes, codes);
        EXPECT_FALSE(grid.is_resizing() || grid.has_work_area());
    }
}

TEST(storage, only_the_grids_own_limits_apply) {
    for (const scaling_mode mode : all_modes) {
        test::grid grid(rows{{8000, 8000}});
        grid.set_limits({-9000, 9000});
        // 8000 lies above the default maximum of 4096, so it comes through only if the new storage
        // is filled under the grid's own limits. The same holds for the fill value below, which
        // stops at -9000.
        grid.resize(1, 2, true, mode);
        grid.pad({.width = 2, .breadth = 3, .column_offset = 1, .row_offset = 1, .fill_value = -9500});
        EXPECT_EQ(rows_of(grid), (rows{{-9000, -9000}, {-9000, 8000}, {-9000, 8000}}));
        EXPECT_EQ(grid.range(), (float_range{-9000, 8000}));
    }
}

TEST(storage, cropping_keeps_the_rectangle_and_is_logged) {
    const test::scratch_folder folder;
    command_log().open(pathspec(folder.path("log")), "wb");
    test::grid grid({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Column 3 is outside a grid of three columns. The refused crop must also leave no line in the
    // log, whose first line has to come from the next crop.
    EXPECT_THROW(grid.crop({1, 1, 3, 2}), range_error);
    grid.crop({0, 1, 2, 2});
    // This rectangle counts from the corner of the grid as already cropped: rows 4 5 6 and 7 8 9
    // lose their first column.
    grid.crop({1, 0, 2, 1});
    command_log().close();
    EXPECT_EQ(rows_of(grid), (rows{{5, 6}, {8, 9}}));
    EXPECT_THAT(folder.read("log"), testing::StartsWith("Heightfield cropped to 3 x 2 pixels\r\n"));
}

TEST(storage, assign_copies_and_adopt_takes) {
    test::grid original({{1, 2}, {3, 4}});
    original.set_limits({0, 9});
    original.set_work_area({1, 0, 1, 1});
    original.select({{1, 1}, {1, 1}});
    heightfield copy, heir;
    copy.assign(original);
    EXPECT_TRUE(copy.equals(original));
    EXPECT_EQ(copy.slab_range(0, 0), (float_range{1, 4}));
    EXPECT_EQ(copy.selection_mask(), original.selection_mask());
    // Changing the copy must leave the original alone, which proves that the two share no posts.
    copy.set_elevation(0, 1, 2);
    EXPECT_FALSE(copy.equals(original));

    // Adopting moves the posts and the work area and leaves the giver without elevations. The
    // limits are not taken over, so the heir stays on the defaults.
    heir.adopt(copy);
    EXPECT_EQ(rows_of(heir), (rows{{1, 2}, {2, 4}}));
    EXPECT_EQ(heir.work_area(), original.work_area());
    EXPECT_EQ(heir.limits(), heightfield::default_limits);
    EXPECT_FALSE(copy.has_elevations());
}

// The posts of a copy are written row by row from the strips, into storage that nobody has cleared: every post of
// every shape must come across, whatever grid it lands in, and however the rows are shared out.
TEST(storage, assign_copies_every_post_into_any_grid) {
    const int_size shapes[] = {{1, 700}, {700, 1}, {300, 200}, {129, 3}};
    const std::pair<const char*, std::function<void(heightfield&, int_size)>> destinations[] = {
        {"new", [](heightfield&, int_size) {}},
        {"of another size",
         [](heightfield& grid, int_size) {
             test::set_posts(grid, {{-7, -7}, {-7, -7}});
         }},
        {"of that size", [](heightfield& grid, int_size size) { grid.allocate(size.width, size.height); }},
        {"of that size without posts",
         [](heightfield& grid, int_size size) {
             // Giving the posts to heir leaves the grid with its size but no storage, so the
             // assign cannot tell from equal sizes that there is room to write.
             heightfield heir;
             grid.allocate(size.width, size.height);
             heir.adopt(grid);
         }},
    };
    for (const int strips : {1, 3}) {
        const forced_strip_count count(strips);
        // The values count the posts from 1 up to 60000, which a float holds exactly, so a post or
        // row that lands in the wrong place fails as surely as one that is skipped. The 700 x 1
        // shape has fewer rows than the three strips.
        for (const int_size shape : shapes) {
            // No post is 0, which is what a page that nobody wrote would read.
            const test::grid source(shape.width, shape.height,
                                    [&](int x, int z) { return static_cast<float>(1 + x + z * shape.width); });
            for (const auto& [name, make] : destinations) {
                heightfield copy;
                make(copy, shape);
                copy.assign(source);
                EXPECT_TRUE(copy.equals(source)) << name << ", " << shape.width << " x " << shape.height;
                EXPECT_EQ(copy.post_count(), source.post_count()) << name;
            }
        }
    }
}

// A grid that has a size but whose posts went elsewhere gives a copy of that size without posts, and reads nothing.
TEST(storage, assign_from_a_grid_without_posts_copies_none) {
    test::grid emptied({{1, 2, 3}, {4, 5, 6}});
    heightfield heir, copy;
    heir.adopt(emptied);
    // The second destination holds posts of its own, and of the same size, which the assign must
    // let go rather than keep.
    for (heightfield* copy_into : {&copy, &heir}) {
        copy_into->assign(emptied);
        EXPECT_EQ(copy_into->size(), (int_size{3, 2}));
        EXPECT_FALSE(copy_into->has_elevations());
    }
}

// A copy of new posts is stopped at each report; the grid it was to land in keeps its own, and nothing stays held.
TEST(storage, a_cancelled_assign_leaves_the_grid_as_it_was) {
    // Stopping at the nth report relies on each run making the same reports as the counting run,
    // so the work is kept in one strip.
    const forced_strip_count one_strip(1);
    const test::grid source(64, 300, test::rough);
    int reports = 0;
    progress_reporter counting([&](float) { ++reports; });
    heightfield counted;
    counted.assign(source, &counting);
    // With fewer than two reports the loop would never stop a copy that had already begun.
    ASSERT_GE(reports, 2);
    for (int stop_at = 1; stop_at <= reports; ++stop_at) {
        test::grid grid({{1, 2}, {3, 4}});
        test::event_recorder events(grid);
        // Measured once the grid exists, so any difference afterwards is storage that the
        // cancelled copy failed to release.
        const std::size_t held_before = memory_manager::instance().total_bytes();
        int heard = 0;
        progress_reporter cancel([&](float) {
            if (++heard == stop_at) throw user_cancelled_process();
        });
        EXPECT_THROW(grid.assign(source, &cancel), user_cancelled_process) << stop_at;
        EXPECT_EQ(rows_of(grid), (rows{{1, 2}, {3, 4}})) << stop_at;
        EXPECT_TRUE(events.codes.empty()) << stop_at;
        EXPECT_EQ(memory_manager::instance().total_bytes(), held_before) << stop_at;
    }
}

// Listeners hear of a copy of new posts once all of it has come across: its range, limits and work area with them.
TEST(storage, assign_announces_a_copy_once_it_is_whole) {
    test::grid source({{1, 2, 3}, {4, 5, 6}});
    source.set_limits({-10, 10});
    source.set_work_area({1, 0, 2, 1});
    const std::pair<const char*, std::function<void(heightfield&)>> destinations[] = {
        {"new", [](heightfield&) {}},
        {"of another size",
         [](heightfield& grid) {
             test::set_posts(grid, {{-7, -7}, {-7, -7}});
         }},
        {"of that size without posts",
         [](heightfield& grid) {
             heightfield heir;
             grid.allocate(3, 2);
             heir.adopt(grid);
         }},
    };
    for (const auto& [name, make] : destinations) {
        heightfield copy;
        make(copy);
        test::event_recorder events(copy);
        // The checks run inside the event, because looking after the assign would not reveal an
        // announcement made too early. Comparing the recorded codes below proves that the event
        // came at all.
        events.on_event = [&](int, void*) {
            EXPECT_TRUE(copy.equals(source)) << name;
            EXPECT_EQ(copy.work_area(), source.work_area()) << name;
        };
        copy.assign(source);
        EXPECT_EQ(events.codes, test::codes_of(heightfield_event::changed)) << name;
    }
}

TEST(storage, a_failed_or_cancelled_resize_loses_nothing) {
    test::grid grid({{1, 2}, {3, 4}});
    progress_reporter cancel([](float) { throw user_cancelled_process(); });
    EXPECT_THROW(grid.resize(9, 9, true, scaling_mode::nearest, &cancel), user_cancelled_process);
    // About a thousand million float posts need some 4 GB, far above this limit of 2 MB. The
    // manager is shared by the whole process, so the limit is set back below before anything else
    // can run into it.
    memory_manager::instance().set_limit_kb(2048);
    EXPECT_THROW(grid.resize(32767, 32767), memory_full_exception);
    memory_manager::instance().set_limit_kb(0);
    EXPECT_EQ(rows_of(grid), (rows{{1, 2}, {3, 4}}));
}

}  // namespace
}  // namespace quorin
