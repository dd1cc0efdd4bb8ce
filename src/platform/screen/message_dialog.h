// The presenter that shows the program's message and question boxes on the screen.
#pragma once

#include "foundation/errors/message_box.h"

namespace quorin {

// Blocks until the user has answered.
answer show_message_dialog(const message& content);

}  // namespace quorin
