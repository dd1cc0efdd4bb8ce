/*
 * Decodes rows of image tiles into colours, and keeps the state of a dataset that this and the
 * codecs rely on. decode_row picks a sample type and a colour model from the tile's layout; decode
 * then reads each pixel's samples as levels and lets the model make a colour of them. Indexed and
 * packed pixels go through the dataset's palette and masks instead, so those must be filled in
 * before rows are decoded. In a write, the same tile object goes round: it is stored once filled,
 * then moved to its next place.
 */
#include "images/io/image_dataset.h"

#include <algorithm>
#include <type_traits>

#include "foundation/color/color_models.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {
namespace {

using byte = std::uint8_t;
using word = std::uint16_t;

// Each makes a colour of a pixel's levels.

_RGBcolor from_grey(std::array<float, 1> grey) {
    return grey_color(grey[0]);
}

_RGBcolor from_rgb(std::array<float, 3> rgb) {
    return {rgb[0], rgb[1], rgb[2]};
}

_RGBcolor from_bgr(std::array<float, 3> bgr) {
    return {bgr[2], bgr[1], bgr[0]};
}

_RGBcolor from_cmyk(std::array<float, 4> cmyk) {
    return cmyk_to_rgb({cmyk});
}

_RGBcolor from_hsl(std::array<float, 3> hsl) {
    return hsl_to_rgb({hsl[0], hsl[1], hsl[2]});
}

// A full turn is the same hue as none, so 360 becomes 0 before the conversion. Other hues pass
// unchanged.
_RGBcolor from_hsv_in_degrees(std::array<float, 3> hsv) {
    return hsv_to_rgb({hsv[0] == 360 ? 0 : hsv[0], hsv[1], hsv[2]});
}

// The hue comes as a fraction of a turn: 0.5 becomes 180 degrees, and 1 becomes 360, which
// from_hsv_in_degrees folds to 0.
_RGBcolor from_hsv(std::array<float, 3> hsv) {
    return from_hsv_in_degrees({hsv[0] * 360, hsv[1], hsv[2]});
}

_RGBcolor from_ycbcr(std::array<float, 3> ycbcr) {
    return ycbcr_to_rgb(ycbcr[0], ycbcr[1], ycbcr[2]);
}

// Samples are read in one run, `Count` to a pixel, so with three of them pixel 2 starts at sample
// 6. The row must hold `Count` samples for every entry of `colors`, as the pointer is not checked
// against its end.
template <class Sample, std::size_t Count>
void decode(const image_tile& tile, int y, std::span<_RGBcolor> colors, _RGBcolor (*model)(std::array<float, Count>)) {
    const Sample* sample = tile.row_as<Sample>(y).data();
    for (_RGBcolor& color : colors) {
        std::array<float, Count> levels;
        for (float& level : levels) {
            // Floats are taken as they stand, so levels beyond 0..1 survive. Only integer samples
            // are scaled.
            if constexpr (std::is_floating_point_v<Sample>)
                level = *sample++;
            else
                level = sample_to_level(*sample++);
        }
        color = model(levels);
    }
}

}  // namespace

image_dataset::image_dataset() = default;
image_dataset::~image_dataset() = default;

void image_dataset::set_next_tile_extent(image_tile& tile) {
    tiled_dataset::set_next_tile_extent(tile);
    // The layout must be known before the first tile is placed. A tile that already has a buffer
    // keeps its layout, since the pixels in it were made for that one.
    if (!tile.has_buffer()) tile.set_layout(layout, has_alpha);
}

// The first call brings a tile without a buffer and only places it. Later calls store what the
// caller has filled in, and do so before the tile is given its next extent.
void image_dataset::write_next_tile(image_tile& tile) {
    if (tile.has_buffer()) store_tile(tile);
    set_next_tile_extent(tile);
}

void image_dataset::set_coordsys(std::unique_ptr<heightfield_coordsys> system) {
    coordsys_ = std::move(system);
    if (!coordsys_) return;
    coordsys_->raster_size_source = dataset_extent_callback(*this);
    coordsys_->enable_elevation_mapping(false);
}

void image_dataset::set_channel_masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Masks 0xF800, 0x07E0 and 0x001F share no bit and set 16 in all, so they pass. With 0x0FE0 as
    // the second, the first two share 0x0800 and the call throws, leaving the old masks in place.
    const bool overlap = (red & green) || (red & blue) || (green & blue);
    if (!red || !green || !blue || overlap || count_set_bits(red | green | blue) > 16) throw invalid_argument();
    masks_ = {{red}, {green}, {blue}};
}

void image_dataset::map_channels(int channel_count) {
    // The hook runs before the check, so the mapping it chooses is checked too. The alpha flag is
    // then taken from the final mapping.
    if (mapping_hook) mapping_hook(channels, channel_count);
    if (!channels.is_valid(channel_count)) throw invalid_argument();
    mapping_used = true;
    has_alpha = channels.has_alpha();
}

void image_dataset::decode_row(const image_tile& tile, int y, std::span<_RGBcolor> colors) const {
    // A longer span keeps its tail untouched: of 300 entries, a tile 256 wide fills the first 256.
    // A shorter one gets the leftmost pixels.
    colors = colors.first(std::min<std::size_t>(colors.size(), tile.rect.width()));
    switch (tile.layout()) {
        using enum pixel_layout;
        case grey_f: return decode<float>(tile, y, colors, from_grey);
        case grey8: return decode<byte>(tile, y, colors, from_grey);
        case grey16: return decode<word>(tile, y, colors, from_grey);
        case rgb_f: return decode<float>(tile, y, colors, from_rgb);
        case rgb8: return decode<byte>(tile, y, colors, from_rgb);
        case rgb16: return decode<word>(tile, y, colors, from_rgb);
        case bgr8: return decode<byte>(tile, y, colors, from_bgr);
        case cmyk_f: return decode<float>(tile, y, colors, from_cmyk);
        case cmyk8: return decode<byte>(tile, y, colors, from_cmyk);
        case cmyk16: return decode<word>(tile, y, colors, from_cmyk);
        case hsl_f: return decode<float>(tile, y, colors, from_hsl);
        case hsl8: return decode<byte>(tile, y, colors, from_hsl);
        case hsl16: return decode<word>(tile, y, colors, from_hsl);
        // Float hues are in degrees already, unlike those of the two integer layouts below.
        case hsv_f: return decode<float>(tile, y, colors, from_hsv_in_degrees);
        case hsv8: return decode<byte>(tile, y, colors, from_hsv);
        case hsv16: return decode<word>(tile, y, colors, from_hsv);
        case ycbcr_f: return decode<float>(tile, y, colors, from_ycbcr);
        case ycbcr8: return decode<byte>(tile, y, colors, from_ycbcr);
        case ycbcr16: return decode<word>(tile, y, colors, from_ycbcr);
        case indexed8:
            // An index is a byte and the palette has 256 entries, so no index can fall outside it.
            std::ranges::transform(tile.row(y).first(colors.size()), colors.begin(),
                                   [this](byte index) { return palette[index]; });
            return;
        case packed_rgb:
            std::ranges::transform(tile.row_as<word>(y).first(colors.size()), colors.begin(),
                                   [this](word packed) { return masks_.unpack(packed); });
            return;
        default: throw enum_error(static_cast<int>(tile.layout()));
    }
}

}  // namespace quorin
