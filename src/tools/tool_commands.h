// The commands that choose a tool.
#pragma once

#include <optional>
#include <string_view>

#include "views/input/pointer_tool.h"

namespace quorin {
class command_table;
}

namespace mesaform {

// A "tool.…" command for each built-in tool, those that step from one to another, and the brushes' commands.
void add_tool_commands(quorin::command_table& table);

// The tool of a toolbar button, if the command is one.
std::optional<tool_id> tool_index_for_command(std::string_view command_id);

// After a paste, so that the piece can be dragged at once.
void switch_to_rect_selection(view& shown);

}  // namespace mesaform
