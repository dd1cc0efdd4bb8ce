// The footprint of a round brush: a square map of how strongly each cell under the brush is affected.
#pragma once

#include <cstdint>
#include <vector>

#include "heightfield/masks/intensity_map.h"

namespace quorin {

// How the strength falls from the centre to the edge. The numbers are stored; any other counts as hard.
enum class brush_falloff { cosine = 0, linear = 1, hard = 2 };

template <class Map>
class basic_brush_mask : public Map {
public:
    // All cells are empty afterwards. A side of 0 leaves the mask without a buffer.
    void set_size(int side) { this->allocate(side, side); }

    int side() const { return this->width(); }
    int half() const { return side() / 2; }

    // May be called again, with another falloff. Throws range_error for a mask without a buffer.
    virtual void build_round_footprint(brush_falloff falloff);
};

extern template class basic_brush_mask<intensity_map8>;
extern template class basic_brush_mask<intensity_map32>;

class brush_mask : public basic_brush_mask<intensity_map8> {};

class brush_mask_float : public basic_brush_mask<intensity_map32> {
public:
    void build_round_footprint(brush_falloff falloff) override;

    // The non-zero cells of a row of the built footprint, by which a stamp skips the corners.
    int row_start(int y) const { return runs_[y].start; }
    int row_length(int y) const { return runs_[y].length; }

private:
    struct row_run {
        int start = 0;
        int length = 0;
    };

    std::vector<row_run> runs_;
};

}  // namespace quorin
