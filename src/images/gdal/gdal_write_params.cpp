/*
 * Describes and validates the JPEG and TIFF options, and maps each TIFF compression to its shown
 * name and GDAL's name.
 */
#include "images/gdal/gdal_write_params.h"

#include <array>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

// Indexed by the value of tiff_compression, so the order must match the enum: deflate is 2 and
// finds "ZIP" and "DEFLATE".
constexpr std::array<tiff_compression_names, 5> compressions{
    {{"None", "NONE"}, {"LZW", "LZW"}, {"ZIP", "DEFLATE"}, {"JPEG", "JPEG"}, {"Packbits", "PACKBITS"}}};

// A negative value turns into a huge size_t and fails as well.
bool is_known(tiff_compression compression) {
    return static_cast<std::size_t>(compression) < compressions.size();
}

bool is_quality(int percent) {
    return percent >= 0 && percent <= best_jpeg_quality;
}

}  // namespace

std::string JPEG_write_params::description() const {
    return image_write_params::description() +
           format_text("Progressive: %s\nQuality preservation: %d%%\n", progressive ? "yes" : "no", quality);
}

bool JPEG_write_params::is_valid() const {
    // Eight bits are accepted for grey pictures only.
    return (bpp == 24 || (bpp == 8 && grayscale)) && is_quality(quality);
}

const tiff_compression_names& names_of(tiff_compression compression) {
    if (!is_known(compression)) throw enum_error(static_cast<int>(compression));
    return compressions[static_cast<std::size_t>(compression)];
}

std::string TIFF_write_params::description() const {
    // The last line depends on the compression: JPEG shows its quality, the others their
    // structure.
    return image_write_params::description() + format_text("Compression: %s\n", names_of(compression).shown) +
           (compression == tiff_compression::jpeg ? format_text("JPEG quality: %d%%\n", jpeg_quality)
                                                  : format_text("Structure: %s\n", planar ? "planar" : "interleaved"));
}

bool TIFF_write_params::is_valid() const {
    // The quality must be in range even when the compression is not JPEG.
    return (bpp == 8 || bpp == 24) && is_known(compression) && is_quality(jpeg_quality) && !is_8_bit_jpeg();
}

}  // namespace quorin
