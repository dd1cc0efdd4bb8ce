/*
 * Turns image files into Qt images, pixmaps and icons, with fallbacks for those that cannot be
 * read. Raster files go through the one-argument read_picture, which uses the installed loader, or
 * Qt when there is none, and turns a null image into an exception. load_picture answers that
 * exception with the placeholder, and load_icon answers a failure of the placeholder with an empty
 * pixmap. Vector drawings bypass the loader and are rendered by Qt.
 */
#include "ui/pictures.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <string>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/files/pathspec.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

picture_loader current_loader;

std::string icon_file(std::string_view name, const char* extension) {
    return "icons/" + std::string(name) + extension;
}

QPixmap render_drawing(const pathspec& file, double device_pixel_ratio) {
    QSvgRenderer drawing(to_qt(file.native()));
    // The size is in device pixels and the ratio is set only after painting: a 16 by 16 drawing at
    // ratio 2 is painted on 32 by 32 pixels and still shown as 16 by 16.
    QPixmap pixmap(drawing.defaultSize() * device_pixel_ratio);
    // A new pixmap has undefined contents, which would show wherever the drawing paints nothing.
    pixmap.fill(Qt::transparent);
    if (QPainter painter(&pixmap); painter.isActive()) drawing.render(&painter);
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    return pixmap;
}

// "<name>_2x.<extension>" beside the file.
pathspec sharper_twin(const pathspec& file) {
    const std::string& text = file.str();
    const std::size_t name = text.size() - file.file_name().size();
    std::size_t dot = text.rfind('.');
    // A dot before the file name belongs to a folder, so "a.b/icon" becomes "a.b/icon_2x".
    if (dot == std::string::npos || dot < name) dot = text.size();
    return text.substr(0, dot) + "_2x" + text.substr(dot);
}

}  // namespace

picture_loader set_picture_loader(picture_loader loader) {
    return std::exchange(current_loader, std::move(loader));
}

QImage read_picture(const pathspec& file) {
    QImage picture = current_loader ? current_loader(file) : QImage(to_qt(file.native()));
    if (picture.isNull()) throw cant_open_file(file.str());
    return picture;
}

QImage load_picture(std::string_view file_name, const pathspec& folder) {
    try {
        return read_picture(folder / file_name);
    } catch (...) {
        return read_picture(folder / "_na.tga");
    }
}

QImage read_picture(const pathspec& file, double device_pixel_ratio) {
    if (device_pixel_ratio > 1) {
        if (const pathspec twin = sharper_twin(file); twin.exists()) {
            QImage picture = read_picture(twin);
            // The ratio is the twin's own, not the screen's: a twin 64 pixels wide takes up 32
            // units even where the screen scales by 1.5.
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    return read_picture(file);
}

QImage load_picture(std::string_view file_name, const pathspec& folder, double device_pixel_ratio) {
    try {
        return read_picture(folder / file_name, device_pixel_ratio);
    } catch (...) {
        return read_picture(folder / "_na.tga");
    }
}

QPixmap load_icon(std::string_view name, double device_pixel_ratio) {
    const pathspec drawing = app_folder() / icon_file(name, ".svg");
    if (drawing.exists()) return render_drawing(drawing, device_pixel_ratio);
    try {
        return QPixmap::fromImage(load_picture(icon_file(name, ".tga"), app_folder()));
    } catch (const exception&) {
        return {};  // a dialog is still of use without its decoration
    }
}

QIcon load_action_icon(std::string_view name) {
    const pathspec drawing = app_folder() / icon_file(name, ".svg");
    return drawing.exists() ? QIcon(to_qt(drawing.native())) : QIcon(load_icon(name));
}

}  // namespace quorin
