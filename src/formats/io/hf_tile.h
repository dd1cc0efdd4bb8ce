// A rectangle of heightfield samples. Those that are read have their dataset's sample type; those to be written are
// doubles.
#pragma once

#include <span>

#include "foundation/datasets/raster_tile.h"

namespace quorin {

class hf_tile : public raster_tile {
public:
    // `Sample` must have bytes_per_sample bytes. `y` is a row of the dataset.
    template <class Sample>
    std::span<Sample> samples() {
        return {reinterpret_cast<Sample*>(bytes().data()), bytes().size() / sizeof(Sample)};
    }
    template <class Sample>
    std::span<Sample> row_samples(int y) {
        return {reinterpret_cast<Sample*>(row(y).data()), row_size() / sizeof(Sample)};
    }
};

}  // namespace quorin
