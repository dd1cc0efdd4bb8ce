// The image formats that the program reads and writes with its own code, and their write options.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/color/pixel_layout.h"
#include "images/io/image_write_params.h"

namespace quorin {

class image_format;

// The caller owns the format it gets. image_format is only declared here, so code that destroys
// the pointer must also include its full definition.
std::unique_ptr<image_format> qi_image_format();
std::unique_ptr<image_format> MVS_image_format();
std::unique_ptr<image_format> TGA_image_format();
std::unique_ptr<image_format> OpenEXR_image_format();
std::unique_ptr<image_format> radiance_image_format();

struct qi_write_params : write_params_kind<qi_write_params> {
    // Matches the default rgb8. What the file holds follows pixel_type, not bpp: write_info stores
    // pixel_type and sizes the pixel plane by it.
    qi_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "qi_write_params"; }
    // One 32-bit number for each of the four fields below, on top of the base.
    std::size_t payload_size() const override { return base_payload_size + 4 * sizeof(std::int32_t); }
    bool is_valid() const override;
    bool edit_options(std::span<const int> allowed_depths) override;

    pixel_layout pixel_type = pixel_layout::rgb8;  // or indexed8
    std::int32_t compression_type = 0;             // there is no other
    // Matters only if the image has alpha. An eighth of it is the sample size in bytes, so 8 gives
    // 1 and 16 gives 2.
    std::int32_t alpha_bpp = 8;                    // or 16
    std::int32_t alpha_compression_type = 0;
};

struct MVS_image_write_params : write_params_kind<MVS_image_write_params> {
    // 16 is the deepest that is_valid accepts; the others are 1, 2, 4 and 8.
    MVS_image_write_params() {
        bpp = 16;
        grayscale = true;
    }
    std::string_view type_name() const override { return "MVS_image_write_params"; }
    bool is_valid() const override;
    bool edit_options(std::span<const int> allowed_depths) override;
};

struct TGA_write_params : write_params_kind<TGA_write_params> {
    TGA_write_params() { bpp = 24; }
    std::string_view type_name() const override { return "TGA_write_params"; }
    // One byte for each of the two flags below.
    std::size_t payload_size() const override { return base_payload_size + 2; }
    std::string description() const override;
    bool is_valid() const override { return bpp == 8 || bpp == 15 || bpp == 24; }
    bool edit_options(std::span<const int> allowed_depths) override;

    bool compressed = false;
    bool bottom_up = false;
};

struct OpenEXR_write_params : write_params_kind<OpenEXR_write_params> {
    // Three channels of 16 bits make 48. is_valid accepts nothing else, so there is nothing to
    // choose and has_options is false.
    OpenEXR_write_params() { bpp = 48; }
    std::string_view type_name() const override { return "OpenEXR_write_params"; }
    std::string description() const override { return image_write_params::description() + "16-bit per channel HDRI\n"; }
    bool is_valid() const override { return bpp == 48; }
    bool has_options() const override { return false; }
};

struct radiance_write_params : write_params_kind<radiance_write_params> {
    // Four bytes a pixel, three mantissas and the shared exponent, make 32 bits. It is the one
    // depth that is_valid accepts.
    radiance_write_params() { bpp = 32; }
    std::string_view type_name() const override { return "radiance_write_params"; }
    std::string description() const override { return image_write_params::description() + "8-bit per channel HDRI\n"; }
    bool is_valid() const override { return bpp == 32; }
    bool has_options() const override { return false; }
};

}  // namespace quorin
