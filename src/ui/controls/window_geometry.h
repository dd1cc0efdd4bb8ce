// Measuring texts and fitting windows, for the few places that a layout does not reach.
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

class QWidget;

namespace quorin {

// The font for small texts: Tahoma, or what the system puts in its place, 11 pixels high.
QFont tahoma8_font();
bool font_exists(std::string_view face);

int text_width(const QString& text, const QFont& font = tahoma8_font());

// Keeps the first three characters and the end, and lets the middle give way to "..." until the text fits the window.
QString abbreviate_text(const QString& text, const QWidget& window);

enum class placement { absolute, relative };

void move_control(QWidget& window, int x, int y, placement how);
void resize_control(QWidget& window, int width, int height, placement how);

}  // namespace quorin
