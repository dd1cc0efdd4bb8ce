// The filters with few settings or none: smooth, sharpen, unsharp mask, flip, invert and terrace.
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "document/edits/hf_edit.h"
#include "foundation/errors/exceptions.h"
#include "heightfield/filters/smooth.h"
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using mesaform::preferences;
using quorin::command_result;
using test::dialog_driver;
using testing::ElementsAre;
using simple_filters = test::edits_fixture;
using test::full;

// In the unsharp mask rows the middle post blurs to 60 × 4 / 6 = 40 and a side post, with one
// neighbour missing, to 60 × 1 / 5 = 12. Adding the difference gives 60 + 20 = 80 and 0 - 12 =
// -12. With a threshold of 15 the side difference of 12 is too small and those posts stay, while
// the middle gains half of its 20 and becomes 70; a factor of exactly 0.496 would give 69.92.
TEST_F(simple_filters, smooth_and_sharpen) {
    // The border of zeros keeps the nine posts around the spike off the edge of the grid, so each
    // of them has eight neighbours and divides by the full 7.088.
    const std::vector<float> zeros(5);
    // Smooth weighs a post 1, its edge neighbours 0.9854 and its corners 0.5366, over the posts that exist: a spike of
    // 100 gives 100 / 7.088 = 14.108, 98.54 / 7.088 = 13.902 and 53.66 / 7.088 = 7.571. Smooth More weighs a row
    // 3 4 5 4 3: 120 × 5 / 13 = 46.154 and 120 × 4 / 12 = 40, of which half selected keeps 20. Sharpen gives twice
    // the post less its smoothed value: 200 − 100 / 2.9708 = 166.339 and −98.54 / 1.9854 = −49.632.
    expect_macros({
        {"smooth",
         {zeros, zeros, {0, 0, 100, 0, 0}, zeros, zeros},
         {zeros, {0, 7.571, 13.902, 7.571, 0}, {0, 13.902, 14.108, 13.902, 0}, {0, 7.571, 13.902, 7.571, 0}, zeros},
         "Smooth Heightfield",
         "Smooth heightfield"},
        {"smooth_more", {{0, 120, 0}}, {{40, 46.154, 40}}, "Smooth Heightfield More", "Smooth heightfield more"},
        {.lines = "smooth_more", .before = {{0, 120, 0}}, .after = {{0, 46.154, 20}}, .selection = {{0, full, 32768}}},
        {"sharpen", {{0, 100, 0}}, {{-49.632, 166.339, -49.632}}, "Sharpen Heightfield", "Sharpen heightfield"},
        // A radius of 2 weighs 1, 4, 1, which gives 12, 40, 12.
        {"unsharp_mask radius (2 m) threshold (0 m)",
         {{0, 60, 0}},
         {{-12, 80, -12}},
         "Unsharp Mask",
         "Unsharp mask, radius = 2 m, threshold = 0 m, scale = 100%"},
        {"unsharp_mask radius (2 px) threshold (15 px) scale 0.496", {{0, 60, 0}}, {{0, 70, 0}}},
    });
}

// The bits of a grid's range and of each of its slabs, and those that a scan of its posts finds.
std::string range_bits(const quorin::heightfield& grid) {
    // Bits are compared instead of values because 0 and -0 are equal as floats yet differ in their
    // bits, and because a NaN is not equal even to itself. The whole grid comes first, then the
    // slabs by index, so two results can be compared as plain text.
    std::string bits;
    const auto add = [&](quorin::float_range range) {
        bits += std::to_string(std::bit_cast<std::uint32_t>(range.min)) + ' ' +
                std::to_string(std::bit_cast<std::uint32_t>(range.max)) + '\n';
    };
    add(grid.range());
    for (std::size_t slab = 0; slab < grid.slabs().size(); ++slab) add(grid.slabs().get(slab));
    return bits;
}
std::string scanned_range_bits(const quorin::heightfield& grid) {
    quorin::heightfield scanned;
    // The scan works on a copy. Run on the grid itself, it would overwrite the ranges under test,
    // and the comparison could no longer fail.
    scanned.assign(grid);
    scanned.update_range_quietly();
    return range_bits(scanned);
}

// A Smooth that is stopped half-way through.
struct stopped_smooth : mesaform::hf_edit {
    // Returning true declares that perform() leaves the range and slabs up to date by itself,
    // which is what the test checks after the edit is stopped.
    bool settles_range() const override { return true; }
    void perform(mesaform::doc_state& state) override {
        // Handing progress on is what lets the edit be stopped: the exception is thrown by the
        // reporter's callback, from within the smoothing.
        quorin::smooth(state.hf, quorin::whole_grid, quorin::smooth_kind::smooth, progress);
    }
};

// Smooth, Smooth More and Sharpen find the slabs as they write, so that the journal need not scan after them. After
// each of them, and after every way back and forth, the slabs and the range are still those that a scan finds.
TEST_F(simple_filters, smoothing_leaves_the_slabs_that_a_scan_finds_after_undo_and_redo) {
    const char* const filters[] = {"filter.smooth", "filter.smooth_more", "filter.sharpen", "filter.smooth"};
    for (const bool from_backing_stores : {false, true}) {
        SCOPED_TRACE(from_backing_stores ? "from backing stores" : "by replay");
        // With no time allowed for undo the journal has to restore from stored posts, and with the
        // largest int it may replay the earlier edits instead. The two ways write the posts back
        // differently, so both are run.
        preferences().undo.max_undo_seconds = from_backing_stores ? 0 : std::numeric_limits<int>::max();
        preferences().undo.backing_store_limit_kb = 1024 * 1024;
        // Three slabs by three, of which the first is selected whole and three more in part.
        test::make_rough(document, 300, 270);
        test::select(document, {0, 0, 200, 140});
        for (const char* id : filters) {
            // A filter that fails ends the test here, because the loops below count on one journal
            // entry for each filter.
            ASSERT_EQ(run(id), command_result::done);
            ASSERT_EQ(range_bits(document.hf), scanned_range_bits(document.hf)) << "after " << id;
        }
        for (int back = 0; back < std::ssize(filters); ++back) {
            // The position is the index of the last edit in force and -1 when there is none, so
            // four filters are walked back from 3 to -1.
            document.regress_to(document.journal.position() - 1);
            ASSERT_EQ(range_bits(document.hf), scanned_range_bits(document.hf)) << "after undo " << back + 1;
        }
        for (int forward = 0; forward < std::ssize(filters); ++forward) {
            document.redo();
            ASSERT_EQ(range_bits(document.hf), scanned_range_bits(document.hf)) << "after redo " << forward + 1;
        }

        // The callback throws at the first report above 0.3, when some of the posts may already be
        // written.
        quorin::progress_reporter stopping([](float done) {
            if (done > 0.3f) throw quorin::user_cancelled_process();
        });
        // The callback throws user_cancelled_process, while the check accepts general_error and
        // whatever derives from it. The position must still be that of the last redo, so the
        // stopped edit leaves no entry behind.
        EXPECT_THROW(document.perform_edit(std::make_unique<stopped_smooth>(), &stopping), quorin::general_error);
        EXPECT_EQ(document.journal.position(), std::ssize(filters) - 1);
        ASSERT_EQ(range_bits(document.hf), scanned_range_bits(document.hf)) << "after a cancel";
    }
}

// Inverting turns v into 2 × origin - v. About the midpoint of 0 to 100 the 10 becomes 100 - 10 =
// 90; about the midpoint of the selected 10 and 30 it becomes 40 - 10 = 30. Four terrace steps
// over 0 to 100 are 25 high and round down, so 10 falls to 0 and 30 to 25. Zero steps are accepted
// and change nothing.
TEST_F(simple_filters, flip_invert_and_terrace) {
    const test::rows slope{{0, 10, 30, 100}};
    // The outer posts, 0 and 100, are unselected. They must keep their values, and the origins
    // named "selected" must ignore them: the lowest is then 10 and not 0.
    const test::mask_rows middle{{0, full, full, 0}};
    expect_macros({
        {"flip horz", {{1, 2}, {3, 4}}, {{2, 1}, {4, 3}}, "Flip Heightfield", "Flip heightfield"},
        {"flip", {{1, 2}, {3, 4}}, {{3, 4}, {1, 2}}},
        {"flip horz", slope, {{30, 10, 0, 100}}, "", "", {{full, full, full, 0}}},
        {"invert origin lowest",
         slope,
         {{0, -10, -30, -100}},
         "Invert Heightfield",
         "Invert heightfield about lowest elevation"},
        {"invert origin midpoint", slope, {{100, 90, 70, 0}}},
        {"invert origin highest", slope, {{0, 190, 170, 100}}, "", "", middle},
        {"invert origin specific (5 m)",
         slope,
         {{10, 0, -20, -90}},
         "",
         "Invert heightfield about a specific elevation of 5 m"},
        {"invert origin lowest_selected", slope, {{0, 10, -10, 100}}, "", "", middle},
        {"invert origin midpoint_selected",
         slope,
         {{0, 30, 10, 100}},
         "",
         "Invert heightfield about midpoint selected elevation",
         middle},
        {"invert origin highest_selected", slope, {{0, 50, 30, 100}}, "", "", middle},
        {"terrace steps 4", slope, {{0, 0, 25, 100}}, "Terrace Heightfield", "Terrace heightfield, steps = 4"},
        {"terrace steps 0", slope, slope},
    });
    // A specific origin needs its number, and a negative step count is already refused by the
    // parser, unlike the 0 above.
    expect_rejected({{"invert origin specific", "syntax error"}, {"terrace steps -1", "syntax error"}});
}

TEST_F(simple_filters, commands_without_a_dialog_do_what_their_keywords_do) {
    const std::pair<const char*, const char*> twins[] = {{"filter.smooth", "smooth"},
                                                         {"filter.smooth_more", "smooth_more"},
                                                         {"filter.sharpen", "sharpen"},
                                                         {"filter.flip_horizontal", "flip horz"},
                                                         {"filter.flip_vertical", "flip"}};
    // Both documents go through the whole list without a reset, so each filter works on the result
    // of those before it, and a difference shows up again in the rows that follow. Just this one
    // is made rough here; the comparison relies on the fixture's document starting with the same
    // ground.
    mesaform::doc by_macro;
    test::make_rough(by_macro);
    for (const auto& [id, line] : twins) {
        EXPECT_EQ(run(id), command_result::done);
        test::macro(line)(by_macro);
        EXPECT_EQ(test::differences(document, by_macro), "") << id;
    }
}

TEST_F(simple_filters, commands_refuse_a_floating_selection) {
    test::select_and_float(document, {2, 2, 5, 5});
    for (const char* name : {"smooth", "smooth_more", "sharpen", "unsharp_mask", "invert", "terrace", "gaussian_blur",
                             "motion_blur", "zoom_blur", "radial_blur"}) {
        // Without this the texts of earlier commands would pile up, and ElementsAre, which demands
        // exactly one message, would fail from the second name on.
        user.clear();
        run(std::string("filter.") + name);
        EXPECT_THAT(user.texts(), ElementsAre(mesaform::floating_selection_refusal)) << name;
    }
    EXPECT_TRUE(document.journal.empty());
}

TEST_F(simple_filters, flip_turns_to_the_floating_piece) {
    const test::rows ground{{1, 2, 3}, {4, 5, 6}};
    // The mask lifts out a piece of two by two posts, 2 3 over 5 6, with its lower right post
    // unselected. After the horizontal flip the posts read 3 2 over 6 5 and the gap lies at the
    // lower left, which is the picture ".#".
    const test::doc_step set_up = [&](mesaform::doc& fresh) {
        test::set_terrain(fresh, ground, {{0, full, full}, {0, full, 0}});
        fresh.selection.float_in_place();
        fresh.clear_undo_buffer();
    };
    set_up(document);
    run("filter.flip_horizontal");
    EXPECT_EQ(last_edit().title, "Flip Floating Selection");
    // The ground beneath keeps its posts, as the same command now acts on the piece alone.
    test::expect_posts(document.hf, ground);
    test::expect_posts(document.selection.linked_heightfield(), {{3, 2}, {6, 5}});
    EXPECT_EQ(test::picture_of(document.selection), (test::picture{"##", ".#"}));

    test::macro("selection_flip_floater")(document);
    EXPECT_EQ(last_edit().description, "Flip floating selection north-south");
    test::expect_posts(document.selection.linked_heightfield(), {{6, 5}, {3, 2}});
    test::expect_exact_undo({test::macro("selection_flip_floater horz"), test::macro("selection_flip_floater")},
                            set_up);

    // Fresh terrain has nothing floating, so the macro must report an error where the menu command
    // would flip the ground.
    test::set_terrain(document, ground);
    EXPECT_THAT(messages_of_macro("selection_flip_floater"),
                testing::Contains("Error occurred: selection must be floating"));
}

// The dialog is stricter than the macro, which takes 0 steps. The refused entries leave it open,
// so the 7 is typed into the same dialog, and the accepted number is also kept in the preferences.
TEST_F(simple_filters, terrace_dialog) {
    user.expect("Terrace", [](dialog_driver& dialog) {
        // Below one step, or no number at all, one message; a fraction is told that it must be whole.
        for (const char* steps : {"-5", "0", "abc", ""}) {
            EXPECT_EQ(dialog.set("Number of steps", steps).refusal(), "Number of steps must be greater than zero.")
                << steps;
        }
        EXPECT_EQ(dialog.set("Number of steps", "1.5").refusal(), "Please enter a whole number of at least 1.");
        dialog.set("Number of steps", 7).ok();
    });
    const std::string log = log_of("filter.terrace");
    EXPECT_THAT(log, testing::StartsWith("terrace_hf_dialog::DoDataExchange(Opening)\n\tm_nSteps = 20\n"));
    EXPECT_THAT(log, testing::EndsWith("terrace_hf_dialog::DoDataExchange(Closing)\n\tm_nSteps = 7\n"));
    EXPECT_EQ(last_edit().description, "Terrace heightfield, steps = 7");
    EXPECT_EQ(preferences().filters.terrace_steps, 7);
}

TEST_F(simple_filters, unsharp_mask_dialog) {
    test::set_terrain(document, {{0, 60, 0}});
    user.expect("Unsharp Mask", [](dialog_driver& dialog) {
        // The wording of this refusal is left open; it just has to be there.
        EXPECT_NE(dialog.set("Scale", 401).refusal(), "");
        dialog.set("Threshold", "15 m").set("Scale", 50).ok();
    });
    EXPECT_THAT(log_of("filter.unsharp_mask"),
                testing::EndsWith(
                    "unsharp_mask_hf_dialog::DoDataExchange(Closing)\n\tm_emThreshold = 15 m\n\tm_nScalePct = 50\n"));
    // As in the macro test, the middle gains half of its difference of 20, and the sides, 12 away
    // from their blurred value, stay below the threshold of 15.
    test::expect_posts(document.hf, {{0, 70, 0}});
}

TEST_F(simple_filters, invert_dialog_offers_points_of_the_selection_only_with_one) {
    constexpr char origin[] = "Elevation to invert around";
    // Origin 5 is the midpoint of the selection. With nothing selected the dialog shows the plain
    // midpoint in its place.
    preferences().filters.invert.origin = 5;
    user.expect("Invert Heightfield", [&](dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries(origin),
                    ElementsAre("Lowest point", "Midpoint", "Highest point", "A specific elevation"));
        EXPECT_EQ(dialog.text(origin), "Midpoint");
        EXPECT_FALSE(dialog.visible("Specific elevation"));
        // Cancelling must leave the stored 5 alone, because the second half expects to see it
        // again as "Midpoint of selection".
        dialog.cancel();
    });
    run("filter.invert");

    test::set_terrain(document, {{1, 2}}, {{full, 0}});
    user.expect("Invert Heightfield", [&](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text(origin), "Midpoint of selection");
        // The origin has to be chosen first, since the field for the elevation is hidden while
        // another entry is selected. The selected 1 then becomes 2 × 10 - 1 = 19, and the
        // unselected 2 stays.
        dialog.set(origin, "A specific elevation").set("Specific elevation", "10 m").ok();
    });
    EXPECT_THAT(log_of("filter.invert"),
                testing::EndsWith("invert_hf_dialog::DoDataExchange(Closing)\n\tm_emOrigin = 10 m\n\tm_eWhere = 3\n"));
    test::expect_posts(document.hf, {{19, 2}});
    EXPECT_EQ(preferences().filters.invert.specific_origin.text, "10 m");
}

}  // namespace
