// The words for heightfield settings in the texts that the user reads.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// Both throw enum_error for an index that has no name.
const char* lighting_quality_name(int index);
const char* wireframe_style_name(int index);

// Appends a line such as "label 1,234.5 px".
void append_px_line(std::string& text, std::string_view label, double value);

}  // namespace quorin
