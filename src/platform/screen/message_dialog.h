// The presenter that shows the program's message and question boxes on the screen.
#pragma once

#include "foundation/errors/message_box.h"

class QDialog;
class QWidget;

namespace quorin {

// The owner for a new dialog or message box: the modal dialog in front, else the active window, else the program's
// main window while it shows, as at start-up when no window manager has activated it yet.
QWidget* front_window();

// The window manager may leave no window active once a dialog closes, and without one nobody activates a window;
// the one beneath takes the keys again.
void activate_window_beneath(const QDialog& dialog);

// Blocks until the user has answered.
answer show_message_dialog(const message& content);

}  // namespace quorin
