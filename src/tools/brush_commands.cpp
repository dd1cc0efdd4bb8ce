/*
 * Offers brush sizing as commands: one for each button size, two that step along the same list,
 * and a switch for continuous strokes. The sizing commands work on a brush_tool, which
 * current_brush supplies as their target. Their changes go through resize, so that the pane's
 * cursor and pixels are brought up to date with the new size.
 */
#include "tools/brush_commands.h"

#include <algorithm>
#include <array>

#include "foundation/text/format_text.h"
#include "tools/brushes/brush_tool.h"
#include "tools/tool_manager.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

// Must stay in ascending order, because the searches below are binary and wrap between the first
// and last entries.
constexpr std::array button_sizes{1, 2, 4, 7, 10, 15, 25, 37, 50, 75, 100};

// Both wrap round, and take a size between two buttons to the nearer one on their side.
int size_before(int size) {
    // The entry before the first one that is not smaller: 12 finds 15 and gives 10, 10 finds
    // itself and gives 7, and 1 wraps to 100.
    const auto not_smaller = std::ranges::lower_bound(button_sizes, size);
    return not_smaller == button_sizes.begin() ? button_sizes.back() : not_smaller[-1];
}

int size_after(int size) {
    // An equal entry is passed over: 10 and 12 both give 15, while 100 or more wraps to 1.
    const auto larger = std::ranges::upper_bound(button_sizes, size);
    return larger == button_sizes.end() ? button_sizes.front() : *larger;
}

// Null unless the current tool is a brush, and has a document to work on.
brush_tool* current_brush() {
    auto* brush = dynamic_cast<brush_tool*>(toolbox().current_tool());
    return brush && brush->attached_view() ? brush : nullptr;
}

void resize(brush_tool& brush, int size) {
    brush.set_brush_size(size);
    brush.pane().refresh_tool_cursor();
    brush.pane().invalidate_pixels();
}

// The table entries and brush_size_command_ids both build their ids here, so that the two agree.
std::string size_command_id(int size) {
    return "tools.brush_size." + std::to_string(size);
}

// The lambdas hold the size by value because they outlive this call. The check mark needs an exact
// match, so a brush of 12 pixels marks none of the buttons.
quorin::command size_command(int size) {
    const std::string width = size == 1 ? "one pixel" : size == 2 ? "two pixels" : std::to_string(size) + " pixels";
    return {size_command_id(size),
            quorin::format_text("%d px brush", size),
            "",
            "Set current brush to be " + width + " wide",
            [size](brush_tool& brush) { resize(brush, size); },
            {.checked = [size](brush_tool& brush) { return brush.brush_size() == size; },
             .icon = "tools/size_" + std::to_string(size)}};
}

}  // namespace

void add_brush_commands(quorin::command_table& table) {
    table.targets().provide<brush_tool>(quorin::route_level::application, current_brush);
    for (const int size : button_sizes) table.add({size_command(size)});
    table.add({
        {"tools.previous_brush", "Select Previous Brush", "Alt+3", "Make the brush one size smaller",
         [](brush_tool& brush) { resize(brush, size_before(brush.brush_size())); }},
        {"tools.next_brush", "Select Next Brush", "Alt+4", "Make the brush one size larger",
         [](brush_tool& brush) { resize(brush, size_after(brush.brush_size())); }},
        {"tools.brush_continuously",
         "Brush Continuously",
         "",
         "Leave no gaps in a stroke, however fast it is",
         [] { toolbox().brush_continuously = !toolbox().brush_continuously; },
         {.checked = [] { return toolbox().brush_continuously; }}},
    });
}

std::vector<std::string> brush_size_command_ids() {
    std::vector<std::string> ids;
    for (const int size : button_sizes) ids.push_back(size_command_id(size));
    return ids;
}

}  // namespace mesaform
