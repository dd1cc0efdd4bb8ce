/*
 * Allocates and frees the cells that the header's store and fetch index into, and tests one cell
 * for a given kind.
 */
#include "views/scene/raytracer_hitmap.h"

namespace mesaform {

void raytracer_hitmap::resize(int width, int height) {
    if (!cells_.empty() && width == width_ && height == height_) return;
    // The old cells go before the new ones are allocated, so the two never coexist.
    cells_ = {};
    cells_ = quorin::tracked_array<hitmap_cell>(static_cast<std::size_t>(width) * height, "Raytracer hitmap",
                                                quorin::uninitialised);
    width_ = width;
    height_ = height;
}

bool raytracer_hitmap::kind_is(int x, int y, std::uint8_t kind) const {
    return contains(x, y) && cells_[index(x, y)].kind == kind;
}

void raytracer_hitmap::invalidate() {
    valid_ = false;
    cells_ = {};
}

}  // namespace mesaform
