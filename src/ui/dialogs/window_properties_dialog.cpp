#include "ui/dialogs/window_properties_dialog.h"

#include <QPlainTextEdit>

#include "ui/controls/window_geometry.h"
#include "ui/ui_text.h"

namespace mesaform {

window_properties_dialog::window_properties_dialog(std::string_view report)
    : CRuggedDialog("Properties for Active Window", "dialogs/properties.htm") {
    constexpr double first_column_characters = 37.5;

    auto* box = new QPlainTextEdit(quorin::to_qt(report));
    box->setReadOnly(true);
    box->setFont(quorin::tahoma8_font());
    box->setTabStopDistance(first_column_characters * QFontMetricsF(box->font()).horizontalAdvance('0'));
    box->setMinimumSize(540, 340);
    form().add_widget("", box).named("Report");
    remove_cancel_button();
}

}  // namespace mesaform
