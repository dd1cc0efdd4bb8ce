// The tool framework: status bars, scrolling at the edge, and the order of the tools.
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointingDevice>
#include <QTest>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "settings/prefs.h"
#include "support/message_recorder.h"
#include "support/tool_fixture.h"
#include "tools/brushes/brush_tool.h"
#include "tools/builtin_tools.h"
#include "tools/tool_commands.h"
#include "tools/tool_edit.h"
#include "tools/tool_plugin.h"
#include "ui/commands/command_table.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"
#include "views/input/pointer_input_context.h"
#include "views/scene/scene_objects.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using quorin::int_point;

// Drives the tools through simulated pointer, key and command input and checks what the user would
// then see: status texts, the settings panel, the journal and the current tool. The tests share
// one toolbox, reached through toolbox(), and work on the fixture's document and view. The status
// bar tests follow one pattern: do something, let the events settle, then read the panes of a bar
// made at the start of the test. The plug-in tests register fakes that record the events they hear
// and can be told to fail, so that the toolbox's recovery shows in use counts, messages and edits.
class tool_framework : public test::tool_fixture {
protected:
    // Returns the tool that is current once the command has run, so a test can check a switch of
    // tools in one expression. Callers that want only the effect ignore the result.
    static tool_id run(std::string_view command) {
        quorin::commands().execute(command);
        return toolbox().current_tool_id();
    }
    static brush_tool& brush(tool_id id) { return dynamic_cast<brush_tool&>(*toolbox().tool_at(id)); }
};

TEST_F(tool_framework, the_status_bars_tell_what_is_under_the_pointer) {
    quorin::auxilliary_status_bar bar;
    quorin::dem_coordsys utm;
    utm.set_raster_size(document.hf.size());
    utm.enable_elevation_mapping(true);
    utm.set_spacing_x(30);
    utm.set_spacing_z(-30);
    // Three columns short of 500,000, so that column 3 lands on it: 499,910 + 3 * 30. Row 4 gives
    // 1000 + 4 * -30 = 880, since rows run south.
    utm.set_origin_x(500000 - 3 * 30);
    utm.set_origin_z(1000);
    // Scale 30 and offset 100: an elevation of 2 heixel units reads 2 * 30 + 100 = 160 m in pane
    // 5, while pane 4 keeps the unscaled 2.000 px.
    utm.elevation()->copy_from({30, 100, utm.linear_unit()});
    document.set_coordsys(utm);
    tool& dig = start(tool_id::dig);

    dig.show_pointer_status({.heixel_elevation = 2, .column = 3, .row = 4, .grid_x = 3, .grid_z = 4, .inside = true});
    EXPECT_EQ(status_text(), "Dig tool is over the heightfield");
    EXPECT_EQ(bar.pane_text(0), "3, 4 px");
    EXPECT_EQ(bar.pane_text(1), "500,000, 880 m");
    // Only the hemisphere letter is checked, not the digits of the longitude or latitude.
    EXPECT_TRUE(bar.pane_text(2).ends_with("W")) << bar.pane_text(2);
    EXPECT_TRUE(bar.pane_text(3).ends_with("N")) << bar.pane_text(3);
    EXPECT_EQ(bar.pane_text(4), "2.000 px");
    EXPECT_EQ(bar.pane_text(5), "160.000 m");
    EXPECT_EQ(bar.pane_text(6), "");

    document.selection.set(3, 4, 0.5f);
    document.selection.update_selection();
    hover({3, 4});
    EXPECT_EQ(status_text(), "Dig tool is over the heightfield, 50.0% selected");

    // Column -9 lies off the heightfield, and the panes must be emptied rather than keep the
    // values of the last place.
    hover({-9, 4});
    EXPECT_EQ(status_text(), "Dig tool is not over the heightfield");
    for (int pane = 0; pane < bar.pane_count; ++pane) EXPECT_EQ(bar.pane_text(pane), "");
}

// A tool that comes to another view tells at once what lies under the pointer there, in place of what it last said of
// the view that it left.
TEST_F(tool_framework, a_view_that_becomes_active_reports_the_pointer_afresh) {
    quorin::auxilliary_status_bar bar;
    quorin::dem_coordsys metres;
    metres.set_raster_size(document.hf.size());
    metres.set_spacing_x(30);
    metres.set_spacing_z(-30);
    document.set_coordsys(metres);
    start(tool_id::select_rectangle);
    std::unique_ptr<mesaform::view> other = new_view();
    other->set_active(false);
    view->set_active(true);
    // The rectangle takes in heixel 12, 11, which is why the other view later reports 100.0%
    // selected there.
    drag({{10, 10}, {19, 14}});
    ASSERT_TRUE(bar.pane_text(0).starts_with("Selecting area from (")) << bar.pane_text(0);

    // The fixture's helpers work on `view`, so after the swap zoom_map and pixel_at speak of the
    // second view.
    std::swap(view, other);
    zoom_map({1, 1});
    // This moves the real cursor and the test sends no move event, so the report has to come from
    // the activation below.
    QCursor::setPos(view->map().surface().mapToGlobal(pixel_at({12, 11})));
    other->set_active(false);
    view->set_active(true);
    EXPECT_EQ(status_text(), "Rectangular Selection tool is over the heightfield, 100.0% selected");
    EXPECT_EQ(bar.pane_text(0), "12, 11 px");

    // Now the pointer is outside the map's surface. Turning the same view off and on must clear
    // the panes as well as fill them.
    QCursor::setPos(view->map().surface().mapToGlobal(QPoint(-50, -50)));
    view->set_active(false);
    view->set_active(true);
    EXPECT_EQ(status_text(), "Rectangular Selection tool is not over the heightfield");
    for (int pane = 0; pane < bar.pane_count; ++pane) EXPECT_EQ(bar.pane_text(pane), "");
}

// Undo, Redo or any edit changes the ground under a pointer that has not moved, and the readout follows it.
TEST_F(tool_framework, the_elevation_under_a_still_pointer_follows_undo_and_redo) {
    quorin::auxilliary_status_bar bar;
    start(tool_id::raise);
    type_into_field(1, "5 px");
    const int_point post{20, 20};
    // Out by one heixel and back, so the stroke ends on the post whose elevation is read.
    drag({post, post + int_point{1, 0}, post});
    hover(post);
    test::settle();
    // A copy taken before Undo. The text made from it is what the bar must show again after Redo.
    const float raised = document.hf.elevation(post.x, post.y);
    ASSERT_GT(raised, 0.5f);
    const std::string raised_text = quorin::format_text("%.3f px", raised);
    EXPECT_EQ(bar.pane_text(4), raised_text);

    // And the main text says what a move of the pointer there would, once the scene has been drawn again.
    const std::string over = "Raise tool is over the heightfield";
    EXPECT_EQ(status_text(), over);

    // Asserted, because the checks that follow mean nothing if there was no edit to undo.
    ASSERT_TRUE(document.undo());
    test::settle();
    EXPECT_EQ(bar.pane_text(4), "0.000 px") << "after Undo";
    EXPECT_EQ(status_text(), over) << "after Undo";
    document.redo();
    test::settle();
    EXPECT_EQ(bar.pane_text(4), raised_text) << "after Redo";
    EXPECT_EQ(status_text(), over) << "after Redo";
}

// So too in the scene, where the pointer stays on the ground that it raised.
TEST_F(tool_framework, the_elevation_under_a_still_pointer_over_the_scene_follows_undo_and_redo) {
    quorin::auxilliary_status_bar bar;
    start(tool_id::raise);
    type_into_field(1, "5 px");
    QWidget& scene = view->scene().surface();
    const QPoint middle = scene.rect().center();  // where the first camera looks at the middle of the terrain
    // The stroke goes one pixel aside and returns, which leaves the pointer at the middle, where
    // it stays for the rest of the test.
    test::send_press(scene, middle);
    test::send_move(scene, middle + QPoint(1, 0), Qt::LeftButton);
    test::send_move(scene, middle, Qt::LeftButton);
    test::send_release(scene, middle);
    test::settle();

    // The heixel that the bar names, and what lies there now.
    const auto elevation_text = [&] {
        int column = -1;
        int row = -1;
        // The heixel is read back from the bar because the test does not work out which one the
        // camera shows at the middle of the pane. If the text does not parse, both numbers stay
        // -1.
        EXPECT_EQ(std::sscanf(bar.pane_text(0).c_str(), "%d, %d px", &column, &row), 2) << bar.pane_text(0);
        // The bounds are checked before the elevation is read. The word "outside" can match no
        // elevation, so the comparison fails with a readable text.
        return document.hf.extents().contains(column, row)
                   ? quorin::format_text("%.3f px", document.hf.elevation(column, row))
                   : std::string("outside");
    };
    const std::string raised_text = elevation_text();
    // Without this the later checks could pass on flat ground, where the text is the same before
    // and after Undo.
    EXPECT_NE(raised_text, "0.000 px") << "the stroke raised the ground under the pointer";
    EXPECT_EQ(bar.pane_text(4), raised_text) << "after the stroke";
    const std::string over = "Raise tool is over the heightfield";
    EXPECT_EQ(status_text(), over) << "after the stroke";

    ASSERT_TRUE(document.undo());
    test::settle();
    EXPECT_EQ(bar.pane_text(4), "0.000 px") << "after Undo";
    EXPECT_EQ(status_text(), over) << "after Undo";
    document.redo();
    test::settle();
    EXPECT_EQ(bar.pane_text(4), raised_text) << "after Redo";
    // The bar's text was compared above. This reads the heightfield itself, at the heixel that the
    // bar names now.
    EXPECT_EQ(elevation_text(), raised_text) << "after Redo";
    EXPECT_EQ(status_text(), over) << "after Redo";
}

// Beside the pointer too: the brush's reticle in the scene sits on the ground that Undo and Redo leave under it, as
// after a move of the pointer.
TEST_F(tool_framework, the_reticle_under_a_still_pointer_follows_undo_and_redo) {
    document.edit_appearance.objects.shown.brush_reticle = true;
    start(tool_id::raise);
    type_into_field(1, "5 px");
    const int_point post{20, 20};
    drag({post, post + int_point{1, 0}, post});
    // The drag ended on the post, so the pointer first goes to the neighbour. That makes the hover
    // that follows a real move.
    hover(post + int_point{1, 0});
    hover(post);
    test::settle();
    const float raised = document.hf.elevation(post.x, post.y);
    // A reference, not a copy: the checks after Undo and Redo read through it where the reticle is
    // at that moment.
    const quorin::FVector& reticle = view->objects().reticle.position;
    ASSERT_FLOAT_EQ(reticle.y, raised);

    ASSERT_TRUE(document.undo());
    test::settle();
    EXPECT_FLOAT_EQ(reticle.y, 0) << "after Undo, the reticle floats where the ground was";
    document.redo();
    test::settle();
    EXPECT_FLOAT_EQ(reticle.y, raised) << "after Redo";
}

// While a menu is open, the bar tells of its items; the report of the ground comes once it has closed.
TEST_F(tool_framework, the_report_of_a_still_pointer_waits_for_an_open_menu) {
    quorin::auxilliary_status_bar bar;
    start(tool_id::raise);
    type_into_field(1, "5 px");
    const int_point post{20, 20};
    drag({post, post + int_point{1, 0}, post});
    hover(post);
    test::settle();
    const std::string raised_text = bar.pane_text(4);
    ASSERT_NE(raised_text, "0.000 px");

    QMenu menu;
    menu.addAction("Undo");
    // Opened away from the map's surface, up and to the left of it.
    menu.popup(view->map().surface().mapToGlobal(QPoint(-200, -200)));
    // A popup may take a while to become active, so the test waits up to five seconds. An Undo
    // before then would not be tested against an open menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }, 5000));
    ASSERT_TRUE(document.undo());
    test::settle();
    EXPECT_NE(status_text(), "Raise tool is over the heightfield");
    // The ground is already back at zero here, yet the pane still shows the old elevation because
    // the report is held back.
    EXPECT_EQ(bar.pane_text(4), raised_text);

    menu.hide();
    test::settle();
    EXPECT_EQ(status_text(), "Raise tool is over the heightfield");
    EXPECT_EQ(bar.pane_text(4), "0.000 px");

    // A menu that goes while it is open never says that it closes.
    auto* going = new QMenu;
    going->addAction("Redo");
    going->popup(view->map().surface().mapToGlobal(QPoint(-200, -200)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == going; }, 5000));
    document.redo();
    test::settle();
    // Redo has raised the ground again, but the pane still holds the zero from before this menu
    // opened.
    EXPECT_EQ(bar.pane_text(4), "0.000 px");
    // Destroying the open menu, without hiding it first, is the case tested, so this menu lives on
    // the heap and not on the stack like the one above.
    delete going;
    test::settle();
    EXPECT_EQ(bar.pane_text(4), raised_text) << "after the menu went";
}

// A press whose release has passed is dropped, but one that the window system reports as the user makes it is never:
// a click, both presses of a double click and a finger on a touch screen each make their stroke.
TEST_F(tool_framework, every_press_that_the_window_system_reports_reaches_the_tool) {
    start(tool_id::raise);
    // The top-level widget has a window handle only once its native window exists, and the handle
    // is dereferenced below.
    view->window()->show();
    QWidget& map = view->map().surface();
    QWindow& window = *map.window()->windowHandle();
    // The events are sent to the window and not to the map widget, so places are mapped into the
    // window's coordinates.
    const auto at = [&](int_point place) { return map.mapTo(map.window(), pixel_at(place)); };

    QTest::mouseClick(&window, Qt::LeftButton, {}, at({10, 10}));
    test::settle();
    EXPECT_EQ(edits_done(), 1) << "a click";
    // Two presses and two releases, hence two more strokes: 1 + 2 = 3.
    QTest::mouseDClick(&window, Qt::LeftButton, {}, at({30, 10}));
    test::settle();
    EXPECT_EQ(edits_done(), 3) << "a double click";

    // The test owns the device that it makes.
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen));
    // Each call makes a temporary sequence that sends its touch point when it is destroyed at the
    // end of the statement, so press, move and release go out as three separate events.
    QTest::touchEvent(&window, screen.get()).press(0, at({10, 30}));
    QTest::touchEvent(&window, screen.get()).move(0, at({14, 30}));
    QTest::touchEvent(&window, screen.get()).release(0, at({14, 30}));
    test::settle();
    EXPECT_EQ(edits_done(), 4) << "a touch";
    EXPECT_FALSE(pointer_input().down());
}

TEST_F(tool_framework, scrolling_begins_within_twenty_pixels_of_the_edge) {
    tool& current = start(tool_id::sampler);
    // One pixel for four heixels.
    zoom_map({1, 4});
    const auto scroll_at = [&](int x, int y) {
        // The position is written straight into the tool, with no event sent, so autoscroll_step
        // is tested by itself.
        current.current_pos = {.pane_x = x, .pane_y = y, .from_map = true};
        return current.autoscroll_step();
    };
    const int right = view->map().pane_size().width;
    // Both coordinates are just outside the band: pixel 20 from the left or top, and 20 short of
    // the width on the right, do not scroll.
    EXPECT_FALSE(scroll_at(right - 20, 20).is_due());
    // One pixel further right enters the band and gives a single step. Three pixels from the top
    // is deep inside it and gives two, negative because the map scrolls up.
    EXPECT_EQ(scroll_at(right - 19, 3).steps, (int_point{1, -2}));
    // 64 heixels are 16 pixels at this zoom.
    EXPECT_EQ(scroll_at(0, 0).heixels_per_step, 64);
    zoom_map({3, 1});
    // At three pixels a heixel a step is 15 pixels, which is five whole heixels. Sixteen would
    // split one.
    EXPECT_EQ(scroll_at(0, 0).pixels_per_step, 15);
}

TEST_F(tool_framework, next_tool_visits_each_once_in_the_order_of_the_buttons) {
    start(tool_id::camera);
    std::vector<tool_id> visited;
    for (const builtin_tool& listed : builtin_tools()) {
        EXPECT_EQ(toolbox().tool_at(listed.id)->id(), listed.id);
        // One step for each built-in tool. Ending on the camera with no repeats proves that the
        // cycle is exactly as long as the list.
        visited.push_back(run("tools.next_tool"));
    }
    EXPECT_EQ(visited.back(), tool_id::camera);
    EXPECT_EQ(std::set(visited.begin(), visited.end()).size(), visited.size());
    // Going back from the camera wraps to the end of the order, so these are its last two tools.
    EXPECT_EQ(run("tools.previous_tool"), tool_id::crater);
    EXPECT_EQ(run("tools.previous_tool"), tool_id::clone);

    EXPECT_EQ(tool_index_for_command("tool.rubber_stamp"), tool_id::clone);
    // A command that moves between tools names none itself, so the lookup is empty.
    EXPECT_EQ(tool_index_for_command("tools.next_tool"), std::nullopt);
}

TEST_F(tool_framework, the_toggles_come_back_to_the_tool_that_they_left) {
    using enum tool_id;
    start(dig);
    // The third toggle returns to dig, the tool that was current before the first.
    for (const tool_id next : {zoom, pan, dig}) EXPECT_EQ(run("tools.toggle_zoom_pan"), next);
    // With this preference the same cycle gains a stop at the camera, ahead of zoom.
    preferences().space_includes_camera_tool = true;
    for (const tool_id next : {camera, zoom, pan, dig}) EXPECT_EQ(run("tools.toggle_zoom_pan"), next);
    for (const tool_id next : {pan, dig}) EXPECT_EQ(run("tools.toggle_pan"), next);

    // The binding pairs a tool's number with a key, and the key is then sent to the view.
    preferences().tool_keys.add_binding({static_cast<int>(water), 'J'});
    QTest::keyClick(view.get(), Qt::Key_J);
    EXPECT_EQ(toolbox().current_tool_id(), water);
}

TEST_F(tool_framework, the_brush_size_steps_through_the_buttons_and_wraps) {
    start(tool_id::raise);
    // Each row holds a starting size and what the previous and next commands make of it. Sizes
    // between buttons go to the nearest one on that side (12 gives 10 or 15), and the ends wrap (1
    // back to 100, 100 on to 1). A size above the largest button, 150, steps back to 100 and on to
    // 1.
    const struct {
        const char *from, *previous, *next;
    } cases[] = {{"12 px", "10 px", "15 px"},
                 {"1 px", "100 px", "2 px"},
                 {"100 px", "75 px", "1 px"},
                 {"150 px", "100 px", "1 px"}};
    for (const auto& [from, previous, next] : cases) {
        type_into_field(0, from);
        run("tools.previous_brush");
        EXPECT_EQ(panel.text(0), previous);
        // Typed again because the previous command has changed the size.
        type_into_field(0, from);
        run("tools.next_brush");
        EXPECT_EQ(panel.text(0), next);
    }
    // The number in the command's name is the size it sets, and the command is checked only while
    // the brush has that size.
    run("tools.brush_size.37");
    EXPECT_TRUE(quorin::commands().state("tools.brush_size.37").checked);
    EXPECT_FALSE(quorin::commands().state("tools.brush_size.50").checked);
    // Pan has no brush, so the size commands are disabled under it.
    start(tool_id::pan);
    EXPECT_FALSE(quorin::commands().state("tools.brush_size.37").enabled);
}

TEST_F(tool_framework, an_open_stroke_reaches_the_journal_before_anything_else_happens) {
    // No release is sent in this test, so an edit counts only if the interruption itself closed
    // the stroke. The one that destroys the view stands last, because another pass would need a
    // view to press on.
    const std::function<void()> interruptions[] = {
        [] { toolbox().select_tool(tool_id::zoom); },
        [] { run("tools.brush_continuously"); },
        [this] { view.reset(); },
    };
    // The count runs on through the passes, since the journal keeps the earlier strokes.
    for (int strokes = 0; const auto& interrupt : interruptions) {
        start(tool_id::raise);
        press({10, 10});
        move_to({14, 10});
        interrupt();
        EXPECT_EQ(edits_done(), ++strokes);
    }
}

TEST_F(tool_framework, the_panel_keeps_what_was_being_typed_and_follows_the_document) {
    start(tool_id::dig);
    EXPECT_EQ(panel.windowTitle(), "Dig Tool Settings");
    panel.controls().fields[0]->selectAll();
    // No Enter follows. The switch of tool has to take up the text, and it must go to dig and not
    // to raise, which keeps its own 10 px.
    QTest::keyClicks(panel.controls().fields[0], "23");
    start(tool_id::raise);
    EXPECT_EQ(panel.text(0), "10 px");
    EXPECT_EQ(start(tool_id::dig).brush_size(), 23);

    view.reset();
    panel.rebuild();
    EXPECT_EQ(label_text(), "No document open for editing.");
    // The field is hidden and not destroyed, so the pointer in the panel's controls can still be
    // asked.
    EXPECT_TRUE(panel.controls().fields[0]->isHidden());
    open_view();
    EXPECT_EQ(label_text(), "Brush size:");
}

TEST_F(tool_framework, the_brush_preferences_are_stored_under_the_tools_names) {
    const quorin::pathspec path = quorin::user_file("prefs_brushes.dat");
    toolbox().write_brush_prefs();
    {
        // The reader sits in its own scope so that the file is closed before it is opened again
        // for writing.
        quorin::chunkfile file(path, "rb");
        EXPECT_EQ(file.read_header("bprf"), 0);
        // A key is the tool's displayed name, an underscore and the name of the value. The clone
        // tool is therefore found under "Rubber Stamp" below.
        EXPECT_EQ(file.get_int32("Blur_sizemin"), 50);
        EXPECT_EQ(file.get_int32("Smudge_scale"), 90);
    }
    const auto start_with_file = [&](int version) {
        quorin::chunkfile file(path, "wb");
        file.write_header("bprf", version);
        file.put_int32("Rubber Stamp_clamplo", 25);
        // Closed before init reads the same path, so that what was written is on disk.
        file.close();
        toolbox().init(nullptr);
    };
    start_with_file(0);
    EXPECT_EQ(brush(tool_id::clone).brush_data.clamplo, 25);
    // Blur stored 50 above, but a file that lacks its key leaves 10: a missing key does not bring
    // back the value from before.
    EXPECT_EQ(brush(tool_id::blur).brush_data.sizemin, 10);
    EXPECT_THROW(start_with_file(1), quorin::file_not_found);
    // The last file written has the refused version, so it is deleted and not left for a later
    // init to read.
    std::remove(path.c_str());
}

// ---- Plug-in tools ----

class idle_edit : public tool_edit {
    void perform(doc_state&) override {}
};

// A plug-in whose behaviour the test sets through its fields: what it answers to an event, whether
// it loads, and its kind. It records in return the codes it heard and how often it is in use.
struct fake_plugin : tool_plugin {
    std::map<int, int> answers;  // by event code
    std::vector<int> heard;      // the codes, in order
    tool_kind kind = tool_kind::plain;
    bool loads = true;
    // Uses taken less uses given back, so 0 means that nobody holds the plug-in.
    int uses = 0;
    tool_id id{};
    // Not owned. The edit belongs to whoever called make_edit, and the pointer is good only while
    // that owner keeps it.
    idle_edit* edit = nullptr;

    traits declared() const override { return {.name = "Etch", .kind = kind, .makes_edit_on_press = true}; }
    void set_tool_id(tool_id given) override { id = given; }
    void take_use() override {
        // Thrown before the count goes up, so a use that failed needs no release.
        if (!loads) throw quorin::text_error("module is gone");
        ++uses;
    }
    void release_use() override { --uses; }
    int send(doc_state*, tool_event& event) override {
        heard.push_back(event.code);
        // The map's index operator adds a missing code with the value 0, so an event without a set
        // answer is reported as a success.
        return answers[event.code];
    }
    std::unique_ptr<doc_edit> make_edit(tool&, const tool_event&) override {
        auto made = std::make_unique<idle_edit>();
        edit = made.get();
        return made;
    }
};

class plugin_tools : public test::tool_fixture {
protected:
    fake_plugin first;
    fake_plugin second;

    plugin_tools() { toolbox().init(nullptr, std::array<tool_plugin*, 2>{&first, &second}); }
    // The body of the destructor runs before the members are destroyed, so the toolbox lets go of
    // the plug-ins while they still exist.
    ~plugin_tools() override { toolbox().shutdown(); }
};

TEST_F(plugin_tools, a_stroke_is_committed_even_when_its_release_fails) {
    // The settings fail with 7, the press asks to be left out of the replay, and the release fails
    // with 5.
    first.answers = {
        {MSF_TOOL_BUILD_SETTINGS, 7}, {MSF_TOOL_LEFT_DOWN, tool_plugin::event_not_for_replay}, {MSF_TOOL_LEFT_UP, 5}};
    start(tool_id::first_plugin);
    EXPECT_EQ(label_text(), "Plug-in returned error code 7");
    drag({{5, 5}, {6, 5}, {7, 5}});
    // Asserted first, since the next line follows a pointer that is set only when an edit was
    // made.
    ASSERT_EQ(edits_done(), 1);
    EXPECT_EQ(first.edit->events().size(), 3u);  // two drags and the release
}

TEST_F(plugin_tools, a_failed_switch_falls_back_once_and_then_to_the_camera) {
    test::message_recorder messages;
    EXPECT_EQ(static_cast<int>(second.id), 30);
    start(first.id);
    second.loads = false;
    toolbox().select_tool(second.id);
    EXPECT_EQ(toolbox().current_tool_id(), first.id);
    // One use and not two: the first plug-in was given up for the switch and taken again when it
    // failed.
    EXPECT_EQ(first.uses, 1);

    first.loads = false;
    // Neither loads now, so the switch fails, the return to the first fails too, and the camera is
    // what remains.
    toolbox().select_tool(second.id);
    EXPECT_EQ(toolbox().current_tool_id(), tool_id::camera);
    EXPECT_EQ(first.uses, 0);
    EXPECT_EQ(second.uses, 0);
    // One message for the first switch and two for the second.
    EXPECT_EQ(messages.texts().size(), 3u);
}

// A brush's dabs are its edit's business; the plug-in hears the pointer and the start of each stroke.
class plugin_brushes : public test::tool_fixture {
protected:
    fake_plugin brush;

    plugin_brushes() {
        // Set before init, because declared() reports the kind held at the time it is called.
        brush.kind = tool_plugin::tool_kind::brush;
        toolbox().init(nullptr, std::array<tool_plugin*, 1>{&brush});
    }
    ~plugin_brushes() override { toolbox().shutdown(); }
};

TEST_F(plugin_brushes, a_plugin_brush_hears_the_pointer_and_the_start_of_its_stroke) {
    EXPECT_TRUE(start(tool_id::first_plugin).is_brush_tool());
    EXPECT_THAT(brush.heard, testing::Contains(MSF_TOOL_BUILD_SETTINGS));
    // Cleared before each step, so that a check sees only the codes which that step caused.
    brush.heard.clear();
    hover({8, 8});
    EXPECT_THAT(brush.heard, testing::Contains(MSF_TOOL_HOVER));
    brush.heard.clear();
    press({8, 8});
    // The match is exact, so it also proves that no MSF_TOOL_LEFT_DOWN reached the plug-in.
    EXPECT_THAT(brush.heard, testing::ElementsAre(MSF_TOOL_BRUSH_STROKE_BEGINS));
    release({8, 8});
}

}  // namespace
