// Choosing the part of a dataset to import, and its downsampled size.
#include <gmock/gmock.h>

#include "formats/dialogs/import_subarea_dialog.h"
#include "formats/dialogs/subarea_geometry.h"
#include "formats/import/import_command.h"
#include "formats/import/test_formats.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "support/dialog_user.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;
using quorin::int_size;

// Tests the subarea arithmetic first, as plain functions on points and rectangles, and then the
// dialog and the import job that use it. Rectangles include their last column and row, so a width
// is right - left + 1 throughout. In the dialog tests give_source puts a dataset in memory into a
// job, and choose_subarea opens the scripted dialog and sets the base's window and the source from
// its result. This picture has columns 0 to 199 and rows 0 to 99.
constexpr int_size image{200, 100};

TEST(subarea_geometry, tells_the_handles_in_their_order) {
    const int_rect rect{50, 20, 150, 80};
    // Handles can be caught some pixels off: (100, 14) lies 6 above the top edge, and (157, 27)
    // lies 7 from both the right and the top edge, where the corner wins over the edges. Points
    // beyond the picture are outside, as with row 100, one past the last.
    const std::pair<int_point, subarea_handle> cases[] = {
        {{50, 20}, subarea_handle::top_left},      {{100, 14}, subarea_handle::top},
        {{157, 27}, subarea_handle::top_right},    {{44, 50}, subarea_handle::left},
        {{100, 50}, subarea_handle::inside},       {{151, 60}, subarea_handle::right},
        {{57, 87}, subarea_handle::bottom_left},   {{100, 80}, subarea_handle::bottom},
        {{150, 80}, subarea_handle::bottom_right}, {{10, 10}, subarea_handle::picture},
        {{100, 100}, subarea_handle::outside},     {{-1, 50}, subarea_handle::outside},
    };
    for (const auto& [point, handle] : cases)
        EXPECT_EQ(hit_subarea_handle(rect, point, image), handle) << point.x << ", " << point.y;
}

TEST(subarea_geometry, drags_keep_the_rectangle_whole_and_on_the_picture) {
    // 100 columns and 60 rows from edge to edge. Dragged inside by (500, -500) it keeps both and
    // ends at 199 - 100 = 99 and at row 0. The right edge dragged by -130 lands on 20, left of 50,
    // so the result runs from 20 to 50.
    const int_rect rect{50, 20, 150, 80};
    // The inside stops at the border without shrinking.
    EXPECT_EQ(dragged_subarea(subarea_handle::inside, rect, {500, -500}, image), (int_rect{99, 0, 199, 60}));
    // An edge dragged across the other swaps with it.
    EXPECT_EQ(dragged_subarea(subarea_handle::right, rect, {-130, 0}, image), (int_rect{20, 20, 50, 80}));
    // Here the rectangle does change its size: 150 + 80 = 230 is cut to 199 and 80 + 40 = 120 to
    // 99, while the opposite corner stays.
    EXPECT_EQ(dragged_subarea(subarea_handle::bottom_right, rect, {80, 40}, image), (int_rect{50, 20, 199, 99}));
    EXPECT_EQ(dragged_subarea(subarea_handle::top_left, rect, {-60, -5}, image), (int_rect{0, 15, 150, 80}));
}

TEST(subarea_geometry, reaches_the_dataset_s_last_post_from_the_picture_s_last_pixel) {
    // 377 / 200 truncates 199 to 375, but the last pixel stands for the last post.
    const int_size dataset{377, 100};
    EXPECT_EQ(image_to_dataset_rect({0, 0, 199, 99}, image, dataset), (int_rect{0, 0, 376, 99}));
    // Away from the last pixel the scaling truncates: 10 * 377 / 200 = 18.85 gives 18, and 198 *
    // 377 / 200 = 373.23 gives 373.
    EXPECT_EQ(image_to_dataset_rect({10, 10, 198, 98}, image, dataset), (int_rect{18, 10, 373, 98}));
    // The way back truncates as well, 18 * 200 / 377 = 9.55 to 9 and 373 * 200 / 377 = 197.9 to
    // 197. Going there and back can thus lose a pixel, so the two functions are not exact
    // inverses.
    EXPECT_EQ(dataset_to_image_rect({18, 10, 373, 98}, image, dataset), (int_rect{9, 10, 197, 98}));
}

TEST(subarea_geometry, rounds_the_downsampled_size) {
    EXPECT_EQ(downsampled_size({0, 0, 1000, 1000}, 0.5F), (int_size{501, 501}));
    EXPECT_EQ(downsampled_size({0, 0, 99, 9}, 0.33F), (int_size{33, 3}));
    EXPECT_EQ(downsampled_size({0, 0, 99, 9}, 1), (int_size{100, 10}));
}

TEST(subarea_statistics, show_pixels_or_ground_units) {
    const quorin::hf_format_info format = test::format_with_voids(false);
    const test::memory_dataset source(100, 100, std::vector<float>(100 * 100), format);
    const quorin::heightfield_coordsys* system = source.coordsys.get();
    const std::string unit = system->linear_unit().abbreviation;
    const int_rect rect{2, 3, 11, 23};
    using dialog = import_hf_subarea_dialog;
    // In pixels the size counts posts, 11 - 2 + 1 = 10 by 23 - 3 + 1 = 21. On the ground it is the
    // distance between the first and the last post, (11 - 2) * 10 = 90 by (23 - 3) * 10 = 200.
    EXPECT_THAT(dialog::describe(rect, subarea_units::pixels, *system),
                testing::ElementsAre("2, 3 px", "11, 23 px", "10 x 21 px"));
    const double x0 = system->origin_x();
    const double z0 = system->origin_z();
    const double dx = system->spacing_x();
    const double dz = system->spacing_z();
    // The ground size is expected as literal text that holds for a spacing of 10, so the test
    // stops if the dataset is spaced otherwise. The sign is left open: corners use the signed
    // spacing, sizes come out positive.
    ASSERT_EQ(std::abs(dx), 10);
    ASSERT_EQ(std::abs(dz), 10);
    const auto at = [&](int column, int row) {
        return quorin::format_text("%.3f, %.3f %s", x0 + dx * column, z0 + dz * row, unit.c_str());
    };
    EXPECT_THAT(dialog::describe(rect, subarea_units::ground, *system),
                testing::ElementsAre(at(2, 3), at(11, 23), "90.000 x 200.000 " + unit));
}

struct import_subarea : testing::Test {
    import_subarea() { preferences().hf_import.subarea_threshold = 1000; }
    // The preferences are shared by the whole program, so they are put back for the tests that run
    // after this one.
    ~import_subarea() override { preferences().hf_import = import_prefs; }

    // Members are initialised before the constructor's body runs, so this copy is taken before the
    // threshold is changed, even though it is declared further down.
    const decltype(preferences().hf_import) import_prefs = preferences().hf_import;

    // Hands the dataset over to the job and then opens it there. The width is widened before the
    // multiplication, so the product is not computed as an int.
    void give_source(import_job& job, int width, int breadth) {
        job.set_base(std::make_unique<test::memory_dataset>(
            width, breadth, std::vector<float>(static_cast<std::size_t>(width) * breadth, 7.0F), format));
        job.base->open(false);
    }

    quorin::hf_format_info format = [] {
        quorin::hf_format_info info = test::format_with_voids(false);
        info.no_overview_cache = true;
        return info;
    }();
    test::dialog_user user;
};

TEST_F(import_subarea, is_offered_when_either_side_reaches_the_threshold) {
    import_job small;
    give_source(small, 999, 999);
    // No dialog is expected here, as 999 is one short of the threshold on both sides. The window
    // is then the whole dataset, up to column and row 998.
    small.choose_subarea();  // no dialog
    EXPECT_EQ(small.source().window, (int_rect{0, 0, 998, 998}));

    import_job tall;
    // One side that equals the threshold is enough.
    give_source(tall, 999, 1000);
    user.expect("Import Subsection of memory: ", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("NW corner"), "0, 0 px");
        EXPECT_FALSE(dialog.visible("Percentage"));
        // The percentage stays hidden until downsampling is chosen and then starts at 50.
        dialog.set("Downsample", true);
        EXPECT_EQ(dialog.text("Percentage"), "50");
        dialog.cancel();
    });
    // Cancelling is reported as an exception, not as a return value, so a caller cannot go on with
    // a subarea that was not chosen.
    EXPECT_THROW(tall.choose_subarea(), quorin::dialog_cancelled);
}

TEST_F(import_subarea, takes_the_typed_rectangle_and_downsamples_it) {
    import_job job;
    give_source(job, 999, 1000);
    user.expect("", [this](test::dialog_driver& dialog) {
        // Registered from within the outer script, ahead of the press on "Edit" that opens this
        // second dialog while the first is still open.
        user.expect("Edit Section Extent", [](test::dialog_driver& typed) {
            // In this mode the SE boxes take a width and a breadth instead of a corner. 999 and
            // 1000 are therefore right for the whole dataset, although its last column is 998 and
            // its last row 999.
            typed.set("Mode", "Size:");
            // Each edge that lies outside is refused on its own box.
            for (const auto& [box, wrong] : {std::pair{"NW x", "-1 px"}, std::pair{"NW z", "1000 px"},
                                             std::pair{"SE x", "1000 px"}, std::pair{"SE z", "1001 px"}}) {
                // Fills all four boxes with valid values before one is made wrong, so the refusal
                // and the focus can be put down to that box and nothing is left over from the
                // round before.
                typed.set("NW x", "0 px").set("NW z", "0 px").set("SE x", "999 px").set("SE z", "1000 px");
                EXPECT_EQ(typed.set(box, wrong).refusal(), "The specified extents extend past the heightfield.");
                EXPECT_TRUE(typed.has_focus(box)) << box;
            }
            typed.set("SE z", "1000 px").ok();
        });
        dialog.press("Edit");
        EXPECT_EQ(dialog.text("Size"), "999 x 1000 px");
        dialog.set("Downsample", true).set("Percentage", "50");
        // Half of 999 is 499.5, which rounds to 500.
        EXPECT_EQ(dialog.text("Resulting size"), "500 x 500 px");
        dialog.ok();
    });
    job.choose_subarea();
    // The rectangle was typed in, but it covers the whole dataset, so the import does not count as
    // partial and the title speaks of downsampling alone.
    EXPECT_FALSE(job.partial);
    EXPECT_EQ(job.downsample_factor, 0.5F);
    EXPECT_EQ(job.base->window, (int_rect{0, 0, 998, 999}));
    // The base keeps its full window, while source() now gives the downsampled dataset. Code that
    // needs the original posts or their range has to go to the base.
    EXPECT_EQ(job.source().size(), (int_size{500, 500}));
    EXPECT_EQ(import_title(job, "a.tif"), "Downsampled import of a.tif");

    // The downsampled source declares no range of its own, so "From max. possible" maps the base's onto the span.
    ASSERT_EQ(job.source().data_range.span(), 0);
    job.base->data_range = {0, 255};
    job.base->use_data_range = true;
    job.span = {.low = 0, .high = 10, .from_data_range = true};
    const quorin::float_range mapped = import_target_range(job, {100, 200});
    // The base's 0 to 255 is mapped onto 0 to 10, so 100 becomes 100 * 10 / 255 = 3.92 and 200
    // becomes 7.84. Mapping the given 100 to 200 onto the span would give 0 and 10.
    EXPECT_NEAR(mapped.min, 100 * 10 / 255.0, 1e-5);
    EXPECT_NEAR(mapped.max, 200 * 10 / 255.0, 1e-5);
}

}  // namespace
}  // namespace mesaform
