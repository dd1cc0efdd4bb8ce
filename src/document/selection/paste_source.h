// Georeferenced elevations that are to be pasted, as far as the selection needs to know them. The clipboard's dataset
// is one.
#pragma once

#include <span>

#include "foundation/geometry/int_rect.h"

namespace quorin {
class heightfield_coordsys;
}

namespace mesaform {

class paste_source {
public:
    virtual ~paste_source() = default;

    virtual quorin::int_size paste_size() const = 0;

    // Other threads clone it, and ask its raster_size_source.
    virtual const quorin::heightfield_coordsys& paste_coordsys() const = 0;

    // A whole row: raw elevations, and alphas from 0 (nothing there) to 1. Called on the pasting thread only.
    virtual void read_paste_row(int row, std::span<float> elevations, std::span<float> alphas) const = 0;
};

}  // namespace mesaform
