// The measures and layouts that make all forms look alike.
#pragma once

class QBoxLayout;
class QFormLayout;
class QWidget;

namespace quorin {

int width_of_characters(const QWidget& widget, int count);

// Whether it can use more room than it asks for.
bool is_wide(const QWidget& widget);
bool is_tall(const QWidget& widget);

// Both are without margins.
QFormLayout* new_column_layout();
QBoxLayout* new_line_layout();

// Adds to a line, which keeps its contents to the left unless one of them can use the room.
void append_to_line(QBoxLayout& line, QWidget* widget);

}  // namespace quorin
