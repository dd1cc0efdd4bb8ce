// Paths in text files: read from PostScript-style vector drawings (*.ai, *.vec), and written in three forms
// (path_reader.cpp and path_writer.cpp).
#pragma once

#include <string_view>

#include "foundation/color/color.h"
#include "foundation/geometry/affine2d.h"

namespace quorin {

class bezier_path;
class bezier_shape;
class diskfile;

// Reads on to the end of the file's next path, with its paint and note. At the end of the drawing the answer is false,
// and the shape holds what was read so far. It keeps its colours and width until the file sets others.
bool read_vector_path(bezier_shape& shape, diskfile& file);

// What the "msl" form needs to make a shape list's polyline of a path.
struct polyline_options {
    _RGBcolor color;
    float height = 0;
    int samples_per_curve = 10;
};

// `format` is "ai", "svg" or "msl", in either case. Any other writes nothing, and so does an empty path.
void write_as_text(const bezier_path& path, diskfile& file, std::string_view format, const affine2d& transform = {},
                   const polyline_options& options = {});

}  // namespace quorin
