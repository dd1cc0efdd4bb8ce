// The view tools: the sampler, the camera, the light and the magnifier.
#include <QComboBox>

#include "settings/prefs.h"
#include "support/tool_fixture.h"
#include "tools/view_tools/sampler_tool.h"
#include "tools/view_tools/water_tool.h"

namespace {

using namespace mesaform;
using quorin::int_point;

// The ground rises by one with each column, and the scene's origin is at heixel (31.5, 31.5).
class view_tools : public test::tool_fixture {
protected:
    // Since an elevation here equals the column it was taken from, a test can tell from a height
    // alone which column the tool used.
    view_tools() { set_rising_terrain(); }

    // Compares unit vectors: the offset to the target is divided by its own length and set against
    // the camera's forward vector, so distance plays no part and 1e-3 is an angle of about a
    // thousandth of a radian. The target must not be the camera's own position, which would make
    // that length zero.
    void expect_camera_looks_at(const quorin::FVector& target) {
        const quorin::FVector towards = target - view->camera.position;
        EXPECT_LT((view->camera.orientation.forward - towards / towards.length()).length(), 1e-3);
    }
};

TEST_F(view_tools, the_pane_under_the_pointer_wears_the_tools_cursor) {
    start(tool_id::pan);
    const QWidget& map = view->map().surface();
    hover({10, 10});
    EXPECT_EQ(map.cursor().shape(), Qt::SizeAllCursor);

    start(tool_id::sampler);
    hover({12, 5});
    EXPECT_EQ(map.cursor().shape(), Qt::BitmapCursor);
    // Qt reports BitmapCursor for any cursor made from a picture, so the hot spot is what tells
    // this one apart.
    EXPECT_EQ(map.cursor().hotSpot(), QPoint(4, 27));
}

TEST_F(view_tools, the_sampler_sets_a_user_elevation_for_each_button_but_not_from_outside) {
    start(tool_id::sampler);
    click({12, 5});
    click({40, 5}, Qt::RightButton);
    // This drag starts on column 20 and is let go outside the map. The primary elevation must
    // still be the 12 of the first click, so the clicks have to come first.
    drag({{20, 5}, {-10, 5}});
    EXPECT_NEAR(user_elevations().elevation(user_elev::primary), 12, 1e-3);
    EXPECT_NEAR(user_elevations().elevation(user_elev::secondary), 40, 1e-3);
    EXPECT_EQ(edits_done(), 0);
}

TEST_F(view_tools, the_camera_is_dragged_at_its_height_and_aimed_with_control_or_the_right_button) {
    const tool& camera = start(tool_id::camera);
    // The height is set before the drag, which may change only x and z; it also makes the label
    // show its thousands separator.
    view->camera.position.y = 1200;
    const auto orientation = view->camera.orientation;
    drag({{10, 10}, {52, 12}});
    // Scene x grows with the column and z falls with the row: 52 - 31.5 = 20.5 and 31.5 - 12 =
    // 19.5. The tolerance allows for half a heixel either way.
    EXPECT_NEAR(view->camera.position.x, 20.5, 0.51);
    EXPECT_NEAR(view->camera.position.z, 19.5, 0.51);
    EXPECT_EQ(view->camera.orientation, orientation);
    EXPECT_EQ(label_text(), "Camera position: 20  1,200  20  (scene space)");

    view->camera.position.y = 80;
    drag({{60, 60}, {5, 5}}, Qt::LeftButton, Qt::ControlModifier);
    // After a drag with Control the camera faces the place of the press, not the place of the
    // release.
    expect_camera_looks_at({camera.press_pos.centred_x, 59.5f, camera.press_pos.centred_z});

    const quorin::FVector place = view->camera.position;
    drag({{30, 30}, {90, 30}}, Qt::RightButton);
    // With the right button the aim is the pointer's last place, at height 0, and the camera
    // itself must not have moved.
    expect_camera_looks_at({camera.current_pos.centred_x, 0, camera.current_pos.centred_z});
    EXPECT_EQ(quorin::FVector(view->camera.position), place);
}

TEST_F(view_tools, the_light_keeps_its_height) {
    start(tool_id::light);
    view->map().store_light_position({0, 250, 0});
    drag({{10, 10}, {2, 42}});
    // Column 2 is 2 - 31.5 = -29.5 and row 42 is 31.5 - 42 = -10.5; the label shows whole numbers.
    // The height of 250 was stored before the drag and must survive it.
    EXPECT_EQ(label_text(), "Light position: -30  250  -10  (scene space)");
}

TEST_F(view_tools, the_list_of_magnifications_shows_and_sets_the_zoom) {
    start(tool_id::zoom);
    // Held by reference, so that the later checks read what the list shows by then.
    const QComboBox& list = *panel.controls().lists[0];
    EXPECT_EQ(list.currentText(), "100%");
    choose_in_list(0, "200%");
    EXPECT_EQ(view->map().zoom(), (map_zoom{2, 1}));
    // The list shows rounded percentages: 8% stands for 1/12, which is 8.33%.
    choose_in_list(0, "8%");
    EXPECT_EQ(view->map().zoom(), (map_zoom{1, 12}));
    choose_in_list(0, "25%");
    // Zooms the map without going through the list, which must follow: one step up from 1/4 is
    // 1/3, shown as 33%.
    view->map().zoom_in({0, 0}, false);
    EXPECT_EQ(list.currentText(), "33%");
}

TEST_F(view_tools, a_small_drag_zooms_one_step_and_a_larger_one_to_its_rectangle) {
    start(tool_id::zoom);
    // Nine heixels each way still count as a small drag, so the zoom goes one step from 1:1 to
    // 2:1, and the right click takes that step back.
    drag({{10, 10}, {19, 19}});
    EXPECT_EQ(view->map().zoom(), (map_zoom{2, 1}));
    click({10, 10}, Qt::RightButton);
    EXPECT_EQ(view->map().zoom(), (map_zoom{1, 1}));
    // Ten columns are enough for a rectangle although it is only two rows high.
    drag({{10, 10}, {20, 12}});
    EXPECT_GT(view->map().zoom().numerator, 10);
    EXPECT_EQ(edits_done(), 0);
}

TEST_F(view_tools, the_map_follows_a_pan_drag_and_the_middle_button) {
    // The middle button pans while another tool is active, here the light.
    for (const auto& [id, button] : {std::pair{tool_id::pan, Qt::LeftButton}, {tool_id::light, Qt::MiddleButton}}) {
        start(id);
        zoom_map({16, 1});
        // Read after the zoom, which moves the heixel on the screen. The drag is given in pixels,
        // so the heixel must move by exactly 80 - 50 and 40 - 50.
        const QPoint before = pixel_at({32, 32});
        test::send_drag(view->map().surface(), {50, 50}, {80, 40}, button);
        EXPECT_EQ(pixel_at({32, 32}) - before, QPoint(30, -10));
    }
}

TEST_F(view_tools, a_water_drag_is_one_edit_that_undo_takes_back_whole) {
    start(tool_id::water);
    for (const int longest_replay : {0, 5}) {
        preferences().undo.max_undo_seconds = longest_replay;
        // The second drag ends outside the map and must keep the level of 12 from its last place
        // inside.
        for (const int_point end : {int_point{12, 5}, {12, -20}}) {
            drag({{3, 5}, {12, 5}, end});
            EXPECT_NEAR(document.water_level(), 12, 0.51);
            ASSERT_EQ(edits_done(), 1);
            // Undoing brings back level 0 and leaves no edit counted, so each of the four passes
            // starts alike.
            document.undo();
            EXPECT_EQ(document.water_level(), 0);
        }
    }
    click({-20, 5});
    EXPECT_EQ(edits_done(), 0);
}

TEST_F(view_tools, the_right_button_slides_the_water_but_a_click_keeps_its_level) {
    start(tool_id::water);
    document.set_water_level(-5);
    // Setting the level is itself an edit; it is cleared so that only the tool's own edits are
    // counted below.
    document.clear_undo_buffer();
    click({30, 30}, Qt::RightButton);
    EXPECT_EQ(document.water_level(), -5);
    drag({{30, 30}, {30, 10}}, Qt::RightButton);
    EXPECT_GT(document.water_level(), 31.5);
    // The click counts as an edit although it left the level at -5.
    EXPECT_EQ(edits_done(), 2);

    // The level moves through the rest of its range in step with the pointer's share of the way to
    // the edge. From 400 up to 200 is half the way to the top, so 10 goes half the way to 50,
    // which is 30. Below, from 400 down to 700 is half of the remaining 600, so 10 goes half the
    // way to 0.
    EXPECT_EQ(slid_water_level(10, {0, 50}, 400, 200, 1000), 30);
    EXPECT_EQ(slid_water_level(10, {0, 50}, 400, 700, 1000), 5);
    // A press on the top edge leaves no way to go upwards; the level must stay at 10 and not come
    // from a division by zero.
    EXPECT_EQ(slid_water_level(10, {0, 50}, 0, 0, 1000), 10);
}

}  // namespace
