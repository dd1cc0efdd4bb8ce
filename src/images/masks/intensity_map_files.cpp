/*
 * Moves intensity maps between memory and image files, using the general dataset code for both
 * directions. Loading opens a dataset, fits the map and the window to each other, and combines
 * decoded rows with the map one at a time. Saving wraps the map in a provider and feeds it to the
 * dataset as float greys.
 */
#include "images/masks/intensity_map_files.h"

#include <algorithm>
#include <vector>

#include "images/bitmaps/pixel_levels.h"
#include "images/io/dataset_transfer.h"
#include "images/io/image_dataset.h"
#include "images/io/whole_bitmap_io.h"
#include "images/masks/intensity_provider.h"

namespace quorin {
namespace {

// Combines the rows of a dataset's tiles with a map.
class row_loader {
public:
    row_loader(intensity_map& map, const image_dataset& source, selection_mode mode)
        : map_(map), source_(source), mode_(mode) {}

    // The two buffers are reused from row to row. The map's old values are fetched only when the
    // mode combines with them; replacing overwrites all of them.
    void operator()(const image_tile& tile, int y) {
        colors_.resize(tile.rect.width());
        values_.resize(colors_.size());
        source_.decode_row(tile, y, colors_);
        if (mode_ != selection_mode::replace) map_.get_row(y, tile.rect.left, values_);
        for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = combined(values_[i], intensity_of(colors_[i]));
        map_.set_row(y, tile.rect.left, values_);
    }

private:
    // A grey is its own luminance, to the last bit.
    static float intensity_of(const _RGBcolor& color) {
        return color.r == color.g && color.g == color.b ? color.r : static_cast<float>(luminance(color));
    }

    // With an old value of 0.3 and an intensity of 0.8, adding gives 0.8 and subtracting gives
    // min(0.3, 0.2) = 0.2.
    float combined(float old, float intensity) const {
        if (mode_ == selection_mode::replace) return intensity;
        return mode_ == selection_mode::add ? std::max(old, intensity) : std::min(old, 1 - intensity);
    }

    intensity_map& map_;
    const image_dataset& source_;
    selection_mode mode_;
    std::vector<_RGBcolor> colors_;
    std::vector<float> values_;
};

void read_into(intensity_map& map, image_dataset& source, selection_mode mode, bool keep_size,
               progress_reporter* progress) {
    if (!keep_size) {
        map.allocate(source.width, source.breadth);
    } else if (mode == selection_mode::replace) {
        // Clears the cells that the image does not reach. Adding and subtracting leave such cells
        // as they were.
        map.fill(0);
    }
    // An image of 300 by 200 and a kept map of 256 by 256 share 256 by 200, so no row is written
    // outside the map.
    source.window = source.window.intersected(map.extents());
    if (map.is_valid()) read_tile_rows(source, progress, row_loader(map, source, mode));
    source.close();
}

void set_grey_palette(image_dataset& destination, int bits) {
    // For 4 bits the last index is 15, so entry 5 is a grey of 5/15; the ends are exactly 0 and 1.
    const int last = (1 << bits) - 1;
    for (int i = 0; i <= last; ++i)
        destination.palette[i] = grey_color(static_cast<float>(i) / static_cast<float>(last));
}

}  // namespace

void load(intensity_map& map, const io_ref& file, selection_mode mode, bool keep_size, progress_reporter* progress,
          const channel_mapping_hook& hook) {
    read_into(map, *whole_bitmap_io::create_reader(file).open_dataset(hook), mode, keep_size, progress);
}

std::unique_ptr<intensity_map> load_intensity_map(const io_ref& file, progress_reporter* progress,
                                                  const channel_mapping_hook& hook) {
    constexpr int deepest_map = 32;
    const auto source = whole_bitmap_io::create_reader(file).open_dataset(hook);
    // Deeper images are held to 32 bits: one of 96 bits a pixel asks for a map of 32.
    auto map = new_intensity_map(std::min(source->bits_per_pixel(), deepest_map));
    read_into(*map, *source, selection_mode::replace, false, progress);
    return map;
}

void save(const intensity_map& map, const io_ref& file, progress_reporter* progress) {
    if (!map.is_valid()) throw invalid_argument();
    whole_bitmap_io::create_writer(file).write_with([&](image_dataset& destination) {
        const auto* params = dynamic_cast<const image_write_params*>(destination.params());
        // This way of writing does not go through write_dataset, which would have filled the
        // palette, so it is set here before the dataset is fed.
        if (params && params->bpp >= 1 && params->bpp <= 8) set_grey_palette(destination, params->bpp);
        destination.layout = pixel_layout::grey_f;
        destination.has_alpha = false;

        // For a dataset written in one step make_provider is used whatever the map's depth, and it
        // throws for a map that is not of 16 bits.
        const bool needs_words = destination.written_whole || map.bits() == 16;
        const auto picture = needs_words ? make_provider(map) : std::make_unique<intensity_provider>(map);
        feed_dataset(destination, *picture, progress);
    });
}

}  // namespace quorin
