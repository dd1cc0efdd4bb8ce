// A long, seeded mix of every kind of edit: macro lines of each keyword, the undoable commands that only a dialog or a
// menu starts (Combine of the document with itself, Elevation Limits, Water Level, Elevation Mapping, the coordinate
// system, Ground Extents, Datum/Projection, a text pasted into the map), runs of the test module's filters, and strokes
// of each brush, shape, marker, text, selection and plug-in tool. Undo must give back the state before each step, and
// Redo the state after it, bit for bit.
#include <gmock/gmock.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../pluginhost/module_files.h"
#include "document/doc.h"
#include "edits/edit_commands.h"
#include "formats/clipboard/clipboard_commands.h"
#include "formats/clipboard/copy_actions.h"
#include "formats/clipboard/cut_edits.h"
#include "formats/clipboard/paste_edits.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/measures/elev_measure.h"
#include "pluginhost/plugin_edit.h"
#include "pluginhost/plugin_tools.h"
#include "settings/prefs.h"
#include "settings/user_elevs.h"
#include "support/edits_fixture.h"
#include "support/exact_undo.h"
#include "support/message_recorder.h"
#include "tools/brushes/brush_fixture.h"
#include "ui/commands/command_table.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using test::stylus_point;

// Highest position, inclusive, that the macro lines below name as a fixed place. It does not set
// the size of the grid, which resample, resize, pad and crop steps keep changing, so a place drawn
// from 0 to 48 can fall on or past the edge of a smaller grid.
constexpr int side = 48;
// Has to exceed the number of step kinds by a good margin. The lists below hold 58 line makers, 15
// dialog and plug-in steps and 20 tools, 93 kinds in all, so the shuffled first pass takes 93
// steps and 307 are left for random repeats in new company.
constexpr int step_count = 400;

// The commands of the test module's filters. Its selector is left out: it cannot be replayed, so it starts the journal
// afresh, as it should.
constexpr std::int32_t add_one = 20000;
constexpr std::int32_t bump = 20001;
constexpr std::int32_t mishap = 20010;

// Fixture that makes the steps and checks the way back. All chance comes from one generator, each
// step leaves exactly one entry in taken, and the snapshots are compared by
// take_and_retrace_steps. A new kind of step belongs in one of the three lists of makers or in the
// array of tools; take_step then picks it up by the lists' sizes.
class random_mix : public test::registered_testkit, public test::brush_fixture {
protected:
    // Runs anew for each of the two tests, since googletest builds a fresh fixture for each.
    random_mix() {
        add_plugin_tools();
        // One name stands for the whole set of commands: if it is in the table already, the set is
        // not added a second time. The clipboard set is guarded in the same way by edit.copy.
        if (!quorin::commands().contains("filter.smooth")) add_edit_commands(quorin::commands());
        if (!quorin::commands().contains("edit.copy")) add_clipboard_commands(quorin::commands());
        add_copy_macro_keywords();
        add_cut_macro_keywords();
        add_paste_macro_keywords();
    }

    // The fixed seed makes a failing step come back on the next run. The C++ standard lays down
    // this engine's output, and any() reduces it by plain arithmetic, because the standard's
    // distributions may give different numbers in different libraries.
    std::mt19937 random{20260117};
    // Printed with a failure, so that the report shows what the program told the user on the way
    // there.
    test::message_recorder messages;
    // Entry n belongs to step n + 1 of the retracing loops, which count from 1; hence their
    // taken[step - 1].
    std::vector<std::string> taken;  // what each step did

    // Both ends are included: any(-4, 3) takes the remainder by 8, which is 0 to 7, and gives -4
    // to 3. The range must not be empty, as high = low - 1 would divide by zero.
    int any(int low, int high) { return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1)); }
    std::string number(int low, int high) { return std::to_string(any(low, high)); }
    // The parentheses keep number and unit together as one macro value: px(-20, 20) may give "(-7
    // px)".
    std::string px(int low, int high) { return "(" + number(low, high) + " px)"; }

    // A rectangle of the present grid, as a macro's "from ... to ...".
    std::string area() {
        // The near corner lies in the first half and the far one at least 4 posts on, so the area
        // spans at least 5 posts each way. On a grid 40 wide, left is at most 20 and right lies
        // between 24 and 39. This needs a side of at least 9 posts; with 8, left could be 4 and
        // the range 8 to 7 would be empty. The makers' smallest grid between steps is 40.
        const int width = document.hf.width();
        const int breadth = document.hf.breadth();
        const int left = any(0, width / 2);
        const int top = any(0, breadth / 2);
        return "from (" + std::to_string(left) + " px) (" + std::to_string(top) + " px) to (" +
               std::to_string(any(left + 4, width - 1)) + " px) (" + std::to_string(any(top + 4, breadth - 1)) + " px)";
    }

    std::string any_style() {
        const char* styles[] = {"replace", "add", "subtract"};
        return styles[any(0, 2)];
    }

    // Unlike any_heixel, a path may leave the grid by up to 4 posts on each side: with 48 columns
    // it runs from -4 to 51. It has at least one point, which take_step relies on when it puts a
    // flag on the first.
    std::vector<stylus_point> any_path() {
        std::vector<stylus_point> path;
        const int points = any(1, 5);
        for (int i = 0; i < points; ++i) {
            // Pressure goes from 0.1 to 1.0 in tenths, so no point is without effect for lack of
            // pressure.
            const float pressure = static_cast<float>(any(1, 10)) / 10;
            path.push_back({any(-4, document.hf.width() + 3), any(-4, document.hf.breadth() + 3), pressure});
        }
        return path;
    }

    // Each makes one step's macro lines. A selection that is left floating lands as part of the step.
    std::vector<std::function<std::string()>> macro_makers() {
        // The makers draw their numbers and ask for the grid's size when they are called, not when
        // this list is built. Building it at each step therefore uses up no random numbers, and
        // the chosen maker sees the grid as the steps before have left it.
        return {
            [this] { return "elevate by " + px(-20, 20); },
            [] { return std::string("smooth"); },
            [] { return std::string("smooth_more"); },
            [] { return std::string("sharpen"); },
            [this] { return "unsharp_mask radius " + px(1, 3) + " threshold " + px(0, 2) + " scale 0.5"; },
            [this] { return "blur_gaussian kernel_radius " + px(1, 3); },
            [this] { return "blur_motion distance " + px(1, 4) + " angle " + number(-90, 90); },
            [this] { return "blur_radial at " + px(0, side) + " " + px(0, side) + " angle " + number(1, 30); },
            [this] {
                return "blur_zoomed at " + px(0, side) + " " + px(0, side) + " scale_low 0.5 scale_high 2 quality 0.5";
            },
            [this] { return "clip top " + px(60, 120); },
            [this] { return "clip bottom " + px(-10, 30); },
            [] { return std::string("flip horz"); },
            [] { return std::string("flip"); },
            [] { return std::string("invert origin midpoint"); },
            [] { return std::string("invert origin lowest_selected"); },
            [this] { return "terrace steps " + number(2, 9); },
            [this] { return "slide by " + px(-5, 5) + " " + px(-5, 5) + " wrap"; },
            [this] { return "replace span " + px(0, 40) + " " + px(40, 80) + " with " + px(0, 20) + " " + px(20, 60); },
            [this] { return "select_none\nspan " + px(-10, 10) + " " + px(50, 150); },
            [this] { return any(0, 1) ? "rotate by 90" : "rotate by 180"; },
            [this] { return "resample to " + number(40, 56) + " " + number(40, 56) + " style bilinear"; },
            [this] { return "select_none\nresize to " + px(40, 56) + " " + px(40, 56) + " resample bicubic"; },
            [this] {
                // The index range is written out by hand here and in the other small tables, so an
                // added entry needs a new upper bound, or it would not be drawn.
                const char* sides[] = {"west", "middle", "east"};
                return "select_none\npad by " + px(1, 6) + " " + px(1, 6) + " alignment_x " + sides[any(0, 2)];
            },
            [this] { return "select " + area() + "||crop\nresample to 48 48 style plain"; },
            [this] { return "select " + area() + " style " + any_style(); },
            [this] { return "select_ellipse " + area() + " style " + any_style(); },
            [] { return std::string("select_all"); },
            [] { return std::string("select_none"); },
            [] { return std::string("selection_invert"); },
            [] { return std::string("selection_blur"); },
            [] { return std::string("selection_pad"); },
            [] { return std::string("selection_shrink"); },
            [] { return std::string("selection_rectify"); },
            [] { return std::string("selection_equalize"); },
            [this] { return "select " + area() + "||selection_feather radius " + px(1, 4); },
            [this] { return "selection_grow tolerance " + px(0, 10); },
            [this] { return "selection_set_opacity 0." + number(1, 9); },
            [this] { return "select_elevs from " + px(0, 50) + " to " + px(50, 100); },
            [] { return std::string("select_visible"); },
            [this] { return "selection_move by " + px(-6, 6) + " " + px(-6, 6); },
            [this] { return "select " + area() + "\ndelete_selected_hf"; },
            [this] { return "select " + area() + "\nselection_stroke linewidth " + px(1, 3); },
            [this] {
                // Floats, moves and drops the piece within one run of lines. As the shift reaches
                // 8 posts either way, a piece near the edge can land partly outside the grid.
                return "select " + area() + "\nselection_float\nselection_move_floater by " + px(-8, 8) + " " +
                       px(-8, 8) + "\nselection_defloat style " + (any(0, 1) ? "add" : "replace");
            },
            [this] { return "select " + area() + "\nselection_float\nselection_flip_floater horz\nselection_defloat"; },
            [this] {
                return "select " + area() + "\nselection_float\nselection_rotate_floater by " + number(-60, 60) +
                       " quality 1\nselection_defloat";
            },
            [this] {
                return "select " + area() + "\nselection_float\nselection_step_and_repeat by " + px(1, 5) + " " +
                       px(1, 5) + " iterations " + number(1, 4) + " combinestyle add\nselection_defloat";
            },
            [this] {
                // The last entry carries its own argument. The setting outlasts this step, so
                // later steps that float a piece run under whichever style was drawn last.
                const char* styles[] = {"none",    "secondary_elev",   "sea_level",         "lowest",
                                        "highest", "selection_lowest", "selection_highest", "specific_elev (5 px)"};
                return "set_selection_floating_options flatten_style " + std::string(styles[any(0, 7)]);
            },
            [this] { return "set_selection_relative_defloating state " + std::string(any(0, 1) ? "true" : "false"); },
            [this] { return "affect_unbrushed_areas_only " + std::string(any(0, 1) ? "true" : "false"); },
            [] { return std::string("select_all_markers\ndelete_selected_markers\nselect_no_markers"); },
            [] { return std::string("select_all_markers\ncopy_selected_markers||paste_markers"); },
            [] { return std::string("select_all_markers\ncut_selected_markers||paste_markers\nselect_no_markers"); },
            [this] { return "set_work_area " + area(); },
            [this] {
                // Names the whole present grid, last post included: on a 48 by 48 grid the far
                // corner is (47 px) (47 px). Together with the maker before, this lets later steps
                // meet both a narrowed work area and a full one.
                return "set_work_area from (0 px) (0 px) to (" + std::to_string(document.hf.width() - 1) + " px) (" +
                       std::to_string(document.hf.breadth() - 1) + " px)";
            },
            [this] {
                // The empty entry leaves the weight out of the line. The others begin with a
                // space, because they are appended straight after the font size.
                const char* weights[] = {"", " fontweight bold", " fontweight light"};
                // The text goes between double quotes, so the words of any_text must not contain
                // one. The place may be up to 10 posts west or north of the grid, so that a text
                // can hang over the edge.
                return "selection_create_from_text \"" + any_text() + "\" at " + px(-10, side) + " " + px(-10, side) +
                       " elev " + px(-20, 90) + " fontname \"DejaVu Sans\" fontsize " + px(6, 30) + weights[any(0, 2)] +
                       (any(0, 1) ? " italic true" : "") + (any(0, 1) ? " antialias true" : "");
            },
            [this] { return "select " + area() + "\ncopy_selected_hf||paste_hf"; },
            [this] { return "select " + area() + "\ncopy_selected_hf||paste_hf raw true"; },
            [this] {
                // A raster system has no ground to place the piece by, so its documents paste it plainly.
                const bool raster = document.coordsys()->kind() == quorin::coordsys_kind::raster;
                // The kind is looked up when the line is made, since earlier steps switch between
                // local, raster and geographic. The paste stands in a run of its own because it
                // depends on what the cut has put on the clipboard.
                return "select " + area() + "\ncut_selected_hf||" + (raster ? "paste_hf" : "paste_positionally");
            },
        };
    }

    // Each answers the dialog of a command that no macro line stands for, runs it and says what it did.
    std::vector<std::function<std::string()>> dialog_steps() {
        // Each answer is registered with user.expect before the command or click that opens its
        // dialog, as the dialog comes up while that runs. What a step returns goes into taken, so
        // it names the values drawn.
        return {
            [this] {
                const char* merges[] = {"Replace", "Add", "Subtract", "Union", "Intersect", "Difference", "Average"};
                const std::string merge = merges[any(0, 6)];
                user.expect("Combine Heightfields", [merge](test::dialog_driver& dialog) {
                    // The document is picked by its title, which take_and_retrace_steps sets;
                    // under another title these two entries would not be in the dialog's lists.
                    dialog.set("Merge function", merge).set("First document", "Mix").set("Second document", "Mix");
                    dialog.ok();
                });
                test::run_command("filter.combine", document);
                return "combine with itself, " + merge;
            },
            [this] {
                // The two ranges do not meet, so the lower limit is below the upper one by at
                // least 40 px whatever is drawn.
                const int low = any(-20, 20);
                const int high = any(60, 200);
                const std::string max = std::to_string(high) + " px";
                const std::string min = std::to_string(low) + " px";
                user.expect("Elevation Limits", [max, min](test::dialog_driver& dialog) {
                    // The editing limits get the same values as the outer limits, so the four
                    // fields agree with each other.
                    dialog.set("Max. elevation", max).set("Max. editing elevation", max);
                    dialog.set("Min. editing elevation", min).set("Min. elevation", min).ok();
                });
                // The question of the fit comes when the ground reaches beyond the new limits.
                const auto present = document.hf.elevation_range_of();
                // The limits are turned into raw units under the mapping that holds before the
                // command, to be compared with the ground's raw range. This has to be worked out
                // beforehand, because the second dialog must be expected before it appears.
                const double raw_min = elev_measure(min, document.elevation_mapping()).to_raw();
                const double raw_max = elev_measure(max, document.elevation_mapping()).to_raw();
                // Drawn whether or not the question comes, so the sequence of random numbers does
                // not hang on the ground. The step's text names the choice in either case, even
                // when nothing had to be clipped or scaled.
                const bool clip = any(0, 1) == 0;
                // Limits that just touch the ground's range still fit it. With ground from 0 to 96
                // px, limits of -5 and 200 raise no question, while an upper limit of 60 does.
                if (present && (raw_min > present->min || raw_max < present->max)) {
                    user.expect("Clip or Scale?", [clip](test::dialog_driver& dialog) {
                        dialog.set(clip ? "Clip the heightfield to make it fit" : "Scale it", true).ok();
                    });
                }
                test::run_command("edit.elevation_limits", document);
                return "limits from " + min + " to " + max + (clip ? ", clipping" : ", scaling");
            },
            [this] {
                const std::string level = std::to_string(any(-10, 80)) + " px";
                user.expect("Water Level",
                            [level](test::dialog_driver& dialog) { dialog.set("Water level", level).ok(); });
                test::run_command("edit.water_level", document);
                return "water level " + level;
            },
            [this] {
                const char* units[] = {"Pixels", "meters", "feet"};
                const std::string unit = units[any(0, 2)];
                const int from = any(-50, 50);
                // At least 1 more than the start, so the span is not empty.
                const int to = from + any(1, 500);
                user.expect("Elevation Mapping", [unit, from, to](test::dialog_driver& dialog) {
                    dialog.set("Elevation units", unit).set("Span from", from);
                    // The second number is typed just where the dialog lets it be; the text
                    // returned names it all the same.
                    if (dialog.enabled("Span to")) dialog.set("Span to", to);
                    dialog.ok();
                });
                test::run_command("navigate.elevation_mapping", document);
                return "elevation mapping in " + unit + " from " + std::to_string(from) + " to " + std::to_string(to);
            },
            [this] {
                const char* kinds[] = {"local", "raster", "geographic"};
                const std::string kind = kinds[any(0, 2)];
                // The kind drawn may be the one the document already has, which is one way for a
                // step to have little or nothing to undo.
                test::run_command("navigate.coordinate_system." + kind, document);
                return "coordinate system " + kind;
            },
            [this] {
                const std::string west = number(-500, 500) + " m";
                const std::string width = number(10, 5000) + " m";
                const std::string north = number(-500, 500) + " m";
                const std::string breadth = number(10, 5000) + " m";
                // The answers below are given in meters, as an edge and a size, so the document is
                // first put on a local system, whatever kind earlier steps left. Both commands
                // count as one step and are retraced together.
                test::run_command("navigate.coordinate_system.local", document);
                // The capture by reference holds because the dialog is answered while the command
                // runs, before these strings go out of scope.
                user.expect("Ground Extents", [&](test::dialog_driver& dialog) {
                    dialog.set("Units", "meters").set("West-east axis/edge located at", west);
                    dialog.set("West-east axis meaning", "Heightfield width is");
                    dialog.set("West-east axis second number", width);
                    dialog.set("North-south axis/edge located at", north);
                    dialog.set("North-south axis meaning", "Heightfield breadth is");
                    dialog.set("North-south axis second number", breadth).ok();
                });
                test::run_command("navigate.ground_extents", document);
                return "local ground from " + west + ", " + north + ", " + width + " by " + breadth;
            },
            [this] {
                const std::string zone = "Zone " + number(1, 60) + " N";
                // Comes before the dialog, so that the UTM zone is chosen on a geographic document
                // whatever kind it had.
                test::run_command("navigate.coordinate_system.geographic", document);
                user.expect("Datum/Projection", [zone](test::dialog_driver& dialog) {
                    dialog.set("System", "UTM").set("Zone", zone).ok();
                });
                test::run_command("navigate.datum_projection", document);
                return "UTM " + zone;
            },
            [this] {
                std::string text;
                const int rows = any(1, 4);
                const int columns = any(1, 6);
                for (int row = 0; row < rows; ++row) {
                    // Tabs stand between columns and a line break ends each row, the last one too:
                    // two rows of two give "12\t-3\r\n40\t7\r\n". The whole text is at most 4 rows
                    // by 6 columns.
                    for (int column = 0; column < columns; ++column) text += (column ? "\t" : "") + number(-20, 90);
                    text += "\r\n";
                }
                paste_text(view->map(), text, false);
                return "text pasted into the map, " + std::to_string(columns) + " by " + std::to_string(rows);
            },
            [this] { return marker_tool_step(); },
            [this] { return text_tool_step(); },
        };
    }

    std::string any_text() {
        // The same words serve the macro line and the text tool's dialog. They include a blank, a
        // lone dot and bytes beyond ASCII, to take the text through both ways in with more than
        // plain letters.
        const char* words[] = {"Hi", "Mesa", "ridge 42", "Wq", "\xc3\x85s", "."};
        return words[any(0, static_cast<int>(std::size(words)) - 1)];
    }

    // The text tool: a click, its dialog, and the piece floats there until the step drops it.
    std::string text_tool_step() {
        start(tool_id::text);
        const std::string text = any_text();
        const int size = any(6, 30);
        const bool antialias = any(0, 1) == 1;
        // The dialog is answered during the click or the events processed after it, both within
        // this function, so the locals taken by reference still exist.
        user.expect("Text Tool", [&](test::dialog_driver& dialog) {
            dialog.set("Font", "DejaVu Sans").set("Size", size).set("Antialias", antialias).set("Text", text).ok();
        });
        const heixel at = any_heixel();
        click(at);
        // Without this the hand-over would still be waiting when the camera is started, and could
        // change the tool under the steps that follow.
        QCoreApplication::processEvents();  // where the tool hands over to the rectangle selection tool
        // Each step here that starts a tool goes back to the camera, so the next step does not
        // begin with that tool's state. The floating text is dropped afterwards, at the end of
        // take_step.
        start(tool_id::camera);
        return "text \"" + text + "\" of " + std::to_string(size) + (antialias ? ", smoothed," : "") + " at " +
               std::to_string(at.x) + ", " + std::to_string(at.y);
    }

    // Finds a plug-in's tool by name, skipping empty places in the toolbox. If none matches, the
    // failure is recorded and the camera is returned, so the caller runs on without a special case
    // and the loop over the steps stops at HasFailure.
    static tool_id plugin_tool(const std::string& name) {
        for (const auto& each : toolbox().all())
            if (each && each->name() == name) return each->id();
        ADD_FAILURE() << "no tool " << name;
        return tool_id::camera;
    }

    // Runs of the test module's filters, and strokes of its tools in the map. Etch adds the depth typed
    // into its panel where it is pressed, Stamp adds its dab along the drag, and Mishap fails half-way through.
    std::vector<std::function<std::string()>> plugin_steps() {
        return {
            [this] {
                run_plugin_command(document, add_one);
                return std::string("Add One");
            },
            [this] {
                run_plugin_command(document, bump);
                return std::string("Bump");
            },
            [this] {
                // The failing filter is held to the same rule as the others: whatever it leaves in
                // the document and the journal must be the same on the way back and forth.
                run_plugin_command(document, mishap);
                return std::string("Mishap, which fails");
            },
            [this] {
                // The tool comes first, because the field typed into belongs to the panel of the
                // current tool; the depth must be in place before the press that uses it.
                start(plugin_tool("Etch"));
                const std::string depth = number(-9, 9);
                type_into_field(0, depth);
                const heixel at = any_heixel();
                click(at);
                start(tool_id::camera);
                return "Etch by " + depth + " at " + std::to_string(at.x) + ", " + std::to_string(at.y);
            },
            [this] {
                start(plugin_tool("Stamp"));
                // Three draws out of four are not zero and give the left button; the fourth gives
                // the right one.
                drag({any_heixel(), any_heixel(), any_heixel()}, any(0, 3) ? Qt::LeftButton : Qt::RightButton);
                start(tool_id::camera);
                return std::string("a Stamp stroke");
            },
        };
    }

    // Inside the grid at its present size, both edges included, so that a click or drag meets a
    // real post.
    heixel any_heixel() { return {any(0, document.hf.width() - 1), any(0, document.hf.breadth() - 1)}; }

    // The marker tool in the map: Control and a click places a marker, a drag from one moves the selected markers,
    // and one from elsewhere selects by a rectangle, and a click on empty ground deselects them all.
    std::string marker_tool_step() {
        // Where there are markers, a third of the calls place one, a third drag one (2/3 x 1/2),
        // and the rest are split evenly between a free drag and a click. Without markers the
        // second case drops out and the three others get a third each.
        start(tool_id::marker);
        std::string did;
        const auto markers = document.markers.all();
        if (any(0, 2) == 0) {
            const heixel at = any_heixel();
            click(at, Qt::LeftButton, Qt::ControlModifier);
            did = "a marker placed at " + std::to_string(at.x) + ", " + std::to_string(at.y);
        } else if (!markers.empty() && any(0, 1)) {
            // The marker is chosen evenly from the list taken before the tool does anything.
            const auto place =
                markers[static_cast<std::size_t>(any(0, static_cast<int>(markers.size()) - 1))]->position();
            // Markers stand at fractional places on the ground, x along the columns and z along
            // the rows. Rounding to the nearest heixel puts the press on the marker.
            const heixel from{static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.z))};
            drag({from, any_heixel(), any_heixel()});
            did = "markers dragged from " + std::to_string(from.x) + ", " + std::to_string(from.y);
        } else if (any(0, 1)) {
            drag({any_heixel(), any_heixel(), any_heixel()});
            did = "a marker tool drag";
        } else {
            click(any_heixel());
            did = "a marker tool click";
        }
        start(tool_id::camera);
        return did;
    }

    // The place in this array is part of a step's kind number, so adding, removing or reordering
    // entries gives another mix from the same seed.
    static constexpr tool_id tools[] = {
        tool_id::dig,
        tool_id::raise,
        tool_id::tween,
        tool_id::flatten,
        tool_id::blur,
        tool_id::smudge,
        tool_id::clone,
        tool_id::crater,
        tool_id::ramp,
        tool_id::line,
        tool_id::rectangle,
        tool_id::ellipse,
        tool_id::select_rectangle,
        tool_id::select_ellipse,
        tool_id::select_arbitrary,
        tool_id::select_polygon,
        tool_id::magic_wand,
        tool_id::texture_wand,
        tool_id::selection_brush,
        tool_id::selection_marquee,
    };

    // The first steps take every keyword line and every tool once, in a shuffled order; the rest choose at random.
    void take_step(int step) {
        // Kinds are numbered through the lists in turn: macro lines from 0 to 57, dialog and
        // plug-in steps from 58 to 72, tools from 73 to 92. Kind 80 is thus tools[80 - 58 - 15],
        // the crater. The numbers are kept in first_pass_ from step to step, so the lists must
        // have the same length at each call.
        const auto makers = macro_makers();
        auto dialogs = dialog_steps();
        // Inside this loop the name step means a plug-in step; after it, the number passed in
        // again.
        for (auto& step : plugin_steps()) dialogs.push_back(std::move(step));
        const int line_kinds = static_cast<int>(makers.size());
        const int kinds = static_cast<int>(makers.size() + dialogs.size() + std::size(tools));
        // The order is laid out at step 0, so a run has to begin there.
        if (step == 0) {
            first_pass_.resize(kinds);
            for (int i = 0; i < kinds; ++i) first_pass_[i] = i;
            // A Fisher-Yates shuffle: each place, from the last down, swaps with one at or before
            // it. It is written out with any() because the standard does not fix how std::shuffle
            // uses the engine, which would make the order depend on the library.
            for (int i = kinds - 1; i > 0; --i) std::swap(first_pass_[i], first_pass_[any(0, i)]);
        }
        const int kind = step < kinds ? first_pass_[step] : any(0, kinds - 1);
        if (kind >= line_kinds + static_cast<int>(dialogs.size())) {
            const tool_id id = tools[kind - line_kinds - dialogs.size()];
            auto path = any_path();
            // Half of the clone strokes press with Control at their first point. For other tools
            // the second draw is not made at all, as && stops before it.
            if (id == tool_id::clone && any(0, 1)) path.front().flags = MSF_DEVICE_CONTROL;  // a new source
            // One stroke in five uses the right button.
            const bool right = any(0, 4) == 0;
            taken.push_back("a stroke of tool " + std::to_string(static_cast<int>(id)) + (right ? ", right" : ""));
            stroke(*view, id, path, right);
        } else if (kind >= line_kinds) {
            taken.push_back(dialogs[kind - line_kinds]());
        } else {
            const std::string lines = makers[kind]();
            // Recorded before the lines run, so a failure in them is reported with their text.
            taken.push_back(lines);
            // Each run of lines is checked as a whole before it starts, so a line that depends on what an earlier
            // one does comes in a run of its own, after "||".
            for (std::size_t start = 0; start <= lines.size();) {
                // With no further "||", find gives npos and the minimum makes it the end of the
                // text. For "ab||cd" the runs are 0 to 2 and 4 to 6; start then becomes 8, past
                // the size of 6, and the loop ends.
                const std::size_t end = std::min(lines.find("||", start), lines.size());
                test::macro(lines.substr(start, end - start))(document);
                start = end + 2;
            }
        }
        // Keeps each step closed in itself: the snapshot is taken with the piece already dropped,
        // and the next step does not start on a floating one.
        if (document.has_floating_selection()) test::macro("selection_defloat")(document);
    }

    // Takes the steps, then undoes them one by one back to the start, and redoes them all again.
    void take_and_retrace_steps(int longest_replay) {
        // Everything the mix depends on is set here, before the first snapshot: tool, undo
        // preferences, user elevations, ground and title. Changing any of it later would leave the
        // snapshots without a common start.
        start(tool_id::camera);
        preferences().undo.undo_limit_mb = 1024;  // so that no edit is folded into the journal's start
        // Chooses which way Undo goes: 1000 seconds leave room to replay the journal, while 0
        // leaves none, so that the edits' own stores have to serve.
        preferences().undo.max_undo_seconds = longest_replay;
        // Both elevations are pinned, so the outcome does not hang on what the settings held
        // before.
        user_elevations().primary.text = "30 px";
        user_elevations().secondary.text = "5 px";
        // Uneven ground that rises eastwards, so that filters have something to change: the post
        // at column 10, row 3 gets (70 + 39) % 50 + 10 = 19.
        shape_ground([](int column, int row) { return static_cast<float>((column * 7 + row * 13) % 50 + column); });
        document.set_title("Mix");  // as Combine lists it

        // states[0] is the document before any step and states[n] the one after step n; positions
        // runs alongside with the journal's place at each of these moments.
        std::vector<doc_state> states{document};
        std::vector<int> positions{document.journal.position()};
        for (int step = 0; step < step_count; ++step) {
            take_step(step);
            // Checked after each step, because a failure recorded in a helper or a dialog answer
            // does not by itself leave this loop.
            if (HasFailure())
                FAIL() << "at step " << step << ", " << taken.back() << ": "
                       << testing::PrintToString(messages.texts());
            // A step may add several edits or none, so an equal position is allowed. A lower one
            // means the journal was started afresh, and then the earlier snapshots could no longer
            // be reached by Undo.
            ASSERT_GE(document.journal.position(), positions.back())
                << "step " << step << ", " << taken.back()
                << ", cleared the journal: " << testing::PrintToString(messages.texts());
            states.emplace_back(document);
            positions.push_back(document.journal.position());
        }
        // Guards against an empty success: if most steps did nothing, the comparisons below would
        // pass without testing much. With 400 steps the journal has to stand beyond 200.
        ASSERT_GT(document.journal.position(), step_count / 2);

        for (int step = step_count; step > 0; --step) {
            // One edit at a time, as Undo goes, but without its question about slow replays.
            while (document.journal.position() > positions[step - 1])
                document.regress_to(document.journal.position() - 1);
            // Several edits may lie between two snapshots, and the states inside a step are not
            // compared. The assertion stops at the first difference, as every later comparison
            // would start from a state already known to be wrong.
            ASSERT_EQ(test::differences(document, states[step - 1]), "")
                << "undoing step " << step << ", " << taken[step - 1];
        }
        // Starts where the loop above ended, at the state before the first step, and needs no edit
        // made in between, since a new edit would discard what Redo still holds.
        for (int step = 1; step <= step_count; ++step) {
            while (document.journal.position() < positions[step]) document.redo();
            ASSERT_EQ(test::differences(document, states[step]), "")
                << "redoing step " << step << ", " << taken[step - 1];
        }
    }

private:
    // The shuffled kinds of the first pass, each present once. Filled at step 0 and read until the
    // steps have gone through it.
    std::vector<int> first_pass_;
};

// Undo replays the journal from its start.
TEST_F(random_mix, every_step_undoes_by_replay_and_redoes_bit_for_bit) {
    take_and_retrace_steps(1000);
}

// Undo puts back what the edits kept.
TEST_F(random_mix, every_step_undoes_from_backing_stores_and_redoes_bit_for_bit) {
    take_and_retrace_steps(0);
}

}  // namespace
