// One image file being read or written, by the protocol of foundation/datasets/dataset.h.
//
// To read, a codec overrides open_for_reading, read_info (which sets the size, `layout`, and what else the file has)
// and fetch_tile. To write, it overrides open_for_writing, write_info, store_tile and close_after_writing. Unless it
// walks them otherwise, its tiles are the rows of the window, from the top. After a failure it is destroyed without
// close().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/color/color.h"
#include "foundation/color/pixel_layout.h"
#include "foundation/datasets/tiled_dataset.h"
#include "foundation/files/pathspec.h"
#include "images/bitmaps/channel_masks.h"
#include "images/io/channel_mapping.h"
#include "images/io/image_tile.h"
#include "images/io/image_write_params.h"

namespace quorin {

class bitmap_provider;
class heightfield_coordsys;
struct image_format_info;

class image_dataset : public tiled_dataset<image_tile, bitmap_provider> {
public:
    static constexpr std::size_t palette_size = 256;

    image_dataset();
    ~image_dataset() override;

    void set_next_tile_extent(image_tile& tile) override;
    void write_next_tile(image_tile& tile) override;

    // Throws invalid_argument when the dataset has none of this class.
    template <class Params = image_write_params>
    const Params& write_params() const {
        const auto* own = dynamic_cast<const Params*>(params());
        if (!own) throw invalid_argument();
        return *own;
    }

    // Null when there is none. A system that is set takes its size from the dataset and loses its elevation mapping.
    const heightfield_coordsys* coordsys() const { return coordsys_.get(); }
    heightfield_coordsys* coordsys() { return coordsys_.get(); }
    void set_coordsys(std::unique_ptr<heightfield_coordsys> system);

    // For the layout packed_rgb. Throws invalid_argument when one is empty, two overlap, or they exceed 16 bits.
    void set_channel_masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
    const channel_masks& masks() const { return masks_; }

    // Of the file. A codec that widens pixels of 1, 2 or 4 bits to bytes overrides this.
    virtual int bits_per_pixel() const { return 8 * pixel_format_bytes(layout); }

    // Whether a write fills the tiles from the top row down, as the writer's rows are made.
    virtual bool writes_rows_from_top() const { return true; }

    // The colours of row `y` of one of this dataset's tiles, whatever its layout. They are not clamped.
    void decode_row(const image_tile& tile, int y, std::span<_RGBcolor> colors) const;

    const image_format_info* format = nullptr;
    pixel_layout layout = pixel_layout::rgb_f;
    bool has_alpha = false;
    // Colours without alpha may come as the bytes of rgb8, clamped as the file would clamp them: a large picture is
    // then made into bytes on the cores that make it, not on the thread that writes.
    bool takes_color_bytes = false;
    std::array<_RGBcolor, palette_size> palette{};
    std::array<float, palette_size> palette_alpha{};

    channel_mapping channels;
    channel_mapping_hook mapping_hook;  // may be empty
    bool mapping_used = false;

protected:
    // Writes a filled tile.
    virtual void store_tile(const image_tile&) { throw function_not_supported(); }

    // For a codec that can't tell what its channels mean. Without a hook, the first is taken as grey.
    void map_channels(int channel_count);

private:
    std::unique_ptr<heightfield_coordsys> coordsys_;
    channel_masks masks_;
};

}  // namespace quorin
