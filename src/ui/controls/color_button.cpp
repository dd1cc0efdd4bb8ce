/*
 * Keeps a colour, paints it as a swatch on a push button, and opens a colour dialog on a click.
 * The stored colour may lie outside the range a screen can show, so painting and the dialog work
 * on a clamped copy. As a form field, the button hands its colour to and from the form's variable,
 * and `on_click` tells the field of a change.
 */
#include "ui/controls/color_button.h"

#include <QColorDialog>
#include <QPainter>

#include "platform/screen/dib_image.h"
#include "ui/dialogs/help_window.h"
#include "ui/exception_relay.h"
#include "ui/forms/dialog_form.h"

namespace quorin {
namespace {

constexpr int swatch_margin = 5;

}  // namespace

color_button::color_button(QWidget* parent) : QPushButton(parent) {
    // Inside a QDialog, push buttons are auto-default, and Enter could then open the colour
    // dialog.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, relayed([this] {
                choose_color();
                if (on_click) on_click();
            }));
}

void color_button::set_color(const _RGBcolor& color) {
    color_ = color;
    update();
}

QSize color_button::sizeHint() const {
    const int height = QPushButton::sizeHint().height();
    return {2 * height, height};
}

QColor color_button::shown_color() const {
    _RGBcolor shown = color_;
    shown.clamp();
    return to_qcolor(shown.to_colorref());
}

void color_button::choose_color() {
    QColorDialog dialog(this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle("Color");
    dialog.setCurrentColor(shown_color());
    add_help_button(dialog, "dialogs/color.htm");
    if (exec_relaying(dialog) == QDialog::Accepted) {
        // Accepting stores the packed colour even if the user picked nothing new, so a value
        // beyond the range is lost; cancelling keeps it.
        set_color(_RGBcolor::from_colorref(to_packed_color(dialog.selectedColor())));
    }
}

void color_button::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    const QRect frame = rect() - (QMargins() + swatch_margin);
    QPainter painter(this);
    // The swatch has a one pixel border: this fills the whole frame, and the next fill leaves its
    // outermost pixels.
    painter.fillRect(frame, isEnabled() ? palette().dark() : palette().mid());
    painter.fillRect(frame.adjusted(1, 1, -1, -1), isEnabled() ? shown_color() : palette().button().color());
}

widget_item& add_color(dialog_form& form, std::string_view label, _RGBcolor& variable) {
    auto* button = new color_button;
    widget_item& field = form.add_widget(label, button);
    // The button keeps a reference to the field, which must therefore stay in place while clicks
    // can arrive.
    button->on_click = [&field] { field.changed(); };
    return field.exchanges(
        variable, [button](const _RGBcolor& color) { button->set_color(color); }, [button] { return button->color(); });
}

color_button& color_button_of(const widget_item& field) {
    // A field with another kind of control makes the cast throw `std::bad_cast`.
    return dynamic_cast<color_button&>(*field.control());
}

}  // namespace quorin
