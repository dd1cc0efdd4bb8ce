// The map pane: what it shows, what it repaints, and its lighting.
#include "views/map/map_pane.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "document/document_hooks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "platform/desktop/clipboard.h"
#include "platform/screen/dib_image.h"
#include "settings/prefs.h"
#include "support/expect_vector.h"
#include "support/grids.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/commands/command_menus.h"
#include "views/main_window_services.h"
#include "views/map/map_commands.h"
#include "views/map/overlays/map_text.h"
#include "views/scene/scene_objects.h"
#include "views/shading/hf_shading_context.h"

namespace {

using namespace mesaform;
using quorin::int_point;
using quorin::int_rect;
using quorin::packed_color;
using quorin::pixel_rect;

constexpr packed_color sky{75, 199, 245};
// Flat ground has the low colour, green 0.6: unlit 255 × 0.6, and under the quick light, which gives flat ground 0.75,
// 255 × 0.6 × 0.75 = 114.75, which the plain map truncates.
constexpr int unlit_green = 153;
constexpr int quick_lit_green = 114;

// The bounds of the pixels in which two pictures differ.
pixel_rect difference(const quorin::dib& a, const quorin::dib& b) {
    // Stays empty when the pictures are equal, so tests compare the result with pixel_rect{}. The
    // loops take their bounds from a, so b must be at least as large.
    pixel_rect found;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.get_pixel24(x, y) != b.get_pixel24(x, y)) found = found.united(pixel_rect::at(x, y, 1, 1));
        }
    }
    return found;
}

// An empty inner rectangle fails, so a test that uses this also proves that something changed.
bool lies_within(const pixel_rect& inner, const pixel_rect& outer) {
    return !inner.is_empty() && inner.intersected(outer) == inner;
}

// What a tool event does is whatever the test puts into on_event, and without a handler the event
// is dropped. The size of 10 is what the dab and the outline in the tests below are measured
// against.
struct brush : pointer_tool {
    std::function<void(const tool_event&)> on_event;

    tool_id id() const override { return tool_id::raise; }
    void attach(view*) override {}
    view* attached_view() const override { return nullptr; }
    bool is_brush_tool() const override { return true; }
    int brush_size() const override { return 10; }
    void dispatch(const tool_event& event) override {
        if (on_event) on_event(event);
    }
};

// The fixture plays the tool source and the main window itself and registers in both roles, so the
// pane's requests come back to current_tool and open_dropped_files.
struct map_pane_test : test::view_fixture, tool_source, main_window_services {
    brush tool;
    int files_passed_on = 0;

    map_pane_test() {
        preferences().zoom_tool.animate = false;
        add_map_commands(quorin::commands());
        set_tool_source(this);
        set_main_window(this);
    }
    ~map_pane_test() override {
        // The view goes first, while the tool source and main window are still registered; the
        // base class would destroy it only after both had been cleared.
        view.reset();
        set_tool_source(nullptr);
        set_main_window(nullptr);
    }

    pointer_tool* current_tool() override { return &tool; }
    void open_dropped_files(std::span<const quorin::pathspec> files) override { files_passed_on += files.size(); }

    map_pane& map() { return view->map(); }
    // This is the live image, which later paints change. A test that compares two moments copies
    // it into a dib first.
    const quorin::dib& window() { return map().surface().window_image(); }
    packed_color pixel(int x, int y) { return window().get_pixel24(x, y); }

    // Pixel (x, y) shows heixel (x, y).
    void open_map() {
        open_view();
        map().set_zoom_and_pan({}, {});
        map().paint();
    }
    void open_rough_map() {
        // Ends at column 149 and row 139, so a pointer at (200, 200) is off the map.
        set_terrain(test::grid(150, 140, test::rough));
        open_map();
    }

    hf_marker& add_marker(double column, double row) {
        hf_marker& marker = document.markers.append(document.markers.new_marker());
        marker.set_position(column, 0, row);
        return marker;
    }

    void show_all_overlays() {
        shown_elements& shown = map().aspects.objects.shown;
        shown.grid = shown.markers = shown.light = shown.camera = shown.brush_reticle = true;
        map().aspects.objects.cursor.incelevro = true;
        // The marker stands inside the area that the copy test selects, at the very heixel whose
        // colour it compares.
        add_marker(90, 60).captions.show_elevation = true;
        map().redraw();
    }

    // Whether each command of the pane's context menu is offered there, as its items show it.
    std::map<std::string, bool> context_menu_offers() {
        std::map<std::string, bool> offered;
        // show_context_menu does not return until the menu has closed, so the timer has to be set
        // first; it fires within the menu's own event loop, reads the items and closes the menu.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (const QAction* item : menu->actions()) {
                if (!item->isSeparator() && !item->menu())
                    offered[item->objectName().toStdString()] = item->isEnabled();
            }
            menu->close();
        });
        map().show_context_menu({5, 5});
        return offered;
    }

    // What the window would show if everything were drawn afresh.
    void expect_up_to_date() {
        const quorin::dib shown = window();
        map().redraw();
        EXPECT_EQ(difference(shown, window()), pixel_rect{});
    }
};

TEST_F(map_pane_test, shows_flat_ground_on_the_sky) {
    open_map();
    // The 64 by 64 field now starts at (10, 20) and ends at (73, 83); each outside point is one
    // pixel beyond one side.
    map().scroll_by({-10, -20});
    EXPECT_EQ(pixel(10, 20), (packed_color{0, quick_lit_green, 0}));
    EXPECT_EQ(pixel(73, 83), (packed_color{0, quick_lit_green, 0}));
    for (const int_point outside : {int_point{9, 20}, {10, 19}, {74, 83}, {73, 84}}) {
        EXPECT_EQ(pixel(outside.x, outside.y), sky);
    }

    map().set_overlay_option(overlay_option::no_lighting, true);
    test::settle();
    EXPECT_EQ(pixel(10, 20), (packed_color{0, unlit_green, 0}));
    EXPECT_FALSE(map().button_state(overlay_option::quick_lighting));
}

TEST_F(map_pane_test, every_pixel_shows_its_heixel_at_any_zoom_and_after_scrolling) {
    open_rough_map();
    quorin::dib heixels(150, 140);
    hf_shading_context shading(*view);
    shading.begin();
    // One pixel for each heixel, shaded in a single call for the whole terrain, gives the colours
    // that the zoomed and scrolled paints have to match.
    shading.shade_bgr(heixels, document.hf.extents(), 1);

    const quorin::forced_strip_count strips(5);
    for (const map_zoom zoom : {map_zoom{1, 1}, {3, 1}, {7, 1}, {1, 3}, {3, 2}}) {
        map().set_zoom_and_pan(zoom, {-13, 5});
        map().paint();
        // The distances add up to (-10, -9), which takes the pan from (-13, 5) to (-23, -4). The
        // jumps of 2000 move the whole map out of sight and back, so nothing on screen can be
        // reused.
        for (const int_point distance : {int_point{31, -17}, {-40, 9}, {0, 2000}, {0, -2000}, {-1, -1}}) {
            map().scroll_by(distance);
        }
        ASSERT_EQ(map().pan(), (int_point{-23, -4}));

        quorin::dib expected = window();
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const auto [heixel, inside] = map().pane_to_heixel({x, y});
                expected.set_pixel24(x, y, inside ? heixels.get_pixel24(heixel.x, heixel.y) : sky);
            }
        }
        EXPECT_EQ(difference(expected, window()), pixel_rect{}) << zoom.text();
    }
}

TEST_F(map_pane_test, scrolling_recolours_only_the_strip_that_comes_into_sight) {
    set_terrain(quorin::heightfield(1000, 1000));
    open_map();
    // Storing without repainting leaves the pixels on screen with their old light. After the
    // scroll the two shades show which columns were coloured anew: the last ten.
    map().set_lighting(lighting_level::none, display_change::store_only);
    map().scroll_by({10, 0});
    const int right = map().pane_size().width;
    EXPECT_EQ(pixel(right - 11, 50).green, quick_lit_green);
    EXPECT_EQ(pixel(right - 10, 50).green, unlit_green);
}

TEST_F(map_pane_test, a_dab_repaints_its_own_area_and_the_rest_catches_up_after_the_stroke) {
    open_rough_map();
    map().set_grid_do(true, display_change::repaint);
    document.edit_appearance.objects.shown.brush_reticle = true;
    map().paint();
    const quorin::dib before = window();

    tool.on_event = [&](const tool_event& event) {
        // Moves and the release reach the same handler and must not dab again.
        if (event.code != MSF_TOOL_LEFT_DOWN) return;
        // Ten heixels square about the press at (100, 50), with inclusive corners.
        const int_rect dab{95, 45, 104, 54};
        fill(document.hf, dab, 900);  // a new range, which changes every colour
        document.hf.update_slabs(dab);
        map().refresh_brush_dab(event.position.column, event.position.row);
    };
    test::send_press(map().surface(), {100, 50});
    test::settle();
    // The margin round the dab, 95 to 104, is for neighbouring heixels, whose slope changes with
    // it. Colours further off are out of date now and wait for the release.
    EXPECT_TRUE(lies_within(difference(before, window()), {93, 43, 108, 58}));
    EXPECT_EQ(pixel(100, 50), map().map_bitmap().get_pixel24(100, 50)) << "no gridline during the stroke";
    // Scene coordinates count from the middle of the 150 by 140 field: 100.5 - 75 = 25.5 and 70 -
    // 50.5 = 19.5, at the dab's new height.
    EXPECT_TRUE(is_near(view->objects().reticle.position, {25.5f, 900, 19.5f})) << "the scene shows the brush";

    test::send_release(map().surface(), {100, 50});
    test::settle();
    EXPECT_GT(difference(before, window()).width(), 100);
    expect_up_to_date();
}

TEST_F(map_pane_test, a_stylus_that_leaves_the_tablet_ends_the_press_where_it_was) {
    open_rough_map();
    std::vector<std::pair<int, int>> downs_and_ups;  // event code, column
    tool.on_event = [&](const tool_event& event) {
        if (event.code == MSF_TOOL_LEFT_DOWN || event.code == MSF_TOOL_LEFT_UP) {
            downs_and_ups.emplace_back(event.code, event.position.column);
        }
    };
    test::send_press(map().surface(), {100, 50});
    // The event has null positions, so an up taken from it would land at pixel (0, 0) and not in
    // the column of the press.
    QTabletEvent leave(QEvent::TabletLeaveProximity, QPointingDevice::primaryPointingDevice(), {}, {}, 0, 0, 0, 0, 0, 0,
                       {}, Qt::NoButton, {});
    QCoreApplication::sendEvent(&map().surface(), &leave);
    test::settle();
    ASSERT_EQ(downs_and_ups.size(), 2u) << "the stylus left, so the press is over";
    EXPECT_EQ(downs_and_ups[1].first, MSF_TOOL_LEFT_UP);
    EXPECT_EQ(downs_and_ups[1].second, downs_and_ups[0].second);
    test::send_release(map().surface(), {100, 50});
    EXPECT_EQ(downs_and_ups.size(), 2u) << "the late release belongs to no press";
}

TEST_F(map_pane_test, the_outline_and_the_readout_follow_the_pointer_without_a_trace) {
    open_rough_map();
    show_all_overlays();
    const quorin::dib bare = window();

    for (const QPoint point : {QPoint(20, 20), QPoint(80, 50), QPoint(40, 100)}) {
        test::send_move(map().surface(), point);
    }
    const pixel_rect feedback = difference(bare, window());
    // The area surrounds the last point, (40, 100), and leaves out the first two, so their
    // feedback must have gone. (35, 95) is five pixels up and left of the pointer, half the
    // brush's size, and (60, 118) is on the readout's side.
    EXPECT_TRUE(lies_within(feedback, {32, 92, 140, 126}));
    EXPECT_TRUE(feedback.contains(35, 95) && feedback.contains(60, 118));
    expect_up_to_date();

    // Off the map there is neither an outline nor a readout, so the window returns to the bare
    // picture.
    test::send_move(map().surface(), {200, 200});
    EXPECT_EQ(difference(bare, window()), pixel_rect{});
    map().draw_now();
    EXPECT_EQ(difference(bare, window()), pixel_rect{}) << "partial paints must not darken the composite";
}

TEST_F(map_pane_test, what_a_tool_draws_lasts_until_the_next_paint) {
    open_rough_map();
    add_marker(30, 40).set_selected(true);
    add_marker(100, 100);
    EXPECT_EQ(map().marker_at({38, 33}), document.markers.first());
    EXPECT_EQ(map().marker_at({22, 40}), nullptr);
    const quorin::dib bare = window();

    const std::vector<int_point> selected = map().selected_marker_pixels();
    ASSERT_EQ(selected.size(), 1u);
    for (const int offset : {10, 50}) {
        const int_point ghost = selected.front() + int_point{offset, 0};
        map().show_marker_ghosts({&ghost, 1});
        test::settle();
        // A ghost is 17 pixels square about its point: the marker at 30 moved by 10 gives 40, less
        // 8 is 32. The second round fails if the first ghost is still there, since the difference
        // would take in both.
        EXPECT_EQ(difference(bare, window()), pixel_rect::at(22 + offset, 32, 17, 17)) << "the last ghost has gone";
    }
    map().invalidate_pixels();
    test::settle();
    EXPECT_EQ(difference(bare, window()), pixel_rect{});
}

// The marker dialog warns that an ID which the font cannot show appears as a box, and so the map draws it.
TEST_F(map_pane_test, draws_a_marker_id_that_the_font_lacks_as_a_box) {
    open_rough_map();
    map().aspects.objects.shown.markers = map().aspects.objects.markers.incids = true;
    hf_marker& marker = add_marker(30, 40);
    // The deduced return type drops the reference that window() gives, so each result is a picture
    // of its own that the next redraw leaves alone.
    const auto drawn_with = [&](int id) {
        marker.set_id(id);
        map().redraw();
        test::settle();
        return window();
    };
    const quorin::dib without_id = drawn_with(0);
    const quorin::dib e_acute = drawn_with(0xE9);
    EXPECT_FALSE(difference(without_id, e_acute).is_empty()) << "something is drawn for the ID";
    EXPECT_EQ(difference(e_acute, drawn_with(0xFC)), pixel_rect{}) << "the same box for every such letter";
    EXPECT_FALSE(difference(e_acute, drawn_with('A')).is_empty());
}

TEST_F(map_pane_test, zooms_about_the_pointer_and_within_limits) {
    open_rough_map();
    test::send_move(map().surface(), {120, 90});
    // A wheel notch is 120, so half of one is kept and changes nothing yet; the next 60 completes
    // it.
    map().on_wheel(60, false);
    EXPECT_EQ(map().zoom_text(), "100%");
    preferences().zoom_tool.animate = true;
    const test::scratch_folder folder;
    quorin::command_log().open(folder.path("log"), "wb");
    map().on_wheel(60, false);
    // Closed before it is read, so that what was logged has reached the file.
    quorin::command_log().close();
    preferences().zoom_tool.animate = false;
    EXPECT_TRUE(view->windowTitle().endsWith("@ 200%"));
    EXPECT_EQ(folder.read("log"), "Map zoom level changed to 200%\r\n");
    EXPECT_EQ(map().pane_to_heixel({120, 90}).point, (int_point{120, 90}));
    expect_up_to_date();

    map().on_wheel(3 * 120, true);
    EXPECT_EQ(map().zoom_text(), "500%") << "Shift takes small steps";
    // More notches than are needed, to run into the limits: 32:1 going in and 1:12 going out,
    // where the matching command is disabled.
    map().on_wheel(20 * 120, false);
    EXPECT_EQ(map().zoom(), (map_zoom{32, 1}));
    EXPECT_FALSE(quorin::commands().state("map.zoom_in").enabled);
    map().on_wheel(-40 * 120, false);
    EXPECT_EQ(map().zoom(), (map_zoom{1, 12}));
    EXPECT_FALSE(quorin::commands().state("map.zoom_out").enabled);
}

TEST_F(map_pane_test, zooms_to_a_rectangle_and_fits_a_new_heightfield) {
    open_map();
    const auto [width, height] = map().pane_size();
    // Half the pane's width and height fit at 2:1, and the rectangle's centre, a quarter of the
    // way across, comes to the pane's centre.
    map().zoom_to_rect({0, 0, width / 2, height / 2});
    EXPECT_EQ(map().zoom(), (map_zoom{2, 1}));
    EXPECT_EQ(map().pane_to_heixel(map().pane_centre()).point, (int_point{width / 4, height / 4}));

    // Some area has to be set, so that its clearing by the new heightfield can be seen.
    view->render_area = {1, 1, 9, 9};
    set_terrain(quorin::heightfield(3 * width, 31));
    // Three times the pane's width needs 1:3 to fit, which starts the field at the left edge. Row
    // 15 is the middle of 31 and so comes to half the height.
    EXPECT_EQ(map().zoom(), (map_zoom{1, 3}));
    EXPECT_NEAR(map().grid_to_pane({0, 15}).x, 0, 1);
    EXPECT_EQ(map().grid_to_pane({0, 15}).y, height / 2);
    EXPECT_EQ(view->render_area, (int_rect{0, 0, 0, 0}));
}

TEST_F(map_pane_test, scroll_bars_move_the_map_and_follow_it) {
    set_terrain(quorin::heightfield(1000, 5));
    open_map();
    // The first bar found is the horizontal one and the last, used further down, the vertical one.
    QScrollBar& bar = *map().findChildren<QScrollBar*>().front();
    const int width = map().pane_size().width;
    EXPECT_EQ(bar.pageStep(), width * 24570 / 1512);

    bar.triggerAction(QScrollBar::SliderSingleStepAdd);
    bar.triggerAction(QScrollBar::SliderPageStepAdd);
    // A single step is 16 pixels and a page is three quarters of the pane's width.
    EXPECT_EQ(map().pan().x, 16 + 3 * width / 4);

    map().center_on_heightfield(false);
    EXPECT_NEAR(bar.value(), bar.maximum() / 2, 25);
    const int centred = map().pan().x;
    bar.setSliderPosition(bar.value() + 3276);
    EXPECT_NEAR(map().pan().x - centred, 151, 1);

    map().set_zoom({1, 12});  // which leaves less than a pixel to scroll down
    map().findChildren<QScrollBar*>().back()->triggerAction(QScrollBar::SliderMove);
    // The bound is loose: it is there to catch a pan that runs away when the range to scroll is
    // almost nothing.
    EXPECT_LT(std::abs(map().pan().y), 1000);
}

TEST_F(map_pane_test, the_marquee_marches_unless_it_is_paused_or_a_menu_is_open) {
    open_map();
    document.selection.select_shape({10, 10, 40, 40});
    document.selection.update_selection();
    QMenu menu;
    quorin::command_table table;
    table.add({{"view.nothing", "Nothing", "", "", [] {}}});
    quorin::fill_menu(menu, {"view.nothing"}, table);

    const std::vector<std::pair<std::function<void()>, std::function<void()>>> pauses = {
        {[&] { map().marquee_paused = true; }, [&] { map().marquee_paused = false; }},
        {[&] {
             menu.popup({0, 0});
         },
         [&] { menu.hide(); }},
    };
    for (const auto& [pause, resume] : pauses) {
        pause();
        test::settle();
        const quorin::dib still = window();
        QTest::qWait(150);
        EXPECT_EQ(difference(still, window()), pixel_rect{});

        resume();
        // The outline's far marks are in column and row 41, one past the selection, and the limits
        // of a pixel_rect are exclusive, hence 42.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lies_within(difference(still, window()), {10, 10, 42, 42}); }));
    }
}

TEST_F(map_pane_test, draws_a_floating_piece_where_it_floats) {
    set_terrain(test::grid(64, 64, [](int column, int) { return column < 20 ? 10.0f : 0.0f; }));
    open_map();
    map().set_lighting(lighting_level::none, display_change::recolour);
    document.selection.select_shape({2, 2, 12, 12});
    document.selection.update_selection();
    document.selection.float_in_place();
    document.selection.set_float_offset({58, -4});
    map().redraw();
    // The piece from columns 2 to 12 now covers 60 to 70 and rows -2 to 8, so (60, 3) shows its
    // heixel (2, 7). That has the greatest height, 10, and so the top colour. The field ends at
    // column 63, and what floats past it is not drawn.
    EXPECT_EQ(pixel(60, 3), packed_color::white());
    EXPECT_EQ(pixel(66, 3), sky);
    EXPECT_EQ(map().map_bitmap().get_pixel24(60, 3), (packed_color{0, unlit_green, 0}));
    EXPECT_EQ(map().pane_to_selection({60, 3}).point, (int_point{2, 7}));
    EXPECT_FALSE(map().pane_to_selection({5, 5}).inside);
    EXPECT_FALSE(quorin::commands().state("map.copy_image").enabled);

    test::set_posts(document.hf, 64, 64, [](int, int) { return 7.0f; });
    map().redraw();
    EXPECT_EQ(pixel(60, 3), (packed_color{0, unlit_green, 0})) << "flat ground has no range to divide by";
}

TEST_F(map_pane_test, render_lights_each_pixel_and_casts_shadows) {
    // Lit at 45 degrees, a wall 50 high throws a shadow some 50 columns long. The middle column,
    // 32, is 22 behind it and so in shadow; column 3 is in front of it and stays lit.
    set_terrain(test::grid(65, 65, [](int column, int) { return column == 10 ? 50.0f : 0.0f; }));
    open_map();
    // At 4:1 pixel 130 shows heixel 32, the middle of 65.
    map().set_zoom_and_pan({4, 1}, {});
    quorin::commands().execute("map.render");
    test::settle();
    EXPECT_EQ(pixel(130, 130), (packed_color{0, quick_lit_green + 1, 0})) << "rounded, where the plain map truncates";
    // The rendered picture lasts until a redraw, which puts the plain map back.
    map().redraw();
    EXPECT_EQ(pixel(130, 130).green, quick_lit_green);

    // From the west at 45 degrees, behind the wall.
    map().set_light_position({-1000, 1000, 0}, true);
    map().set_lighting(lighting_level::good, display_change::recolour);
    map().set_shadows(true, display_change::recolour);
    quorin::commands().execute("map.always_render");
    test::settle();
    // Pixel 14 shows column 3, 29 west of the middle: the light falls on it at 1000 / hypot(971, 1000) = 0.717; the
    // middle column lies in the wall's shadow, which halves its 0.707.
    EXPECT_NEAR(pixel(14, 130).green, unlit_green * 0.717, 1);
    EXPECT_NEAR(pixel(130, 130).green, unlit_green * 0.707 * 0.5, 1);
}

TEST_F(map_pane_test, copies_the_selected_heixels_or_the_pane_without_overlays) {
    open_rough_map();
    show_all_overlays();
    document.selection.select_shape({80, 50, 109, 69});
    document.selection.update_selection();

    quorin::commands().execute("map.copy_display");
    const quorin::dib pane = quorin::clipboard().get_image();
    EXPECT_EQ(difference(pane, map().map_bitmap()), pixel_rect{});

    quorin::commands().execute("map.copy_image");
    const quorin::dib part = quorin::clipboard().get_image();
    // Inclusive corners: 80 to 109 is 30 columns and 50 to 69 is 20 rows. Pixel (10, 10) of the
    // part is therefore heixel (90, 60).
    ASSERT_EQ(part.size(), (quorin::int_size{30, 20}));
    EXPECT_EQ(part.get_pixel24(10, 10), pane.get_pixel24(90, 60));
}

TEST_F(map_pane_test, its_menu_offers_the_copies_only_while_something_is_selected) {
    // Rows for the clipboard's own commands, which belong to a folder further on.
    const std::vector<std::string> clipboard_ids = {"edit.cut", "edit.copy"};
    for (const std::string& id : clipboard_ids) quorin::commands().add({{id, id, "", "", [] {}}});
    open_rough_map();
    const auto copies_offered = [this] {
        const std::map<std::string, bool> offered = context_menu_offers();
        std::vector<bool> copies;
        for (const char* id : {"edit.cut", "edit.copy", "map.copy_image", "map.copy_display"}) {
            // An item that is missing counts the same as one that is disabled; contains comes
            // first because at throws for a missing key.
            copies.push_back(offered.contains(id) && offered.at(id));
        }
        return copies;
    };

    EXPECT_EQ(copies_offered(), std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(quorin::commands().state("map.copy_display").enabled) << "the Edit menu still offers the pane";
    document.selection.select_shape({80, 50, 109, 69});
    document.selection.update_selection();
    EXPECT_EQ(copies_offered(), std::vector<bool>({true, true, true, true}));
    document.selection.float_in_place();
    EXPECT_EQ(copies_offered(), std::vector<bool>({true, true, false, true})) << "a floating piece has no map image";

    // The command table is shared and outlives the test, so the added rows have to go again. The
    // checks above are EXPECTs, which let the test run on to here after a failure.
    for (const std::string& id : clipboard_ids) quorin::commands().remove(id);
}

TEST_F(map_pane_test, takes_one_dropped_picture_as_the_selection) {
    open_map();
    std::vector<std::string> loaded;
    document_hooks().load_selection = [&](doc&, const quorin::pathspec& file) {
        if (file.has_extension("tga")) throw quorin::general_error("damaged");
        loaded.push_back(file.str());
    };
    test::message_recorder boxes;
    const auto drop = [&](const std::vector<quorin::pathspec>& files) { map().drop_files(files); };

    drop({quorin::pathspec("/a.MVS")});
    EXPECT_EQ(files_passed_on, 0);
    drop({quorin::pathspec("/b.tga")});
    drop({quorin::pathspec("/c.png"), quorin::pathspec("/d.png")});
    EXPECT_EQ(loaded, std::vector<std::string>{"/a.MVS"});
    // One is b.tga, passed on after its loading failed; the other two came together and so were
    // not loaded.
    EXPECT_EQ(files_passed_on, 3);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Error occurred: damaged",
                                                       "Only one file can be dropped onto the map pane at a time."}));
}

TEST_F(map_pane_test, writes_marker_labels_and_its_part_of_the_report) {
    set_terrain(test::grid(20, 20, [](int column, int) { return 1200.5f + column; }));
    open_map();
    hf_marker& marker = add_marker(5.5, 5);
    marker.captions = {.label = "Camp", .show_label = true, .show_elevation = true, .show_slope = true};
    // Column 5.5 falls in heixel 5, at 1200.5 + 5 = 1205.5. The ground rises by one for each
    // column, a slope of 45 degrees.
    EXPECT_EQ(marker_label_text(document, marker).text, "Camp\n1,205.5 px\n45°");
    marker.set_position(-3, 0, 5);
    // Off the field there is no elevation or slope to give, so the label alone is left.
    EXPECT_EQ(marker_label_text(document, marker).line_count, 1);

    // Storing is enough, as the report reads the setting and not the picture. 12.5 is rounded up
    // to 13%.
    map().set_hf_tx_opacity(0.125f, display_change::store_only);
    std::string report;
    map().append_properties(report);
    // The comparison runs to the report's end, so these lines must come last; were "Zoom" not
    // found, substr would throw.
    EXPECT_EQ(report.substr(report.find("Zoom")),
              "Zoom level:\t100%\r\nShowing texture:\tFALSE\r\nTexture opacity:\t13%\r\n"
              "Showing water:\tFALSE\r\nWater opacity:\t50%\r\n");
}

}  // namespace
