// The small window in which a dialog shows its page of the documentation.
#pragma once

#include <string_view>

#include "foundation/files/pathspec.h"

class QWidget;

namespace quorin {

// The file of a page such as "howdoi.htm#cmdlog".
pathspec help_file(std::string_view page);

// Each owner has one help window, which stays usable beside it. A missing page is reported.
void show_help(std::string_view page, QWidget* owner);
void close_help(QWidget* owner);

}  // namespace quorin
