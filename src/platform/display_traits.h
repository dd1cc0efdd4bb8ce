// The description of the screen for the start-up log; see also foundation/system/system_description.h.
#pragma once

#include <string>

namespace quorin {

// Such as "Depth = 24 bpp; Size = 1920 x 1080 pixels". Empty if there is no screen.
std::string display_traits();

}  // namespace quorin
