// The preferences dialogs: their pages, shortcut keys, and who hears of a change.
#include <gmock/gmock.h>

#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/preferences/advanced_prefs_dialog.h"
#include "document/doc_view.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/memory/copy_memory.h"
#include "foundation/memory/memory_manager.h"
#include "georef/measures/geomeasure.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "support/running_app.h"
#include "tools/brushes/dabs/round_brush.h"
#include "tools/tool_manager.h"
#include "ui/status/auxilliary_status_bar.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::answer;
using test::dialog_driver;
using test::run_command;
using testing::ElementsAre;
using testing::HasSubstr;

// Joins the two columns of each row, key and tool name, into one string such as "C Camera", in the
// order in which the list shows them. The cast is to a reference, so a control that is not a tree
// widget throws std::bad_cast instead of giving a null pointer.
std::vector<std::string> shortcut_rows(const dialog_driver& dialog) {
    const auto& list = dynamic_cast<const QTreeWidget&>(dialog.control("Shortcuts"));
    std::vector<std::string> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list.topLevelItem(row);
        rows.push_back((item->text(0) + " " + item->text(1)).toStdString());
    }
    return rows;
}

// Gives the key column of the current row, or an empty string when no row is current, as after the
// last shortcut is removed.
std::string chosen_shortcut(const dialog_driver& dialog) {
    const auto& list = dynamic_cast<const QTreeWidget&>(dialog.control("Shortcuts"));
    return list.currentItem() ? list.currentItem()->text(0).toStdString() : "";
}

// Makes the row current, counted from 0 as the list stands at that moment. The Remove button works
// on the current row, so this has to come before pressing it, and rows move up after each removal.
void choose_shortcut(const dialog_driver& dialog, int row) {
    auto& list = dynamic_cast<QTreeWidget&>(dialog.control("Shortcuts"));
    list.setCurrentItem(list.topLevelItem(row));
}

// A view without a window that stands in the document's list of views and counts the requests to
// redraw all panes. A request for the map pane alone is not counted.
struct counting_view : doc_view {
    void redraw_map_pane() override {}
    void redraw_panes() override { ++redraws; }
    void update_frame_title() override {}
    void shape_list_adapt() override {}
    void reset_camera() override {}
    void post_go_to_viewpoint(int) override {}
    // Added to by redraw_panes; the test takes the count and sets it back to 0 after each dialog.
    int redraws = 0;
};

// Runs the dialogs in the running program. A test queues what the user does in a dialog first and
// runs the command after, because the command returns only when the dialog has closed; the queued
// function runs in between.
struct preference_dialogs : test::running_app {
    // The copy method and the memory limit belong to the process, not to the document or the
    // fixture, so a test that sets them would otherwise change how the next one runs.
    void TearDown() override {
        quorin::set_memory_transfer_method(0);
        quorin::memory_manager::instance().set_limit_kb(0);
    }

    static quorin::pathspec prefs_file() { return quorin::user_folder() / "prefs.dat"; }

    // Forgets every preference and reads them back from the file.
    void reload_prefs() {
        // Starts from default values, so that a value the file lacks cannot pass for a loaded one
        // by being left over in memory. The object is assigned to, not replaced, so references to
        // it stay valid.
        preferences() = prefs{};
        quorin::diskfile log(folder.path("log"), "wb");
        load_prefs_file(log);
    }

    // Clearing happens at the press of the button, so the dialog can be cancelled afterwards. The
    // message that it gives is added to the user's texts.
    void clear_overview_cache() {
        user.expect("Advanced Preferences", [](dialog_driver& dialog) {
            dialog.press("Clear Import Overview Cache");
            dialog.cancel();
        });
        run_command("preferences.advanced");
    }
};

TEST_F(preference_dialogs, general_ok_stores_every_page_and_writes_the_file_and_cancel_changes_nothing) {
    // The page asks the opposite of what is stored: false here shows as a ticked box for the
    // vertical layout, and clearing that box stores true.
    preferences().views.horizontal_layout = false;
    const std::string viewer = folder.write("viewer", "");
    user.expect("General Preferences", [&](dialog_driver& dialog) {
        EXPECT_TRUE(dialog.checked("Use vertical pane orientation by default"));
        EXPECT_EQ(dialog.entries("Preferred image format"),
                  (std::vector<std::string>{"BMP", "GIF", "JPEG", "PNG", "TGA", "TIFF"}));
        EXPECT_EQ(dialog.text("Preferred image format"), "BMP");
        // The program's field opens up only when "Open HTML files using" is ticked, which the
        // chain below does before it presses Browse.
        EXPECT_FALSE(dialog.enabled("Program"));
        // A refused value leaves the dialog open, so the same function can go on and put a valid
        // one in its place.
        EXPECT_EQ(dialog.set("Imports over", 1000).refusal(), "Please enter a whole number from 1024 to 32000.");
        dialog.set("Use vertical pane orientation by default", false)
            .set("Let Camera tool be selectable with the spacebar", true)
            .set("Right mouse button reverses Dig/Raise tool behavior", true)
            .set("Show percentage next to progress bar", true)
            .set("Show interpolated elevations", true)
            .set("Preferred image format", "PNG")
            .set("Imports over", 2048)
            .set("Open HTML files using", true)
            .press("Browse");
        EXPECT_EQ(dialog.text("Program"), viewer);
        EXPECT_TRUE(dialog.has_focus("Program"));
        // The blanks around the path are there to be trimmed: the loaded preferences must hold the
        // bare path. The arguments are one character over the limit of 80.
        dialog.set("Program", "  /usr/bin/browser  ").set("Optional program argument(s)", std::string(81, 'x'));
        EXPECT_EQ(dialog.refusal(), "Please enter no more than 80 characters.");
        std::string cyrillic;  // 50 characters, which the file stores in 100 bytes
        for (int i = 0; i < 50; ++i) cyrillic += "ж";
        // The limit counts stored bytes, so 50 letters are refused because their 100 bytes exceed
        // 80, although the message speaks of characters.
        EXPECT_EQ(dialog.set("Optional program argument(s)", cyrillic).refusal(),
                  "Please enter no more than 80 characters.");
        dialog.set("Optional program argument(s)", "--new");
        // One byte for the slash and two for each of the 200 letters make 401 bytes, over the
        // limit of 260, while the path has only 201 characters.
        std::string long_path = "/";
        for (int i = 0; i < 200; ++i) long_path += "é";
        EXPECT_EQ(dialog.set("Program", long_path).refusal(), "Please enter no more than 260 characters.");
        dialog.set("Program", "  /usr/bin/browser  ").ok();
    });
    // The answer to Browse may be queued after the dialog's function, since that function does not
    // run until the command below opens the dialog.
    user.expect_file(viewer);
    run_command("preferences.general");
    // OK also passes the value on to the status bar at once, without a reload.
    EXPECT_TRUE(quorin::auxilliary_status_bar::show_progress_percent);

    // With the file gone, its presence after the next dialog would show that Cancel wrote it.
    quorin::pathspec(prefs_file()).remove();
    user.expect("General Preferences", [](dialog_driver& dialog) {
        dialog.set("Let Camera tool be selectable with the spacebar", false).set("Imports over", 4096).cancel();
    });
    run_command("preferences.general");
    EXPECT_FALSE(prefs_file().exists());
    EXPECT_TRUE(preferences().space_includes_camera_tool);
    EXPECT_EQ(preferences().hf_import.subarea_threshold, 2048);

    // The file was removed above, so it is written again before the reload. The checks that follow
    // then see values that went through the file and back.
    write_prefs_file();
    reload_prefs();
    const prefs& loaded = preferences();
    EXPECT_TRUE(loaded.views.horizontal_layout);
    EXPECT_TRUE(loaded.space_includes_camera_tool);
    EXPECT_TRUE(loaded.dig_raise_tools.second_button_reverses);
    EXPECT_TRUE(loaded.progress.show_percent);
    EXPECT_TRUE(loaded.measures.show_interpolated_elevations);
    EXPECT_EQ(loaded.bitmaps.format, quorin::data_format_id::png);
    EXPECT_EQ(loaded.hf_import.subarea_threshold, 2048);
    EXPECT_TRUE(loaded.browser.use_browser);
    EXPECT_EQ(loaded.browser.program.str(), "/usr/bin/browser");
    EXPECT_EQ(loaded.browser.arguments, "--new");
}

// A stored format that the page cannot show must not be replaced by the first entry of the list
// just because the user pressed OK.
TEST_F(preference_dialogs, an_image_format_outside_the_list_shows_no_choice_and_survives_ok) {
    const auto raw = static_cast<quorin::data_format_id>(3);  // none of the six that the page offers
    preferences().bitmaps.format = raw;
    user.expect("General Preferences", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Preferred image format"), "");
        dialog.ok();
    });
    run_command("preferences.general");
    EXPECT_EQ(preferences().bitmaps.format, raw);
    // Nothing here writes the file by hand: the value can come back only if OK stored it there,
    // because the reload first resets the preferences to their defaults.
    reload_prefs();
    EXPECT_EQ(preferences().bitmaps.format, raw);
}

TEST_F(preference_dialogs, shortcut_keys_are_added_checked_replaced_and_removed) {
    tool_key_bindings& keys = preferences().tool_keys;
    // Empties the bindings through the reference, so that the rows below come from the three
    // bindings added here and from no defaults.
    keys = {};
    keys.add_binding({0, 'C'});
    keys.add_binding({3, '1'});  // was stored by hand: it is kept, but not shown
    keys.add_binding({14, 'R'});
    user.expect("General Preferences", [&](dialog_driver& dialog) {
        EXPECT_THAT(shortcut_rows(dialog), ElementsAre("C Camera", "R Raise"));
        // The first row is current when the page opens.
        EXPECT_EQ(chosen_shortcut(dialog), "C");
        // Each press of Add opens the next of the three "Add Tool Shortcut Key" dialogs queued
        // below, and their order there is the order of the presses here. This one gives R to
        // Light, so the row of Raise disappears and the new row becomes current.
        dialog.press("Add");
        EXPECT_THAT(shortcut_rows(dialog), ElementsAre("C Camera", "R Light"));
        EXPECT_EQ(chosen_shortcut(dialog), "R");
        dialog.press("Add");
        EXPECT_THAT(shortcut_rows(dialog), ElementsAre("C Camera", "R Light", "W Zoom"));
        // Removing the last row moves the choice to the row before it. Removing the first, further
        // down, moves it to the row that takes its place. When the list is empty nothing is chosen
        // and Remove is disabled.
        choose_shortcut(dialog, 2);
        dialog.press("Remove");
        EXPECT_EQ(chosen_shortcut(dialog), "R");
        choose_shortcut(dialog, 0);
        dialog.press("Remove");
        EXPECT_EQ(chosen_shortcut(dialog), "R");
        dialog.press("Remove");
        EXPECT_EQ(chosen_shortcut(dialog), "");
        EXPECT_FALSE(dialog.enabled("Remove"));
        // The third Add gives Q to Water, after all visible shortcuts are gone.
        dialog.press("Add").ok();
    });
    user.expect("Add Tool Shortcut Key", [&](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Tool"), "Light");  // the first without a key; Pan has the hidden one
        EXPECT_EQ(dialog.refusal(), "Please specify a key character.");
        EXPECT_EQ(dialog.set("Key", "rr").refusal(), "Please specify a single key character.");
        // A digit, a letter outside ASCII and a blank are refused, and so is the letter a. Being
        // lower case is not the reason, since r, w and q are accepted below and stored as
        // capitals.
        for (const char* refused : {"1", "a", "é", " "})
            EXPECT_EQ(dialog.set("Key", refused).refusal(), tool_key_refused_text) << refused;
        // The answer has to be queued before the attempt that raises the question. No keeps the
        // dialog open with the old mapping; Yes, given next, lets the same key through and takes
        // it from Raise.
        user.will_answer(answer::no);
        EXPECT_EQ(dialog.set("Key", "r").refusal(),
                  "The key 'R' is already mapped to the tool 'Raise'. Do you want to replace this mapping?");
        user.will_answer(answer::yes);
        dialog.ok();
    });
    user.expect("Add Tool Shortcut Key",
                [](dialog_driver& dialog) { dialog.set("Tool", "Zoom").set("Key", "w").ok(); });
    user.expect("Add Tool Shortcut Key", [](dialog_driver& dialog) {
        // Camera lost its key C in the removals before this, so it is again the first tool without
        // one.
        EXPECT_EQ(dialog.text("Tool"), "Camera");
        dialog.set("Tool", "Water").set("Key", "q").ok();
    });
    run_command("preferences.general");
    // Of the bindings from the start only the hidden one is left: the page does not show it, and
    // OK must not drop it. C, R and W were removed in the dialog, and Q is the one added last.
    EXPECT_THAT(keys.bindings(), ElementsAre(tool_key_binding{3, '1'}, tool_key_binding{26, 'Q'}));
}

TEST_F(preference_dialogs, with_every_tool_bound_add_offers_the_camera) {
    tool_key_bindings& keys = preferences().tool_keys;
    keys = {};
    // The character counts up by one for each tool found, so no two tools share a key. Numbers
    // with no tool behind them are skipped and use up no key.
    char key = 'B';
    for (int tool = 0; tool < tool_key_bindings::built_in_tool_count; ++tool) {
        if (toolbox().tool_at(static_cast<tool_id>(tool))) keys.add_binding({tool, key++});
    }
    // No tool without a key is left to suggest, so the dialog falls back to the first one,
    // although it has a key already.
    user.expect("General Preferences", [](dialog_driver& dialog) { dialog.press("Add").cancel(); });
    user.expect("Add Tool Shortcut Key", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Tool"), "Camera");
        dialog.cancel();
    });
    run_command("preferences.general");
}

TEST_F(preference_dialogs, the_map_panes_repaint_after_a_change_of_the_way_of_reporting_measures) {
    new_document();
    map_pane& map = current_view()->map();
    map.set_grid_do(true, display_change::repaint);  // the captions are measures
    // An area of the pane that waits to be painted means that a repaint was asked for. The lambda
    // looks anew at each call.
    const auto repainting = [&] { return !map.surface().invalid_rect().is_empty(); };
    // Turning the grid on asked for a repaint itself. Painting now clears that, so that a waiting
    // area found later can come only from the dialog.
    map.paint();
    ASSERT_FALSE(repainting());

    // OK without any change must leave the panes alone.
    user.expect_ok("General Preferences");
    run_command("preferences.general");
    EXPECT_FALSE(repainting());

    user.expect("General Preferences", [](dialog_driver& dialog) {
        // The two fields below depend on this box, so it is ticked again before a number of
        // decimals is entered.
        dialog.set("Report latitude/longitude in degrees", false);
        EXPECT_FALSE(dialog.enabled("Include zero arcminutes"));
        EXPECT_FALSE(dialog.enabled("Arcsecond decimal places"));
        dialog.set("Report latitude/longitude in degrees", true);
        EXPECT_EQ(dialog.set("Arcsecond decimal places", 5).refusal(), "Please enter a whole number from 0 to 4.");
        dialog.set("Arcsecond decimal places", 3).ok();
    });
    run_command("preferences.general");
    // The captions drawn before show the old number of decimals, so the pane has to be drawn anew.
    EXPECT_TRUE(repainting());
    // Reads the settings that reporting really uses, not the stored preference.
    EXPECT_EQ(current_geomeasure_prefs().arcsecond_decimals, 3);
}

// Sizes are entered in megabytes but stored and applied in other units, so the test checks both
// the stored numbers and the parts of the program that use them.
TEST_F(preference_dialogs, advanced_ok_converts_and_applies_the_memory_settings) {
    quorin::memory_manager& memory = quorin::memory_manager::instance();
    user.expect("Advanced Preferences", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Prompt when exporting scenes over"), "4");
        EXPECT_FALSE(dialog.enabled("Memory limit"));
        EXPECT_TRUE(dialog.checked("Cache heightfield surface normals"));
        dialog.set("Window splitter bar thickness", 8)
            .set("Force palette sorting in grayscale bitmaps", true)
            .set("Prompt when exporting scenes over", 0.5)
            .set("Limit application to", true)
            .set("Memory limit", 2)
            .set("Brushmask cache size", 5)
            .set("Copy method", "AMD");
        // One over the greatest size; the valid 5 is put back so that OK is not refused again.
        EXPECT_EQ(dialog.set("Brushmask cache size", 33).refusal(), "Please enter a whole number from 1 to 32.");
        dialog.set("Brushmask cache size", 5).ok();
    });
    run_command("preferences.advanced");
    // Half a megabyte is 0.5 x 1024 x 1024 = 524288 bytes.
    EXPECT_EQ(preferences().scene_export.large_scene_bytes, 524288);
    // With the limit at 2 MB a request for 3 MB must fail as soon as the dialog closes.
    EXPECT_FALSE(memory.can_allocate(3 * 1024 * 1024));
    EXPECT_EQ(round_brushes().capacity(), 5 * round_brush_cache::megabyte);
    // The position in the list of copy methods, counted from 0: AMD is the fourth entry.
    EXPECT_EQ(quorin::memory_transfer_method(), 3);

    user.expect("Advanced Preferences", [](dialog_driver& dialog) {
        // The stored 524288 bytes are turned back into megabytes for display.
        EXPECT_EQ(dialog.text("Prompt when exporting scenes over"), "0.5");
        EXPECT_EQ(dialog.text("Copy method"), "AMD");
        // 5000 MB would be 5242880000 bytes, more than a signed 32-bit number holds, so the stored
        // size stops at 2147483647 instead of wrapping round.
        dialog.set("Limit application to", false).set("Prompt when exporting scenes over", 5000).ok();
    });
    run_command("preferences.advanced");
    EXPECT_TRUE(memory.can_allocate(3 * 1024 * 1024));
    EXPECT_EQ(preferences().scene_export.large_scene_bytes, 2147483647);  // the greatest that the file can hold

    reload_prefs();
    EXPECT_EQ(preferences().ui.splitter_width, 8);
    EXPECT_TRUE(preferences().bitmaps.sort_grey_palettes);
    EXPECT_EQ(preferences().brush_tools.mask_cache_mb, 5);
    EXPECT_FALSE(preferences().memory.use_limit);
    // Switching the limit off keeps its size, so the 2 is there again when the user switches it
    // on.
    EXPECT_EQ(preferences().memory.limit_mb, 2);
}

TEST_F(preference_dialogs, only_the_colour_model_and_the_caption_shading_redraw_the_views) {
    doc& document = new_document();
    counting_view view;
    document.add_view(view);
    // Changes one field, confirms, and returns how often the views were redrawn for it. The count
    // is reset in the same step, so each call reports its own dialog alone.
    const auto change = [&](const char* page_field, auto value) {
        user.expect("Advanced Preferences", [=](dialog_driver& dialog) { dialog.set(page_field, value).ok(); });
        run_command("preferences.advanced");
        settle();  // the panes draw themselves anew when the program is idle
        return std::exchange(view.redraws, 0);
    };
    EXPECT_EQ(change("Heightfield self-intersection bias", 1.5), 0);
    EXPECT_EQ(change("Colormap quality", 4096), 0);
    EXPECT_EQ(change("Use HSV color model when blending colors", true), 1);
    EXPECT_EQ(change("Shade readout captions fully", true), 1);
    // The box is ticked already, so nothing changes and nothing is redrawn: it is the change that
    // counts, not the OK.
    EXPECT_EQ(change("Shade readout captions fully", true), 0);
    // The view is a local object that the document refers to, so it is taken out before it goes
    // out of scope.
    document.remove_view(view);
    // The fields that caused no redraw must still have been stored.
    EXPECT_FLOAT_EQ(preferences().shadow_bias, 1.5f);
    EXPECT_EQ(preferences().colors.colormap_size, 4096);
}

TEST_F(preference_dialogs, clearing_the_overview_cache_deletes_its_documents_and_says_how_much) {
    // The cache is cleared once before its folder is made here and once with the folder empty;
    // both times the user gets the same message.
    clear_overview_cache();
    const std::string cache = (quorin::user_folder() / "cache" / "hf_overviews").str();
    std::filesystem::create_directories(cache);
    clear_overview_cache();
    std::filesystem::copy_file(folder.write("a", std::string(1000, 'a')), cache + "/a_1.ter");
    std::filesystem::copy_file(folder.write("b", std::string(2048, 'b')), cache + "/b_2.ter");
    // Not a terrain document, so it must survive and stay out of the totals: 1000 + 2048 = 3048
    // bytes in 2 files, and 3048 / 1024 is 2.98 K.
    std::filesystem::copy_file(folder.write("c", "c"), cache + "/notes.txt");
    clear_overview_cache();
    EXPECT_THAT(user.texts(), ElementsAre("The import overview cache was already empty.",
                                          "The import overview cache was already empty.",
                                          "The import overview cache has been cleared.\n\n2 files were deleted, and "
                                          "2.98 K of disk space was reclaimed."));
    EXPECT_FALSE(std::filesystem::exists(cache + "/a_1.ter"));
    EXPECT_TRUE(std::filesystem::exists(cache + "/notes.txt"));
}

TEST_F(preference_dialogs, the_speed_test_chooses_the_fastest_method_and_leaves_the_one_in_use) {
    // Both arrays are in the order of the method numbers, 0 to 3, so one index gives a method's
    // name in the report and its entry in the list.
    const char* const method_names[] = {"Default method (rep movsd)", "Floating point method", "MMX/SSE method",
                                        "AMD method"};
    const char* const method_entries[] = {"Default", "FP registers", "MMX/SSE", "AMD"};
    // Starts from a method other than the default, so that falling back to 0 would be noticed at
    // the end.
    quorin::set_memory_transfer_method(1);
    user.expect("Advanced Preferences", [&](dialog_driver& dialog) {
        // Turning the question down runs no test and leaves the choice as it was.
        user.will_answer(answer::cancel);
        dialog.press("Suggest");
        EXPECT_THAT(user.texts(), ElementsAre(HasSubstr("Proceed with test?")));
        EXPECT_EQ(dialog.text("Copy method"), "FP registers");

        user.will_answer(answer::yes);
        dialog.press("Suggest");
        // The texts add up: the question that was cancelled, the question that was accepted, and
        // the report at index 2.
        ASSERT_EQ(user.texts().size(), 3u);
        const std::string report = user.texts()[2];
        // The first two methods must give a speed. The other two depend on the processor and may
        // be reported as not available, with an empty line after it.
        EXPECT_THAT(report, testing::MatchesRegex("Memory transfer speed test results:\n\n"
                                                  "Default method \\(rep movsd\\): [0-9]+\\.[0-9][0-9] MB/sec\n"
                                                  "Floating point method: [0-9]+\\.[0-9][0-9] MB/sec\n"
                                                  "MMX/SSE method: ([0-9]+\\.[0-9][0-9] MB/sec|Not available\n)\n"
                                                  "AMD method: ([0-9]+\\.[0-9][0-9] MB/sec|Not available\n)\n"
                                                  "\n.* is the fastest reliable method\\."));
        int fastest = -1;
        for (int method = 0; method < 4; ++method) {
            // The line break in front makes the name fill the whole last line, so the match is
            // with the verdict and not with the speeds above it.
            if (report.ends_with(std::string("\n") + method_names[method] + " is the fastest reliable method.")) {
                fastest = method;
            }
        }
        ASSERT_NE(fastest, -1) << report;
        EXPECT_EQ(dialog.text("Copy method"), method_entries[fastest]);
        EXPECT_TRUE(dialog.has_focus("Copy method"));
        dialog.cancel();
    });
    run_command("preferences.advanced");
    // The suggestion changed only the entry in the dialog, and Cancel discards it. Measuring must
    // also leave the method in use as it found it.
    EXPECT_EQ(quorin::memory_transfer_method(), 1);

    // 4 MB is less than the 16 MB that the test needs, so it fails for lack of memory. TearDown
    // takes this limit away again.
    quorin::memory_manager::instance().set_limit_kb(4 * 1024);
    EXPECT_THROW(test_memory_transfer(), quorin::memory_full_exception);
    // The method in use has to be kept also when the test ends with an exception.
    EXPECT_EQ(quorin::memory_transfer_method(), 1);
    user.clear();
    user.expect("Advanced Preferences", [&](dialog_driver& dialog) {
        user.will_answer(answer::yes);
        dialog.press("Suggest").cancel();
    });
    run_command("preferences.advanced");
    // Called directly, the test throws; run from the dialog, the same failure reaches the user as
    // a message and the dialog stays usable.
    EXPECT_EQ(user.texts().back(), "Error occurred: probably not enough memory available to run test (16 MB needed)");
}

TEST_F(preference_dialogs, the_command_log_shows_the_values_of_the_sheets) {
    // Logging has to start before the two preference dialogs are opened, since the file is to hold
    // their values.
    user.expect("Log Commands", [&](auto& dialog) { dialog.set("Save log text to", folder.path("commands")).ok(); });
    run_command("help.log_commands");
    user.expect_ok("General Preferences");
    run_command("preferences.general");
    user.expect_ok("Advanced Preferences");
    run_command("preferences.advanced");
    // The same command a second time, now with no dialog queued for it, comes before the file is
    // read.
    run_command("help.log_commands");

    const std::string log = folder.read("commands");
    for (const char* line :
         {"general_prefs_dialog::DoDataExchange(Closing)", "\tm_bVertLayout = 0", "\tm_eBmpFormat = 7",
          "advanced_prefs_dialog::DoDataExchange(Opening)", "\tm_nMaxClickDelta = 3", "\tm_fShadowBias = 2.000000 MB",
          "\tm_fMaxSceneExportSize = 4.000000 MB", "\tm_bCacheNormals = TRUE", "\tm_bUseMemLimit = FALSE",
          "\tm_fMemory_limit_MB = 3000.00"}) {
        // Looks for each line by itself, wherever it stands; the order is checked by the patterns
        // below.
        EXPECT_THAT(log, HasSubstr(line));
    }
    // Each page's lines stand together, in the page's own order.
    for (const char* page :
         {"\tm_bReloadDocuments = [01]\r?\n\tm_bReloadTextures = [01]\r?\n\tm_bUseBrowserApp = [01]\r?\n"
          "\tm_strBrowserApp = [^\n]*\n\tm_eBmpFormat = 7\r?\n"
          "\tm_bShowOverlayPanel = [01]\r?\n\tm_bVertLayout = 0\r?\n",
          "\tm_bNumLockWarn = [01]\r?\n\tm_nMaxClickDelta = 3\r?\n\tm_bBlendUsingHSV = [01]\r?\n"
          "\tm_bSortGrayPalettes = [01]\r?\n\tm_fShadowBias = 2.000000 MB\r?\n"
          "\tm_fMaxSceneExportSize = 4.000000 MB\r?\n\tm_eMemcopyMethod = [0-3]\r?\n\tm_bCacheNormals = TRUE\r?\n"
          "\tm_bUseMemLimit = FALSE\r?\n\tm_fMemory_limit_MB = 3000.00\r?\n"}) {
        // The pattern spans several lines, so a line missing, moved or put in between breaks the
        // match. Values that this test does not fix may be either 0 or 1, and both kinds of line
        // ending are accepted.
        EXPECT_THAT(log, testing::ContainsRegex(page));
    }
    EXPECT_THAT(log, testing::Not(HasSubstr("arcsdp")));
}

}  // namespace
}  // namespace mesaform
