// Rotate by quarter turns or any angle, and Resize, for the whole grid or a floating piece.
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using mesaform::preferences;
using quorin::command_result;
using test::dialog_driver;
using testing::ElementsAre;
using rotate_and_resize = test::edits_fixture;
using test::full;

TEST_F(rotate_and_resize, rotate_turns_the_heightfield_clockwise) {
    // A clockwise quarter turn reads the first column from the bottom up, so 4, 1 becomes the
    // first row and 3 x 2 posts become 2 x 3. Counterclockwise reads the last column from the top
    // down and gives 3, 6. A turn by 0 names no direction.
    expect_macros({
        {"rotate by 90",
         {{1, 2, 3}, {4, 5, 6}},
         {{4, 1}, {5, 2}, {6, 3}},
         "Rotate Heightfield 90° Clockwise",
         "Rotate heightfield 90° clockwise"},
        {"rotate by -90 quality 1",
         {{1, 2, 3}, {4, 5, 6}},
         {{3, 6}, {2, 5}, {1, 4}},
         "Rotate Heightfield 90° Counterclockwise"},
        {"rotate by 180", {{1, 2}, {3, 4}}, {{4, 3}, {2, 1}}},
        {"rotate by 0", {{1, 2}}, {{1, 2}}, "Rotate Heightfield 0° "},
    });
    // The sign moves into the word for the direction, and the title shows the angle without it. An
    // angle beyond a full turn is kept as given, not reduced to less than 360.
    for (const auto& [line, title] :
         {std::pair("rotate by 22.5", "Rotate Heightfield 22.5° Clockwise"),
          std::pair("rotate by -1000.25", "Rotate Heightfield 1,000.25° Counterclockwise")}) {
        test::make_rough(document, 4, 4);
        test::macro(line)(document);
        EXPECT_EQ(last_edit().title, title);
    }
    // The angle needs its keyword "by", and a negative quality is refused as a syntax error, not
    // as a range error.
    expect_rejected({{"rotate 90", "argument not found"}, {"rotate by 90 quality -1", "syntax error"}});
}

TEST_F(rotate_and_resize, rotating_a_selection_or_a_floating_piece_makes_a_floating_piece) {
    const test::rows ground{{1, 2, 3}, {4, 5, 6}};
    // Kept as a step that fills any document, because the undo check at the end has to start from
    // the same ground and selection.
    const test::doc_step selected = [&](mesaform::doc& fresh) {
        test::set_terrain(fresh, ground, {{full, full, 0}, {0, 0, 0}});
    };
    selected(document);
    EXPECT_EQ(run("filter.rotate_clockwise"), command_result::done);
    EXPECT_EQ(last_edit().title, "Rotate Selection 90° Clockwise");
    // Rotating a selection leaves the ground as it was. The turned copy goes into the floating
    // piece, where the selected row 1, 2 now stands as a column.
    test::expect_posts(document.hf, ground);
    ASSERT_TRUE(document.selection.is_floating());
    test::expect_posts(document.selection.linked_heightfield(), {{1}, {2}});

    // This time the floating piece itself is turned, so its column 1, 2 becomes 2, 1. The title
    // still speaks of a selection, while the description names the floating one.
    EXPECT_EQ(run("filter.rotate_180"), command_result::done);
    EXPECT_EQ(last_edit().title, "Rotate Selection 180° Clockwise");
    EXPECT_EQ(last_edit().description, "Rotate floating selection 180° clockwise");
    test::expect_posts(document.selection.linked_heightfield(), {{2}, {1}});

    // The menu command takes either kind of selection, but the macros are strict: "rotate" refuses
    // a floating piece and "selection_rotate_floater" demands one.
    EXPECT_THAT(messages_of_macro("rotate by 90"), testing::Contains("Error occurred: selection must not be floating"));
    // Fresh terrain without a floating piece, as the second refusal needs.
    test::set_terrain(document, ground);
    EXPECT_THAT(messages_of_macro("selection_rotate_floater by 90"),
                testing::Contains("Error occurred: selection must be floating"));

    // The order matters: the first macro makes the floating piece that the second one requires.
    test::expect_exact_undo({test::macro("rotate by 90"), test::macro("selection_rotate_floater by -45 quality 2")},
                            selected);
}

TEST_F(rotate_and_resize, other_angle_is_remembered_and_its_quality_serves_the_fixed_turns) {
    test::make_rough(document, 300, 200);
    user.expect("Rotate Heightfield", [](dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("Choose an angle by which to rotate the heightfield."));
        EXPECT_EQ(dialog.text("Quality"), "Rough");
        // The dialog stops at a full turn, unlike the macro, which takes 1000.25 degrees.
        EXPECT_NE(dialog.set("Angle", 361).refusal(), "");
        dialog.set("Angle", 30).set("Direction", "counterclockwise (left)").set("Quality", "Smoother").ok();
    });
    // The angle stays positive in the log and the direction is held apart from it: 1 is
    // counterclockwise. Quality 2 is the entry "Smoother".
    EXPECT_THAT(log_of("filter.rotate"),
                testing::HasSubstr("arbitrary_hf_rotation_dialog::DoDataExchange(Closing)\n\tm_dAngle = 30.000000\n"
                                   "\tm_nDir = 1\n\tm_eQuality = 2\n"));
    EXPECT_EQ(last_edit().title, "Rotate Heightfield 30° Counterclockwise");

    test::make_rough(document, 300, 200);
    EXPECT_EQ(run("filter.rotate_clockwise"), command_result::done);
    EXPECT_EQ(document.hf.size(), (quorin::int_size{200, 300}));
    // The selection grid has to swap its sides together with the heightfield, or the two would no
    // longer match post for post.
    EXPECT_EQ(document.selection.size(), (quorin::int_size{200, 300}));
    EXPECT_FALSE(document.selection.has_selection());

    test::select(document, {1, 1, 2, 2});
    // The dialog for a selection shares the angle and quality remembered from the one for the
    // whole heightfield, and differs in title and explanation.
    user.expect("Rotate Selection", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Angle"), "30");
        EXPECT_EQ(dialog.text("Quality"), "Smoother");
        EXPECT_TRUE(
            dialog.shows("Choose an angle by which to rotate the current selection. The rotated area will "
                         "be placed into a floating selection."));
        // Cancelling must close the dialog although the field holds an angle above 360, and must
        // leave no edit behind.
        dialog.set("Angle", 1000.25).cancel();
    });
    run("filter.rotate");
    EXPECT_TRUE(document.journal.empty());
}

// A 5 x 3 area at 1 m spans 4 m by 2 m.
TEST_F(rotate_and_resize, resize_stretches_the_area_into_a_floating_piece) {
    const test::rows ground{{20, 20, 20, 20, 20}, {20, 50, 80, 50, 20}, {20, 20, 20, 20, 20}};
    const test::doc_step set_up = [&](mesaform::doc& fresh) { test::set_terrain(fresh, ground); };
    set_up(document);
    // A length of 8 m at 1 m spacing has 8 steps and so 9 posts; 2 m has 3. With "below_peak" the
    // top of 80 stays and the span of 60 shrinks to 30, which lifts the floor from 20 to 50.
    test::macro(R"(resize to "8 m" "2 m" resample bilinear span "30 m" below_peak)")(document);
    ASSERT_TRUE(document.selection.is_floating());
    const quorin::heightfield& piece = document.selection.linked_heightfield();
    EXPECT_EQ(piece.size(), (quorin::int_size{9, 3}));
    EXPECT_EQ(piece.current_min(), 50);
    EXPECT_EQ(piece.current_max(), 80);
    // Centred on column 2: 2 - 9 / 2.
    EXPECT_EQ(document.selection.float_offset(), (quorin::int_point{-2, 0}));
    EXPECT_EQ(last_edit().description, "Resize into floating selection, width=8 m, breadth=2 m, span=30 m below peak");
    // The result lives in the floating piece; the ground below must not change.
    test::expect_posts(document.hf, ground);

    // Now the floating piece is the area.
    test::macro(R"(resize to "100%" "100%" resample plain span "40 m" above_floor)")(document);
    EXPECT_EQ(document.selection.linked_heightfield().size(), (quorin::int_size{9, 3}));
    // "above_floor" holds the low end, so the piece that ran from 50 to 80 now reaches 50 + 40 =
    // 90. With both sides at 100% the description speaks of a respan and not of a resize.
    EXPECT_EQ(document.selection.linked_heightfield().current_max(), 90);
    EXPECT_EQ(last_edit().description, "Respan into floating selection to 40 m above floor");

    // At 1 m spacing 40000 m would need 40001 posts, which is too many. The resampling style has
    // no default, and a span must say whether it hangs from the peak or stands on the floor.
    expect_rejected({
        {R"(resize to "0 m" "2 m" resample plain)", "rangecheck error"},
        {R"(resize to "40000 m" "2 m" resample plain)", "rangecheck error"},
        {R"(resize to "4 m" "2 m")", "argument not found"},
        {R"(resize to "4 m" "2 m" resample plain span "1 m")", "syntax error"},
    });
    // The second macro works on the floating piece that the first one leaves, so both kinds of
    // source area are undone.
    test::expect_exact_undo({test::macro(R"(resize to "8 m" "4 m" resample bicubic)"),
                             test::macro(R"(resize to "50%" "100%" resample plain span "10 m" above_floor)")},
                            set_up);
}

TEST_F(rotate_and_resize, resize_dialog_measures_the_selected_area_and_remembers) {
    // The selection covers columns 0 to 2 of rows 1 and 2. Its 3 x 2 posts span 2 m by 1 m, and
    // its elevations run from 20 to 80, hence the 60 m in the dialog.
    test::set_terrain(document, {{20, 20, 20, 20}, {20, 80, 20, 20}, {20, 20, 20, 20}},
                      {{0, 0, 0, 0}, {full, full, full, 0}, {full, full, full, 0}});
    user.expect("Resize Selected Area", [](dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("Selected area measures\n2 m x 1 m x 60 m."));
        EXPECT_EQ(dialog.text("X"), "100%");
        EXPECT_EQ(dialog.set("X", "0 m").refusal(), "Cannot horizontally resize to zero pixels or less.");
        EXPECT_EQ(dialog.set("X", "40000 m").refusal(), "Cannot horizontally resize beyond maximum supported size.");
        // The refusal puts the focus on the field at fault, so the user can correct it at once.
        EXPECT_TRUE(dialog.has_focus("X"));
        // A span that no post can take, up or down, is refused on its own field rather than flattening every post.
        dialog.set("X", "4 m");
        for (const char* span : {"100000000000000000000000 %", "-8193 m"}) {
            EXPECT_EQ(dialog.set("Y", span).refusal(), "Cannot vertically resize beyond the elevation limits.") << span;
            EXPECT_TRUE(dialog.has_focus("Y")) << span;
        }
        // A width of 4 m gives 5 posts, and 50% of the 60 m span is 30 m. Measured down from the
        // peak of 80, that puts the lowest post at 50.
        dialog.set("X", "4 m").set("Y", "50%").set("Vertical mode", "below peak").ok();
    });
    EXPECT_THAT(log_of("filter.resize"),
                testing::StartsWith("resize_hf_dialog::DoDataExchange(Opening)\n\tm_size = 3 x 2\n\tm_gpt = 100%\n"
                                    "\tm_em = 100%\n\tm_eVSM = 0\n\tm_eRS = 2\n"));
    EXPECT_EQ(document.selection.linked_heightfield().size(), (quorin::int_size{5, 2}));
    EXPECT_EQ(document.selection.linked_heightfield().current_min(), 50);
    // The preference keeps the text as typed, with its unit, so the dialog can show the same words
    // again. Mode 1 is "below peak".
    EXPECT_EQ(preferences().filters.resize.size.x.text, "4 m");
    EXPECT_EQ(preferences().filters.resize.vertical_mode, 1);

    // Puts back the 3 x 2 area, for the next dialog enters exactly its present measures of 2 m and
    // 60 m. Other units than the default 100% must still be recognised as no change.
    test::set_terrain(document, {{20, 20, 20, 20}, {20, 80, 20, 20}, {20, 20, 20, 20}},
                      {{0, 0, 0, 0}, {full, full, full, 0}, {full, full, full, 0}});
    user.expect("Resize Selected Area", [](dialog_driver& dialog) { dialog.set("X", "2 m").set("Y", "60 m").ok(); });
    user.clear();
    run("filter.resize");
    EXPECT_THAT(user.texts(), ElementsAre("No change in size was requested, so nothing was done."));
    EXPECT_TRUE(document.journal.empty());

    // The menu command refuses a floating piece, although the macro accepts one as its area.
    test::select_and_float(document, {0, 0, 1, 1});
    user.clear();
    run("filter.resize");
    EXPECT_THAT(user.texts(), ElementsAre(mesaform::floating_selection_refusal));
}

}  // namespace
