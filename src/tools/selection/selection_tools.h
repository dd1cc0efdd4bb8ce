// The tools that select: by area, by outline, by brush and by wand, and the one that moves the outline.
#pragma once

#include <memory>

namespace mesaform {

class tool;

std::unique_ptr<tool> make_rectangle_selection_tool();
std::unique_ptr<tool> make_ellipse_selection_tool();
std::unique_ptr<tool> make_lasso_selection_tool();
std::unique_ptr<tool> make_polygon_selection_tool();
std::unique_ptr<tool> make_magic_wand_tool();
std::unique_ptr<tool> make_texture_wand_tool();
std::unique_ptr<tool> make_selection_brush_tool();
std::unique_ptr<tool> make_marquee_mover_tool();

}  // namespace mesaform
