// The marker tool and its edits.
#include <gmock/gmock.h>

#include "document/parts/hf_markerset.h"
#include "edits/edit_commands.h"
#include "support/dialog_user.h"
#include "support/exact_undo.h"
#include "support/tool_fixture.h"
#include "tools/view_tools/marker_edits.h"
#include "tools/view_tools/marker_tool.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"

namespace {

using namespace mesaform;
using quorin::DVector;

// The ground rises by one with each column.
class marker_tool_test : public test::tool_fixture {
protected:
    marker_tool_test() { set_rising_terrain(); }

    std::vector<hf_marker*> markers() const { return document.markers.all(); }

    int selected() const { return document.markers.count_selected(); }

    // Index 0 is the latest entry here, unlike edit_at, which the tests below call with the
    // journal's own position.
    std::string last_title() const { return document.journal.title_at(0); }

    // Puts the marker straight into the document without an edit, so edits_done() counts only what
    // the tool did. The elevation is 0 whatever the ground is, and the map is told to redraw by
    // hand.
    hf_marker& add_marker(double column, double row, bool selected = false) {
        hf_marker& marker = document.markers.append(document.markers.new_marker());
        marker.set_position(column, 0, row);
        marker.set_selected(selected);
        view->map().invalidate_pixels();
        return marker;
    }

    // Four pixels a heixel, so that a marker's picture covers less than a heixel either way.
    void start_tool() {
        start(tool_id::marker);
        zoom_map({4, 1});
    }

    // A whole click comes first, then the double-click event and its release, as a window system
    // reports them. The tool therefore handles an ordinary click on the marker before the dialog
    // opens.
    void double_click(heixel place) {
        click(place);
        test::send_double_click(view->map().surface(), pixel_at(place));
        test::send_release(view->map().surface(), pixel_at(place));
    }
};

TEST_F(marker_tool_test, markers_made_with_control_are_selected_by_a_rectangle_and_moved_together) {
    start_tool();
    click({10, 10}, Qt::LeftButton, Qt::ControlModifier);
    click({20, 12}, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(markers().size(), 2u);
    EXPECT_FALSE(markers()[0]->is_selected()) << "the newest marker is the only one selected";
    EXPECT_TRUE(markers()[1]->is_selected());
    EXPECT_NEAR(markers()[1]->position().y, markers()[1]->position().x, 1e-4) << "it stands on the ground";
    EXPECT_EQ(last_title(), "Create Marker");

    // This drag starts on empty map and so draws a rectangle. The next starts on a marker and so
    // moves the selected ones.
    drag({{5, 5}, {15, 9}, {25, 16}});
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(last_title(), "select Markers");

    const DVector first = markers()[0]->position();
    const DVector second = markers()[1]->position();
    // Four columns to the right. The ground rises by one a column, so the elevation must grow by
    // four as well.
    drag({{10, 10}, {12, 10}, {14, 10}});
    EXPECT_DOUBLE_EQ(markers()[0]->position().x, first.x + 4);
    EXPECT_DOUBLE_EQ(markers()[1]->position().x, second.x + 4);
    EXPECT_DOUBLE_EQ(markers()[0]->position().z, first.z);
    EXPECT_NEAR(markers()[0]->position().y, first.x + 4, 1e-4) << "dropped onto the ground at its new place";
    EXPECT_EQ(last_title(), "Move Markers");
    // The command table is shared by the whole process, and another test may have added these
    // already.
    if (!quorin::commands().contains("edit.undo")) add_edit_commands(quorin::commands());
    // Makes the document the target of the commands while this object lives. The text of Undo is
    // taken from that document's journal.
    const quorin::target_scope current(quorin::commands().targets(), document);
    EXPECT_EQ(quorin::commands().state("edit.undo").text, "&Undo Move Markers");
    EXPECT_EQ(edits_done(), 5) << "two made, the rectangle, the press on a marker and the move";

    document.undo();
    // Only the move is undone, and the position must match exactly, elevation included.
    EXPECT_EQ(markers()[0]->position(), first);
}

TEST_F(marker_tool_test, clicks_select_shift_toggles_and_empty_map_deselects) {
    start_tool();
    add_marker(10, 10, true);
    add_marker(30, 10, true);
    add_marker(50, 10);

    click({50, 10});
    EXPECT_EQ(selected(), 1) << "a plain click on an unselected marker selects it alone";
    EXPECT_TRUE(markers()[2]->is_selected());
    click({10, 10}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 2);
    click({10, 10});
    EXPECT_EQ(selected(), 2) << "a plain click on a selected marker keeps the others";

    // Taken as a base, so the check below shows that the click made no edit at all, not even an
    // empty one.
    const int edits = edits_done();
    click({40, 40}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), 2) << "Shift on empty map does nothing";
    EXPECT_EQ(edits_done(), edits);
    click({40, 40});
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(last_title(), "Deselect All Markers");
}

TEST_F(marker_tool_test, a_shift_press_on_a_selected_marker_deselects_it_and_moves_nothing) {
    start_tool();
    add_marker(10, 10, true);
    // The press deselects the marker, and the rest of the drag must then neither move it nor draw
    // a rectangle.
    drag({{10, 10}, {14, 12}, {20, 20}}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(markers()[0]->is_selected());
    EXPECT_EQ(markers()[0]->position(), (DVector{10, 0, 10}));
    EXPECT_EQ(edits_done(), 1);
}

TEST_F(marker_tool_test, a_rectangle_round_no_marker_deselects_all_and_shift_turns_over) {
    start_tool();
    add_marker(10, 10, true);
    add_marker(20, 10);
    drag({{40, 40}, {45, 45}, {50, 50}});
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(last_title(), "Deselect All Markers");

    // Selected by hand, so the rectangle holds one marker of each state and both directions of the
    // toggle are seen.
    markers()[0]->set_selected(true);
    drag({{5, 5}, {25, 15}}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(markers()[0]->is_selected());
    EXPECT_TRUE(markers()[1]->is_selected());
    EXPECT_EQ(last_title(), "Toggle Marker Selection");
}

TEST_F(marker_tool_test, one_marker_moved_beyond_the_heightfield_lies_at_elevation_zero) {
    start_tool();
    add_marker(60, 30, true);
    // Ten columns to the right, which puts the marker off the heightfield, where there is no
    // ground to drop it on.
    drag({{60, 30}, {64, 30}, {70, 30}});
    EXPECT_DOUBLE_EQ(markers()[0]->position().x, 70);
    EXPECT_EQ(markers()[0]->position().y, 0);
    EXPECT_EQ(last_title(), "Move Marker");
}

TEST_F(marker_tool_test, markers_dragged_to_the_edge_scroll_the_map_and_land_under_the_pointer) {
    start_tool();
    zoom_map({16, 1});
    map_pane& map = view->map();
    hf_marker& marker = add_marker(30, 30, true);
    const quorin::int_point at = map.grid_point_to_pane({30, 30});
    QWidget& surface = map.surface();
    test::send_press(surface, {at.x, at.y});
    // The first move is well clear of the press and starts the drag. The second brings the pointer
    // to within five pixels of the left edge.
    test::send_move(surface, {at.x + 30, at.y}, Qt::LeftButton);
    test::send_move(surface, {5, at.y}, Qt::LeftButton);
    // A copy, to compare with the pan after the timer has run.
    const quorin::int_point pan = map.pan();
    // The timer's handler is called directly, so the test need not wait for a real tick.
    toolbox().current_tool()->on_timer(marker_tool::scroll_timer_id);
    EXPECT_LT(map.pan().x, pan.x) << "near the left edge";
    test::send_release(surface, {5, at.y});
    // The marker's new place is turned back into a pane position under the scrolled map. A move
    // that left out the scrolled distance would not land at pixel 5.
    const quorin::int_point landed = map.grid_point_to_pane({static_cast<float>(marker.position().x), 30});
    EXPECT_NEAR(landed.x, 5, 1);
    EXPECT_DOUBLE_EQ(marker.position().z, 30);
}

TEST_F(marker_tool_test, the_last_of_overlapping_markers_is_hit) {
    start_tool();
    add_marker(20, 20);
    add_marker(22, 20);
    // Column 21 is one heixel, or four pixels, from either marker, so both are within reach and
    // their order decides.
    click({21, 20});
    EXPECT_FALSE(markers()[0]->is_selected());
    EXPECT_TRUE(markers()[1]->is_selected()) << "the one drawn on top";
}

TEST_F(marker_tool_test, a_double_click_edits_the_properties_and_keeps_letters_beyond_ascii) {
    start_tool();
    add_marker(20, 20);
    user.expect("Marker Properties", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.text("Text").empty());
        // The spaces before and the tab after the text are dropped, while the é inside it is kept.
        dialog.set("ID", "A").set("Text", "  Sommet é\t").set("Placement", "NW").set("Show slope", true);
        dialog.set("Comments", "north face ").ok();
    });
    double_click({20, 20});
    // The message is a warning only: the label is stored with its é all the same.
    ASSERT_EQ(user.texts().size(), 1u);
    EXPECT_THAT(user.texts()[0], testing::StartsWith("The marker's ID and/or label contains undisplayable"));
    const hf_marker& marker = *markers()[0];
    EXPECT_TRUE(marker.is_selected()) << "the first click selected it";
    EXPECT_EQ(marker.id(), 'A');
    EXPECT_EQ(marker.captions.label, "Sommet é");
    EXPECT_EQ(marker.captions.note, "north face");
    EXPECT_EQ(marker.captions.position, label_position::north_west);
    EXPECT_TRUE(marker.captions.show_slope);
    EXPECT_EQ(last_title(), "Edit Marker Properties");

    user.expect("Marker Properties", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Text"), "Sommet é");
        EXPECT_EQ(dialog.text("ID"), "A");
        dialog.set("Text", "other").cancel();
    });
    double_click({20, 20});
    EXPECT_EQ(markers()[0]->captions.label, "Sommet é");
    // The cancelled dialog leaves no edit, so the latest is the click that came before it.
    EXPECT_EQ(last_title(), "Click Marker") << "only the click";

    // Drops the message recorded earlier, which would otherwise spoil the check for an empty list.
    user.clear();
    user.expect("Marker Properties", [](test::dialog_driver& dialog) { dialog.set("Text", "Col 12°").ok(); });
    double_click({20, 20});
    EXPECT_THAT(user.texts(), testing::IsEmpty()) << "the fonts have a glyph for the degree sign";
    EXPECT_EQ(markers()[0]->captions.label, "Col 12°");
}

TEST_F(marker_tool_test, switching_to_the_tool_shows_the_markers) {
    start(tool_id::camera);
    // Hidden while another tool is current, so that only the switch can bring the markers back.
    view->map().set_markers_do(false, display_change::store_only);
    start(tool_id::marker);
    EXPECT_TRUE(view->map().markers_do());
    EXPECT_EQ(label_text(), "Ctrl-click to create a marker.");
    EXPECT_EQ(view->map().surface().cursor().shape(), Qt::ArrowCursor);
}

TEST(marker_edits, undo_exactly_and_say_what_they_did) {
    const auto with_markers = [](doc& document) {
        test::make_rough(document, 24, 16);
        for (const double column : {2.0, 8.0, 15.5}) {
            document.markers.append(document.markers.new_marker()).set_position(column, 0, 4);
        }
    };
    test::expect_exact_undo(
        {test::edit<create_marker_edit>(DVector{3.25, 1.5, 7.75}), test::edit<click_marker_edit>(0, false, true),
         test::edit<rect_select_markers_edit>(true, 7.5f, 16.0f, 0.0f, 5.0f),
         test::edit<move_markers_edit>(DVector{-1.5, 9, 2}),
         test::edit<hf_marker_edit_edit>(marker_properties{"Z", {.label = "x"}}, 2)},
        with_markers);

    doc document;
    with_markers(document);
    // The description gives column and row first and the elevation last, so the vector's parts
    // appear in the order x, z, y.
    document.perform_edit(std::make_unique<create_marker_edit>(DVector{3.25, 1.5, 7.75}));
    EXPECT_EQ(document.journal.edit_at(document.journal.position()).description,
              "Create marker at 3.250, 7.750, elevation 1.500");
    // The elevation part of a move is not mentioned: the text gives only -1.500 across and 2.000
    // down.
    document.perform_edit(std::make_unique<move_markers_edit>(DVector{-1.5, 0, 2}));
    EXPECT_EQ(document.journal.edit_at(document.journal.position()).description,
              "Move markers by -1.500, 2.000 pixels");
}

TEST(marker_texts, lose_only_control_characters_and_spaces_at_their_ends) {
    EXPECT_EQ(trim_marker_text("\t bonjour été \r\n"), "bonjour été");
    // A UTF-8 byte order mark is neither a control character nor a space, so it stays even at the
    // start.
    EXPECT_EQ(trim_marker_text("\xef\xbb\xbf"
                               "x"),
              "\xef\xbb\xbf"
              "x");
    EXPECT_EQ(marker_id_of(""), 0);
    // An ID is a single byte, so the two bytes of é in UTF-8 become one.
    EXPECT_EQ(marker_id_of("é"), 0xe9) << "the byte of Windows-1252";
    EXPECT_EQ(marker_id_text(0xe9), "é");
    // This letter has no place in Windows-1252, so a question mark takes its place.
    EXPECT_EQ(marker_id_of("Ж"), '?');
}

}  // namespace
