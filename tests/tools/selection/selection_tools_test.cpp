// The selection tools: dragging, floating, moving, dropping and constraints.
#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "document/doc.h"
#include "edits/selection/making/select_all.h"
#include "edits/selection/wand_settings.h"
#include "settings/prefs.h"
#include "support/exact_undo.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "tools/brushes/brush_fixture.h"
#include "ui/status/status_text.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using quorin::int_point;
using quorin::int_rect;
using test::full;

// Each post's elevation tells its place: the column plus 100 times the row.
float place_code(int column, int row) {
    // Column 15, row 12 gives 1215. The code is unique as long as there are fewer than 100
    // columns, and the whole numbers are exact in a float, so the tests can tell by equality where
    // a piece of ground came from.
    return static_cast<float>(column + 100 * row);
}

// Fixture for the tools that select. Its ground tells whether heights moved along with a
// selection, and its helpers compare the mask post by post and walk the journal. The expected
// areas below rely on a grid of 64 by 64 posts, numbered 0 to 63.
class selection_tools : public test::brush_fixture {
protected:
    selection_tools() { shape_ground(place_code); }

    const hf_selection& mask() const { return document.selection; }

    // The posts of the document's heightfield that are fully selected, and that nothing else is.
    void expect_selected(const int_rect& area) const {
        // Rectangles include both edges, so {10, 10, 19, 14} is 10 by 5 posts. The match is exact:
        // a partly selected post counts as wrong inside the area and outside it. Wrong posts are
        // counted to give one message instead of thousands.
        const quorin::int_rect all = document.hf.extents();
        int wrong = 0;
        for (int row = all.top; row <= all.bottom; ++row) {
            for (int column = all.left; column <= all.right; ++column) {
                const std::uint16_t wanted = area.contains(column, row) ? full : 0;
                if (mask().get_value(column, row) != wanted) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "selection differs from " << area.left << ", " << area.top << " - " << area.right << ", "
                            << area.bottom;
    }

    std::vector<std::string> undo_titles() const {
        // Goes up to the present position, so edits that were undone but could be redone are left
        // out. With nothing done the position is -1 and the list is empty.
        std::vector<std::string> titles;
        for (int at = 0; at <= document.journal.position(); ++at) titles.push_back(document.journal.edit_at(at).title);
        return titles;
    }

    // The state after each edit, from the first; then Undo must give back each of them, and Redo the last.
    void expect_undo_to_each(const std::vector<mesaform::doc_state>& states) {
        // Takes the present position as the last edit, so the caller has to stand at the end.
        // Position -1 is the state before the first edit, which is why states is read at at + 1
        // and needs two entries more than the value of last.
        const int last = document.journal.position();
        for (int at = last; at >= -1; --at) {
            document.regress_to(at);
            ASSERT_EQ(document.journal.position(), at);
            EXPECT_EQ(test::differences(document, states[at + 1]), "") << "after undoing to " << at;
        }
        // From -1 this goes forward over all the edits in one call, so it tests Redo as well.
        document.regress_to(last);
        EXPECT_EQ(test::differences(document, states.back()), "");
    }
};

TEST_F(selection_tools, an_area_is_dragged_floated_moved_and_dropped_as_four_edits_that_undo_exactly) {
    for (const int longest_replay : {0, 1000}) {
        // The second round needs the same start as the first. The journal has to be empty again
        // too, or undo_titles would find more than four edits.
        shape_ground(place_code);
        preferences().undo.max_undo_seconds = longest_replay;
        start(tool_id::select_rectangle);
        std::vector<mesaform::doc_state> states{document};

        press({10, 10});
        move_to({15, 12});
        move_to({19, 14});
        // Read while the button is still down. Both edges count: 19 - 10 + 1 = 10 columns and 14 -
        // 10 + 1 = 5 rows.
        EXPECT_EQ(status_text(), "Selecting area from (10, 10) to (19, 14), size = 10 x 5 px");
        release({19, 14});
        expect_selected({10, 10, 19, 14});
        states.emplace_back(document);

        // The press is inside the selection, so the drag floats it instead of selecting anew. The
        // shift is the last point less the first, 5 columns and no rows; the detour through row 13
        // leaves no trace.
        drag({{12, 12}, {14, 13}, {17, 12}});
        EXPECT_TRUE(mask().is_floating());
        EXPECT_TRUE(mask().is_selected_at(24, 14));
        EXPECT_FALSE(mask().is_selected_at(12, 12));
        // Holds the wrong state for now, as the float alone cannot be seen from outside the
        // gesture. The entry keeps the numbering right and is replaced further down.
        states.emplace_back(document);  // after the float, which the move is journaled with
        states.emplace_back(document);

        // A click off a floating piece drops it, and the piece stays selected where it landed.
        click({40, 40});
        EXPECT_FALSE(mask().is_floating());
        expect_selected({15, 10, 24, 14});
        // The landed post carries the elevation from 5 columns further west, 1215, while the
        // ground that was lifted keeps its own: the piece was copied, not cut out.
        EXPECT_EQ(at(20, 12), place_code(15, 12));
        EXPECT_EQ(at(12, 12), place_code(12, 12));
        states.emplace_back(document);

        ASSERT_EQ(undo_titles(), (std::vector<std::string>{"Select Area", "Float Selection", "Move Floating Selection",
                                                           "Defloat Selection"}));
        EXPECT_EQ(document.journal.edit_at(2).description, "Move floating selection to 15, 10");
        EXPECT_FLOAT_EQ(document.journal.edit_at(2).duration, 0.01f);
        // The float and the move are one gesture: the state between them is the float's, put back by replay.
        document.regress_to(1);
        states[2] = document;
        // Back to the last edit, which expect_undo_to_each takes as its end.
        document.regress_to(3);
        expect_undo_to_each(states);
    }
}

TEST_F(selection_tools, a_moved_piece_is_taken_up_again_where_it_lies) {
    // The piece goes 20 columns east, to columns 30 to 39, and then 20 rows south. The second
    // press, at (31, 11), is on the piece only if the tool looks at its new place.
    start(tool_id::select_rectangle);
    drag({{10, 10}, {19, 14}});
    drag({{12, 12}, {32, 12}});
    drag({{31, 11}, {31, 31}});  // only on the piece in its new place
    EXPECT_TRUE(mask().is_floating());
    // The offset is where the piece's top left corner now lies: 10 + 20 both ways.
    EXPECT_EQ(mask().float_offset(), (int_point{30, 30}));
    EXPECT_EQ(undo_titles(), (std::vector<std::string>{"Select Area", "Float Selection", "Move Floating Selection",
                                                       "Move Floating Selection"}));
    click({20, 12});  // where the piece was first: now outside it
    EXPECT_FALSE(mask().is_floating());
    expect_selected({30, 30, 39, 34});
}

TEST_F(selection_tools, a_click_clears_the_selection_unless_a_key_is_held_or_nothing_is_selected) {
    start(tool_id::select_rectangle);
    // With nothing selected there is nothing to clear, so the click must not leave an edit.
    click({5, 5});
    EXPECT_EQ(edits_done(), 0);
    drag({{10, 10}, {19, 14}});
    click({30, 30}, Qt::LeftButton, Qt::ShiftModifier);
    click({30, 30}, Qt::LeftButton, Qt::ControlModifier);
    expect_selected({10, 10, 19, 14});
    click({30, 30});
    EXPECT_FALSE(mask().has_selection());
    // Two titles for the four clicks and the drag: the clicks with Shift and Control left no step
    // behind either.
    EXPECT_EQ(undo_titles(), (std::vector<std::string>{"Select Area", "Select None"}));

    // With Shift, a drag that starts inside the selection adds to it instead of floating it.
    drag({{10, 10}, {19, 14}});
    // The drag stays in row 12, so the area added is one row high; (25, 13) would be selected if
    // the whole piece had grown.
    drag({{15, 12}, {25, 12}}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(mask().is_floating());
    EXPECT_TRUE(mask().is_selected_at(25, 12));
    EXPECT_FALSE(mask().is_selected_at(25, 13));
}

TEST_F(selection_tools, constraints_make_squares_and_bands_from_the_press) {
    start(tool_id::select_rectangle);
    // The panel's first field is the thickness of the band that "line" makes.
    type_into_field(0, "3 px");
    struct constrained_case {
        const char* choice;
        int_point from;
        int_point to;
        int_rect wanted;
    };
    // A square takes the longer of the two distances: 10 across and 4 down give 10 by 10. A line
    // runs along the longer way and is 3 thick, growing from the press towards the pointer: from
    // row 4 upwards it covers rows 2 to 4.
    const constrained_case cases[] = {
        {"square", {0, 0}, {10, 4}, {0, 0, 10, 10}},    {"line", {0, 0}, {10, 4}, {0, 0, 10, 2}},
        {"square", {10, 4}, {0, 0}, {0, 0, 10, 4}},  // the square reaches to row -6, which is cut off
        {"line", {10, 4}, {0, 0}, {0, 2, 10, 4}},       {"line", {20, 20}, {22, 40}, {20, 20, 22, 40}},
        {"none", {20, 20}, {22, 40}, {20, 20, 22, 40}},
    };
    for (const auto& [choice, from, to, wanted] : cases) {
        // Clears the selection of the case before, at a place outside all the wanted areas.
        // Otherwise a drag that starts inside the old selection would float it.
        click({60, 60});
        choose_in_list(0, choice);
        drag({from, to});
        expect_selected(wanted);
    }

    type_into_field(0, "0 px");
    // The least thickness is one post; zero and negative entries are brought up to it.
    EXPECT_EQ(panel.controls().fields[0]->text().toStdString(), "1 px");
    type_into_field(0, "-4 px");
    EXPECT_EQ(panel.controls().fields[0]->text().toStdString(), "1 px");

    // A width that does not read would leave every banded drag without a result.
    type_into_field(0, "abc");
    EXPECT_EQ(panel.controls().fields[0]->text().toStdString(), "1 px");
    choose_in_list(0, "line");
    drag({{0, 30}, {10, 32}});
    // One row, although the drag ended two rows further down: the unreadable entry left the
    // thickness at 1 px.
    expect_selected({0, 30, 10, 30});
}

TEST_F(selection_tools, an_ellipse_beyond_the_edge_keeps_its_shape_where_a_rectangle_is_cut) {
    start(tool_id::select_ellipse);
    // The list's second entry is the one that the rectangle tool calls "square".
    EXPECT_EQ(panel.controls().lists[0]->itemText(1).toStdString(), "circle");
    drag({{-10, 20}, {9, 29}});
    EXPECT_EQ(undo_titles().back(), "Elliptical Select");
    // The ellipse's middle is at column -0.5, so on the heightfield it is the east half, widest across its middle.
    EXPECT_TRUE(mask().is_selected_at(9, 24));
    // This post tells the two ways apart. Around the middle (-0.5, 24.5), with half axes 10 and 5,
    // it gives 0.0025 + 0.81, which is inside. An ellipse fitted into the cut area, columns 0 to
    // 9, would give 0.81 + 0.81 here, which is outside.
    EXPECT_TRUE(mask().is_selected_at(0, 20));
    EXPECT_FALSE(mask().is_selected_at(9, 20));
    // Here it gives 0.4225 + 0.81, more than 1, so the post is outside; in an ellipse squeezed
    // into the cut area it would be inside.
    EXPECT_FALSE(mask().is_selected_at(6, 20));

    start(tool_id::select_rectangle);
    drag({{-10, 20}, {9, 29}});
    expect_selected({0, 20, 9, 29});
}

TEST_F(selection_tools, the_lasso_fills_its_trail_by_the_even_odd_rule_clamped_to_the_heightfield) {
    start(tool_id::select_arbitrary);
    drag({{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}});
    // The trail's right and bottom edges, at 6, are not part of the inside, so the square ends at
    // 5.
    expect_selected({2, 2, 5, 5});
    EXPECT_EQ(undo_titles().back(), "Arbitrary Select");
    EXPECT_EQ(document.journal.edit_at(0).description, "Arbitrary select, mode = replace, number of points = 5");

    // Points beyond the grid are drawn to its edge: row -5 becomes 0 and column 70 becomes 63.
    // Shift keeps the first square selected.
    drag({{40, -5}, {70, -5}, {70, 10}, {40, 10}, {40, -5}}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(mask().is_selected_at(5, 5));
    EXPECT_TRUE(mask().is_selected_at(40, 0));
    EXPECT_TRUE(mask().is_selected_at(62, 9));
    EXPECT_FALSE(mask().is_selected_at(63, 9));  // the clamped right edge is outside, by the rule
    EXPECT_FALSE(mask().is_selected_at(40, 10));
}

TEST_F(selection_tools, the_lasso_keeps_its_first_3000_points) {
    start(tool_id::select_arbitrary);
    std::vector<int_point> path{{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    // Back and forth along the top edge, which adds nothing to the inside.
    for (int point = 0; point < 2995; ++point) path.push_back({3 + point % 2, 2});
    // Past the limit. Were these three points taken, they would pull the outline out towards (60,
    // 60) and change the area selected.
    path.insert(path.end(), {{50, 50}, {60, 50}, {60, 60}});
    drag(path);
    expect_selected({2, 2, 5, 5});
    EXPECT_EQ(document.journal.edit_at(0).description, "Arbitrary select, mode = replace, number of points = 3000");
}

TEST_F(selection_tools, a_lasso_that_drops_a_moved_float_lands_where_it_was_drawn) {
    start(tool_id::select_arbitrary);
    drag({{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}});
    drag({{3, 3}, {13, 3}});  // floats the square and moves it 10 columns east
    ASSERT_TRUE(mask().is_floating());
    // Starts off the floating piece, so the press drops it first and the drag then draws a new
    // trail; this gives the last two titles below.
    drag({{30, 30}, {40, 30}, {40, 40}, {30, 40}, {30, 30}});
    EXPECT_EQ(undo_titles(), (std::vector<std::string>{"Arbitrary Select", "Float Selection", "Move Floating Selection",
                                                       "Defloat Selection", "Arbitrary Select"}));
    // The 10 columns by which the dropped piece had been moved must not shift the new trail.
    expect_selected({30, 30, 39, 39});
}

TEST_F(selection_tools, the_polygon_closes_at_its_first_corner_once_it_has_three) {
    start(tool_id::select_polygon);
    EXPECT_EQ(label_text(), "Click to add points to polygon.");
    click({8, 8});
    click({40, 8});
    click({8, 8});  // only two corners: this is a third
    EXPECT_EQ(document.path_shape.count(), 3);
    // Drops the unfinished path, as the corners clicked next would otherwise be added to its
    // three.
    document.path_shape.clear();

    for (const int_point corner : {int_point{8, 8}, {24, 8}, {24, 24}, {8, 24}}) click(corner);
    // Corners are no edits; the journal gets a single one when the polygon closes.
    EXPECT_EQ(edits_done(), 0);
    EXPECT_EQ(document.path_shape.count(), 4);
    // One heixel beside the first corner is near enough to close the path.
    click({9, 8});
    expect_selected({8, 8, 23, 23});
    EXPECT_TRUE(document.path_shape.empty());
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Polygonal Select"});

    for (const int_point corner : {int_point{16, 0}, {40, 0}, {40, 40}, {16, 40}}) click(corner);
    // The corners were clicked without a key, and the key held at the closing click decides the
    // mode. The polygon covers columns 16 to 39, so taking it away leaves columns 8 to 15 of the
    // old area.
    click({16, 0}, Qt::LeftButton, Qt::ControlModifier);
    expect_selected({8, 8, 15, 23});
}

TEST_F(selection_tools, the_marquee_mover_shifts_the_outline_by_whole_heixels) {
    start(tool_id::selection_marquee);
    drag({{12, 12}, {17, 9}});
    EXPECT_EQ(edits_done(), 0);  // nothing to move
    start(tool_id::select_rectangle);
    drag({{10, 10}, {19, 14}});
    start(tool_id::selection_marquee);
    // The shift is the last point less the first: 17 - 12 = 5 columns and 9 - 12 = -3 rows. The
    // area goes from (10, 10) to (15, 7).
    drag({{12, 12}, {14, 10}, {17, 9}});
    expect_selected({15, 7, 24, 11});
    EXPECT_EQ(document.journal.edit_at(1).description, "Move selection marquee by 5 x -3 pixels");
    EXPECT_EQ(at(20, 10), place_code(20, 10));  // the ground stays

    // Ends where it began, so the shift is zero and no edit is added, although the outline moved
    // on the way.
    drag({{20, 10}, {30, 10}, {20, 10}});
    EXPECT_EQ(edits_done(), 2);
    // Undoes the move and leaves the rectangle's own edit in place.
    document.regress_to(0);
    expect_selected({10, 10, 19, 14});
}

TEST_F(selection_tools, the_magic_wand_selects_connected_posts_within_its_tolerance) {
    // The elevation equals the column, so a tolerance of 3 px reaches exactly 3 columns, in every
    // row.
    shape_ground([](int column, int) { return static_cast<float>(column); });
    start(tool_id::magic_wand);
    type_into_field(0, "3 px");
    struct wand_case {
        const char* search;
        int_rect wanted;
    };
    for (const auto& [search, wanted] : {wand_case{"above", {20, 0, 23, 63}}, wand_case{"below", {17, 0, 20, 63}},
                                         wand_case{"up/down", {17, 0, 23, 63}}}) {
        // Each case needs an empty selection, because a click inside the old one would change
        // nothing. This is an edit in its own right, so the wand's edits are looked up from the
        // end of the journal.
        document.perform_edit(std::make_unique<select_none_of_hf_edit>());
        choose_in_list(0, search);
        click({20, 30});
        expect_selected(wanted);
    }
    // Shows the last of the three searches; "up/down" in the list is described as above and below.
    EXPECT_EQ(document.journal.edit_at(edits_done() - 1).description,
              "Magic wand select, mode = replace, where = (20, 30), magnitude = 3.000, search = above and below");

    const int before = edits_done();
    click({21, 5});  // inside the selection: nothing changes, but it is a step
    expect_selected({17, 0, 23, 63});
    EXPECT_EQ(edits_done(), before + 1);
    // The search is still both ways, so this adds columns 47 to 53; the same click with Control
    // takes just these away again.
    click({50, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(mask().is_selected_at(53, 5));
    click({50, 5}, Qt::LeftButton, Qt::ControlModifier);
    expect_selected({17, 0, 23, 63});
    // Column 70 is off the grid and adds no edit. The three counted below are the click inside the
    // selection and the two with a key held.
    click({70, 5});
    EXPECT_EQ(edits_done(), before + 3);

    type_into_field(0, "-2 px");
    EXPECT_EQ(panel.controls().fields[0]->text().toStdString(), "0 px");
    // The corrected value must reach the wand's settings too, not just the field on the panel.
    EXPECT_EQ(magic_wand_settings().tolerance.text, "0 px");
}

TEST_F(selection_tools, an_isolated_post_selects_nothing_and_a_plateau_is_selected_whole) {
    // A single post of 5 px, a plateau of 1 px in the ten western columns, and zero elsewhere.
    shape_ground([](int column, int row) { return column == 30 && row == 30 ? 5.0f : column < 10 ? 1.0f : 0.0f; });
    start(tool_id::magic_wand);
    type_into_field(0, "0 px");
    click({30, 30});
    // A post without a neighbour inside the tolerance is not selected either, not even by itself.
    EXPECT_FALSE(mask().has_selection());
    click({3, 3});
    expect_selected({0, 0, 9, 63});
}

TEST_F(selection_tools, the_texture_wand_needs_a_texture_and_keeps_its_tolerance_in_bytes) {
    start(tool_id::texture_wand);
    type_into_field(0, "300");
    // Entries are held to the range of a byte, 0 to 255.
    EXPECT_EQ(panel.controls().fields[0]->text().toStdString(), "255");
    type_into_field(0, "-1");
    EXPECT_EQ(panel.controls().fields[0]->text().toStdString(), "0");
    click({10, 10});
    // The view has no texture here, so the click has no colour to compare.
    EXPECT_EQ(edits_done(), 0);
}

// The west half is red; of the east half the north is nearly red, the south blue.
std::string texture_of_halves() {
    constexpr int side = 64;
    // The length is given because the header contains zero bytes, at the first of which a string
    // built from the bare literal would end. The same holds for the three bytes appended for each
    // pixel.
    std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0\x40\0\x40\0\x18\x20", 18);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const char* bgr = column < side / 2 ? "\0\0\xff" : row < side / 2 ? "\x0a\0\xff" : "\xff\0\0";
            targa.append(bgr, 3);
        }
    }
    return targa;
}

TEST_F(selection_tools, the_texture_wand_compares_colours_and_leaves_nothing_to_undo) {
    start(tool_id::texture_wand);
    const test::scratch_folder folder;
    view->hf_vis.texture.load(quorin::image_input_ref(folder.write("halves.tga", texture_of_halves())));
    drag({{10, 10}, {19, 14}});  // with the wand, no more than a click at the end
    click({5, 5});
    EXPECT_EQ(edits_done(), 0);  // the map does not show the texture
    view->map().set_overlay_option(overlay_option::texture, true);

    start(tool_id::select_rectangle);
    // A selection in the blue quarter, which the click on red must replace, not extend.
    drag({{50, 50}, {60, 60}});
    start(tool_id::texture_wand);
    click({5, 5});
    EXPECT_TRUE(mask().is_selected_at(5, 60));
    EXPECT_TRUE(mask().is_selected_at(20, 20));
    EXPECT_FALSE(mask().is_selected_at(55, 55));  // replaced
    EXPECT_FALSE(mask().is_selected_at(60, 5));
    // The rectangle's edit no longer counts either: a selection by texture leaves the journal
    // empty, so Undo cannot go back past it.
    EXPECT_EQ(edits_done(), 0);

    type_into_field(0, "11");  // 10 / 255 apart: the north-east joins in
    click({5, 5});             // inside the selection, so nothing changes
    EXPECT_FALSE(mask().is_selected_at(60, 5));
    // The same place as before, now with Shift, which lets the wand search again from inside the
    // selection.
    click({5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(mask().is_selected_at(60, 5));
    EXPECT_FALSE(mask().is_selected_at(60, 60));
    // The south-east was the one part still unselected, so adding it fills the mask.
    click({60, 60}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(mask().is_full());
}

TEST_F(selection_tools, a_piece_dragged_to_the_edge_of_the_pane_scrolls_the_map_and_goes_along) {
    start(tool_id::select_rectangle);
    drag({{10, 10}, {19, 14}});
    const map_pane& map = view->map();
    // The column 5 pixels inside the pane's right edge, which is near enough to start the
    // scrolling.
    const int beyond = map.pane_to_heixel({map.pane_size().width - 5, 0}).point.x;
    press({12, 12});
    move_to({beyond, 12});
    const int_point dragged{beyond - 12, 0};
    // The piece's corner began at (10, 10), and the pointer has moved beyond - 12 columns since
    // the press.
    EXPECT_EQ(mask().float_offset(), (int_point{10, 10} + dragged));

    // Called by hand, so the test need not wait for a real timer and gets exactly one step of
    // scrolling.
    toolbox().current_tool()->on_timer(3);
    const int_point scrolled{16, 0};  // heixels for each step at 1:1
    EXPECT_EQ(mask().float_offset(), (int_point{10, 10} + dragged + scrolled));
    release({beyond + 16, 12});  // the heixel that is now under the pointer
    EXPECT_EQ(document.journal.edit_at(2).description,
              "Move floating selection to " + std::to_string(10 + beyond - 12 + 16) + ", 10");
    // The offset is unchanged by the release: the scrolled 16 heixels are counted once, not again
    // from the pointer's place.
    EXPECT_EQ(mask().float_offset(), (int_point{10, 10} + dragged + scrolled));
}

TEST_F(selection_tools, the_marquee_mover_scrolls_the_map_at_its_edge_and_moves_by_what_it_scrolled) {
    start(tool_id::select_rectangle);
    drag({{10, 10}, {19, 14}});
    start(tool_id::selection_marquee);
    const map_pane& map = view->map();
    const int beyond = map.pane_to_heixel({map.pane_size().width - 5, 0}).point.x;
    press({12, 12});
    move_to({beyond, 12});
    const int scroll_before = map.pan().x;
    toolbox().current_tool()->on_timer(3);
    EXPECT_GT(map.pan().x, scroll_before);
    release({beyond + 16, 12});  // the heixel that is now under the pointer
    // The shift is counted in heixels of the map, not in pixels of the pane, so the 16 heixels
    // scrolled are part of it although the pointer stood still.
    EXPECT_EQ(last_edit().description, "Move selection marquee by " + std::to_string(beyond + 16 - 12) + " x 0 pixels");

    toolbox().current_tool()->on_timer(3);  // the release stopped the scrolling
    EXPECT_EQ(edits_done(), 2);
}

// ---- The selection brush ----

using selection_brush = selection_tools;

TEST_F(selection_brush, a_flat_dab_selects_its_round_footprint_at_the_pressure) {
    // A size of 7 reaches 3 posts from the middle: column 33 is in and 34 is out. The post at (33,
    // 33) is about 4.2 away, so it is out as well.
    start_brush(tool_id::selection_brush, 7);
    stroke({{30, 30}});
    EXPECT_EQ(mask().get_value(30, 30), full);
    EXPECT_EQ(mask().get_value(33, 30), full);
    EXPECT_EQ(mask().get_value(34, 30), 0);
    EXPECT_EQ(mask().get_value(33, 33), 0);  // a corner of the square, outside the circle
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Brush Select Tool"});
    EXPECT_EQ(document.journal.edit_at(0).description, "Brush Select Tool (1 points)");

    stroke({{10, 10, 0.5f}}, false);
    EXPECT_EQ(mask().get_value(10, 10), 32768);  // 65535 x 0.5 + 0.5, and the stroke before is gone
    EXPECT_EQ(mask().get_value(30, 30), 0);

    // Shift adds, so the earlier dab at (10, 10) keeps its value.
    stroke({{30, 30, 0.5f, MSF_DEVICE_SHIFT}});
    EXPECT_EQ(mask().get_value(10, 10), 32768);
    EXPECT_EQ(mask().get_value(30, 30), 32768);
    stroke({{30, 30, 0.5f, MSF_DEVICE_CONTROL}});
    EXPECT_EQ(mask().get_value(30, 30), 16384);  // 32768 - 32768 x 0.5, rounded
}

TEST_F(selection_brush, each_dab_that_adds_widens_the_bounds_at_once) {
    start(tool_id::select_rectangle);
    drag({{10, 10}, {19, 14}});
    start_brush(tool_id::selection_brush, 5);
    press({40, 30}, Qt::LeftButton, Qt::ShiftModifier);
    move_to({41, 30}, Qt::ShiftModifier);
    // The dab at column 41 with a size of 5 reaches 2 posts further, to column 43 and row 32. The
    // bounds take in both this and the rectangle.
    EXPECT_EQ(mask().selection_bounds(), (int_rect{10, 10, 43, 32}));  // before the release
    release({41, 30}, Qt::ShiftModifier);

    // Taking away leaves the bounds as they were until the release finds them anew.
    press({10, 10}, Qt::LeftButton, Qt::ControlModifier);
    move_to({11, 10}, Qt::ControlModifier);
    EXPECT_EQ(mask().selection_bounds(), (int_rect{10, 10, 43, 32}));
    release({11, 10}, Qt::ControlModifier);
}

TEST_F(selection_brush, a_soft_dab_falls_off_towards_its_rim) {
    start_brush(tool_id::selection_brush, 9);
    // The box on the panel switches from the flat dab to the soft one.
    click_check_box();
    stroke({{30, 30}});
    EXPECT_EQ(mask().get_value(30, 30), full);
    EXPECT_GT(mask().get_value(32, 30), mask().get_value(33, 30));
    EXPECT_GT(mask().get_value(33, 30), 0);
    // Just one post from the middle the value has already dropped below full.
    EXPECT_LT(mask().get_value(31, 30), full);
}

TEST_F(selection_brush, a_new_selection_is_undone_whole_even_when_the_stroke_is_off_the_heightfield) {
    start(tool_id::select_rectangle);
    drag({{10, 10}, {19, 14}});
    start_brush(tool_id::selection_brush, 5);
    // Undo has to restore the old selection both from what the stroke kept and by replaying the
    // journal.
    for (const int longest_replay : {0, 1000}) {
        preferences().undo.max_undo_seconds = longest_replay;
        // At column -20 a brush of size 5 does not reach the grid. Without a key the stroke still
        // begins a new selection, so it clears the old one although none of its dabs lands.
        for (const std::vector<test::stylus_point>& path :
             {std::vector<test::stylus_point>{{40, 40}, {44, 40}}, {{-20, 40}, {-20, 50}}}) {
            stroke(path);
            // Two in each round: going back to position 0 leaves the rectangle, and the next
            // stroke takes the place of the one undone.
            EXPECT_EQ(edits_done(), 2);
            EXPECT_FALSE(mask().is_selected_at(12, 12));
            document.regress_to(0);
            expect_selected({10, 10, 19, 14});
        }
    }
}

// The steps go through a new selection, adding with Shift, taking away with Control, a second new
// selection over what is there, and an adding stroke that misses the grid.
TEST_F(selection_brush, strokes_undo_exactly_from_backing_stores_and_by_replay) {
    // Near a corner the square that a stroke may keep fits the default budget.
    test::expect_exact_undo({
        stroke_step(tool_id::selection_brush, {{2, 2}, {4, 3}}),
        stroke_step(tool_id::selection_brush, {{6, 6, 0.7f, MSF_DEVICE_SHIFT}, {12, 8, 0.3f, MSF_DEVICE_SHIFT}}),
        stroke_step(tool_id::selection_brush, {{5, 5, 1, MSF_DEVICE_CONTROL}}),
        stroke_step(tool_id::selection_brush, {{20, 10}}),
        stroke_step(tool_id::selection_brush, {{-30, 10, 1, MSF_DEVICE_SHIFT}}),
    });
}

}  // namespace
