// A path together with how it is painted. Its operations are in path_drawing.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/color/color.h"
#include "scene/paths/bezier_path.h"

namespace quorin {

struct path_paint {
    _RGBcolor fill_color{0.75f, 0.75f, 0.75f};
    _RGBcolor stroke_color;
    float stroke_width = 1;  // in posts
    bool filled = false;
    bool stroked = false;
    bool outline_only = true;  // drawn with whatever pen the context has, and none of the above
};

class bezier_shape : public bezier_path {
public:
    path_paint paint;
    std::string note;
    std::array<std::int32_t, 2> user_values{};  // for whoever holds the shape

    // With its handles, when any anchor is marked.
    void draw(drawing_context& dc, const path_view& view) const;
};

}  // namespace quorin
