// A button that shows a colour, and lets the user choose another with a click.
#pragma once

#include <QPushButton>
#include <functional>
#include <string_view>

#include "foundation/color/color.h"

namespace quorin {

class dialog_form;
class widget_item;

class color_button : public QPushButton {
public:
    explicit color_button(QWidget* parent = nullptr);

    const _RGBcolor& color() const { return color_; }
    void set_color(const _RGBcolor& color);

    // After the colour dialog has closed, whether or not it changed anything.
    std::function<void()> on_click;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor shown_color() const;
    void choose_color();

    _RGBcolor color_;
};

// Such a button as a field of a form. A click counts as a change.
widget_item& add_color(dialog_form& form, std::string_view label, _RGBcolor& variable);

// The button of a field that `add_color` made.
color_button& color_button_of(const widget_item& field);

}  // namespace quorin
