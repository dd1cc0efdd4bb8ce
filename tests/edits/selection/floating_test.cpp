// Floating a selection, moving it and merging it where it lands; Step and Repeat.
#include "edits/selection/floating/float_selection.h"
#include "settings/user_elevs.h"
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;
using quorin::command_result;
using test::dialog_driver;
using test::macro;
using testing::Contains;
using testing::HasSubstr;

using floating = test::edits_fixture;
using step_and_repeat = test::edits_fixture;
using test::fifth;
using test::full;

// Both lines end in a newline, so another command can be appended directly. The 2 px move equals
// the width of the selected strip in the tests that use it, so the piece lands just beside its
// source. The macros test cuts this string at character 16, after "selection_float" and its
// newline, and depends on that length.
const std::string float_and_move = "selection_float\nselection_move_floater by \"2 px\" \"0 px\"\n";

TEST_F(floating, each_style_merges_the_piece_where_it_lands) {
    // The piece 10, 30 lands on 20, 20, and each pair is what those two posts then hold. Subtract
    // takes the piece from the ground, 20 - 10 = 10 and 20 - 30 = -10, with no floor at zero.
    // Union keeps the higher post, intersect the lower, and average the mean.
    const std::pair<std::string, std::vector<float>> styles[] = {
        {"replace", {10, 30}},   {"add", {30, 50}},      {"subtract", {10, -10}}, {"union", {20, 30}},
        {"intersect", {10, 20}}, {"difference", {0, 0}}, {"average", {15, 25}},
    };
    for (const auto& [style, landed] : styles) {
        const test::rows before{{10, 30, 20, 20}};
        const test::rows after{{10, 30, landed[0], landed[1]}};
        const std::string description = "Defloat selection with style \"" + style + '"';
        expect_macros({{float_and_move + "selection_defloat style " + style,
                        before,
                        after,
                        "Defloat Selection",
                        description,
                        {{full, full, 0, 0}}}});

        test::set_terrain(document, before, {{full, full, 0, 0}});
        macro(float_and_move)(document);
        ASSERT_EQ(run("selection.defloat." + style), command_result::done);
        test::expect_posts(document.hf, after);
        // The mask travels with the piece, so after the merge the landing place is selected and
        // the source is not.
        EXPECT_EQ(test::picture_of(document.selection), test::picture{"..##"});
    }
}

TEST_F(floating, macros) {
    const test::rows ground{{10, 30, 20, 20}};
    const test::mask_rows west{{full, full, 0, 0}};
    // An empty title or description leaves that text unchecked. Relative defloating adds 0 and 20
    // instead of 10 and 30, heights counted from the piece's lowest post, so 20, 20 becomes 20,
    // 40. A move "to" sets the offset outright, 1 and not 2 + 1. The last case moves twice by 2
    // px, past the fourth column, so its merge changes nothing.
    expect_macros({
        {"selection_float", ground, ground, "Float Selection", "Float selection softly", west},
        {float_and_move, ground, ground, "Move Floating Selection", "Move floating selection by 2, 0", west},
        {float_and_move + "selection_move_floater to \"1 px\" \"0 px\"", ground, ground, "",
         "Move floating selection to 1, 0", west},
        {"set_selection_relative_defloating state true", ground, ground, "Enable Relative Defloating",
         "Enable relative defloating"},
        {"set_selection_relative_defloating state true\n" + float_and_move + "selection_defloat style add",
         ground,
         {{10, 30, 20, 40}},
         "",
         "",
         west},
        {float_and_move + float_and_move.substr(16) + "selection_defloat", ground, ground, "", "", west},
    });
    expect_rejected({
        {"selection_move_floater", "argument not found"},
        {"selection_move", "argument not found"},
        {"set_selection_floating_options flatten_style deep", "symbolic constant (enum) error"},
        {"set_selection_floating_options flatten_style specific_elev", "syntax error"},
    });
}

TEST_F(floating, flattens_what_it_leaves_as_the_options_say) {
    // The secondary_elev method reads its level from this user setting, so it has to be set before
    // the loop.
    user_elevations().secondary.text = "7 m";
    const std::pair<std::string, float> methods[] = {
        {"secondary_elev", 7},     {"lowest", 5},
        {"highest", 90},           {"selection_lowest", 10},
        {"selection_highest", 30}, {"specific_elev \"50 m\"", 50},
    };
    for (const auto& [method, level] : methods) {
        // The mask weight decides how far a post moves toward the level. The first post has full
        // weight and reaches it; the second has a fifth, so for level 7 it goes from 30 to 30 - 23
        // / 5 = 25.4. Lowest and highest look at the whole terrain, hence 5 and 90 from unselected
        // posts, while the selection_ methods see just 10 and 30.
        expect_macros({{"set_selection_floating_options flatten_style " + method + "\nselection_float",
                        {{10, 30, 5, 90}},
                        {{level, 30 + (level - 30) / 5, 5, 90}},
                        "Float Selection",
                        "Float selection harshly",
                        {{full, fifth, 0, 0}}}});
    }

    test::set_terrain(document, {{10, 30}}, {{full, 0}});
    document.set_water_level(12);
    macro("set_selection_floating_options flatten_style sea_level\nselection_float")(document);
    test::expect_posts(document.hf, {{12, 30}});
}

TEST_F(floating, soft_pieces_are_undone_exactly_wherever_they_land) {
    for (const std::string method : {"none", "lowest"}) {
        for (const std::string place : {R"("5 px" "3 px")", R"("-4 px" "12 px")", R"("40 px" "0 px")"}) {
            SCOPED_TRACE(method + ' ' + place);
            // The feathered ellipse has partial weights, so piece and ground are blended and undo
            // must still restore exact values. The options come before the steps that read them,
            // and the shrink alters the mask between the move and the merge.
            test::expect_exact_undo({
                macro(R"(select_ellipse from "5 px" "5 px" to "11 px" "9 px")"),
                macro(R"(selection_feather radius "2 px")"),
                macro("set_selection_floating_options flatten_style " + method),
                macro("set_selection_relative_defloating state true"),
                macro("selection_float"),
                macro("selection_move_floater to " + place),
                macro("selection_shrink"),
                macro("selection_defloat"),
            });
        }
    }
}

TEST_F(floating, a_defloat_keeps_a_backing_store_only_within_the_budget) {
    // The store has to hold ground and piece together, about 3 kB. A budget of 2 would take the
    // 1.5 kB of ground but not the piece as well, so it fails like 1, while 8 is enough.
    for (const auto& [budget_kb, kept] : {std::pair{1, false}, {2, false}, {8, true}}) {
        test::select_and_float(document, document.hf.extents());  // 1.5 kB of ground, and as much for the piece
        document.selection.detach_floating_piece();
        defloat_selection_edit edit;
        edit.save_backing_store(document, budget_kb);
        EXPECT_EQ(edit.has_backing_store(), kept) << budget_kb;
    }
}

TEST_F(floating, a_failure_is_reported_and_leaves_the_document_as_it_was) {
    // Runs the line against a copy of the document taken beforehand. The error must be reported,
    // nothing may differ from the copy, and the journal may not move, so a failed command leaves
    // no undo step behind.
    const auto expect_failure = [this](const std::string& line, const testing::Matcher<std::string>& error) {
        const doc_state before = document;
        const int position = document.journal.position();
        EXPECT_THAT(messages_of_macro(line), Contains(error)) << line;
        EXPECT_EQ(test::differences(document, before), "") << line;
        EXPECT_EQ(document.journal.position(), position);
    };
    test::select(document, {2, 2, 5, 5});
    expect_failure("selection_defloat", HasSubstr("selection must be floating"));
    expect_failure(R"(selection_move_floater by "1 px" "1 px")", HasSubstr("selection must be floating"));

    test::select_and_float(document, {2, 2, 5, 5});
    expect_failure("selection_float", HasSubstr("selection must not be floating"));

    test::select(document, {2, 2, 5, 5});
    const test::rows ground = test::rows_of(document.hf);
    EXPECT_THAT(
        messages_of_macro("set_selection_floating_options flatten_style specific_elev (3 apples)\nselection_float"),
        Contains("Macro execution stopped at line 2."));
    EXPECT_EQ(last_edit().title, "Change Selection Floating Options");
    EXPECT_EQ(document.selection_bounds(), (quorin::int_rect{2, 2, 5, 5}));
    EXPECT_EQ(test::rows_of(document.hf), ground);
}

TEST_F(floating, options_dialog) {
    // The reply is queued first because the dialog opens while the command runs. Elevation is
    // hidden until a method that uses it is chosen, so Method has to be set before it.
    user.expect("Selection Floating Options", [](dialog_driver& dialog) {
        EXPECT_FALSE(dialog.visible("Elevation"));
        dialog.set("Method", "Flatten it to a specific elevation").set("Elevation", "12 m").ok();
    });
    EXPECT_THAT(log_of("selection.floating_options"),
                HasSubstr("hfsel_float_options_dialog::DoDataExchange(Closing)\n\tm_eMethod = 7\n\tm_emElev = 12 m\n"));
    EXPECT_EQ(document.float_options.method, float_method::specific_elev);
    EXPECT_EQ(document.float_options.elev.to_raw(), 12);
    EXPECT_EQ(last_edit().title, "Change Selection Floating Options");

    for (const bool relative : {true, false}) {
        run("selection.relative_defloat");
        EXPECT_EQ(document.selection.relative_defloat, relative);
        EXPECT_EQ(state_of("selection.relative_defloat").checked, relative);
    }
    EXPECT_EQ(last_edit().title, "Disable Relative Defloating");
}

TEST_F(floating, commands_are_enabled_by_the_state_of_the_selection) {
    // With nothing selected, with a selection, and while that floats.
    const std::pair<std::string, std::vector<std::string>> rules[] = {
        {"+++", {"floating_options", "relative_defloat", "save"}},
        {"++-", {"all", "invert", "area", "elevations", "load"}},
        {"-+-", {"none", "float", "stroke", "blur", "equalize", "rectify", "pad", "shrink", "grow", "feather"}},
        {"-++", {"opacity", "step_and_repeat"}},
        {"--+", {"defloat.replace", "defloat.average"}},
    };
    // The stages build on one another in the same document, so their order matters: nothing
    // selected, then all, then that selection floating. The stage is also the index into the
    // signs.
    for (const int stage : {0, 1, 2}) {
        if (stage == 1) run("selection.all");
        if (stage == 2) run("selection.float");
        for (const auto& [enabled, names] : rules) {
            for (const std::string& name : names) {
                EXPECT_EQ(state_of("selection." + name).enabled, enabled[stage] == '+') << name << " at " << stage;
            }
        }
    }
}

TEST_F(step_and_repeat, macros) {
    const test::rows ground{{9, 1, 1, 1, 12, 1}};
    const test::mask_rows first{{full, 0, 0, 0, 0, 0}};
    const std::string line = R"(selection_step_and_repeat by "2 px" "0 px" iterations )";
    // The piece is the 9. With add, the second copy carries what the first one made, 1 + 9 = 10,
    // so the last target becomes 12 + 10 = 22 and not 21. Union keeps the 12 over the 9, and its
    // steps beyond the sixth column land on nothing. The last case selects nothing and leaves the
    // ground alone.
    expect_macros({
        {line + "2 combinestyle replace", ground, {{9, 1, 9, 1, 9, 1}}, "Step and Repeat Selection", "", first},
        {line + "50 combinestyle union", ground, {{9, 1, 9, 1, 12, 1}}, "", "", first},
        {line + "2 combinestyle add", ground, {{9, 1, 10, 1, 22, 1}}, "", "", first},
        {line + "2 combinestyle add", ground, ground},
    });
}

TEST_F(step_and_repeat, dialog) {
    test::set_terrain(document, {{9, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{full, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    user.expect("Step and Repeat Selection", [](dialog_driver& dialog) { dialog.set("Step", "0 px").ok(); });
    run("selection.step_and_repeat");
    EXPECT_FALSE(document.journal.can_undo());

    user.expect("Step and Repeat Selection", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.set("Repeat", 0).refusal(), HasSubstr("1 to 10000"));
        EXPECT_THAT(dialog.set("Repeat", 2).set("Effect", "Subtract").refusal(), HasSubstr("not currently supported"));
        dialog.set("Step", "1 px").set("Breadthwise step", "1 px").set("Effect", "Union").ok();
    });
    EXPECT_THAT(log_of("selection.step_and_repeat"),
                HasSubstr("(Closing)\n\tm_nTimes = 2\n\tm_gmXamt = 1 px\n\tm_gmZamt = 1 px\n\tm_nEffect = 3\n"));
    test::expect_posts(document.hf, {{9, 1, 1}, {1, 9, 1}, {1, 1, 9}});
    EXPECT_TRUE(document.has_floating_selection());
    // The last copy is still afloat, two repeats of (1, 1) from its start, although its height
    // already shows in the posts checked above.
    EXPECT_EQ(document.selection.float_offset(), (quorin::int_point{2, 2}));
}

}  // namespace
