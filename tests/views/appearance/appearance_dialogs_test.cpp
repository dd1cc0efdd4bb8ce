// The appearance dialogs of the panes, laid out from XML files.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <array>
#include <filesystem>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/logging/command_log.h"
#include "settings/prefs.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/controls/toolbar_window.h"
#include "ui/layouts/xml_layout.h"
#include "views/appearance/appearance_commands.h"
#include "views/appearance/appearance_keys.h"
#include "views/appearance/aspect_section.h"
#include "views/map/map_pane.h"
#include "views/overlay_options.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using testing::ElementsAre;

// A style in which every value that the dialogs show differs from the defaults.
view_aspects unusual_style() {
    // Begins with the defaults and changes them one by one. A value left at its default would pass
    // the round trip even if its widget carried nothing, so a new setting needs a line here as
    // well.
    view_aspects style;
    general_view_aspects& general = style.general;
    general.solidity = solidity_kind::solid_and_wireframe;
    general.solid.lighting = lighting_level::better;
    general.solid.shadows = true;
    // The fractions in this style are whole percents, and its reals have at most three decimals.
    // The fields show no more than that, and the test makes them parse their texts, so 0.333 would
    // come back as 0.33.
    general.solid.shadowbr = 0.25f;
    general.solid.smoothpolys = false;
    general.wireframe.linewidth = 2.5f;
    general.wireframe.tritess = true;
    general.wireframe.offsg = false;
    general.nearp = 2;
    general.farp = 900;
    general.acpc = false;
    general.cullbf = false;

    object_view_aspects& objects = style.objects;
    // Every flag is named and turned on, so that one that is not carried shows up as a difference.
    objects.shown = {.water = true,
                     .grid = true,
                     .fog = true,
                     .markers = true,
                     .reference_shapes = true,
                     .light = true,
                     .brush_reticle = true,
                     .cursor = true,
                     .bounding_box = true,
                     .camera = true};
    objects.background.sky = {0.5f, 0.25f, 0};
    hf_view_aspects& hf = objects.hf;
    hf.stepx = 3;
    // Negative, so that the sign has to survive the field and the file too.
    hf.stepz = -2;
    hf.alod = true;
    hf.adsctr = 0.75f;
    hf.vol = true;
    hf.tx = true;
    hf.wirestyle = wire_style::points;
    hf.constwclr = false;
    hf.wire = {1, 0, 0};
    hf.subsect = true;
    hf.subsectctr = 0.25f;
    hf.subsectdiam = 4000;
    hf.usetxo = true;
    hf.txo = 0.13f;
    hf.showmarq = false;
    hf.showmask = true;
    hf.maskbri = 0.9f;
    hf.maskbro = 0.2f;
    hf.wcull = true;
    hf.fliptris = true;
    water_view_aspects& water = objects.water;
    water.stepx = 4;
    water.stepz = 5;
    water.alod = true;
    water.adsctr = 0.1f;
    water.vol = true;
    water.tx = true;
    water.c = {0, 0.5f, 0.5f};
    water.Os = 0.3f;
    water.useOs = true;
    objects.grid.inccaps = false;
    objects.fog.c = {0.5f, 0.5f, 0.5f};
    objects.fog.atten = fog_attenuation::squared_exponential;
    objects.fog.start = 5;
    objects.fog.dist = 70;
    // Three decimals, the most that a field for reals shows.
    objects.fog.density = 0.125f;
    objects.fog.match_background = true;
    objects.markers.incids = false;
    objects.markers.inccaps = false;
    objects.brush_reticle.c = {0, 1, 1};
    objects.brush_reticle.Os = 0.6f;
    objects.cursor.c = {1, 0, 1};
    objects.cursor.size = 17;
    objects.cursor.incelevro = true;
    objects.bounding_box.c = {0.2f, 0.4f, 0.6f};
    objects.bounding_box.linewidth = 3;
    objects.bounding_box.incslabs = true;
    objects.camera.track = true;
    return style;
}

// Every key of a layout file has its widget there, of a kind that carries its value both ways.
void expect_round_trip(std::string_view folder, std::string_view file, std::span<const std::string_view> keys) {
    QWidget page;
    QVBoxLayout host(&page);
    aspect_section section(host);
    // A failed assertion leaves this function but not the test that called it, so the remaining
    // layout files are still checked.
    ASSERT_TRUE(section.show(aspect_layout_file(folder, file), page)) << file;

    view_aspects shown = unusual_style();
    // False fills the controls from the style; the call with true further down takes their values
    // back.
    section.exchange(shown, keys, false);
    // As if the user had typed each text anew, so that none counts as untouched.
    for (QLineEdit* edit : page.findChildren<QLineEdit*>()) edit->setText(edit->text() + ' ');
    // Begins with the defaults, so a key whose widget is missing or takes nothing keeps a default
    // and differs from the style shown.
    view_aspects taken;
    section.exchange(taken, keys, true);
    // And through a render-style file, which every key but one survives.
    const test::scratch_folder folder;
    // For files the flag means the opposite direction to what it means for controls: true writes
    // the style out, false reads it in.
    taken.exchange_file(folder.path("style.mrs"), true);
    view_aspects loaded;
    loaded.exchange_file(folder.path("style.mrs"), false);
    for (const std::string_view key : keys) {
        // Values are compared in the form in which they are logged, which gives one comparison for
        // keys of different types. Only the keys of this layout are looked at, as the rest of the
        // style was never put on the page.
        EXPECT_EQ(find_aspect_key(key).logged(taken), find_aspect_key(key).logged(shown)) << file << ": " << key;
        if (key == "fog_color_match_bkgnd") continue;  // a render-style file does not store it
        EXPECT_EQ(find_aspect_key(key).logged(loaded), find_aspect_key(key).logged(shown)) << file << ": " << key;
    }
}

TEST(appearance_layouts, give_every_key_a_widget_that_carries_its_value) {
    // Each section of the scene dialog has a layout file of its own, numbered like the section,
    // and the keys asked for must match that number.
    for (int section = 0; section < scene_section_count; ++section) {
        expect_round_trip("va_scene", "va_" + std::to_string(section) + ".xml", scene_section_keys(section));
    }
    // The map dialog has a single layout for all its keys.
    expect_round_trip("va_map", "va_0_and_1.xml", map_pane_keys());
}

TEST(appearance_layouts, a_missing_layout_leaves_the_section_empty) {
    QWidget page;
    QVBoxLayout host(&page);
    aspect_section section(host);
    // A missing file is reported by the return value, not by an exception, so a dialog can go on
    // with an empty section.
    EXPECT_FALSE(section.show(aspect_layout_file("va_scene", "va_9.xml"), page));
    view_aspects style;
    // Keys without a widget are passed over, and the style keeps what it had.
    section.exchange(style, scene_section_keys(0), true);  // nothing to take
    EXPECT_EQ(style, view_aspects());
    // Asking for one widget by name is stricter than exchanging values: in an empty section it
    // throws.
    EXPECT_THROW(section.find_widget("shadows"), quorin::general_error);
}

// The checks, with what each case sets and the key that it fails on (empty when it passes).
TEST(appearance_checks, refuse_the_first_bad_value_with_its_section) {
    using change = void (*)(view_aspects&);
    // Each case spoils a default style. The limits are tried on both sides: a diameter of 64 or
    // 32000 passes while 63 and 32001 do not, and an opacity of 1 passes while 1.01 does not. The
    // far plane and the fog distance must be greater than their partners, so equal values are
    // refused.
    const struct {
        change set;
        // Turns on the checks of the editing tools. A cursor size of 0 passes without it and is
        // refused with it.
        bool editing;
        std::string_view key;
        // Has no meaning for a case that passes, and is then not compared.
        int section;
    } cases[] = {
        {[](view_aspects& s) { s.general.nearp = 0; }, false, "clipplane_near", 0},
        {[](view_aspects& s) { s.general.farp = s.general.nearp; }, false, "clipplane_far", 0},
        {[](view_aspects& s) { s.general.wireframe.linewidth = 0.5f; }, false, "wire_width", 0},
        {[](view_aspects& s) { s.objects.fog.dist = s.objects.fog.start; }, false, "fog_distance", 3},
        {[](view_aspects& s) { s.objects.fog.density = -0.01f; }, false, "fog_density", 3},
        {[](view_aspects& s) { s.objects.hf.subsectdiam = 64; }, false, "", 0},
        {[](view_aspects& s) { s.objects.hf.subsectdiam = 32000; }, false, "", 0},
        {[](view_aspects& s) { s.objects.hf.subsectdiam = 63; }, false, "hf_sub_size", 1},
        {[](view_aspects& s) { s.objects.hf.subsectdiam = 32001; }, false, "hf_sub_size", 1},
        {[](view_aspects& s) { s.objects.hf.txo = 1; }, false, "", 0},
        {[](view_aspects& s) { s.objects.hf.txo = 1.01f; }, false, "hf_tx_opacity", 1},
        {[](view_aspects& s) { s.objects.water.Os = -0.01f; }, false, "water_opacity", 2},
        {[](view_aspects& s) { s.objects.bounding_box.linewidth = 0; }, false, "bbox_linewidth", 4},
        {[](view_aspects& s) { s.objects.cursor.size = 0; }, false, "", 0},
        {[](view_aspects& s) { s.objects.cursor.size = 0; }, true, "cursor_size", 5},
        {[](view_aspects& s) { s.objects.cursor.size = 33; }, true, "cursor_size", 5},
        {[](view_aspects& s) { s.objects.cursor.size = 32; }, true, "", 0},
        {[](view_aspects& s) { s.objects.brush_reticle.Os = 1.5f; }, true, "reticle_opacity", 5},
        // The general section is checked before the fog, and the fog before the heightfield.
        {[](view_aspects& s) {
             // Three bad values in three sections. The refusal names the general one although it
             // is set last, so the order of the checks decides and not the order of the changes.
             s.objects.hf.txo = 2;
             s.objects.fog.start = -1;
             s.general.solid.shadowbr = -1;
         },
         false, "shadowBrightness", 0},
        {[](view_aspects& s) {
             // With the general section in order, the fog in section 3 is reported before the
             // heightfield in section 1: the checks do not run in the order of the section
             // numbers.
             s.objects.hf.txo = 2;
             s.objects.fog.start = -1;
         },
         false, "fog_start", 3},
    };
    for (const auto& one : cases) {
        // A fresh style for each case, so that no bad value is carried into the next.
        view_aspects style;
        one.set(style);
        const auto refusal = check_scene_style(style, one.editing);
        // A style that passes gives no refusal, and an empty key stands for that in the table.
        EXPECT_EQ(refusal ? refusal->key : "", one.key) << one.key;
        if (refusal) {
            EXPECT_EQ(refusal->section, one.section) << one.key;
        }
    }

    view_aspects map_style;
    // Two values are bad, and the mask brightness is the one reported.
    map_style.objects.hf.maskbri = -0.5f;
    map_style.objects.water.Os = 3;
    const auto refusal = check_map_style(map_style);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "heightfield interior selection mask brightness must be zero percent or more");
    // A near plane of 0 is refused for a scene, but the map check leaves it alone.
    map_style.general.nearp = 0;  // not the map's business
    map_style.objects.hf.maskbri = 0;
    // The upper limit itself is allowed.
    map_style.objects.water.Os = 1;
    EXPECT_FALSE(check_map_style(map_style));
}

// Opens a document view with its map and scene panes and has the appearance commands ready. The
// tests set out what the user will do before they run a command, because the dialogs are modal.
class appearance : public test::view_fixture {
protected:
    appearance() {
        // The command table outlives a single test, so the commands are added once and found there
        // by the tests that follow.
        if (!quorin::commands().contains("map.appearance")) add_appearance_commands(quorin::commands());
        open_view();
    }

    // A render-style file with no lighting.
    std::string unlit_style_file() {
        // Differs from the defaults in its lighting, which lets a test see in the dialog that the
        // file was really loaded.
        view_aspects style;
        style.general.solid.lighting = lighting_level::none;
        const std::string path = scratch.path("unlit.mrs");
        style.exchange_file(path, true);
        return path;
    }

    test::scratch_folder scratch;
};

TEST_F(appearance, the_map_dialog_checks_its_values_and_gives_them_to_the_pane) {
    map_pane& map = view->map();
    // The steps are handed over first and run while the command below is waiting in the dialog.
    user.expect("Map Pane Appearance", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("hf_tx_opacity"), "50");
        // One more than the range allows. The refusal leaves the dialog open with the focus on the
        // faulty field, so the same dialog can go on to a good value.
        dialog.set("hf_tx_opacity", 101);
        EXPECT_EQ(dialog.refusal(), "heightfield texture opacity must be between zero and one hundred percent");
        EXPECT_TRUE(dialog.has_focus("hf_tx_opacity"));
        // The upper limit is accepted. Values are named by the key of their widget or, as with the
        // gridlines, by the text on it.
        dialog.set("hf_tx_opacity", 100).set("lighting", "Best").set("Show gridlines", true).ok();
    });
    test::run_command("map.appearance", map);
    // The field shows a percentage while the style holds a fraction, so 100 arrives as 1.
    EXPECT_EQ(map.aspects.objects.hf.txo, 1);
    EXPECT_EQ(map.lighting(), lighting_level::best);
    EXPECT_TRUE(map.grid_do());

    // The lower limit is accepted as well.
    user.expect("Map Pane Appearance", [](test::dialog_driver& dialog) { dialog.set("hf_tx_opacity", 0).ok(); });
    test::run_command("map.appearance", map);
    EXPECT_EQ(map.aspects.objects.hf.txo, 0);
}

// The panel learns of the change from its pane alone.
TEST_F(appearance, the_map_panel_shows_what_the_dialog_changed) {
    // The search by name returns a plain widget and the cast is not checked, so the name must stay
    // that of the map's toolbar.
    const auto& panel = *static_cast<const quorin::toolbar_window*>(view->findChild<QWidget*>("mappanel"));
    // The buttons of the panel are numbered by the overlay options, hence the conversion to a
    // command number.
    const auto shows = [&](overlay_option option) { return panel.state_of_command(static_cast<int>(option)); };
    // Both must be off at first, or finding them on at the end would prove nothing.
    ASSERT_FALSE(shows(overlay_option::gridlines) || shows(overlay_option::best_lighting));

    user.expect("Map Pane Appearance",
                [](test::dialog_driver& dialog) { dialog.set("lighting", "Best").set("Show gridlines", true).ok(); });
    test::run_command("map.appearance", view->map());
    EXPECT_TRUE(shows(overlay_option::gridlines));
    EXPECT_TRUE(shows(overlay_option::best_lighting));
}

TEST_F(appearance, a_double_click_on_a_panel_opens_its_panes_dialog) {
    // The expectation comes before the notice, because the notice opens the dialog and returns
    // after it has closed.
    user.expect_cancel("Map Pane Appearance");
    // Calls the pane as its panel would, so no mouse events are needed; the event carries no data.
    view->map().on_notify(quorin::event_code(panel_event::double_clicked), nullptr);
    user.expect_cancel("Scene Appearance");
    view->scene().on_notify(quorin::event_code(panel_event::double_clicked), nullptr);
}

TEST_F(appearance, loading_into_the_map_dialog_and_cancelling_changes_nothing) {
    const std::string unlit = unlit_style_file();
    // A copy, since the pane's own style is what might change.
    const view_aspects before = view->map().aspects;
    user.expect("Map Pane Appearance", [&](test::dialog_driver& dialog) {
        // The choice of file is announced from inside the first dialog, just before the button
        // that asks for it is pressed.
        user.expect_file(unlit);
        dialog.press("Load");
        // Loading fills the controls at once, but the pane gets nothing until OK, so Cancel still
        // discards it.
        EXPECT_EQ(dialog.text("lighting"), "None");
        dialog.cancel();
    });
    test::run_command("map.appearance", view->map());
    EXPECT_EQ(view->map().aspects, before);
}

TEST_F(appearance, the_map_dialog_saves_what_it_shows) {
    const std::string saved = scratch.path("saved.mrs");
    user.expect("Map Pane Appearance", [&](test::dialog_driver& dialog) {
        // Changed in the controls and not yet accepted; saving must take these values and not the
        // pane's.
        dialog.set("lighting", "Good").set("water_opacity", 30);
        user.expect_file(saved);
        dialog.press("Save");
        // Cancel keeps the pane as it was but does not undo the file that has been written.
        dialog.cancel();
    });
    test::run_command("map.appearance", view->map());
    view_aspects read;
    read.exchange_file(saved, false);
    EXPECT_EQ(read.general.solid.lighting, lighting_level::good);
    // The 30 percent became a fraction and went through a file, so a small rounding error is
    // allowed.
    EXPECT_FLOAT_EQ(read.objects.water.Os, 0.3f);
}

TEST_F(appearance, the_scene_sheet_edits_the_three_styles) {
    // Opened before the command, which logs the styles as it sets them.
    quorin::command_log().open(scratch.path("log"), "wb");
    user.expect("Scene Appearance", [](test::dialog_driver& dialog) {
        // Controls are named by page and key, because the three pages have the same keys.
        dialog.set("NormalDrawingPage/lighting", "None");
        dialog.set("FlightDrawingPage/mode", "Wireframe");
        // Turns the page to the section with the cursor size, whose field is not there to be set
        // until then.
        dialog.press("EditDrawingPage/Tools");
        // One above the range; the value 1 that follows is its lower limit.
        dialog.set("EditDrawingPage/cursor_size", 33);
        EXPECT_EQ(dialog.refusal(), "cursor size must be between 1 and 32");
        EXPECT_TRUE(dialog.has_focus("EditDrawingPage/cursor_size"));
        dialog.set("EditDrawingPage/cursor_size", 1).ok();
    });
    test::run_command("view.scene_appearance", *view);
    // The three styles live in two places: the normal one in the scene pane, the navigation and
    // edit ones in the document.
    EXPECT_EQ(view->scene().lighting(), lighting_level::none);
    EXPECT_EQ(document.nav_appearance.general.solidity, solidity_kind::wireframe);
    EXPECT_EQ(document.edit_appearance.objects.cursor.size, 1);
    // Closed before reading, so that everything written has reached the file.
    quorin::command_log().close();
    const std::string log = scratch.read("log");
    const auto normal_line = log.find("Normal rendition style being set:\r\n");
    const auto navigation_line = log.find("Navigation rendition style being set:\r\n");
    const auto edit_line = log.find("Edit rendition style being set:\r\n");
    // One check covers all three lines. A text that is not found gives npos, the largest position,
    // so the two comparisons below fail if an earlier line is missing.
    ASSERT_NE(edit_line, std::string::npos);
    EXPECT_LT(normal_line, navigation_line);
    EXPECT_LT(navigation_line, edit_line);

    // It opens again on the page of the last OK, and Cancel keeps all three, even after a Load.
    const std::string unlit = unlit_style_file();
    // Copies taken after the first OK, to compare with once the second dialog has been cancelled.
    const view_aspects normal = view->scene().aspects;
    const view_aspects navigating = document.nav_appearance;
    user.expect("Scene Appearance", [&](test::dialog_driver& dialog) {
        // Visible without any button being pressed, which shows that both the page and its section
        // were remembered.
        EXPECT_TRUE(dialog.visible("EditDrawingPage/cursor_size"));
        dialog.press("NormalDrawingPage/General");
        user.expect_file(unlit);
        dialog.press("NormalDrawingPage/Load");
        // An edit on top of the loaded file, and one on another page, so that Cancel has several
        // kinds of change to discard.
        dialog.set("NormalDrawingPage/SmoothPolys", false);
        dialog.set("FlightDrawingPage/lighting", "Best");
        dialog.cancel();
    });
    test::run_command("view.scene_appearance", *view);
    EXPECT_EQ(view->scene().aspects, normal);
    EXPECT_EQ(document.nav_appearance, navigating);
}

TEST_F(appearance, only_a_change_of_the_normal_style_redraws_the_scene) {
    // Counts the notices of changed settings and ignores others: the comparison yields 0 or 1,
    // which is added to the count.
    struct counter : quorin::listener {
        void on_notify(int code, void*) override {
            changes += code == quorin::event_code(quorin::toolbar_owner_event::settings_changed);
        }
        int changes = 0;
    } appearance_changes;
    // The scene keeps a pointer to this local, so it has to be removed again before the test ends.
    view->scene().add_listener(&appearance_changes);

    // Untouched pages leave the document as it was; a change of its own styles marks it, so closing asks.
    document.clear_modified();
    user.expect_ok("Scene Appearance");
    test::run_command("view.scene_appearance", *view);
    // OK alone is no change: the styles are compared or kept, and the document is not marked for
    // the sake of it.
    EXPECT_FALSE(document.is_modified());
    for (const char* page : {"FlightDrawingPage", "EditDrawingPage"}) {
        // Cleared on each pass, so that the second page has to mark the document by itself.
        document.clear_modified();
        user.expect("Scene Appearance", [page](test::dialog_driver& dialog) {
            const std::string name(page);
            dialog.press(name + "/General").set(name + "/lighting", "Best").ok();
        });
        test::run_command("view.scene_appearance", *view);
        EXPECT_TRUE(document.is_modified()) << page;
    }
    // Still none after three times OK: the navigation and edit styles are not what the scene is
    // showing.
    EXPECT_EQ(appearance_changes.changes, 0);
    EXPECT_EQ(document.nav_appearance.general.solid.lighting, lighting_level::best);
    EXPECT_EQ(document.edit_appearance.general.solid.lighting, lighting_level::best);

    user.expect("Scene Appearance", [](test::dialog_driver& dialog) {
        dialog.press("NormalDrawingPage/General").set("NormalDrawingPage/lighting", "Good").ok();
    });
    test::run_command("view.scene_appearance", *view);
    // At least one notice is asked for; the exact number is left open.
    EXPECT_GT(appearance_changes.changes, 0);
    view->scene().remove_listener(&appearance_changes);
}

TEST_F(appearance, a_refusal_turns_to_the_section_that_holds_the_value) {
    user.expect("Scene Appearance", [](test::dialog_driver& dialog) {
        dialog.press("NormalDrawingPage/Fog");
        // Equal values, which the check refuses because the distance must be greater than the
        // start.
        dialog.set("NormalDrawingPage/fog_start", 10).set("NormalDrawingPage/fog_distance", 10);
        // Hides the faulty fields before OK is tried, so the refusal has to bring their section
        // back by itself.
        dialog.press("NormalDrawingPage/General");
        EXPECT_TRUE(dialog.visible("NormalDrawingPage/clipplane_near"));
        EXPECT_EQ(dialog.refusal(), "fog distance must be greater than fog start");
        EXPECT_TRUE(dialog.has_focus("NormalDrawingPage/fog_distance"));
        // Works without pressing Fog again, since the dialog has already turned to that section.
        dialog.set("NormalDrawingPage/fog_distance", 11).ok();
    });
    test::run_command("view.scene_appearance", *view);
    EXPECT_EQ(view->scene().aspects.objects.fog.start, 10);
    EXPECT_EQ(view->scene().aspects.objects.fog.dist, 11);
}

// The fields show reals with three decimals and fractions as whole percents; OK on pages that the user only looked at
// keeps the values as they were.
TEST_F(appearance, ok_on_untouched_pages_keeps_values_that_they_show_rounded) {
    scene_pane& scene = view->scene();
    // Set in the pane directly, as a dialog could not have given this value: with three decimals
    // it shows as 0.
    scene.aspects.objects.fog.density = 0.0004f;
    scene.aspects.objects.water.Os = 0.333f;
    // 12.5 percent, which a field of whole percents shows as 13.
    document.edit_appearance.objects.brush_reticle.Os = 0.125f;
    user.expect("Scene Appearance", [](test::dialog_driver& dialog) {
        dialog.press("NormalDrawingPage/Fog");
        EXPECT_EQ(dialog.text("NormalDrawingPage/fog_density"), "0");
        dialog.press("NormalDrawingPage/Water");
        EXPECT_EQ(dialog.text("NormalDrawingPage/water_opacity"), "33");
        // The page of the tools is visited too, so that its rounded opacity has been on show when
        // OK is given.
        dialog.press("EditDrawingPage/Tools").ok();
    });
    test::run_command("view.scene_appearance", *view);
    // Exact comparisons: taking the texts would give 0, 0.33 and 0.13.
    EXPECT_EQ(scene.aspects.objects.fog.density, 0.0004f);
    EXPECT_EQ(scene.aspects.objects.water.Os, 0.333f);
    EXPECT_EQ(document.edit_appearance.objects.brush_reticle.Os, 0.125f);

    // The map dialog has to keep the same rule.
    view->map().aspects.objects.hf.txo = 0.333f;
    user.expect_ok("Map Pane Appearance");
    test::run_command("map.appearance", *view);
    EXPECT_EQ(view->map().aspects.objects.hf.txo, 0.333f);
}

// Without their layout files the pages stay empty, without a message, and OK keeps every style as it was.
TEST_F(appearance, missing_layouts_leave_the_pages_empty) {
    // The application folder less its layouts.
    const test::scratch_folder folder;
    // Links every entry but the layouts into the scratch folder, so all other files are still
    // found. The real folder is listed before the setting is changed below.
    for (const auto& entry : std::filesystem::directory_iterator(quorin::app_folder().native())) {
        if (entry.path().filename() != "dialog") {
            std::filesystem::create_symlink(entry.path(), folder.path(entry.path().filename().string()));
        }
    }
    quorin::set_app_folder(quorin::pathspec(folder.path()));
    const view_aspects normal = view->scene().aspects;
    const view_aspects map_style = view->map().aspects;
    user.expect("Scene Appearance", [](test::dialog_driver& dialog) {
        // The buttons come from the layout as well, so they are missing with it, while OK belongs
        // to the dialog itself.
        EXPECT_FALSE(dialog.visible("NormalDrawingPage/Save"));
        EXPECT_FALSE(dialog.visible("NormalDrawingPage/Load"));
        dialog.ok();
    });
    test::run_command("view.scene_appearance", *view);
    user.expect_ok("Map Pane Appearance");
    test::run_command("map.appearance", *view);
    // Set back before the scratch folder goes, or later lookups would search a folder that no
    // longer exists.
    quorin::set_app_folder({});
    // No message was shown at any point, neither on opening nor on OK.
    EXPECT_TRUE(user.texts().empty());
    EXPECT_EQ(view->scene().aspects, normal);
    EXPECT_EQ(view->map().aspects, map_style);
}

TEST_F(appearance, the_default_styles_are_saved_with_the_preferences) {
    const quorin::pathspec prefs_file = quorin::user_file("prefs.dat");
    user.expect("Map Pane Appearance", [](test::dialog_driver& dialog) { dialog.set("lighting", "None").ok(); });
    // Needs no view, because it edits the style kept in the preferences and not that of a pane.
    test::run_command("preferences.default_map_appearance");
    EXPECT_EQ(mesaform::preferences().map_style.general.solid.lighting, lighting_level::none);
    // The file is there right after OK; the preferences are not held back until the program ends.
    EXPECT_TRUE(prefs_file.exists());

    user.expect("Default Scene Appearance", [](test::dialog_driver& dialog) {
        dialog.press("EditDrawingPage/General").set("EditDrawingPage/mode", "Solid and wireframe").ok();
    });
    test::run_command("preferences.default_scene_appearance");
    EXPECT_EQ(mesaform::preferences().editing_style.general.solidity, solidity_kind::solid_and_wireframe);
    // Changing one page leaves the other styles alone: the normal one still equals the defaults.
    EXPECT_EQ(mesaform::preferences().normal_style, view_aspects());
}

}  // namespace
