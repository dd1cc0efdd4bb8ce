/*
 * Installs a function that reads an image file, brings it to four bytes a pixel and returns it as
 * a QImage.
 */
#include "images/io/picture_loading.h"

#include <QImage>

#include "images/bitmaps/bitmap24.h"
#include "images/io/whole_bitmap_io.h"
#include "ui/pictures.h"

namespace quorin {

void install_picture_loader() {
    set_picture_loader([](const pathspec& file) {
        const auto picture = read_bitmap(image_input_ref(file));
        bitmap24a rgba;
        rgba.assign(*picture);
        const auto format = picture->has_alpha() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888;
        // A QImage made on given pixels does not own them, so it is copied before `rgba` goes.
        return QImage(rgba.pixels().data(), rgba.width(), rgba.height(), format).copy();
    });
}

}  // namespace quorin
