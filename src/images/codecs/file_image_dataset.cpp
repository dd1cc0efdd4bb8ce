/*
 * Brackets the writing of an image between a checked start and a commit that puts the new file in
 * place of the old, and gives the codecs their common helpers for rows, palettes and coordinates.
 */
#include "images/codecs/file_image_dataset.h"

#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {

void file_image_dataset::open_for_writing() {
    // Both checks come before the replacement begins, so that a refused size or option leaves the
    // old file as it was.
    check_size();
    if (!write_params().is_valid()) throw invalid_argument();
    replacing_.emplace(file, path);
}

void file_image_dataset::close_after_writing() {
    replacing_->commit();
    replacing_.reset();
}

void file_image_dataset::check_size() const {
    if (width < 1 || breadth < 1 || width > longest_side_ || breadth > longest_side_) {
        throw general_error("unsupported image dimensions");
    }
}

std::span<const _RGBcolor> file_image_dataset::colors_of(const image_tile& tile) {
    colors_.resize(tile.rect.width());
    // Only the top row of the tile is decoded, so a tile to be written must be one row high.
    decode_row(tile, tile.rect.top, colors_);
    return colors_;
}

void file_image_dataset::set_grey_palette() {
    // level must be a byte, since the type of the sample tells sample_to_level its scale.
    for (std::uint8_t level = 0; _RGBcolor & entry : palette) entry = grey_color(sample_to_level(level++));
}

void file_image_dataset::set_raster_coordsys() {
    set_coordsys(heightfield_coordsys::create(coordsys_kind::raster));
}

}  // namespace quorin
