// The line of text at the bottom of the main window. Without a window the text is only remembered.
#pragma once

#include <string>
#include <string_view>

class QStatusBar;

namespace mesaform {

// The main window calls this once. A bar that is destroyed is forgotten.
void set_message_bar(QStatusBar* bar);
QStatusBar* message_bar();

// Shows the text at once. An empty one, or one that begins with "_", shows "Ready".
void set_status_text(std::string_view text);
const std::string& status_text();

}  // namespace mesaform
