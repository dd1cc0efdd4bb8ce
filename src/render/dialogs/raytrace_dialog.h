// "Raytrace Scene": the shaders of each object with their masks, the sky, the projection, the normals, texture
// filtering and supersampling, tone mapping, gamma and shadows. In colorizer mode only what Colorize can change is
// enabled.
#pragma once

#include "settings/rendering/raytracer_settings.h"

namespace mesaform {

// Edits the settings, a copy of the document's, which keep every change of shader as it is made. Throws
// dialog_cancelled.
void run_raytrace_dialog(raytracer_settings& settings, bool colorizer_mode);

}  // namespace mesaform
