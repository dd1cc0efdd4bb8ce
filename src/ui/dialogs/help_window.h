// The small window in which a dialog shows its page of the documentation.
#pragma once

#include <string>
#include <string_view>

#include "foundation/files/pathspec.h"

class QDialog;
class QWidget;

namespace quorin {

// The file of a page such as "howdoi.htm#cmdlog".
pathspec help_file(std::string_view page);

// Each owner has one help window, which stays usable beside it; without one, the page opens in the main window's. A
// missing page is reported.
void show_help(std::string_view page, QWidget* owner);
void close_help(QWidget* owner);

// A file of ours, such as a log, in the same window, for want of a program of the desktop's to open it.
void show_text_file(const pathspec& file, QWidget* owner);

// For a dialog that Qt builds, such as a file or color chooser: F1 and a Help button among its own show the page.
void add_help_button(QDialog& dialog, std::string page);

}  // namespace quorin
