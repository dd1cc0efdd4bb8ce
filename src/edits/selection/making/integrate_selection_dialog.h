// Asks how a new area combines with the old selection.
#pragma once

#include "heightfield/masks/mask_map16.h"

namespace mesaform {

// Starts from the last answer, whichever command asked. Throws dialog_cancelled.
quorin::selection_mode ask_integrate_mode();

}  // namespace mesaform
