#include "images/textures/mipmaps.h"

#include <cstddef>

#include "foundation/system/strips.h"
#include "images/bitmaps/bitmap24.h"

namespace quorin {
namespace {

// A level is averaged from the one this many places before it: rounding errors do not pile up, and no pixel is the
// mean of more than 64 by 64.
constexpr std::size_t source_distance = 6;

std::unique_ptr<bitmap> reduced(const bitmap& source, int side) {
    std::unique_ptr<bitmap> level;
    if (source.has_alpha())
        level = std::make_unique<bitmap24a>();
    else
        level = std::make_unique<bitmap24>();
    level->allocate(side, side);

    const int block = source.width() / side;
    const double step = block;
    const int_rect clip = int_rect::of_size(source.size());
    const auto reduce_row = [&](int y) {
        for (int x = 0; x < side; ++x)
            level->set_rgba(x, y, source.area_average({x * step, y * step, (x + 1) * step, (y + 1) * step}, clip));
    };
    for_each_row(int_rect::of_size(side, side), nullptr, reduce_row, 8 * block * block);
    return level;
}

}  // namespace

void mipmaps::build(const bitmap& source) {
    clear();
    try {
        for (int side = source.width() / 2; side > 0; side /= 2) {
            const std::size_t built = levels_.size();
            levels_.push_back(reduced(built < source_distance ? source : *levels_[built - source_distance], side));
        }
    } catch (...) {
        clear();
    }
}

}  // namespace quorin
