// Works out what the bands of a GDAL file mean as an image, and reads tiles from them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "images/gdal/gdal_files.h"
#include "images/io/channel_mapping.h"

namespace quorin {

class image_dataset;
class image_tile;

class band_reader {
public:
    // Sets the image's layout, alpha flag and palette. For bands that do not say what they are, `map_channels` has to
    // fill in the image's channel mapping.
    band_reader(GDALDataset& file, image_dataset& image, const std::function<void()>& map_channels);

    // The pieces in which the file is best read. They begin at its top left corner.
    int_size tile_size() const;

    void read(image_tile& tile) const;

private:
    enum class alpha_source { band, palette, key_color };

    int find_band(GDALColorInterp meaning) const;
    bool is_unlabelled_cmyk() const;
    bool find_color_model();
    void follow_mapping(const channel_mapping& mapping);
    void use_space(color_space space);
    void use_palette(GDALRasterBand& band);
    void take_grey_key(GDALRasterBand& band);
    void take_rgb_key();
    void set_key(std::span<const double> samples);

    void read_colors(image_tile& tile) const;
    void read_alpha_band(image_tile& tile) const;
    void read_alpha(image_tile& tile) const;
    void forget_block_at(int_point place) const;

    GDALDataset& file_;
    image_dataset& image_;
    GDALDataType type_;
    std::vector<int> color_bands_;  // by component; 0 where there is none
    int alpha_band_ = 0;
    alpha_source alpha_source_ = alpha_source::band;
    std::vector<std::uint8_t> key_;  // the bytes of a transparent pixel
};

}  // namespace quorin
