// What the two status bars say about the place under the pointer.
#pragma once

#include <string_view>

#include "views/input/pointer_tool.h"

namespace mesaform {

class doc_state;

void report_pointer(std::string_view tool_name, const doc_state& state, const pointer_position& position,
                    bool map_is_magnified);

}  // namespace mesaform
