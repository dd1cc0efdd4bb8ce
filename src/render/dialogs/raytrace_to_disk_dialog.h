// "Raytrace Scene to Disk": the file, its size, a subsection, the options of the render and a small raytraced preview.
#pragma once

#include "settings/rendering/disk_render_settings.h"

namespace mesaform {

class view;

// Changes the settings only on OK; throws dialog_cancelled. The preview shows the view.
void run_raytrace_to_disk_dialog(disk_render_settings& settings, view& shown);

// A notice that counts down a minute, which the user can cancel. Returns whether it ran out.
bool confirm_shut_down();

}  // namespace mesaform
