// Elevate, Baseline and Slide.
#include "georef/coordsys/simple_coordsys.h"
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using mesaform::preferences;
using test::dialog_driver;
using testing::ElementsAre;
using elevate_and_slide = test::edits_fixture;
using test::full;
using test::half;

// Real elevations are raw ones plus `base`.
void give_base(mesaform::doc& document, double base) {
    // The change is made on a clone and handed back through set_coordsys, rather than on the
    // system that the document holds.
    const auto cs = document.coordsys()->clone();
    cs->elevation()->set_base(base);
    document.set_coordsys(*cs);
    // Changing the system is only preparation, so it must not remain as a step that can be undone.
    document.clear_undo_buffer();
}

TEST_F(elevate_and_slide, elevate_keywords) {
    const test::rows ground{{0, 10, 30}};
    // The mask scales the change: by -2, a half-selected 10 becomes 9 and an unselected 30 stays.
    // Results are held within the limits, so 4000 + 200 ends at 4096.
    expect_macros({
        {"elevate by (5 m)", ground, {{5, 15, 35}}, "Elevate Heightfield", "Elevate heightfield by 5 m"},
        {"elevate by (-2 px)", ground, {{-2, 9, 30}}, "", "Elevate heightfield by -2 px", {{full, half, 0}}},
        // The limits are 4096 raw units.
        {"elevate by (200 m)", {{0, 4000}}, {{200, 4096}}},
    });
    // The word by is required; an amount alone is not taken as the argument.
    expect_rejected({{"elevate", "argument not found"}, {"elevate (5 m)", "argument not found"}});

    test::set_terrain(document, ground);
    test::macro("select_all\nelevate by \"5 px\"\nselect_none")(document);
    test::expect_posts(document.hf, {{5, 15, 35}});
    // Each of the three macro lines makes an entry of its own, the two changes of selection
    // included.
    EXPECT_EQ(document.journal.count(), 3);
}

TEST_F(elevate_and_slide, elevate_dialog_lowers_by_what_it_shows) {
    test::set_terrain(document, {{0, 10, 30}});
    user.expect("Elevate Heightfield", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Raise or lower"), "Raise");
        EXPECT_EQ(dialog.text("Amount"), "1 px");
        // The amount is typed without a sign and Lower supplies it, so the edit is described as
        // -2.5 m. The preferences keep the unsigned amount and the direction separately.
        dialog.set("Raise or lower", "Lower").set("Amount", "2.5 m").ok();
    });
    EXPECT_THAT(log_of("filter.elevate"),
                testing::EndsWith("elevate_hf_dialog::DoDataExchange(Closing)\n\tm_emAmt = 2.5 m\n\tm_nChoice = 1\n"));
    test::expect_posts(document.hf, {{-2.5, 7.5, 27.5}});
    EXPECT_EQ(last_edit().description, "Elevate heightfield by -2.5 m");
    EXPECT_FALSE(preferences().filters.elevate.raise);
    EXPECT_EQ(preferences().filters.elevate.amount.text, "2.5 m");
}

// Baseline proposes the distance from the lowest selected post to zero. A lowest post of -12.5 is
// raised by 12.5, which takes 4 to 16.5, and a lowest post of 3 is lowered by 3, which takes 8 to
// 5.
TEST_F(elevate_and_slide, baseline_brings_the_lowest_post_to_raw_zero) {
    const struct {
        test::rows ground;
        test::mask_rows selection;
        double base;
        const char* proposed;
        const char* direction;
        test::rows raw_after;
    } cases[] = {
        {{{-12.5, 4}}, {}, 0, "12.5 m", "Raise", {{0, 16.5}}},
        {{{3, 8}}, {}, 0, "3 m", "Lower", {{0, 5}}},
        // Of the selected posts only; the unselected one keeps its place.
        {{{3, 8, 1}}, {{full, full, 0}}, 0, "3 m", "Lower", {{0, 5, 1}}},
        // The amount is a difference, so the base of the mapping plays no part.
        {{{3, 8}}, {}, 100, "3 m", "Lower", {{0, 5}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.proposed);
        test::set_terrain(document, each.ground, each.selection);
        give_base(document, each.base);
        user.expect("Elevate Heightfield", [&](dialog_driver& dialog) {
            // The direction is first set to the opposite of the expected one, so the check below
            // passes only if Baseline changes it.
            dialog.set("Raise or lower", each.direction[0] == 'R' ? "Lower" : "Raise").press("Baseline");
            EXPECT_EQ(dialog.text("Amount"), each.proposed);
            EXPECT_EQ(dialog.text("Raise or lower"), each.direction);
            dialog.ok();
        });
        run("filter.elevate");
        test::expect_posts(document.hf, each.raw_after);
    }
}

TEST_F(elevate_and_slide, slide_keywords) {
    const test::rows ground{{1, 2, 3}, {4, 5, 6}};
    // Positive distances move posts to higher columns and rows: 1, 2, 3 becomes 3, 1, 2 when
    // wrapped. With preserve, the vacated column keeps its old posts. A half-selected post goes
    // half the way: 3 would become 2 and ends at 2.5.
    expect_macros({
        {"slide by (1 m) (0 m) wrap", ground, {{3, 1, 2}, {6, 4, 5}}, "Slide Heightfield", ""},
        {"slide by (-1 m) (1 m) wrap", ground, {{5, 6, 4}, {2, 3, 1}}},
        {"slide by (1 m) (0 m) preserve", ground, {{1, 1, 2}, {4, 4, 5}}},
        {"slide by (0 m) (1 m) flatten (9 m)", ground, {{9, 9, 9}, {1, 2, 3}}},
        {"slide by (1 m) (0 m) preserve", ground, {{1, 1, 2.5}, {4, 5, 6}}, "", "", {{0, full, half}, {0, 0, 0}}},
        // Far beyond the edge, nothing is left to move in.
        {"slide by (2000000000 m) (0 m) flatten (0 m)", ground, {{0, 0, 0}, {0, 0, 0}}},
    });
    expect_rejected({{"slide by (1 m) (0 m) sideways", "symbolic constant (enum) error"},
                     {"slide (1 m) (0 m) wrap", "argument not found"},
                     {"slide by (1 m) (0 m) flatten", "syntax error"}});
}

TEST_F(elevate_and_slide, slide_offsets_follow_the_direction_of_the_spacing) {
    // The same steps prepare the document here and the one in the undo check, so both have the
    // reversed spacing.
    const test::doc_step set_up = [](mesaform::doc& fresh) {
        test::set_terrain(fresh, {{1, 2}, {3, 4}});
        quorin::local_hf_coordsys cs;
        cs.set_raster_size({2, 2});
        cs.set_spacing_x(1);
        // Rows run against the z axis here, so a slide of 1 m in z moves posts one row up. The
        // second row lands on the first and, under preserve, also stays where it was, hence 3, 4
        // twice.
        cs.set_spacing_z(-1);
        cs.enable_elevation_mapping(true);
        cs.elevation()->set_units(quorin::measurement::meter());
        fresh.set_coordsys(cs);
        fresh.clear_undo_buffer();
    };
    set_up(document);
    test::macro("slide by (0 m) (1 m) preserve")(document);
    test::expect_posts(document.hf, {{3, 4}, {3, 4}});
    test::expect_exact_undo({test::macro("slide by (0 m) (1 m) wrap")}, set_up);
}

TEST_F(elevate_and_slide, slide_dialog) {
    test::set_terrain(document, {{1, 2, 3}, {4, 5, 6}});
    user.expect("Slide", [](dialog_driver& dialog) {
        // The elevation is asked for only when the vacated area is to be flattened, so its field
        // appears after that choice.
        EXPECT_FALSE(dialog.visible("Flatten elevation"));
        dialog.set("The original area should be", "flattened to");
        EXPECT_TRUE(dialog.visible("Flatten elevation"));
        dialog.set("Slide", "2 m").set("Breadthwise", "1 px").set("Flatten elevation", "7 m").ok();
    });
    EXPECT_THAT(log_of("filter.slide"),
                testing::EndsWith("slide_hf_dialog::DoDataExchange(Closing)\n\tm_emFlattenElev = 7 m\n\tm_eSlideHow = "
                                  "2\n\tm_gmDX = 2 m\n\tm_gmDZ = 1 px\n"));
    // Moving by two columns and one row leaves room for a single post: the 1 from the first corner
    // reaches the last one. The other five places take the flatten elevation of 7.
    test::expect_posts(document.hf, {{7, 7, 7}, {7, 7, 1}});
    EXPECT_EQ(last_edit().title, "Slide Heightfield");
    EXPECT_EQ(last_edit().description, "Slide heightfield by 2 m x 1 px");
    EXPECT_EQ(preferences().filters.slide.mode, quorin::slide_mode::fill);
}

TEST_F(elevate_and_slide, slide_dialog_refuses_a_distance_of_the_whole_heightfield) {
    test::set_terrain(document, {{1, 2, 3}, {4, 5, 6}});
    // The stored offset is read beforehand and compared at the end, so the test does not depend on
    // what the default is.
    const std::string kept = preferences().filters.slide.offset.x.text;
    // The heightfield has 3 columns and 2 rows, so 3 m and -2 m are the first distances refused,
    // whichever the sign. The last value is far too large for an integer pixel count and must get
    // the same answer.
    for (const auto& [across, down] :
         {std::pair{"3 m", "0 m"}, std::pair{"0 m", "-2 m"}, std::pair{"-100000000000000000000 m", "0 m"}}) {
        user.expect("Slide", [across = across, down = down](dialog_driver& dialog) {
            dialog.set("Slide", across).set("Breadthwise", down).ok();
        });
        run("filter.slide");
        EXPECT_THAT(user.texts(), ElementsAre("The sliding distance must be less than the heightfield's extents"));
        // The messages of one round must not count in the next, where exactly one is expected.
        user.clear();
    }
    EXPECT_TRUE(document.journal.empty());
    EXPECT_EQ(preferences().filters.slide.offset.x.text, kept);
}

TEST_F(elevate_and_slide, commands_refuse_a_floating_selection) {
    test::select_and_float(document, {2, 2, 5, 5});
    for (const char* id : {"filter.elevate", "filter.slide"}) {
        user.clear();
        run(id);
        EXPECT_THAT(user.texts(), ElementsAre(mesaform::floating_selection_refusal)) << id;
    }
    // A macro meets the same refusal as the menu commands, but as an error that stops it, so a
    // second message names the line where it ended.
    EXPECT_THAT(messages_of_macro("elevate by (1 m)"),
                ElementsAre(std::string("Error occurred: ") + mesaform::floating_selection_refusal,
                            "Macro execution stopped at line 1."));
    EXPECT_TRUE(document.journal.empty());
}

}  // namespace
