/*
 * Registers commands that save, load and revert a view, arrange its two panes and size the scene
 * pane. Most handlers are free functions that take the view they act on. The command table finds
 * that view, or a pane of it, through the targets registered before the rows are added, so a
 * handler here doesn't ask which view is current. Pane changes go through the view's layout
 * object, and file changes through the view file functions. One list of preset sizes feeds both
 * the resize commands and their submenu, so the ids on both sides agree.
 */
#include "views/view_commands.h"

#include <array>
#include <string>

#include "foundation/text/format_text.h"
#include "platform/input/input_gate.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/commands/display_commands.h"
#include "views/commands/light_commands.h"
#include "views/commands/navigation_settings.h"
#include "views/commands/opengl_test.h"
#include "views/files/view_file.h"
#include "views/layout/pane_layout.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::command_table;
using quorin::format_text;

// ---- View files ----

std::optional<quorin::pathspec> choose_view_file(quorin::file_access access, std::string_view initial_name = {}) {
    // An empty result means that no file was chosen, and the callers then leave the view and its
    // file alone.
    quorin::file_dialog_options options;
    options.access = access;
    options.filter = "View file (*.mvw)|*.mvw||";
    options.default_extension = view_file_extension;
    return quorin::nice_file_dialog(options, initial_name).run();
}

// Used twice: as the condition that enables Revert, and by Save to decide whether it must ask for
// a name first.
bool has_view_file(view& shown) {
    return shown.view_file().is_valid();
}

// name() has neither folder nor extension, so the dot and the extension are added here: a view
// named hills is offered as hills.mvw if the extension is the one in the filter.
void on_view_save_as(view& shown) {
    const std::string suggestion = shown.name() + "." + std::string(view_file_extension);
    if (const auto path = choose_view_file(quorin::file_access::save, suggestion)) write_view_file(shown, *path);
}

void on_view_save(view& shown) {
    // Without a file of its own the view goes through Save As, where the user may still cancel, so
    // Save can end without having written anything.
    if (!has_view_file(shown)) return on_view_save_as(shown);
    write_view_file(shown, shown.view_file());
}

void on_view_set_to(view& shown) {
    const auto path = choose_view_file(quorin::file_access::open);
    if (!path) return;
    quorin::discard_mouse_messages();  // the rest of a double click on the file's name
    set_view_to_file(shown, *path);
}

// Doesn't check for a path itself. It relies on the command being disabled while has_view_file is
// false.
void on_view_revert(view& shown) {
    read_view_file(shown, shown.view_file());
}

// ---- The panes ----

template <bool pane_arrangement::*Flag>
bool is_arranged(view& shown) {
    // The flag is a template argument, so each flag gives a plain function that takes just a view,
    // as the command table wants for its conditions.
    return shown.panes().arrangement().*Flag;
}

// Flips one flag in a copy and hands the whole arrangement back, so the other flags keep their
// values and the layout changes in one step.
template <bool pane_arrangement::*Flag>
void toggle(view& shown) {
    pane_arrangement arrangement = shown.panes().arrangement();
    arrangement.*Flag = !(arrangement.*Flag);
    shown.panes().rearrange(arrangement);
}

// Makes a row for either wording of the same command. Prompt, handler and check mark are shared,
// so both items show the same state and do the same thing.
quorin::command scene_panel_command(const char* id, const char* text, const char* key) {
    constexpr auto flag = &pane_arrangement::show_scene_panel;
    const char* prompt = "Show/hide the control panel above the scene pane";
    return {id, text, key, prompt, toggle<flag>, {.checked = is_arranged<flag>}};
}

quorin::command map_panel_command(const char* id, const char* text, const char* key) {
    constexpr auto flag = &pane_arrangement::show_map_panel;
    const char* prompt = "Toggle the overlay manager panel above the map";
    return {id, text, key, prompt, toggle<flag>, {.checked = is_arranged<flag>}};
}

// The split is turned first, so that the centring and the redraw work with the new arrangement of
// the panes.
void on_rotate_pane_split(view& shown) {
    toggle<&pane_arrangement::horzlayout>(shown);
    shown.map().center_on_heightfield(false);
    shown.redraw_panes();
}

// ---- Resize Scene ----

struct scene_size {
    int width;
    int height;
    const char* ratio;

    // {320, 240} gives "window.resize_scene.320x240". The ratio is no part of the id, so two rows
    // may share a ratio but not both width and height.
    std::string command_id() const { return format_text("window.resize_scene.%dx%d", width, height); }
};

// The order here is the order in the submenu. The count is written out: an extra row won't compile
// until it is raised, and a row too few would leave a 0 x 0 entry with a null ratio.
constexpr std::array<scene_size, 10> scene_sizes{{
    {300, 150, "2:1"},
    {300, 200, "3:2"},
    {320, 180, "16:9"},
    {320, 240, "4:3"},
    {320, 320, "1:1"},
    {400, 200, "2:1"},
    {480, 270, "16:9"},
    {600, 300, "2:1"},
    {640, 360, "16:9"},
    {640, 480, "4:3"},
}};

class resize_scene_dialog : public quorin::CRuggedDialog {
public:
    // The fields edit the caller's size in place, so that size must outlive the dialog.
    explicit resize_scene_dialog(QSize& size)
        : CRuggedDialog("Set Scene Pane Dimensions", "viewing/window/scene/index.htm") {
        form().add_note("You can set the size of the 3D scene pane in the active view to the dimensions below.");
        form()
            .add_count("&Width, height:", size.rwidth(), {.min = 50, .max = 1280})
            .beside()
            .add_count("by", size.rheight(), {.min = 75, .max = 1600, .suffix = "pixels"});
        // Reads the size when the log text is asked for, not when the dialog is built.
        form().log_also(
            [&size] { return format_text("\tm_nHeight = %d\n\tm_nWidth = %d\n", size.height(), size.width()); });
    }
};

constexpr const char* custom_size_prompt = "Size the active scene pane to a specific width and height";

// The fields start from the pane's present size, held in a local copy, so the pane itself changes
// only in the last step.
void on_resize_scene_custom(view& shown) {
    QSize size = shown.scene().size();
    resize_scene_dialog(size).run();
    shown.panes().resize_scene_to(size);
}

void add_scene_size_commands(command_table& table) {
    for (const scene_size& preset : scene_sizes) {
        const QSize size(preset.width, preset.height);
        // The handler keeps its own copy of the size, as the loop's variable is gone by the time
        // the command runs. Qt puts the text after a tab in the shortcut column, which is where
        // the ratio appears, as these commands have no key.
        table.add({{preset.command_id(), format_text("%d x %d\t(%s)", preset.width, preset.height, preset.ratio), "",
                    format_text("Size the scene pane to %d x %d pixels", preset.width, preset.height),
                    [size](view& shown) { shown.panes().resize_scene_to(size); }}});
    }
}

// These are lookups rather than fixed pointers, so a command meets the view that is current when
// it runs. The panes are found through the view target and are null when there is no view. Their
// lookups hold a reference to `targets`, which must live as long as they are in use.
void provide_targets(quorin::command_targets& targets) {
    using quorin::route_level;
    targets.provide<view>(route_level::view, current_view);
    targets.provide<map_pane>(route_level::pane, [&targets] {
        const view* shown = targets.find<view>();
        return shown ? &shown->map() : nullptr;
    });
    targets.provide<scene_pane>(route_level::pane, [&targets] {
        const view* shown = targets.find<view>();
        return shown ? &shown->scene() : nullptr;
    });
}

}  // namespace

void add_view_commands(command_table& table) {
    provide_targets(table.targets());
    // A row holds id, menu text, key, prompt, handler and, where needed, a condition for being
    // enabled or checked. Where two rows do the same thing, at most one has a key, since Qt treats
    // a shortcut shared by two active actions as ambiguous.
    table.add({
        {"view.save", "&Save", "Shift+Ctrl+S", "Save the active view to disk", on_view_save},
        {"view.save_as", "Save &As...", "", "Save the active view under a different filename", on_view_save_as},
        {"view.set_to", "Set T&o...", "Shift+Ctrl+O", "Set the active view to a previously saved one", on_view_set_to},
        {"view.revert",
         "&Revert",
         "Shift+Ctrl+R",
         "Restore the active view to its last saved version",
         on_view_revert,
         {.enabled = has_view_file}},
        {"window.switch_panes", "S&witch Panes", "Ctrl+Alt+9", "Make the scene and map panes switch positions",
         toggle<&pane_arrangement::map_second>},
        {"window.rotate_split", "R&otate Pane Split", "Ctrl+9",
         "Split the view horizontally instead of vertically (or vice versa)", on_rotate_pane_split},
        scene_panel_command("window.show_scene_panel", "Show &Scene Panel", "Ctrl+7"),
        scene_panel_command("view.scene.show_panel", "Show Panel", ""),
        map_panel_command("window.show_map_panel", "Show &Map Panel", "Ctrl+8"),
        map_panel_command("view.map.show_panel", "&Show Panel", ""),
        {"view.scene.resize", "Resi&ze Pane...", "", custom_size_prompt, on_resize_scene_custom},
        {"window.resize_scene.custom", "&Custom...", "", custom_size_prompt, on_resize_scene_custom},
        {"scene.base_shape", "&Base Shape...", "", "Choose the shape that the scene wraps the heightfield onto",
         [](scene_pane& pane) { pane.edit_base_shape(); }},
    });
    add_scene_size_commands(table);
    add_display_commands(table);
    add_light_commands(table);
    add_navigation_settings_commands(table);
    add_opengl_test_commands(table);
}

// The ids must match those that add_scene_size_commands registers, because a menu leaves out a
// name that the table lacks. The result is the ten presets, a separator and the custom item.
quorin::menu_items resize_scene_menu() {
    quorin::menu_items items;
    for (const scene_size& preset : scene_sizes) items.emplace_back(preset.command_id());
    items.emplace_back("-");
    items.emplace_back("window.resize_scene.custom");
    return items;
}

}  // namespace mesaform
