// The tools that draw shapes and text into the heightfield.
#pragma once

#include <memory>

namespace mesaform {

class tool;

std::unique_ptr<tool> make_line_tool();
std::unique_ptr<tool> make_rectangle_shape_tool();
std::unique_ptr<tool> make_ellipse_shape_tool();
std::unique_ptr<tool> make_text_tool();

}  // namespace mesaform
