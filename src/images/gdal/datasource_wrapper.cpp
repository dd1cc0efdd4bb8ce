/*
 * Answers GDAL's block reads with rows fetched from a bitmap_provider. The constructor sets the
 * raster size, then adds the colour bands of the layout and, on request, one for alpha. Each block
 * read goes through the shared gdal_callbacks to fill_row, which picks the provider's getter by
 * the band's meaning. An exception from the provider is kept there and GDAL sees only CE_Failure.
 */
#include "images/gdal/datasource_wrapper.h"

#include <algorithm>
#include <cstdint>

#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/io/image_dataset.h"

namespace quorin {
namespace {

// The order here becomes the order of the band numbers. Float layouts get the same bands as byte
// ones, since samples are converted as they are fetched.
std::vector<GDALColorInterp> color_bands_of(pixel_layout layout) {
    switch (layout) {
        using enum pixel_layout;
        case rgb_f:
        case rgb8: return {GCI_RedBand, GCI_GreenBand, GCI_BlueBand};
        case grey_f:
        case grey8:
        case grey16: return {GCI_GrayIndex};
        case indexed8: return {GCI_PaletteIndex};
        default: throw enum_error(static_cast<int>(layout));
    }
}

}  // namespace

GDALColorTable color_table_of(const image_dataset& image) {
    GDALColorTable table;
    for (int i = 0; const _RGBcolor& color : image.palette) {
        const GDALColorEntry entry{clamped_byte(color.r), clamped_byte(color.g), clamped_byte(color.b), UINT8_MAX};
        table.SetColorEntry(i++, &entry);
    }
    return table;
}

const heightfield_coordsys* ground_system_of(const image_dataset& image) {
    return image.coordsys() && image.coordsys()->has_ground_coordinates() ? image.coordsys() : nullptr;
}

// Its blocks are rows. GDAL's own band already has no no-data value, offset or scale, and refuses every change.
class datasource_wrapper::band_wrapper final : public GDALRasterBand {
public:
    band_wrapper(datasource_wrapper& owner, GDALColorInterp meaning, GDALDataType type, GDALColorTable* table)
        : owner_(owner), meaning_(meaning), table_(table) {
        eDataType = type;
        nBlockXSize = owner.GetRasterXSize();
        nBlockYSize = 1;
    }

    GDALColorInterp GetColorInterpretation() override { return meaning_; }
    GDALColorTable* GetColorTable() override { return table_; }

protected:
    // One block spans the full width and is one row high, so the block's x number is ignored and
    // its y number is the image row.
    CPLErr IReadBlock(int, int y, void* samples) override {
        return owner_.callbacks_.guard([&] { fill_row(y, samples); });
    }

private:
    void fill_row(int y, void* samples) {
        const std::span bytes(static_cast<std::uint8_t*>(samples), nBlockXSize);
        switch (meaning_) {
            case GCI_RedBand: return fill_colors(y, &packed_color::red, bytes);
            case GCI_GreenBand: return fill_colors(y, &packed_color::green, bytes);
            case GCI_BlueBand: return fill_colors(y, &packed_color::blue, bytes);
            case GCI_PaletteIndex: return owner_.picture_.get_index_row(0, y, bytes);
            case GCI_AlphaBand: return fill_levels(y, &bitmap_provider::get_alpha_row, samples);
            default: return fill_levels(y, &bitmap_provider::get_gray_row, samples);
        }
    }

    // The pointer to member serves as the function that transform applies to each pixel, picking
    // one byte from it.
    void fill_colors(int y, std::uint8_t packed_color::*component, std::span<std::uint8_t> bytes) {
        std::ranges::transform(owner_.colors_of_row(y), bytes.begin(), component);
    }

    // Level follows from the getter passed in. Samples go by raw pointer because their width
    // varies: 300 pixels fill 300 bytes, or 600 as GDT_UInt16.
    template <class Level>
    void fill_levels(int y, void (bitmap_provider::*get_row)(int, int, std::span<Level>), void* samples) {
        std::vector<Level> levels(nBlockXSize);
        (owner_.picture_.*get_row)(0, y, levels);
        if (eDataType == GDT_UInt16)
            std::ranges::transform(levels, static_cast<std::uint16_t*>(samples), clamped_word);
        else
            std::ranges::transform(levels, static_cast<std::uint8_t*>(samples), clamped_byte);
    }

    datasource_wrapper& owner_;
    GDALColorInterp meaning_;
    // Points to the owner's color_table_, or is null.
    GDALColorTable* table_;
};

datasource_wrapper::datasource_wrapper(bitmap_provider& picture, const image_dataset& image,
                                       const gdal_creation& creation, bool offer_color_table, gdal_callbacks& callbacks)
    : gdal_copy_source(ground_system_of(image), callbacks), picture_(picture), color_table_(color_table_of(image)) {
    // The size must be set before any band is made, as each takes its block width from it.
    nRasterXSize = image.width;
    nRasterYSize = image.breadth;
    // Makes a driver take all bands of a row before the next, where it has the choice.
    SetMetadataItem("INTERLEAVE", "PIXEL", "IMAGE_STRUCTURE");

    const bool has_table =
        offer_color_table && (image.layout == pixel_layout::indexed8 || image.layout == pixel_layout::grey8);
    const GDALDataType type = creation.word_samples ? GDT_UInt16 : GDT_Byte;
    // SetBand raises nBands and hands the band to the dataset, so rgb8 gets bands 1 to 3 and
    // alpha, coming last, gets 4.
    for (const GDALColorInterp meaning : color_bands_of(image.layout))
        SetBand(nBands + 1, new band_wrapper(*this, meaning, type, has_table ? &color_table_ : nullptr));
    if (creation.alpha_band) SetBand(nBands + 1, new band_wrapper(*this, GCI_AlphaBand, type, nullptr));
}

// Red, green and blue of row 5, read in succession, cost one fetch. The span holds only until
// another row is asked for.
std::span<const packed_color> datasource_wrapper::colors_of_row(int y) {
    if (y != colors_row_) {
        colors_.resize(nRasterXSize);
        picture_.get_color_row(0, y, colors_);
        // Noted only after the fetch, so that a row whose fetch threw is not taken for a held one.
        colors_row_ = y;
    }
    return colors_;
}

}  // namespace quorin
