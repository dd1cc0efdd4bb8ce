// Asks the user what the channels of an image file are, when the file does not say.
#pragma once

#include "images/io/channel_mapping.h"

namespace quorin {

// The program's channel_mapping_hook. Throws user_cancelled_process, and changes nothing, unless the user confirms.
void ask_channel_mapping(channel_mapping& mapping, int channel_count);

}  // namespace quorin
