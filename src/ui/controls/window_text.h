// Reading and changing the text of any window: what a label, a button or a box shows, or else its title.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace quorin {

std::string window_text(const QWidget& window);

void replace_in_window_text(QWidget& window, std::string_view pattern, std::string_view replacement);

// Blank lines at either end do not count, but an empty text is one line.
unsigned count_text_lines(const QWidget& window);

// An item goes by its name on the form. A missing one is left alone, or reads as 0.
void replace_in_item_text(QWidget& dialog, std::string_view item, std::string_view pattern,
                          std::string_view replacement);
double read_item_double(const QWidget& dialog, std::string_view item);

}  // namespace quorin
