// The base of the codecs that keep an image in one file, and take and give it a row at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/archive/chunkfile.h"
#include "foundation/files/safe_save.h"
#include "images/io/image_dataset.h"

namespace quorin {

class file_image_dataset : public image_dataset {
protected:
    // Refuses to write an image with a side that the file could not state.
    explicit file_image_dataset(int longest_side) : longest_side_(longest_side) {}

    void open_for_reading() override { file.open(path, "rb"); }
    void close_after_reading() override { file.close(); }
    void open_for_writing() override;
    void close_after_writing() override;

    // Throws general_error unless both sides run from 1 to the longest.
    void check_size() const;

    // The row of a tile that is being written. Valid until the next call.
    std::span<const _RGBcolor> colors_of(const image_tile& tile);
    bool is_indexed() const { return layout == pixel_layout::indexed8 || layout == pixel_layout::grey8; }

    void set_grey_palette();
    void set_raster_coordsys();

    chunkfile file;  // which is also a plain file

private:
    int longest_side_;
    std::optional<safe_save> replacing_;  // the old file, until the new one is whole
    std::vector<_RGBcolor> colors_;
};

}  // namespace quorin
