/*
 * Builds one command for each tool in a table and adds the commands that step or toggle between
 * tools; the handlers here all end in `toolbox().select_tool`. The table's order is the order of
 * the stepping, and its names tie a command id to a tool in both directions: `add_tool_commands`
 * makes the ids from them and `tool_index_for_command` looks them up again. The toggles keep their
 * way back in `previous_id` and `pan_return_id`, which live in the tool manager and not here.
 */
#include "tools/tool_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/doc.h"
#include "settings/prefs.h"
#include "tools/brush_commands.h"
#include "tools/brushes/brush_tools.h"
#include "tools/builtin_tools.h"
#include "tools/tool_manager.h"
#include "ui/commands/command_table.h"
#include "views/input/pointer_input_context.h"
#include "views/view.h"

namespace mesaform {
namespace {

struct tool_button {
    tool_id id;
    std::string_view name;  // of its command, after "tool.", and of its drawing in artwork/icons/tools/
    const char* text;
    const char* prompt;

    // Made anew at each call, so callers own the string; "box" gives "tool.box".
    std::string command_id() const { return "tool." + std::string(name); }
};

// In the order in which Select Next Tool goes through them.
constexpr tool_button buttons[] = {
    {tool_id::camera, "camera", "Camera tool", "Move the camera"},
    {tool_id::light, "light", "Lightsource tool", "Move the light source"},
    {tool_id::zoom, "zoom", "Zoom", "Zoom into or out of the map"},
    {tool_id::pan, "pan", "Pan", "Pan the map around"},
    {tool_id::sampler, "sample", "Eyedropper", "Set primary or secondary elevation"},
    {tool_id::select_rectangle, "select_rect", "Select", "Select part of the heightfield for editing"},
    {tool_id::select_ellipse, "select_ellipse", "Elliptical select",
     "Select an elliptical part of the heightfield for editing"},
    {tool_id::select_arbitrary, "select_lasso", "Arbitrary select",
     "Select an arbitrary part of the heightfield for editing"},
    {tool_id::select_polygon, "select_polygon", "Polygonal select", "Select polygonal area"},
    {tool_id::magic_wand, "magic_wand", "Magic Wand", "Magic wand"},
    {tool_id::texture_wand, "texture_wand", "Texture auto-select", "Texture auto-select"},
    {tool_id::selection_brush, "select_brush", "Select by brushing", "Edit selection mask by brushing"},
    {tool_id::selection_marquee, "move_marquee", "Move selection marquee", "Reposition the selection marquee"},
    {tool_id::text, "text", "Text", "Use text to shape the heightfield"},
    {tool_id::line, "line", "Line", "Draw a line on the heightfield"},
    {tool_id::rectangle, "box", "Box", "Draw a rectangle on the heightfield"},
    {tool_id::ellipse, "ellipse", "Ellipse", "Draw an ellipse on the heightfield"},
    {tool_id::ramp, "ramp", "Ramp", "Draw elevation ramp"},
    {tool_id::water, "water", "Water", "Adjust water level"},
    {tool_id::marker, "marker", "Markers", "Edit markers"},
    {tool_id::texture_placer, "place_texture", "Place texture", "Place texture"},
    {tool_id::dig, "dig", "Dig", "Dig away heightfield (create holes)"},
    {tool_id::raise, "raise", "Raise", "Raise heightfield (heap dirt on it)"},
    {tool_id::tween, "tween", "Tween", "Pressure-dependant flattening"},
    {tool_id::flatten, "flatten", "Flatten", "Flatten the heightfield"},
    {tool_id::blur, "blur_sharpen", "Blur/Sharpen", "Smooth part of the heightfield"},
    {tool_id::smudge, "smudge", "Smudge", "Smear or fingerpaint"},
    {tool_id::clone, "rubber_stamp", "Rubber Stamp", "Copy heightfield by brushing (Ctrl-click to define source)"},
    {tool_id::crater, "crater", "Crater", "Make craters"},
};

// The table may name a tool that `builtin_tools()` does not have. Such a row gets no command and
// is left out of the stepping.
bool is_listed(tool_id id) {
    return std::ranges::count(builtin_tools(), id, &builtin_tool::id) > 0;
}

void on_tool_button(tool_id id, doc& document) {
    // This also applies when the polygon tool is current already, so choosing it again drops the
    // path that the document holds.
    if (id == tool_id::select_polygon && !document.path_shape.empty()) {
        document.path_shape.clear();
        document.refresh_views(true);
    }
    toolbox().select_tool(id);
}

// A plug-in tool is not in the cycle: from there, Next goes to the first tool and Previous to the last.
void step_through_tools(bool forwards) {
    std::vector<tool_id> cycle;
    for (const tool_button& button : buttons) {
        if (is_listed(button.id)) cycle.push_back(button.id);
    }
    // Turning the list round lets one search serve both directions: "next" in the reversed list is
    // "previous" in the table.
    if (!forwards) std::ranges::reverse(cycle);
    const auto current = std::ranges::find(cycle, toolbox().current_tool_id());
    // With camera, light and zoom in the cycle, light is 2 from the end and goes on to zoom; zoom
    // is 1 from the end and wraps to camera. A tool that was not found is 0 from the end, so
    // `current` is not dereferenced. `front()` needs at least one listed tool.
    toolbox().select_tool(cycle.end() - current > 1 ? current[1] : cycle.front());
}

void on_toggle_zoom_pan() {
    tool_manager& manager = toolbox();
    std::vector round{tool_id::zoom, tool_id::pan};
    // From Flatten, repeated use gives Zoom, Pan, Flatten, or with the preference on, Camera,
    // Zoom, Pan, Flatten.
    if (preferences().space_includes_camera_tool) round.insert(round.begin(), tool_id::camera);

    const auto current = std::ranges::find(round, manager.current_tool_id());
    if (current == round.end()) {
        // `make_current` has usually noted this tool already. It matters for a camera that was
        // chosen while the preference was on, which did not count then, and is outside the round
        // now that it is off.
        manager.previous_id = manager.current_tool_id();
        manager.select_tool(round.front());
    } else {
        // `current[1]` exists here, since the last tool of the round takes the other branch.
        manager.select_tool(*current == round.back() ? manager.previous_id : current[1]);
    }
}

void on_toggle_pan() {
    tool_manager& manager = toolbox();
    // Kept apart from `previous_id`, which skips Zoom: toggling from Zoom to Pan and back returns
    // to Zoom. If Pan was reached in another way, the id is that of the last toggle, or Pan itself
    // if there was none.
    if (manager.current_tool_id() == tool_id::pan) return manager.select_tool(manager.pan_return_id);
    // Must be noted before the switch, after which the current id is Pan.
    manager.pan_return_id = manager.current_tool_id();
    manager.select_tool(tool_id::pan);
}

}  // namespace

void add_tool_commands(quorin::command_table& table) {
    add_brush_limit_commands(table);
    add_brush_settings_commands(table);
    for (const tool_button& button : buttons) {
        // The handlers outlive this pass of the loop, so they capture a copy of the id.
        const tool_id id = button.id;
        if (!is_listed(id)) continue;
        table.add(
            {{button.command_id(),
              button.text,
              "",
              button.prompt,
              [id](doc& document) { on_tool_button(id, document); },
              {.checked = [id] { return toolbox().is_current(id); }, .icon = "tools/" + std::string(button.name)}}});
    }
    table.add({
        {"tools.toggle_zoom_pan", "&Toggle Zoom/Pan\tSpace", "", "Switch between the current tool, Zoom and Pan",
         on_toggle_zoom_pan},
        {"tools.toggle_pan", "Toggle Pan Tool", "Ctrl+Space", "Switch between the current tool and Pan", on_toggle_pan},
        {"tools.previous_tool", "Select Previous Tool", "Alt+1", "Switch to the previous tool",
         [] { step_through_tools(false); }},
        {"tools.next_tool", "Select Next Tool", "Alt+2", "Switch to the next tool", [] { step_through_tools(true); }},
    });
    add_brush_commands(table);

    // Undo, say, must not meet a stroke that has changed the document but is not in the journal yet.
    table.before_command([] { pointer_input().end_press(); });
}

std::optional<tool_id> tool_index_for_command(std::string_view command_id) {
    // Compares whole ids, prefix included: "tool.box" gives `tool_id::rectangle`, while
    // "tools.next_tool" matches no row and gives nothing. `is_listed` is not asked, so a row
    // without a command is found too.
    const auto button = std::ranges::find(buttons, command_id, &tool_button::command_id);
    return button != std::end(buttons) ? std::optional(button->id) : std::nullopt;
}

void switch_to_rect_selection(view& shown) {
    // The tool manager attaches the tool to the current view; the panes refreshed afterwards are
    // those of the view passed in.
    toolbox().select_tool(tool_id::select_rectangle);
    shown.refresh_panes();
}

}  // namespace mesaform
