// Draws the program's pictures on a bitmap, blending by their alpha where they have one.
#pragma once

#include "foundation/geometry/int_rect.h"

class QImage;

namespace quorin {

class drawing_context;

void draw_image_map(drawing_context& dc, int_point corner, const QImage& picture);

}  // namespace quorin
