// A small picture that stands centred on a point of the map.
#pragma once

#include <QImage>
#include <string_view>

#include "foundation/drawing/drawing_context.h"
#include "foundation/files/folders.h"
#include "ui/picture_drawing.h"
#include "ui/pictures.h"

namespace mesaform {

// Loads its picture once, when constructed, and draws it with its middle on the given point by
// stepping back half_size().
class map_glyph {
public:
    explicit map_glyph(std::string_view file_name) : picture_(quorin::load_picture(file_name, quorin::app_folder())) {}

    // Halves round down: a picture 16 wide starts 8 pixels left of the centre and ends 7 right of
    // it.
    quorin::int_point half_size() const { return {picture_.width() / 2, picture_.height() / 2}; }
    quorin::int_size size() const { return {picture_.width(), picture_.height()}; }

    void draw(quorin::drawing_context& dc, quorin::int_point centre) const {
        quorin::draw_image_map(dc, centre - half_size(), picture_);
    }

private:
    QImage picture_;
};

}  // namespace mesaform
