// Clear, and what the marker tool makes of it and of Select All, Select None and Invert.
#include "document/document_hooks.h"
#include "edits/bound_measures.h"
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;

using clearing = test::edits_fixture;

// '#' is a selected marker, and '.' another one.
void set_markers(doc& document, std::string_view states) {
    // One marker for each character, in the order of the string, so that markers_of() gives the
    // same string back.
    for (const char state : states) document.markers.append(document.markers.new_marker()).set_selected(state == '#');
    document.clear_undo_buffer();
}

// Deleted markers leave no gap, so the length of the result is the number of markers left.
std::string markers_of(const doc& document) {
    std::string states;
    for (const auto& each : document.markers) states += each->is_selected() ? '#' : '.';
    return states;
}

TEST_F(clearing, the_heightfield) {
    // Clearing fills with the secondary elevation, hence the 5 in the expected rows.
    user_elevations().secondary.text = "5 m";
    const test::rows ground{{10, 30, 50}};
    // A mask value of 13107 is a fifth of 65535, so the middle post goes a fifth of the way to 5:
    // 30 + (5 - 30) * 0.2 = 25. With the selection afloat, the same command drops the piece and
    // leaves the ground alone.
    const test::mask_rows soft{{65535, 13107, 0}};
    expect_macros({
        {"delete_selected_hf", ground, {{5, 5, 5}}, "Clear Heightfield", "Clear entire heightfield"},
        {"delete_selected_hf", ground, {{5, 25, 50}}, "Delete Selection", "Delete heightfield selection", soft},
        {"selection_float\ndelete_selected_hf", ground, ground, "Delete Floating Selection",
         "Delete floating heightfield selection", soft},
    });

    const auto clear = [](doc& any) { test::run_command("edit.clear", any); };
    // The two clears do different work: the first removes the floating piece and with it the
    // selection, so the second clears the entire heightfield.
    test::expect_exact_undo({test::macro("select_all\nselection_float\nselection_flip_floater"), clear, clear});

    test::select_and_float(document, {1, 1, 2, 2});
    clear(document);
    EXPECT_FALSE(document.selection.is_floating());
    EXPECT_FALSE(document.selection.has_selection());
}

TEST_F(clearing, with_the_marker_tool_the_commands_work_on_the_markers) {
    document_hooks().marker_tool_active = [] { return true; };
    // There are no markers yet, so these commands have nothing to work on.
    for (const char* id : {"selection.all", "selection.none", "selection.invert", "selection.area"}) {
        EXPECT_FALSE(state_of(id).enabled) << id;
    }

    const auto set_up = [](doc& fresh) { set_markers(fresh, "#..#."); };
    set_up(document);
    const test::rows ground = test::rows_of(document.hf);
    // Each step starts from the result of the one before. Inverting "#..#." gives ".##.#";
    // clearing removes the three selected markers and leaves two.
    const struct {
        const char* command;
        const char* markers;
        const char* title;
    } steps[] = {
        {"selection.invert", ".##.#", "Invert Marker Selection"},
        {"edit.clear", "..", "Delete Selected Markers"},
        {"selection.all", "##", "Select All Markers"},
        {"selection.none", "..", "Deselect All Markers"},
    };
    std::vector<test::doc_step> all_steps;
    for (const auto& step : steps) {
        // The step refers to an entry of the array above, which outlives the undo check that runs
        // it again.
        all_steps.push_back([&step](doc& any) { test::run_command(step.command, any); });
        all_steps.back()(document);
        EXPECT_EQ(markers_of(document), step.markers);
        EXPECT_EQ(last_edit().title, step.title);
    }
    EXPECT_FALSE(state_of("selection.none").enabled);
    EXPECT_FALSE(document.selection.has_selection());
    // The commands normally act on the heightfield's selection, so both that and the posts are
    // checked to be untouched.
    EXPECT_EQ(test::rows_of(document.hf), ground);
    test::expect_exact_undo(all_steps, set_up);

    // Deleting with nothing selected removes nothing, so both markers are still there.
    test::macro("select_all_markers\nselect_no_markers\ndelete_selected_markers")(document);
    EXPECT_EQ(markers_of(document), "..");
    test::macro("select_all_markers\ndelete_selected_markers")(document);
    EXPECT_EQ(markers_of(document), "");
}

}  // namespace
