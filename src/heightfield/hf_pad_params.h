// How a heightfield is set into a larger one.
#pragma once

namespace quorin {

struct hf_pad_params {
    int width = 0;  // of the new grid
    int breadth = 0;
    int column_offset = 0;  // where the old grid's first post goes
    int row_offset = 0;
    float fill_value = 0;  // for the posts around it

    friend bool operator==(const hf_pad_params&, const hf_pad_params&) = default;
};

}  // namespace quorin
