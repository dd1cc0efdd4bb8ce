// Asks what the numbers of a heightfield pasted as text stand for: one of them, and the elevation that it becomes.
#pragma once

#include "georef/measures/elev_measure.h"

namespace mesaform {

// Both are changed only on OK; Cancel throws dialog_cancelled. `elevation` keeps its binding to a mapping.
void ask_text_elevation_mapping(double& text_elevation, elev_measure& elevation);

}  // namespace mesaform
