// A button that is nothing but a picture. It does not show that it is pressed.
#pragma once

#include <QAbstractButton>

#include "foundation/drawing/dib.h"

namespace quorin {

class bitmap_button : public QAbstractButton {
public:
    explicit bitmap_button(QWidget* parent = nullptr);

    // The button takes the picture's size.
    void set_image(dib image);

    QSize sizeHint() const override { return {image_.width(), image_.height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    dib image_;
};

}  // namespace quorin
