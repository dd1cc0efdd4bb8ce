// The description of the screen for the start-up log; see also foundation/system/system_description.h.
#pragma once

#include <string>

namespace quorin {

// Such as "Depth = 24 bpp; Size = 1920 x 1080 pixels". Empty if there is no screen.
std::string display_traits();

// Whether it has at least 16 bits a pixel. Throws general_error if there is no screen.
bool display_is_adequate();

}  // namespace quorin
