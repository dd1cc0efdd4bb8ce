// An image format that keeps its one picture in memory, for testing what stands above the codecs.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/files/diskfile.h"
#include "foundation/files/safe_save.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/io/image_dataset.h"
#include "images/io/image_formats.h"

namespace test {

// Rows lie from the top down with no padding between them, pixel_format_bytes(layout) bytes a
// cell. An empty alpha means that the picture has none; otherwise it holds one float a cell.
struct memory_image {
    quorin::int_size size;
    quorin::pixel_layout layout{};
    std::vector<std::uint8_t> bytes;
    std::vector<float> alpha;
    std::array<quorin::_RGBcolor, 256> palette{};
    std::shared_ptr<quorin::heightfield_coordsys> coordsys;
    int unknown_channels = 0;
};

// Every memory_dataset reads and writes this one picture, whatever its path or format id, so a
// write replaces what the next read finds, and nothing here clears it between tests.
inline memory_image stored_image;

struct memory_params : quorin::write_params_kind<memory_params> {
    memory_params() { bpp = 24; }
    std::string_view type_name() const override { return "memory_params"; }

    int quality = 75;
};

// Its tiles are two pixels wide and high, and less at the edges. Writing leaves a file and a side file, as a codec
// would.
class memory_dataset : public quorin::image_dataset {
public:
    void read_info() override {
        width = stored_image.size.width;
        breadth = stored_image.size.height;
        layout = stored_image.layout;
        has_alpha = !stored_image.alpha.empty();
        palette = stored_image.palette;
        set_channel_masks(0xF800, 0x07E0, 0x001F);
        if (stored_image.coordsys) set_coordsys(stored_image.coordsys->clone());
        if (stored_image.unknown_channels) map_channels(stored_image.unknown_channels);
    }

    void write_info() override {
        // Members not named here fall back to their defaults, so the georeference and the unknown
        // channels of an earlier picture do not survive a write.
        stored_image = {.size = size(), .layout = layout, .palette = palette};
        // store_tile copies into these buffers by index and never grows them, so they need their
        // full size before the first tile arrives.
        stored_image.bytes.resize(size().cell_count() * pixel_format_bytes(layout));
        stored_image.alpha.resize(has_alpha ? size().cell_count() : 0);
        if (coordsys()) stored_image.coordsys = coordsys()->clone();
    }

    // Edges are inclusive, and a tile without a buffer starts the walk at the top left. A 3 by 3
    // window gives x 0-1, y 0-1, then x 2, y 0-1, then x 0-1, y 2, then the single cell 2, 2.
    void set_next_tile_extent(quorin::image_tile& tile) override {
        quorin::int_point corner = window.top_left();
        if (tile.has_buffer() && tile.rect.right < window.right) corner = {tile.rect.right + 1, tile.rect.top};
        if (tile.has_buffer() && tile.rect.right == window.right) corner.y = tile.rect.bottom + 1;
        tile.rect = window.intersected({corner.x, corner.y, corner.x + 1, corner.y + 1});
        tile.set_layout(layout, has_alpha);
    }

    void fetch_tile(quorin::image_tile& tile) override {
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            // Index of the row's first cell in the whole picture: with width 3, row 1 and left 2
            // it is 5, which at three bytes a cell is byte 15.
            const int first = y * width + tile.rect.left;
            std::copy_n(&stored_image.bytes[first * tile.bytes_per_sample], tile.row_size(), tile.row(y).begin());
            if (has_alpha) std::copy_n(&stored_image.alpha[first], tile.rect.width(), tile.alpha_row(y).begin());
        }
    }

protected:
    void open_for_reading() override {}

    void open_for_writing() override {
        const quorin::pathspec& written = replacing_.emplace(path).path();
        // As GDAL's drivers do through their file system handler where the set's files have no names.
        for (const std::string& name : {written.str(), written.str() + ".side"})
            if (quorin::safe_save::set_file(name, true) < 0) quorin::diskfile(name, "wb").close();
    }

    void close_after_writing() override {
        // Only a write that gets this far is committed; when an exception ends it earlier,
        // replacing_ is destroyed with the dataset, uncommitted.
        replacing_->commit();
        replacing_.reset();
    }

    void store_tile(const quorin::image_tile& tile) override {
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            const int first = y * width + tile.rect.left;
            std::ranges::copy(tile.row(y), &stored_image.bytes[first * tile.bytes_per_sample]);
            if (has_alpha) std::ranges::copy(tile.alpha_row(y), &stored_image.alpha[first]);
        }
    }

private:
    std::optional<quorin::safe_save> replacing_;
};

using memory_format = quorin::codec_format<memory_dataset, memory_params>;

// Registers one more, under an id that no other format has.
inline quorin::data_format_id add_memory_format(quorin::image_format_info info = {}) {
    auto& registry = quorin::image_formats::instance();
    // The count grows with each format added, so two calls in one test give different ids. An id
    // or access mode set by the caller is overwritten.
    info.id = static_cast<quorin::data_format_id>(1000 + registry.all().size());
    info.access = quorin::access_mode::read_write;
    registry.add(std::make_unique<memory_format>(info));
    return info.id;
}

}  // namespace test
