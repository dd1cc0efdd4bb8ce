// A picture whose colours come from a function.
#pragma once

#include <functional>
#include <utility>

#include "images/bitmaps/bitmap_provider.h"

namespace quorin {

// Serves a picture without storing pixels: each get_rgb() calls the given function afresh.
struct painted : bitmap_provider {
    painted(int_size extent, std::function<_RGBcolor(int, int)> color) : size(extent), color_at(std::move(color)) {}

    int_size get_size() override { return size; }
    _RGBcolor get_rgb(int x, int y) override { return color_at(x, y); }
    bool has_alpha() override { return translucent; }
    // Alpha ignores the function and alternates by column, 1 and 0.2; has_alpha() announces it
    // only once translucent is set.
    float get_alpha(int x, int) override { return x % 2 ? 0.2f : 1.0f; }

    int_size size;
    std::function<_RGBcolor(int, int)> color_at;
    bool translucent = false;
};

}  // namespace quorin
