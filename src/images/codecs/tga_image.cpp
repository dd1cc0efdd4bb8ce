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
// The size at which store_tile hands plain rows over. At 1024 pixels of three bytes a row takes
// 3072 bytes, so the 342nd row is the one that reaches it.
constexpr std::size_t bytes_per_write = std::size_t{1} << 20;

// Adding 0.5 before the cut to int rounds to the nearest of 32 steps: a level of 0.5 gives 15.5 +
// 0.5 = 16. Clamping first keeps a level outside 0 to 1 from spilling into the neighbouring
// colour's bits. Opaque white is 0xffff, and white without the alpha bit 0x7fff.
std::uint16_t packed_word(const _RGBcolor& color, bool opaque) {
    const auto five_bits = [](float level) { return static_cast<int>(clamp_level(level) * 31 + 0.5); };
    return (opaque ? alpha_bit : 0) | five_bits(color.r) << 10 | five_bits(color.g) << 5 | five_bits(color.b);
}

// Reads rows through reader_ and gathers rows to be written in rows_. Both directions depend on
// header_, so read_info or write_info has to run before any row moves.
class TGA_img_dataset : public file_image_dataset {
public:
    TGA_img_dataset() : file_image_dataset(tga_header::longest_side) { takes_color_bytes = true; }

    void read_info() override {
        file.rewind();
        // The header is copied, so it outlives the reader. Emplacing drops a reader from an
        // earlier call, and the rewind before it lets the new one start at the header.
        header_ = reader_.emplace(file).header();
        width = header_.width;
        breadth = header_.height;
        check_size();
        has_alpha = header_.has_alpha;
        if (header_.depth == 8) {
            layout = pixel_layout::indexed8;
            // Grey comes first, so that a file without a palette shows its bytes as grey levels. A
            // palette from the file then overwrites it; in the other order it would be lost.
            set_grey_palette();
            std::ranges::copy(header_.palette, palette.begin());
        } else if (header_.depth == 16) {
            layout = pixel_layout::packed_rgb;
            // No mask covers the top bit, which holds alpha and is cleared in
            // split_off_alpha_bits.
            set_channel_masks(0x7c00, 0x03e0, 0x001f);
        } else {
            // Depths 24 and 32 share this layout, because fetch_tile takes the fourth byte out of
            // each pixel.
            layout = pixel_layout::bgr8;
        }
        set_raster_coordsys();
    }

    void fetch_tile(image_tile& tile) override {
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            // The span lasts until the next read_span, so each row is copied into the tile before
            // the loop goes on. Both the bottom row and the right column are part of the
            // rectangle.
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
        // The whole header is replaced, which also empties the palette of an earlier write. 15
        // bits are stored in 16-bit words, and 24 bits with alpha become 32. Eight-bit pixels have
        // no room for alpha, so the flag is dropped there.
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

    bool writes_rows_from_top() const override { return !write_params<TGA_write_params>().bottom_up; }

    // A file is written in its own order of rows.
    void set_next_tile_extent(image_tile& tile) override {
        // Taken before the base class moves the tile. Going upwards, a window with rows 0 to 2
        // starts without a buffer at row 2, then takes rows 1 and 0.
        const int row_above = tile.has_buffer() ? tile.rect.top - 1 : window.bottom;
        image_dataset::set_next_tile_extent(tile);
        // Top and bottom are set alike because store_tile handles one row, the one at the tile's
        // top.
        if (is_writing() && !header_.top_down) tile.rect.top = tile.rect.bottom = row_above;
    }

protected:
    // Plain rows gather into writes of a megabyte: the file system takes one large write far faster than as many
    // small ones, and lays the file out better. Coded rows are coded one by one.
    void store_tile(const image_tile& tile) override {
        const int y = tile.rect.top;
        const std::size_t start = rows_.size();
        // The new row is appended behind those still waiting, and the span is taken after the
        // resize because growing may move the buffer.
        rows_.resize(start + header_.pixel_size() * static_cast<std::size_t>(tile.rect.width()));
        const std::span<std::uint8_t> row = std::span(rows_).subspan(start);
        if (header_.depth != 8) {
            true_color_pixels(tile, y, row);
        } else if (is_indexed()) {
            std::ranges::copy(tile.row(y), row.begin());
        } else {
            std::ranges::transform(tile.row_as<float>(y), row.begin(), clamped_byte);  // into the grey palette
        }
        // With compression rows_ holds one row at this point, so packets do not run across rows.
        if (header_.compressed || rows_.size() >= bytes_per_write) write_rows();
    }

    void close_after_writing() override {
        // Whatever is left below a megabyte goes out here, before the base class closes. Without
        // this the last rows of a plain file would be missing.
        write_rows();
        file_image_dataset::close_after_writing();
    }

private:
    static void split_off_alpha_bytes(std::span<const std::uint8_t> stored, image_tile& tile, int y) {
        const auto colors = tile.row(y);
        // Four stored bytes shrink to three: pixel 2 moves from offset 8 to offset 6. The fourth
        // byte is dropped even when the tile wants no alpha.
        for (std::size_t x = 0; x < stored.size() / 4; ++x) std::copy_n(&stored[4 * x], 3, &colors[3 * x]);
        if (!tile.has_alpha()) return;
        for (std::size_t x = 0; float& alpha : tile.alpha_row(y)) alpha = sample_to_level(stored[4 * x++ + 3]);
    }

    static void split_off_alpha_bits(image_tile& tile, int y) {
        const auto words = tile.row_as<std::uint16_t>(y);
        if (tile.has_alpha()) {
            // Alpha has to be read before the loop below clears the bit. A word of 0xfc00 gives
            // alpha 1 and leaves 0x7c00, full red; any word below 0x8000 gives alpha 0.
            std::ranges::transform(words, tile.alpha_row(y).begin(), [](auto word) { return word >= alpha_bit; });
        }
        for (std::uint16_t& word : words) word &= ~alpha_bit;
    }

    // A whole row at a time: a large picture is mostly this loop. Colours that the writer hands over as they are, or
    // as bytes, need no decoding.
    void true_color_pixels(const image_tile& tile, int y, std::span<std::uint8_t> pixels) {
        // No alpha is lost on this short way, since write_info turns 24 bits with alpha into 32.
        // Red and blue just change places.
        if (tile.layout() == pixel_layout::rgb8 && header_.depth == 24) {
            const auto colors = tile.row(y);
            for (std::size_t i = 0; i + 2 < colors.size(); i += 3) {
                pixels[i] = colors[i + 2];
                pixels[i + 1] = colors[i + 1];
                pixels[i + 2] = colors[i];
            }
            return;
        }
        if (tile.layout() != pixel_layout::rgb_f) {
            decoded_.resize(tile.rect.width());
            decode_row(tile, y, decoded_);
        }
        const std::span<const _RGBcolor> colors =
            tile.layout() == pixel_layout::rgb_f ? tile.row_as<_RGBcolor>(y) : std::span<const _RGBcolor>(decoded_);
        const std::span<const float> alpha = has_alpha ? tile.alpha_row(y) : std::span<const float>();
        if (header_.depth == 16) {
            for (std::size_t x = 0; x < colors.size(); ++x) {
                // One bit is all there is for alpha, so 0.5 and above count as opaque. The word is
                // stored low byte first, whatever the machine's own byte order.
                const std::uint16_t word = packed_word(colors[x], !alpha.empty() && alpha[x] >= 0.5f);
                pixels[2 * x] = static_cast<std::uint8_t>(word);
                pixels[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
            }
        } else {
            // The levels in the file's order first, so that they become bytes in one loop that vectorises.
            levels_.resize(pixels.size());
            float* level = levels_.data();
            for (std::size_t x = 0; x < colors.size(); ++x) {
                *level++ = colors[x].b;
                *level++ = colors[x].g;
                *level++ = colors[x].r;
                // The fourth level belongs to depth 32, where levels_ has four places for each
                // pixel.
                if (!alpha.empty()) *level++ = alpha[x];
            }
            clamp_to_bytes(levels_, pixels);
        }
    }

    void write_rows() {
        write_tga_row(file, header_, rows_);
        // Clearing keeps the capacity, so the next batch does not have to grow the buffer again.
        rows_.clear();
    }

    tga_header header_;
    // Set by read_info, which has to come before fetch_tile. It holds a reference to this
    // dataset's file.
    std::optional<tga_reader> reader_;
    std::vector<std::uint8_t> rows_;  // in the file's order, not yet written
    // Working space for one row, like decoded_, kept as a member so that it is not allocated anew
    // for each row.
    std::vector<float> levels_;
    std::vector<_RGBcolor> decoded_;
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
