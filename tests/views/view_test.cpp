// The view: coordinates, its title, second views and which view is current.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "support/expect_vector.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/controls/toolbar_window.h"
#include "ui/status/status_text.h"
#include "views/files/view_file.h"
#include "views/input/pointer_input_context.h"
#include "views/layout/pane_layout.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using quorin::FVector;

using views = test::view_fixture;

// Drives whole views through the fixture, by calls, commands and simulated input, and checks what
// they then show or hold. The tests cover the view's state, such as its camera, title, lights and
// current view, and its widgets, such as panels, split bar, drops and sizes. Some effects arrive
// only through the event loop, so those tests call test::settle() before they look.
TEST_F(views, scene_and_grid_coordinates) {
    set_terrain(test::grid(11, 5, test::rough));
    open_view();
    // The scene's origin is the middle of the grid, with rows running towards -z. For 11 by 5
    // posts, x = column - 5 and z = 2 - row, so post (0, 0) lies at (-5, 2); heights stay as they
    // are.
    EXPECT_TRUE(is_near(view->grid_to_scene({0, 7, 0}), {-5, 7, 2}));
    EXPECT_TRUE(is_near(view->scene_to_grid({5, 7, -2}), {10, 7, 4}));
    // Goes to the nearest heixel: x gives column -0.4, which rounds to 0, and z gives row 3.5,
    // which rounds up to 4. At x = -5.5 the column would be -0.5, which already counts as outside.
    EXPECT_EQ(view->heixel_under({-5.4f, 0, -1.5f}), (quorin::int_point{0, 4}));
    EXPECT_FALSE(view->heixel_under({-5.5f, 0, 0}));
    // The camera looks down at the middle of the grid from the front, along (0, -0.740344, 0.672213), and as near as
    // it can while it sees the whole grid; a grid taller than it is wide, as this one, it looks at straight down.
    EXPECT_TRUE(is_near(view->camera.orientation.forward, {0, -1, 0}));
    // Compares the height with itself, so only x and z are tested here; the line below asks only
    // that the camera is above the terrain.
    EXPECT_TRUE(is_near(view->camera.position, {0, view->camera.position.y, 0}));
    EXPECT_GT(view->camera.position.y, document.hf.range().max);

    set_terrain(test::grid(11, 5, [](int, int) { return 2; }));
    // The camera is asked to start over, since the view was already open when the terrain changed.
    view->reset_camera();
    const FVector forward = view->camera.orientation.forward;
    EXPECT_TRUE(is_near(forward, {0, -0.740344f, 0.672213f}));
    // The direction from the camera to the middle of the flat ground at height 2. It has to equal
    // forward, or the camera would be looking past the middle.
    const FVector back = (FVector{0, 2, 0} - view->camera.position).normalized();
    EXPECT_NEAR(back.x, 0, 1e-4) << "straight back from the middle";
    EXPECT_NEAR(back.y, forward.y, 1e-4);
    EXPECT_NEAR(back.z, forward.z, 1e-4);
}

TEST_F(views, the_title_shows_the_document_the_view_file_and_the_zoom) {
    open_view();
    view->mark_modified();
    document.mark_changed();
    // The star after "hills" is the document's. The view is modified as well, but its own star
    // appears only with the name of a view file, as in the next title.
    EXPECT_EQ(view->windowTitle(), "hills * @ 100%");
    view->set_view_file("/views/north.mvw");
    EXPECT_EQ(view->windowTitle(), "hills * : north * @ 100%");
    view->mark_modified(false);
    view->map().set_zoom({2, 1});
    EXPECT_EQ(view->windowTitle(), "hills * : north @ 200%");
    // A change to a texture has to mark the view that owns it, which was unmarked just above.
    view->hf_vis.texture.notify_changed();
    EXPECT_TRUE(view->modified());
}

TEST_F(views, a_second_view_starts_as_a_copy_of_the_first) {
    open_view();
    view->camera.position = FVector{1, 2, 3};
    view->light_tint = 0.25f;
    view->render_area = {10, 10, 200, 20};
    view->flightpath.keyframes.resize(3);
    view->hf_vis.colormap.set_two_color_ramp({1, 0, 0}, {0, 0, 1});
    view->map().set_light_position({5, 60, 7}, true);
    view->scene().set_shadows(true, display_change::store_only);
    // Together these two commands put the map above the scene, an arrangement the second view is
    // later checked for.
    test::run_command("window.rotate_split");
    test::run_command("window.switch_panes");

    const auto second = new_view();
    EXPECT_EQ(second->camera, view->camera);
    EXPECT_EQ(second->light_tint, 0.25f);
    // The right edge of 200 comes out as 63 in the copy, while the other edges stay.
    EXPECT_EQ(second->render_area, (quorin::int_rect{10, 10, 63, 20}));
    EXPECT_EQ(second->flightpath.frame_count(), 3);
    EXPECT_EQ(second->hf_vis.colormap, view->hf_vis.colormap);
    EXPECT_TRUE(is_near(second->map().light_position(), {5, 60, 7}));
    EXPECT_TRUE(second->scene().shadows());
    EXPECT_LT(second->map().y(), second->scene().y());

    // Each still hears of its own textures only.
    view->mark_modified(false);
    // Sent from the second view's texture: if the copy had kept the first view's listener, the
    // wrong view would be marked.
    second->water_vis.texture.notify_changed();
    EXPECT_TRUE(second->modified());
    EXPECT_FALSE(view->modified());
}

TEST_F(views, the_current_view_is_the_pinned_one_or_the_active_one) {
    EXPECT_EQ(current_view(), nullptr);
    open_view();
    auto second = new_view();
    EXPECT_EQ(current_view(), second.get());
    {
        // While this scope lasts the pinned view is current, even though the second one is
        // deactivated and activated again within it.
        const pinned_view_scope pin(view.get());
        second->set_active(false);
        second->set_active(true);
        EXPECT_EQ(current_view(), view.get());
    }
    second.reset();
    // Once the current view is destroyed there is none, although the first view is still open and
    // listed in the document. A command that needs a view is then disabled.
    EXPECT_EQ(current_view(), nullptr);
    EXPECT_EQ(document.views().size(), 1u);
    EXPECT_EQ(test::run_command("view.save"), quorin::command_result::disabled);
}

TEST_F(views, linked_lights_move_together) {
    open_view();
    view->map().set_light_position({1, 50, 2}, false);
    EXPECT_TRUE(is_near(view->scene().light_position(), {1, 50, 2}));
    // The same link in the other direction: a move reported from the scene reaches the map.
    view->light_moved({3, 50, 4}, pane_kind::scene, true);
    EXPECT_TRUE(is_near(view->map().light_position(), {3, 50, 4}));
    // From here on, the map's light moves alone and the scene keeps its own.
    view->lights_linked = false;
    view->map().set_light_position({9, 9, 9}, true);
    EXPECT_FALSE(is_near(view->scene().light_position(), {9, 9, 9}));
}

TEST_F(views, the_panels_show_and_change_their_panes_settings) {
    open_view();
    auto& panel = *static_cast<quorin::toolbar_window*>(view->findChild<QWidget*>("scenepanel"));
    scene_pane& scene = view->scene();
    scene.set_lighting(lighting_level::best, display_change::recolour);
    EXPECT_TRUE(panel.state_of_command(static_cast<int>(overlay_option::best_lighting)));
    // The two lighting buttons exclude each other, so choosing the best lighting must leave the
    // quick one unlit.
    EXPECT_FALSE(panel.state_of_command(static_cast<int>(overlay_option::quick_lighting)));

    const QPoint first_button(10, 10);
    // Hovering is enough to put the button's hint in the status text; the press and release that
    // follow are what switch the scene to wireframe.
    test::send_move(panel, first_button);
    EXPECT_EQ(status_text(), "Switch between wireframe and solid view");
    test::send_press(panel, first_button);
    test::send_release(panel, first_button);
    EXPECT_EQ(scene.aspects.general.solidity, solidity_kind::wireframe);

    scene.set_overlay_option(overlay_option::camera, true);
    EXPECT_FALSE(scene.cam_do());
}

// A button of a panel is in reach when the panel shows it whole, in front of the overflow button, or lists it behind
// that button, which the panel shows whole.
void expect_every_button_in_reach(const quorin::toolbar_window& panel) {
    SCOPED_TRACE(panel.objectName().toStdString() + " " + std::to_string(panel.width()) + " wide");
    const quorin::fake_bitmap_button* overflow = panel.overflow_button();
    const int room = overflow ? overflow->get_rect().left : panel.width();
    for (std::size_t i = 0; i < panel.buttons().size(); ++i) {
        if (i < panel.shown_count()) {
            // The right edge of the rectangle is its last pixel, so one is added to compare it
            // with a width.
            EXPECT_LE(panel.buttons()[i].get_rect().right + 1, room) << "button " << i;
        } else {
            EXPECT_TRUE(overflow) << "button " << i;
        }
    }
    if (overflow) {
        EXPECT_LE(overflow->get_rect().right, panel.width());
    }
}

// The map's panel needs 317 pixels and the scene's 266; a pane may be as narrow as 50.
TEST_F(views, a_narrow_pane_keeps_its_panels_buttons_in_reach) {
    open_view({800, 560});
    const auto& map_panel = *static_cast<quorin::toolbar_window*>(view->findChild<QWidget*>("mappanel"));
    const auto& scene_panel = *static_cast<quorin::toolbar_window*>(view->findChild<QWidget*>("scenepanel"));
    const auto check = [&] {
        EXPECT_EQ(map_panel.width(), view->map().width());
        EXPECT_EQ(scene_panel.width(), view->scene().width());
        expect_every_button_in_reach(map_panel);
        expect_every_button_in_reach(scene_panel);
    };
    check();
    // Makes sure that the map's panel really is too narrow here, as otherwise the check above
    // would not have tried the overflow button.
    EXPECT_LT(map_panel.shown_count(), map_panel.buttons().size());

    // Stacks the panes, so that each has the full width of the window and the map's panel fits
    // whole. The second call puts them side by side again for the drags.
    test::run_command("window.rotate_split");
    check();
    EXPECT_EQ(map_panel.overflow_button(), nullptr);
    test::run_command("window.rotate_split");

    split_bar& bar = view->panes().bar();
    for (const int position : {740, 60, 400}) {
        // The drag is given in the bar's own coordinates. Taking off bar.pos() turns a position in
        // the window's layout into one relative to the bar, so each drag ends at the wanted place
        // wherever the last one left it.
        test::send_drag(bar, {2, 2}, QPoint(2, 2) + QPoint(position, 0) - bar.pos());
        check();
    }
    // The last drag was to 400, about the middle of the 800 pixels, which leaves the scene more
    // than the 266 its panel needs.
    EXPECT_EQ(scene_panel.overflow_button(), nullptr);

    // Stacked in a narrow window, both panels are as narrow as the window.
    view->resize(200, 560);
    test::run_command("window.rotate_split");
    check();
    EXPECT_NE(scene_panel.overflow_button(), nullptr);
}

// Also run where the screen scales by 2 (CMakeLists.txt): there the pictures come from the strip of twice the size,
// and the panel keeps its size.
TEST_F(views, the_panels_pictures_stay_sharp_on_a_screen_that_scales) {
    open_view();
    // Any scaling above 1 uses the pictures of twice the size, so a factor of 1.5 would also give
    // 2 here.
    const int scale = qApp->devicePixelRatio() > 1 ? 2 : 1;
    for (const char* name : {"scenepanel", "mappanel"}) {
        auto& panel = *static_cast<quorin::toolbar_window*>(view->findChild<QWidget*>(name));
        EXPECT_EQ(panel.height(), 22) << name;
        EXPECT_EQ(panel.buttons()[0].get_rect().width(), 16) << name;
        // Only the picture grows with the scale, to 28 by 24 pixels at 2; the panel's height and
        // the button's width, checked above, do not.
        EXPECT_EQ(panel.buttons()[0].image().size(), (quorin::int_size{14 * scale, 12 * scale})) << name;
    }
}

TEST_F(views, a_press_ends_when_the_window_loses_the_focus) {
    open_view();
    test::send_press(view->map().surface(), {20, 20});
    EXPECT_TRUE(pointer_input().down());
    // May live on the stack, because sendEvent() delivers it at once and does not take ownership,
    // as postEvent() would.
    QEvent deactivation(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(view.get(), &deactivation);
    test::settle();
    EXPECT_FALSE(pointer_input().down());
}

TEST_F(views, a_dropped_view_file_is_read_once_the_drop_is_over) {
    const test::scratch_folder folder;
    write_view_file(open_view(), folder.path("north.mvw"));
    // Opens a view afresh after the file is written, so that the name "north" can come only from
    // the drop.
    open_view();

    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(folder.path("north.mvw").c_str())});
    QDragEnterEvent enter({9, 9}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QDropEvent drop({9, 9}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view->map().surface(), &enter);
    QCoreApplication::sendEvent(&view->map().surface(), &drop);
    // The drop has been delivered but the file is not read yet; that waits for the event loop,
    // which settle() runs.
    EXPECT_EQ(view->name(), "Untitled");
    test::settle();
    EXPECT_EQ(view->name(), "north");
}

// Where the middle of the heightfield lies in the map, from the middle of the pane.
quorin::int_point off_centre(const map_pane& map, const doc& document) {
    const quorin::int_size size = document.hf.size();
    return map.grid_point_to_pane({size.width / 2.0f, size.height / 2.0f}) - map.pane_centre();
}

// A frame lays its view out after showing it, when it is maximised, and the window manager may size it again.
TEST_F(views, the_map_stays_centred_through_new_sizes_until_it_is_scrolled) {
    set_terrain(test::grid(40, 30, test::rough));
    // Built by hand instead of with open_view(), so that the view gets its first size before
    // initial_update() and show(). The type is qualified because the fixture has a member called
    // view.
    auto shown = std::make_unique<mesaform::view>(document);
    shown->resize(300, 200);
    shown->initial_update();
    shown->show();
    ASSERT_EQ(off_centre(shown->map(), document), (quorin::int_point{0, 0}));
    // One size is wide and the other tall, so that the centring is tried on both axes.
    for (const QSize size : {QSize(700, 500), QSize(500, 700)}) {
        shown->resize(size);
        EXPECT_EQ(off_centre(shown->map(), document), (quorin::int_point{0, 0}))
            << "the map was centred on the first size";
    }

    // Scrolling ends the automatic centring: from now on a resize keeps the pan, until
    // zoom_to_fit() brings the centring back.
    shown->map().scroll_by({7, 5});
    const quorin::int_point pan = shown->map().pan();
    shown->resize(800, 600);
    EXPECT_EQ(shown->map().pan(), pan) << "a resize keeps the map where the user left it";
    shown->map().zoom_to_fit();
    shown->resize(600, 800);
    EXPECT_EQ(off_centre(shown->map(), document), (quorin::int_point{0, 0})) << "a fit centres the map too";
}

TEST_F(views, custom_scene_size) {
    open_view();
    const int map_width = view->map().width();
    // The answers are set up before the command is run, since the command is what opens the
    // dialog.
    user.expect("Set Scene Pane Dimensions", [&](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Width, height"), std::to_string(view->scene().width()));
        // A width of 1281 is refused and the dialog stays open. The height of 200 entered with it
        // is kept, so correcting the width alone gives 333 by 200.
        dialog.set("Width, height", 1281).set("by", 200).refusal();
        dialog.set("Width, height", 333).ok();
    });
    test::run_command("window.resize_scene.custom");
    EXPECT_EQ(view->scene().size(), QSize(333, 200));

    test::run_command("window.resize_scene.640x480");
    test::settle();
    std::string report;
    view->scene().append_properties(report);
    EXPECT_TRUE(report.starts_with("Pane size:\t640 x 480 pixels")) << report;
    // Resizing the scene must not take its room from the map, whose width is still the one noted
    // at the start.
    EXPECT_EQ(view->map().width(), map_width);
}

}  // namespace
