// Draws the program's pictures on a bitmap, blending by their alpha where they have one.
#pragma once

#include <string_view>

#include "foundation/geometry/int_rect.h"

class QImage;

namespace quorin {

class drawing_context;
class pathspec;

void draw_image_map(drawing_context& dc, int_point corner, const QImage& picture);

// A file of the folder, or its placeholder, as `load_picture` finds it.
void draw_image_file(drawing_context& dc, int_point corner, std::string_view file_name, const pathspec& folder);

// icons/<name>.tga of the application folder.
void load_icon_image(drawing_context& dc, int_point corner, std::string_view name);

}  // namespace quorin
