// Render with "Use OpenGL": the scanline renderer's geometry, random draws and all, drawn by OpenGL in the scene pane's
// context, which lights, fogs and hides it. It has no antialias and no cache, and counts polygons.
#pragma once

#include "render/scanline/scanline_renderer.h"

namespace mesaform {

scanline_result render_scanline_with_opengl(scene_pane& pane, scanline_render_settings& settings);

}  // namespace mesaform
