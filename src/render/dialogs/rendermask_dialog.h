// "Rendering Mask Properties": where a render mask takes its weights from.
#pragma once

#include "settings/rendering/rendermask.h"

namespace mesaform {

// Changes the mask only on OK; throws dialog_cancelled otherwise.
void edit_rendermask(rendermask& mask);

}  // namespace mesaform
