/*
 * Pairs each built-in tool's id with a function that creates the tool, and hands out the pairs as
 * a read-only view. Nothing is constructed here: a caller walks the span and calls `make` on the
 * entries it wants, and then owns the result. Tools whose classes are visible through their
 * headers go through a small template, while the others supply a factory function from their own
 * source file.
 */
#include "tools/builtin_tools.h"

#include "tools/brushes/brush_tools.h"
#include "tools/selection/selection_tools.h"
#include "tools/shapes/shape_tools.h"
#include "tools/view_tools/camera_tool.h"
#include "tools/view_tools/light_tool.h"
#include "tools/view_tools/marker_tool.h"
#include "tools/view_tools/pan_tool.h"
#include "tools/view_tools/sampler_tool.h"
#include "tools/view_tools/texture_placer.h"
#include "tools/view_tools/water_tool.h"
#include "tools/view_tools/zoom_tool.h"

namespace mesaform {
namespace {

// Gives a default-constructible tool class the plain function signature that builtin_tool::make
// stores, with the result already converted to a pointer to the base.
template <class Tool>
std::unique_ptr<tool> make() {
    return std::make_unique<Tool>();
}

// A tool that is listed here gets its command, and so its button, from tool_commands.cpp.
// clang-format off
constexpr builtin_tool listed[] = {
    {tool_id::camera, make<camera_tool>},
    {tool_id::light, make<light_tool>},
    {tool_id::zoom, make<zoom_tool>},
    {tool_id::pan, make<pan_tool>},
    {tool_id::sampler, make<sampler_tool>},
    {tool_id::select_rectangle, make_rectangle_selection_tool},
    {tool_id::select_ellipse, make_ellipse_selection_tool},
    {tool_id::select_arbitrary, make_lasso_selection_tool},
    {tool_id::select_polygon, make_polygon_selection_tool},
    {tool_id::magic_wand, make_magic_wand_tool},
    {tool_id::texture_wand, make_texture_wand_tool},
    {tool_id::selection_brush, make_selection_brush_tool},
    {tool_id::selection_marquee, make_marquee_mover_tool},
    {tool_id::text, make_text_tool},
    {tool_id::line, make_line_tool},
    {tool_id::rectangle, make_rectangle_shape_tool},
    {tool_id::ellipse, make_ellipse_shape_tool},
    {tool_id::water, make<water_tool>},
    {tool_id::dig, make_dig_tool},
    {tool_id::raise, make_raise_tool},
    {tool_id::tween, make_tween_tool},
    {tool_id::crater, make_crater_tool},
    {tool_id::flatten, make_flatten_tool},
    {tool_id::blur, make_blur_tool},
    {tool_id::smudge, make_smudge_tool},
    {tool_id::clone, make_clone_tool},
    {tool_id::ramp, make_ramp_tool},
    {tool_id::marker, make<marker_tool>},
    {tool_id::texture_placer, make<tx_placer_tool>},
};
// clang-format on

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for as long as the
// program runs.
std::span<const builtin_tool> builtin_tools() {
    return listed;
}

}  // namespace mesaform
