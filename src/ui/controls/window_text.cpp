#include "ui/controls/window_text.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

const char* text_property(const QWidget& window) {
    for (const char* name : {"text", "plainText", "currentText", "title"}) {
        if (window.metaObject()->indexOfProperty(name) >= 0) return name;
    }
    return "windowTitle";
}

}  // namespace

std::string window_text(const QWidget& window) {
    return window.property(text_property(window)).toString().toStdString();
}

void replace_in_window_text(QWidget& window, std::string_view pattern, std::string_view replacement) {
    window.setProperty(text_property(window), to_qt(replace_all(window_text(window), pattern, replacement)));
}

unsigned count_text_lines(const QWidget& window) {
    return 1 + static_cast<unsigned>(std::ranges::count(trim(window_text(window)), '\n'));
}

void replace_in_item_text(QWidget& dialog, std::string_view item, std::string_view pattern,
                          std::string_view replacement) {
    if (auto* control = dialog.findChild<QWidget*>(to_qt(item))) replace_in_window_text(*control, pattern, replacement);
}

double read_item_double(const QWidget& dialog, std::string_view item) {
    const auto* control = dialog.findChild<QWidget*>(to_qt(item));
    return control ? parse_double(window_text(*control)) : 0;
}

}  // namespace quorin
