/*
 * Serves colours from a private copy of the scene image, whose pixels are three bytes in the order
 * blue, green, red. Single pixels and row spans alike go through row_start, which remembers the
 * last row's address so that reading along a row looks it up once.
 */
#include "views/scene/scene_bitmap_provider.h"

#include "views/scene/scene_pane.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr float byte_scale = 0.003921569f;  // 1 / 255

}  // namespace

scene_bitmap_provider::scene_bitmap_provider(scene_pane& pane) : pane_(pane) {
    prepare();
}

void scene_bitmap_provider::prepare() {
    image_.assign(pane_.scene_dib());
    // The remembered address points into the previous copy, so it must be forgotten whenever the
    // image is assigned again.
    cached_row_ = -1;
    cached_row_start_ = nullptr;
}

int_size scene_bitmap_provider::get_size() {
    return image_.size();
}

const std::uint8_t* scene_bitmap_provider::row_start(int y) {
    if (y != cached_row_) {
        cached_row_ = y;
        cached_row_start_ = image_.picture_row(y);
    }
    return cached_row_start_;
}

_RGBcolor scene_bitmap_provider::get_rgb(int x, int y) {
    const std::uint8_t* pixel = row_start(y) + std::ptrdiff_t{3} * x;
    return {pixel[2] * byte_scale, pixel[1] * byte_scale, pixel[0] * byte_scale};
}

// The span's length sets how many pixels are read; the caller keeps x plus that length within the
// row.
void scene_bitmap_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    const std::uint8_t* pixel = row_start(y) + std::ptrdiff_t{3} * x;
    for (_RGBcolor& color : colors) {
        color = {pixel[2] * byte_scale, pixel[1] * byte_scale, pixel[0] * byte_scale};
        pixel += 3;
    }
}

void scene_bitmap_provider::get_color_row(int x, int y, std::span<packed_color> colors) {
    const std::uint8_t* pixel = row_start(y) + std::ptrdiff_t{3} * x;
    for (packed_color& color : colors) {
        color = {pixel[2], pixel[1], pixel[0]};
        pixel += 3;
    }
}

}  // namespace mesaform
