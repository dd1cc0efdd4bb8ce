// Targa files as images.

#include <algorithm>

#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/codecs/codecs.h"
#include "images/codecs/file_image_dataset.h"
#include "images/codecs/tga_file.h"
#include "images/io/image_format.h"

namespace quorin {
namespace {

constexpr std::uint16_t alpha_bit = 0x8000;

std::uint16_t packed_word(const _RGBcolor& color, bool opaque) {
    const auto five_bits = [](float level) { return static_cast<int>(clamp_level(level) * 31 + 0.5); };
    return (opaque ? alpha_bit : 0) | five_bits(color.r) << 10 | five_bits(color.g) << 5 | five_bits(color.b);
}

class TGA_img_dataset : public file_image_dataset {
public:
    TGA_img_dataset() : file_image_dataset(tga_header::longest_side) {}

    void read_info() override {
        file.rewind();
        header_ = reader_.emplace(file).header();
        width = header_.width;
        breadth = header_.height;
        check_size();
        has_alpha = header_.has_alpha;
        if (header_.depth == 8) {
            layout = pixel_layout::indexed8;
            set_grey_palette();
            std::ranges::copy(header_.palette, palette.begin());
        } else if (header_.depth == 16) {
            layout = pixel_layout::packed_rgb;
            set_channel_masks(0x7c00, 0x03e0, 0x001f);
        } else {
            layout = pixel_layout::bgr8;
        }
        set_raster_coordsys();
    }

    void fetch_tile(image_tile& tile) override {
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            const auto stored = reader_->read_span(y, tile.rect.left, tile.rect.right);
            if (header_.depth == 32) {
                split_off_alpha_bytes(stored, tile, y);
                continue;
            }
            std::ranges::copy(stored, tile.row(y).begin());
            if (header_.depth == 16) split_off_alpha_bits(tile, y);
        }
    }

    void write_info() override {
        const auto& options = write_params<TGA_write_params>();
        header_ = {.width = width,
                   .height = breadth,
                   .depth = options.bpp == 15                ? 16
                            : options.bpp == 24 && has_alpha ? 32
                                                             : options.bpp,
                   .has_alpha = has_alpha && options.bpp != 8,
                   .compressed = options.compressed,
                   .top_down = !options.bottom_up};
        if (header_.depth == 8) {
            if (layout == pixel_layout::grey_f)
                set_grey_palette();
            else if (!is_indexed())
                throw code_error{0};  // colours would need a palette
            header_.palette.assign(palette.begin(), palette.end());
        }
        write_tga_header(file, header_);
    }

    // A file is written in its own order of rows.
    void set_next_tile_extent(image_tile& tile) override {
        const int row_above = tile.has_buffer() ? tile.rect.top - 1 : window.bottom;
        image_dataset::set_next_tile_extent(tile);
        if (is_writing() && !header_.top_down) tile.rect.top = tile.rect.bottom = row_above;
    }

protected:
    void store_tile(const image_tile& tile) override {
        if (header_.depth != 8) return write_tga_row(file, header_, true_color_pixels(tile));
        write_tga_row(file, header_, is_indexed() ? tile.bytes() : grey_levels(tile));
    }

private:
    static void split_off_alpha_bytes(std::span<const std::uint8_t> stored, image_tile& tile, int y) {
        const auto colors = tile.row(y);
        for (std::size_t x = 0; x < stored.size() / 4; ++x) std::copy_n(&stored[4 * x], 3, &colors[3 * x]);
        if (!tile.has_alpha()) return;
        for (std::size_t x = 0; float& alpha : tile.alpha_row(y)) alpha = sample_to_level(stored[4 * x++ + 3]);
    }

    static void split_off_alpha_bits(image_tile& tile, int y) {
        const auto words = tile.row_as<std::uint16_t>(y);
        if (tile.has_alpha()) {
            std::ranges::transform(words, tile.alpha_row(y).begin(), [](auto word) { return word >= alpha_bit; });
        }
        for (std::uint16_t& word : words) word &= ~alpha_bit;
    }

    // A whole row at a time, written in place: a large picture is mostly this loop. Colours that the writer hands
    // over as they are need no decoding.
    std::span<const std::uint8_t> true_color_pixels(const image_tile& tile) {
        const int y = tile.rect.top;
        const std::span<const _RGBcolor> colors =
            tile.layout() == pixel_layout::rgb_f ? tile.row_as<_RGBcolor>(y) : colors_of(tile);
        const std::span<const float> alpha = has_alpha ? tile.alpha_row(y) : std::span<const float>();
        pixels_.resize(colors.size() * header_.pixel_size());
        if (header_.depth == 16) {
            for (std::size_t x = 0; x < colors.size(); ++x) {
                const std::uint16_t word = packed_word(colors[x], !alpha.empty() && alpha[x] >= 0.5f);
                pixels_[2 * x] = static_cast<std::uint8_t>(word);
                pixels_[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
            }
        } else {
            // The levels in the file's order first, so that they become bytes in one loop that vectorises.
            levels_.resize(pixels_.size());
            float* level = levels_.data();
            for (std::size_t x = 0; x < colors.size(); ++x) {
                *level++ = colors[x].b;
                *level++ = colors[x].g;
                *level++ = colors[x].r;
                if (!alpha.empty()) *level++ = alpha[x];
            }
            clamp_to_bytes(levels_, pixels_);
        }
        return pixels_;
    }

    // Indexes into the grey palette.
    std::span<const std::uint8_t> grey_levels(const image_tile& tile) {
        const auto greys = tile.row_as<float>(tile.rect.top);
        pixels_.resize(greys.size());
        std::ranges::transform(greys, pixels_.begin(), clamped_byte);
        return pixels_;
    }

    tga_header header_;
    std::optional<tga_reader> reader_;
    std::vector<std::uint8_t> pixels_;
    std::vector<float> levels_;
};

}  // namespace

std::string TGA_write_params::description() const {
    return image_write_params::description() + format_text("Compressed: %s\nScanline order: %s\n",
                                                           yes_no_text(compressed),
                                                           bottom_up ? "bottom-up" : "top-down");
}

std::unique_ptr<image_format> TGA_image_format() {
    return std::make_unique<codec_format<TGA_img_dataset, TGA_write_params>>(image_format_info{
        .id = data_format_id::tga,
        .extension = "tga",
        .filter = "*.tga",
        .description = "Targa bitmap",
        .long_description = "Truevision Targa imagery",
        .access = access_mode::read_write,
        .has_alpha = true,
        .has_palette = true,
    });
}

}  // namespace quorin
