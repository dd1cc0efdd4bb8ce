// The tools that sculpt: the brushes, Crater and Ramp.
#pragma once

#include <memory>

namespace quorin {
// Gives callers each sculpting tool as an owned pointer to its base class, so they need no header
// of a concrete tool; the last two functions take the command table that they add to.
class command_table;
}

namespace mesaform {

class tool;

std::unique_ptr<tool> make_dig_tool();
std::unique_ptr<tool> make_raise_tool();
std::unique_ptr<tool> make_tween_tool();
std::unique_ptr<tool> make_crater_tool();
std::unique_ptr<tool> make_flatten_tool();
std::unique_ptr<tool> make_blur_tool();
std::unique_ptr<tool> make_smudge_tool();
std::unique_ptr<tool> make_clone_tool();
std::unique_ptr<tool> make_ramp_tool();

void add_brush_limit_commands(quorin::command_table& table);
void add_brush_settings_commands(quorin::command_table& table);

}  // namespace mesaform
