/*
 * Describes the three bitmap formats to the shared GDAL code in GDAL_hf_format, which they derive
 * from. Each constructor passes on a description built by levels_format and the name of a GDAL
 * driver. new_write_params supplies settings of the format's own kind, and choose_output_layout
 * turns the bit depth in such settings into a GDAL data type and a number of bands.
 */
#include "formats/builtin/bitmap_hf_formats.h"

#include "formats/builtin/image_levels.h"

namespace quorin {
namespace {

constexpr int true_color_bits = 24;
constexpr int word_bits = 16;

// The extension comes without its dot, as it also forms the file pattern: "png" gives "*.png".
hf_format_info levels_format(data_format_id id, const char* name, const char* description, const char* extension) {
    return {.id = id,
            .extension = extension,
            .file_patterns = std::string("*.") + extension,
            .name = name,
            .description = description,
            .access = access_mode::read_write,
            .elev_unit_category = unit_category::raw};
}

// Without settings the depth is 0, which matches no special case, so BMP and PNG fall back to a
// single band of bytes.
int bits_of(const hf_write_params* params) {
    return params ? params->bits_per_sample : 0;
}

}  // namespace

std::string bitmap_hf_write_params::description() const {
    std::string text = hf_write_params::description();
    if (shows_span()) text += level_span_description(*this);
    return text;
}

BMP_hf_format::BMP_hf_format()
    : GDAL_hf_format(levels_format(data_format_id::bmp, "Windows BMP", "Microsoft Windows bitmap", "bmp"), "BMP") {}

std::unique_ptr<hf_write_params> BMP_hf_format::new_write_params() const {
    return std::make_unique<BMP_hf_write_params>();
}

void BMP_hf_format::choose_output_layout(const hf_write_params* params, bool, gdal_output_layout& layout) const {
    layout.data_type = GDT_Byte;
    layout.band_count = bits_of(params) == true_color_bits ? 3 : 1;
}

GIF_hf_format::GIF_hf_format()
    : GDAL_hf_format(levels_format(data_format_id::gif, "GIF bitmap", "Compuserve Graphics Interchange Format", "gif"),
                     "GIF", true) {}

std::unique_ptr<hf_write_params> GIF_hf_format::new_write_params() const {
    return std::make_unique<GIF_hf_write_params>();
}

void GIF_hf_format::choose_output_layout(const hf_write_params*, bool, gdal_output_layout& layout) const {
    layout.data_type = GDT_Byte;
    layout.band_count = 1;
}

PNG_hf_format::PNG_hf_format()
    : GDAL_hf_format(levels_format(data_format_id::png, "PNG bitmap", "Portable Network Graphics bitmap", "png"), "PNG",
                     true) {}

std::unique_ptr<hf_write_params> PNG_hf_format::new_write_params() const {
    return std::make_unique<PNG_hf_write_params>();
}

// The cast fails for a null pointer as well as for another format's settings, so both are refused.
bool PNG_hf_format::accepts_write_params(const persistable_blob* params) const {
    return dynamic_cast<const PNG_hf_write_params*>(params) != nullptr;
}

// 8 bits give one band of bytes, 16 bits one band of 16-bit numbers and 24 bits three bands of
// bytes.
void PNG_hf_format::choose_output_layout(const hf_write_params* params, bool, gdal_output_layout& layout) const {
    const int bits = bits_of(params);
    layout.data_type = bits == word_bits ? GDT_UInt16 : GDT_Byte;
    layout.band_count = bits == true_color_bits ? 3 : 1;
}

}  // namespace quorin
