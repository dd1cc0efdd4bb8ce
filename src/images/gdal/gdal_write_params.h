// The write options of the image formats that GDAL writes. Their dialogs are in dialogs/gdal_options.cpp.
#pragma once

#include <cstdint>

#include "images/io/image_write_params.h"

namespace quorin {

// Eight bits make a file of one band with a palette, 24 bits one of three bands.
struct BMP_write_params : write_params_kind<BMP_write_params> {
    BMP_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "BMP_write_params"; }
    bool is_valid() const override { return bpp == 8 || bpp == 24; }
    bool edit_options(std::span<const int> allowed_depths) override;
};

// GIF pixels are palette indexes, so 8 bits is the one valid depth and there are no options to
// offer.
struct GIF_write_params : write_params_kind<GIF_write_params> {
    GIF_write_params() { bpp = 8; }
    std::string_view type_name() const override { return "GIF_write_params"; }
    bool is_valid() const override { return bpp == 8; }
    bool has_options() const override { return false; }
    bool edit_options(std::span<const int> allowed_depths) override;
};

inline constexpr int default_jpeg_quality = 75;
// Also the upper bound that is_valid applies to the JPEG and TIFF qualities; 0 is the lower one.
inline constexpr int best_jpeg_quality = 100;

struct JPEG_write_params : write_params_kind<JPEG_write_params> {
    JPEG_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "JPEG_write_params"; }
    // The quality takes 4 bytes and the flag `progressive` counts as 1, so the payload is 5 bytes
    // longer than the base. A new stored field must be added here.
    std::size_t payload_size() const override { return base_payload_size + sizeof quality + 1; }
    std::string description() const override;
    bool is_valid() const override;
    bool edit_options(std::span<const int> allowed_depths) override;

    std::int32_t quality = default_jpeg_quality;
    bool progressive = false;
};

struct PNG_write_params : write_params_kind<PNG_write_params> {
    PNG_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "PNG_write_params"; }
    // Sixteen bits are valid for grey only. The format's creation_setup still falls back to 24
    // bits if the picture's layout isn't a deep grey.
    bool is_valid() const override { return bpp == 8 || bpp == 24 || (bpp == 16 && grayscale); }
    bool edit_options(std::span<const int> allowed_depths) override;
};

struct PPM_write_params : write_params_kind<PPM_write_params> {
    PPM_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "PPM_write_params"; }
    bool is_valid() const override { return bpp == 24; }
    bool has_options() const override { return false; }
};

// The values index the table of names in gdal_write_params.cpp, so a new one goes at the end of
// both. The fixed 32-bit type can also hold numbers outside the list, which is why is_valid and
// names_of check the range.
enum class tiff_compression : std::int32_t { none = 0, lzw = 1, deflate = 2, jpeg = 3, packbits = 4 };

// The two differ where GDAL has its own word, as with "ZIP" and "DEFLATE".
struct tiff_compression_names {
    const char* shown;
    const char* for_gdal;
};

// Throws enum_error for a value that is none of the above.
const tiff_compression_names& names_of(tiff_compression compression);

struct TIFF_write_params : write_params_kind<TIFF_write_params> {
    TIFF_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "TIFF_write_params"; }
    std::size_t payload_size() const override {
        // Adds 4 bytes for the compression, 4 for the quality and 1 for `planar`, 9 in all.
        return base_payload_size + sizeof compression + sizeof jpeg_quality + 1;
    }
    std::string description() const override;
    bool is_valid() const override;
    bool edit_options(std::span<const int> allowed_depths) override;

    // This pair is refused by is_valid, although 8 bits and JPEG are each valid apart.
    bool is_8_bit_jpeg() const { return bpp == 8 && compression == tiff_compression::jpeg; }

    tiff_compression compression = tiff_compression::none;
    std::int32_t jpeg_quality = default_jpeg_quality;
    // Becomes INTERLEAVE=BAND if set, else INTERLEAVE=PIXEL.
    bool planar = false;
};

// The depth is fixed at 24 bits, which agrees with the three byte bands of a default
// gdal_creation.
struct ADRG_write_params : write_params_kind<ADRG_write_params> {
    ADRG_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "ADRG_write_params"; }
    bool is_valid() const override { return bpp == 24; }
};

}  // namespace quorin
