// The list of the program's own tools.
#pragma once

#include <memory>
#include <span>

#include "views/input/pointer_tool.h"

namespace mesaform {

class tool;

struct builtin_tool {
    tool_id id;
    std::unique_ptr<tool> (*make)();
};

std::span<const builtin_tool> builtin_tools();

}  // namespace mesaform
