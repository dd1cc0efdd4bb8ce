// Handing a file or address to the desktop, and keeping stray clicks from the windows below a closed dialog.
#pragma once

class QWidget;

namespace mesaform::sdk {

// Opens `file` with the program that the desktop gives it, or, when `file` is null or empty, `parameters` as the
// file. Other parameters are not passed on: the desktop opens documents and addresses, and runs nothing it is given.
// Answers whether the desktop took it.
bool shell_open(const char* parameters, QWidget* window, const char* file);

// Drops the mouse input that is still on its way, so that the double click which closed a file dialog does not reach
// the window below it.
void pump_mouse_messages();

}  // namespace mesaform::sdk
