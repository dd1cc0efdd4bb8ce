/*
 * Reads tiles of a GDAL dataset as interleaved color samples, with a separate float alpha from 0
 * for transparent to 1 for opaque. The constructor settles which bands hold which component, the
 * pixel layout and where alpha comes from, and records the layout, palette and has_alpha in the
 * image_dataset. Bands are recognised by their labels; where that fails, the map_channels callback
 * runs and the mapping in the dataset is followed. read then relies on those decisions for each
 * tile, taking alpha from a band, from the palette or by comparing pixels with a key color.
 */
#include "images/gdal/band_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/io/image_dataset.h"

namespace quorin {
namespace {

struct layouts_by_type {
    pixel_layout floats, bytes, words;
};

layouts_by_type layouts_of(color_space space) {
    using enum pixel_layout;
    switch (space) {
        case color_space::grayscale: return {grey_f, grey8, grey16};
        case color_space::rgb: return {rgb_f, rgb8, rgb16};
        // Plain CMY shares the four-component layouts. follow_mapping makes room for the fourth
        // component, which stays without a band and is read as zero.
        case color_space::cmy:
        case color_space::cmyk: return {cmyk_f, cmyk8, cmyk16};
        case color_space::hsl: return {hsl_f, hsl8, hsl16};
        case color_space::hsv: return {hsv_f, hsv8, hsv16};
        case color_space::ycbcr: return {ycbcr_f, ycbcr8, ycbcr16};
    }
    throw enum_error(static_cast<int>(space));
}

// A file has the first model whose first band it has. It must then have the other two; black is optional.
struct color_model {
    color_space space;
    std::array<GDALColorInterp, 3> bands;
};

constexpr color_model color_models[] = {
    {color_space::rgb, {GCI_RedBand, GCI_GreenBand, GCI_BlueBand}},
    {color_space::cmyk, {GCI_CyanBand, GCI_MagentaBand, GCI_YellowBand}},
    {color_space::hsl, {GCI_HueBand, GCI_SaturationBand, GCI_LightnessBand}},
    {color_space::ycbcr, {GCI_YCbCr_YBand, GCI_YCbCr_CbBand, GCI_YCbCr_CrBand}},
};

GDALRasterBand& first_band(GDALDataset& file) {
    if (file.GetRasterCount() == 0) throw general_error("image contains no raster data");
    // GDAL numbers bands from 1, which leaves 0 free to mean "no such band" throughout this class.
    return *file.GetRasterBand(1);
}

int_size block_size_of(GDALRasterBand& band) {
    int_size block;
    band.GetBlockSize(&block.width, &block.height);
    return block;
}

}  // namespace

// The type of the first band becomes the sample type for the colors. The callback must have filled
// image.channels by the time it returns, and what it throws ends the construction.
band_reader::band_reader(GDALDataset& file, image_dataset& image, const std::function<void()>& map_channels)
    : file_(file), image_(image), type_(first_band(file).GetRasterDataType()), alpha_band_(find_band(GCI_AlphaBand)) {
    image_.has_alpha = alpha_band_ != 0;
    if (find_color_model()) return;
    map_channels();
    follow_mapping(image_.channels);
}

int band_reader::find_band(GDALColorInterp meaning) const {
    for (GDALRasterBand* band : file_.GetBands()) {
        if (band->GetColorInterpretation() == meaning) return band->GetBand();
    }
    const bool is_ink = meaning >= GCI_CyanBand && meaning <= GCI_BlackBand;
    // Four unlabelled bands are taken in the order cyan, magenta, yellow, black, which is also the
    // order of GDAL's constants: magenta is one after cyan, so it gives band 2.
    return is_ink && is_unlabelled_cmyk() ? meaning - GCI_CyanBand + 1 : 0;
}

// A single labelled band, or one of another type, is enough to rule this guess out.
bool band_reader::is_unlabelled_cmyk() const {
    if (file_.GetRasterCount() != component_count(color_space::cmyk)) return false;
    for (GDALRasterBand* band : file_.GetBands()) {
        if (band->GetColorInterpretation() != GCI_Undefined || band->GetRasterDataType() != type_) return false;
    }
    return true;
}

// The order of the tests decides when a file has labels of several kinds: grey comes before a
// palette, and a palette before the color models. False means that no band was recognised and
// color_bands_ is still empty.
bool band_reader::find_color_model() {
    if (const int grey = find_band(GCI_GrayIndex)) {
        color_bands_ = {grey};
        use_space(color_space::grayscale);
        return true;
    }
    if (const int indexes = find_band(GCI_PaletteIndex)) {
        color_bands_ = {indexes};
        use_palette(*file_.GetRasterBand(indexes));
        return true;
    }
    for (const auto& [space, meanings] : color_models) {
        if (!find_band(meanings.front())) continue;
        for (const GDALColorInterp meaning : meanings) color_bands_.push_back(find_band(meaning));
        if (std::ranges::count(color_bands_, 0) > 0)
            throw general_error("cannot verify " + std::string(color_space_name(space)) + " bands");
        // Added after the check for missing bands, so that a file without black passes. Its 0
        // makes read_colors leave that component at zero.
        if (space == color_space::cmyk) color_bands_.push_back(find_band(GCI_BlackBand));
        use_space(space);
        return true;
    }
    return false;
}

void band_reader::follow_mapping(const channel_mapping& mapping) {
    const color_space space = mapping.colour_space;
    // Components that no entry names keep the 0 that means "no band". If two entries name the same
    // component, the later one wins.
    color_bands_.assign(component_count(space == color_space::cmy ? color_space::cmyk : space), 0);
    for (const channel_mapping::entry& mapped : mapping.entries)
        (mapping.is_alpha(mapped) ? alpha_band_ : color_bands_[mapped.component]) = mapped.channel;
    use_space(space);
}

void band_reader::use_space(color_space space) {
    const layouts_by_type layouts = layouts_of(space);
    switch (type_) {
        case GDT_Float32: image_.layout = layouts.floats; break;
        case GDT_Byte: image_.layout = layouts.bytes; break;
        case GDT_UInt16: image_.layout = layouts.words; break;
        default: throw general_error("unsupported GDAL band pixel depth");
    }
    // A mapping may leave grey without a band, and band 0 does not exist to be asked for its key.
    if (space == color_space::grayscale && color_bands_.front())
        take_grey_key(*file_.GetRasterBand(color_bands_.front()));
    if (space == color_space::rgb) take_rgb_key();
}

void band_reader::use_palette(GDALRasterBand& band) {
    if (type_ != GDT_Byte) throw general_error("indexed color images must have 8 bits per pixel");
    image_.layout = pixel_layout::indexed8;

    const GDALColorTable* table = band.GetColorTable();
    // Without a color table the count is 0, and the palette is left as it was.
    const int count = table ? table->GetColorEntryCount() : 0;
    if (std::cmp_greater(count, image_dataset::palette_size)) throw general_error("palette too large");
    const auto level = [](short component) { return sample_to_level(static_cast<std::uint8_t>(component)); };
    for (int i = 0; i < count; ++i) {
        GDALColorEntry entry{};
        table->GetColorEntryAsRGB(i, &entry);
        image_.palette[i] = {level(entry.c1), level(entry.c2), level(entry.c3)};
        image_.palette_alpha[i] = level(entry.c4);
        // Opaque entries change nothing. One entry that is not fully opaque makes the palette the
        // source of alpha for the whole image.
        if (image_.palette_alpha[i] == 1) continue;
        image_.has_alpha = true;
        alpha_source_ = alpha_source::palette;
    }

    int has_key = FALSE;
    const double key = band.GetNoDataValue(&has_key);
    // An infinite key has to be kept out, because fmod would turn it into NaN.
    if (has_key && std::isfinite(key)) {
        constexpr double indexes = image_dataset::palette_size;
        // Wraps the key into the range of the palette. fmod keeps the sign, hence the addition and
        // the second fmod: with a palette of 256, a key of -1 becomes 255 and 256 becomes 0.
        set_key(std::array{std::fmod(std::fmod(std::trunc(key), indexes) + indexes, indexes)});
    }
}

void band_reader::take_grey_key(GDALRasterBand& band) {
    int has_key = FALSE;
    const double key = band.GetNoDataValue(&has_key);
    // No pixel can equal a key that its type can't hold.
    const double highest = type_ == GDT_Byte ? UINT8_MAX : UINT16_MAX;
    // A key of -9999 is ignored for Byte and UInt16 but taken for Float32. NaN fails both
    // comparisons, so only float bands can have it as their key.
    if (has_key && (type_ == GDT_Float32 || (key >= 0 && key <= highest))) set_key(std::array{key});
}

void band_reader::take_rgb_key() {
    const char* text = file_.GetMetadataItem("NODATA_VALUES");
    // The list takes over the tokens and frees them, also when fewer than three values make the
    // method return early.
    const CPLStringList values(text ? CSLTokenizeString(text) : nullptr);
    if (values.size() < 3) return;
    if (type_ == GDT_Float32) throw enum_error(type_);
    const auto whole = [&](int i) { return std::trunc(CPLAtof(values[i])); };
    set_key(std::array{whole(0), whole(1), whole(2)});
}

// Stores the key as the bytes that a matching pixel has in a tile, so that read_alpha can compare
// memory directly: three UInt16 samples make 6 bytes. The key replaces a palette or an alpha band
// as the source of alpha.
void band_reader::set_key(std::span<const double> samples) {
    const int sample_bytes = GDALGetDataTypeSizeBytes(type_);
    key_.resize(samples.size() * sample_bytes);
    GDALCopyWords(samples.data(), GDT_Float64, sizeof(double), key_.data(), type_, sample_bytes,
                  static_cast<int>(samples.size()));
    image_.has_alpha = true;
    alpha_source_ = alpha_source::key_color;
}

int_size band_reader::tile_size() const {
    const int_size block = block_size_of(first_band(file_));
    // forget_block_at divides by these two numbers.
    if (block.width <= 0 || block.height <= 0) throw bad_fileitem();
    return block;
}

void band_reader::read(image_tile& tile) const {
    // Colors come first because alpha from a palette or a key is worked out from the pixel bytes
    // that this call writes.
    read_colors(tile);
    if (tile.has_alpha()) read_alpha(tile);
    forget_block_at(tile.rect.top_left());
}

// Or GDAL's cache would grow into a second copy of the picture.
void band_reader::forget_block_at(int_point place) const {
    const int_size block = tile_size();
    for (GDALRasterBand* band : file_.GetBands()) {
        // Block numbers count whole blocks: with blocks of 256 by 256, the tile at (512, 256) is
        // block (2, 1). For a band with another block size the same numbers would name a different
        // area, so it is skipped.
        if (block_size_of(*band) == block) band->FlushBlock(place.x / block.width, place.y / block.height);
    }
}

void band_reader::read_colors(image_tile& tile) const {
    const int_rect& area = tile.rect;
    const int sample_bytes = GDALGetDataTypeSizeBytes(type_);
    const auto read_from = [&](std::size_t component, std::vector<int> bands) {
        // Each band's samples start at the component's own offset and step from pixel to pixel, so
        // separate reads interleave into one tile: with 2-byte samples, component 2 starts at byte
        // 4. GDAL converts bands of another type to type_.
        check_gdal(file_.RasterIO(GF_Read, area.left, area.top, area.width(), area.height(),
                                  tile.bytes().data() + component * sample_bytes, area.width(), area.height(), type_,
                                  static_cast<int>(bands.size()), bands.data(), tile.bytes_per_sample,
                                  static_cast<GSpacing>(tile.row_size()), sample_bytes, nullptr));
    };
    // Asked for together, interleaved bands are decoded only once.
    if (std::ranges::count(color_bands_, 0) == 0) return read_from(0, color_bands_);

    // Components without a band are skipped below and would otherwise keep whatever the tile's
    // memory held.
    tile.fill(0);
    for (std::size_t component = 0; component < color_bands_.size(); ++component) {
        if (color_bands_[component]) read_from(component, {color_bands_[component]});
    }
}

void band_reader::read_alpha(image_tile& tile) const {
    // The loops below walk through pixels and alpha values in step with no jump at the end of a
    // row, so they rely on rows that follow each other without padding.
    const std::uint8_t* pixel = tile.bytes().data();
    switch (alpha_source_) {
        case alpha_source::band: return read_alpha_band(tile);
        case alpha_source::palette:
            for (float& alpha : tile.alpha()) alpha = image_.palette_alpha[*pixel++];
            return;
        case alpha_source::key_color:
            for (float& alpha : tile.alpha()) {
                // The match is on exact bytes, so a NaN key finds only pixels with the same bit
                // pattern.
                alpha = std::memcmp(pixel, key_.data(), key_.size()) == 0 ? 0 : 1;
                pixel += key_.size();
            }
            return;
    }
}

void band_reader::read_alpha_band(image_tile& tile) const {
    GDALRasterBand& band = *file_.GetRasterBand(alpha_band_);
    const GDALDataType type = band.GetRasterDataType();
    if (type != GDT_Byte && type != GDT_UInt16 && type != GDT_Float32)
        throw general_error("alpha channel must be Byte, UInt16, or Float32");

    const int_rect& area = tile.rect;
    // GDAL converts the samples to float without rescaling them, so a Byte sample of 128 arrives
    // as 128.0 and becomes about 0.502 when divided by 255 below. Float alpha is taken to run from
    // 0 to 1 already.
    check_gdal(band.RasterIO(GF_Read, area.left, area.top, area.width(), area.height(), tile.alpha().data(),
                             area.width(), area.height(), GDT_Float32, 0, 0));
    const float opaque = type == GDT_Byte ? UINT8_MAX : type == GDT_UInt16 ? UINT16_MAX : 1;
    for (float& alpha : tile.alpha()) alpha /= opaque;
}

}  // namespace quorin
