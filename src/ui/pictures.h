// The pictures that ship in the application folder, for dialogs, buttons and menus.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <string_view>

namespace quorin {

class pathspec;

// Reads an image file of any of the program's formats, or throws. The image formats install one at start-up; until then
// only what Qt reads can be loaded.
using picture_loader = std::function<QImage(const pathspec& file)>;

// Returns the loader that was in place.
picture_loader set_picture_loader(picture_loader loader);

// Throws when the file cannot be read.
QImage read_picture(const pathspec& file);
// The same, but on a screen that scales, its twin of twice the size, "<name>_2x.<extension>", where the build made one.
// That keeps its size on the screen through its device pixel ratio.
QImage read_picture(const pathspec& file, double device_pixel_ratio);

// A file of the folder; when it cannot be read, the folder's placeholder "_na.tga". Throws when that fails too.
QImage load_picture(std::string_view file_name, const pathspec& folder);
// The same, with the twin of twice the size on a screen that scales.
QImage load_picture(std::string_view file_name, const pathspec& folder, double device_pixel_ratio);

// icons/<name>.tga. Where its drawing ships beside it, that is used, since it stays sharp at any scale.
QPixmap load_icon(std::string_view name, double device_pixel_ratio = 1);
QIcon load_action_icon(std::string_view name);

}  // namespace quorin
