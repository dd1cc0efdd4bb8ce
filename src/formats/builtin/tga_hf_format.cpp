/*
 * Reads and writes Targa pixels as plain elevation levels. On reading, read_info parses the header
 * and sets the depth, row order, data offset and, for coded files, the row decoder, all of which
 * stored_pixels and fetch_tile then depend on. On writing, open_for_writing checks the parameters,
 * write_info puts out the header and sets the same fields, and write_next_tile turns samples into
 * levels and appends them row by row. Since rows are appended without seeking, tiles must come in
 * the file's own order, which set_next_tile_extent provides. close_after_writing commits the
 * finished file.
 */
#include "formats/builtin/tga_hf_format.h"

#include <algorithm>
#include <cmath>

#include "formats/builtin/image_levels.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "images/codecs/tga_file.h"

namespace quorin {
namespace {

// Each coded type is 8 above its plain counterpart, and read_info relies on all coded ones being
// at or above coded_color_mapped.
enum image_type : std::uint8_t {
    color_mapped = 1,
    true_color = 2,
    grey = 3,
    coded_color_mapped = 9,
    coded_true_color = 10,
    coded_grey = 11,
};

constexpr std::uint8_t top_down_bit = 0x20;
constexpr std::uint8_t repeat_bit = 0x80;
constexpr std::size_t longest_packet = 128;
constexpr int palette_entries = 256;
constexpr int longest_side = 65535;
constexpr std::uint16_t fifteen_bits = 0x7fff;

constexpr auto little = byte_order::little_endian;

bool is_known_type(int type) {
    return type == color_mapped || type == true_color || type == grey || type == coded_color_mapped ||
           type == coded_true_color || type == coded_grey;
}

// Appends the lowest `size` bytes, low byte first: level 0x1234 in two bytes becomes 0x34, 0x12.
void store_level(std::uint32_t level, std::size_t size, std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(level >> 8 * i));
}

// Packets never cross rows. A run takes equal levels, a raw packet each level that differs from the one before it,
// and the last level of a row goes alone.
void append_coded_row(std::span<const std::uint32_t> levels, std::size_t size, std::vector<std::uint8_t>& bytes) {
    const std::size_t width = levels.size();
    for (std::size_t x = 0, count = 0; x < width; x += count) {
        count = 1;
        // The first two levels decide the kind of packet. The row 5 5 5 7 8 8 gives a run of three
        // 5s, a raw packet of 7 and 8, and the last 8 alone.
        const bool repeated = x + 1 < width && levels[x + 1] == levels[x];
        if (repeated) {
            while (x + count < width && levels[x + count] == levels[x] && count < longest_packet) ++count;
        } else if (x + 1 < width) {
            while (x + count < width && levels[x + count] != levels[x + count - 1] && count < longest_packet) ++count;
        }
        // The low seven bits hold the count less one, so the limit of 128 gives 127 and leaves the
        // top bit free to mark a run. A run of three has the header 0x82.
        bytes.push_back(static_cast<std::uint8_t>((count - 1) | (repeated ? repeat_bit : 0)));
        // A run stores its level once, a raw packet all of its levels.
        for (std::size_t i = 0; i < (repeated ? 1 : count); ++i) store_level(levels[x + i], size, bytes);
    }
}

}  // namespace

// Parameters

TGA_hf_write_params::TGA_hf_write_params() {
    bits_per_sample = 15;
    span_low = 0;
    span_high = 32767;
}

std::string TGA_hf_write_params::description() const {
    std::string text = hf_write_params::description();
    if (bits_per_sample < 24) text += level_span_description(*this);
    return text + format_text("Compressed: %s\nScanline order: %s\n", yes_no_text(compressed),
                              bottom_up ? "bottom-up" : "top-down");
}

bool TGA_hf_write_params::is_valid() const {
    if (bits_per_sample != 8 && bits_per_sample != 15 && bits_per_sample != 24) return false;
    // The highest level is 255 for 8 bits, 32767 for 15 and 16777215 for 24. A NaN at either end
    // of the span fails the comparisons below and makes the parameters invalid.
    const double highest = std::ldexp(1.0, bits_per_sample) - 1;
    return span_low >= 0 && span_low <= span_high && span_high <= highest;
}

void TGA_hf_write_params::exchange_fields(payload_fields& fields) {
    hf_write_params::exchange_fields(fields);
    fields(compressed);
    fields(bottom_up);
}

// The format

TGA_hf_format::TGA_hf_format()
    : hf_format({.id = data_format_id::tga,
                 .extension = "tga",
                 .file_patterns = "*.tga",
                 .name = "Targa imagery",
                 .description = "Truevision Targa imagery",
                 .access = access_mode::read_write,
                 .elev_unit_category = unit_category::raw}) {}

std::unique_ptr<hf_write_params> TGA_hf_format::new_write_params() const {
    return std::make_unique<TGA_hf_write_params>();
}

bool TGA_hf_format::accepts_write_params(const persistable_blob* params) const {
    // Null and the parameters of other formats both fail the cast and are refused.
    return dynamic_cast<const TGA_hf_write_params*>(params) != nullptr;
}

std::unique_ptr<hf_dataset> TGA_hf_format::new_dataset() const {
    return std::make_unique<TGA_hf_dataset>();
}

// Reading

void TGA_hf_dataset::read_info() {
    // The header is read strictly in sequence, so even the fields that are not used must be read
    // to reach the next one.
    file_.rewind();
    const std::uint8_t id_length = file_.read_byte();
    const bool has_palette = file_.read_byte() == 1;
    const std::uint8_t type = file_.read_byte();
    file_.read_uint16(little);  // the first palette entry
    const std::uint16_t palette_length = file_.read_uint16(little);
    const std::uint8_t entry_bits = file_.read_byte();
    file_.read_uint16(little);  // the origin
    file_.read_uint16(little);
    const int file_width = file_.read_uint16(little);
    const int file_height = file_.read_uint16(little);
    depth_ = file_.read_byte();
    top_down_ = (file_.read_byte() & top_down_bit) != 0;

    if (!is_known_type(type)) throw bad_fileitem();
    const bool is_grey = type == grey || type == coded_grey;
    if ((type == color_mapped || type == coded_color_mapped) && !has_palette)
        throw general_error("indexed-color TGA has no palette");
    if (is_grey && has_palette) throw general_error("type 3 TGA has palette");
    // Whole-byte depths are what pixel_size() needs, since it divides by 8; the size checks and
    // the decoder below depend on it.
    if (depth_ != 8 && depth_ != 16 && depth_ != 24 && depth_ != 32) throw general_error("bad pixel size");
    if (file_width == 0 || file_height == 0) throw bad_fileitem();
    compressed_ = type >= coded_color_mapped;

    // Entry sizes are rounded up to whole bytes, so 15 bits take 2. The palette is skipped, not
    // read: an index is itself the level.
    const std::int64_t palette_size = has_palette ? std::int64_t{palette_length} * ((entry_bits + 7) / 8) : 0;
    // The header just read takes 18 bytes. With no identification text and 256 entries of 24 bits,
    // the pixels start at 18 + 768 = 786.
    data_offset_ = file_.tell() + id_length + palette_size;
    if (data_offset_ > file_.length()) throw unexpected_eof();
    file_.seek(data_offset_);
    // stored_pixels takes the presence of the decoder as the sign of a coded file, so one left
    // from an earlier reading must go.
    coded_rows_.reset();
    if (compressed_) {
        // The length of coded rows depends on their packets, so it cannot be checked here as that
        // of plain pixels is below. That product is taken in 64 bits, as a file of the largest
        // sides would overflow 32.
        coded_rows_.emplace(file_, read_tga_packet, pixel_size(), file_width, file_height);
    } else if (file_.remaining() < std::int64_t{file_width} * file_height * static_cast<std::int64_t>(pixel_size())) {
        throw general_error("TGA file does not have enough data.");
    }

    set_size({file_width, file_height});
    switch (depth_) {
        case 8:
            sample_type = value_type::uint8;
            data_range = {0, 255};
            break;
        case 16:
            sample_type = value_type::uint16;
            data_range = {0, fifteen_bits};
            break;
        // Depths 24 and 32 share this case, because fetch_tile takes three bytes of either.
        default: sample_type = value_type::uint32; data_range = {0, 16777215};
    }
    auto system = heightfield_coordsys::create(coordsys_kind::raster);
    system->set_raster_size(size());
    system->enable_elevation_mapping(true);
    adopt_coordsys(std::move(system));
    coordsys->prepare();
}

// Gives the bytes of columns `left` to `right`, both included. For a plain file they lie in
// pixels_, which the next call overwrites, so the caller must use them first.
std::span<const std::uint8_t> TGA_hf_dataset::stored_pixels(int y, int left, int right) {
    const std::size_t start = left * pixel_size();
    const std::size_t count = (right - left + 1) * pixel_size();
    if (coded_rows_) return coded_rows_->read_row(file_row(y)).subspan(start, count);

    pixels_.resize(count);
    // file_row turns the row around for a bottom-up file: with 100 rows, row 0 is the last one
    // stored, 99.
    file_.seek(data_offset_ + static_cast<std::int64_t>(pixel_size()) * width * file_row(y) + start);
    file_.read_block(pixels_.data(), count);
    return pixels_;
}

void TGA_hf_dataset::fetch_tile(hf_tile& tile) {
    const int_rect& area = tile.rect;
    for (int y = area.top; y <= area.bottom; ++y) {
        const auto stored = stored_pixels(y, area.left, area.right);
        if (depth_ == 8) {
            std::ranges::copy(stored, tile.row(y).begin());
        } else if (depth_ == 16) {
            for (std::size_t x = 0; std::uint16_t & level : tile.row_samples<std::uint16_t>(y)) {
                // The low byte comes first and the top bit is dropped, so the bytes 0xff 0xff give
                // 32767, within the range that read_info declares.
                level = (stored[x] | stored[x + 1] << 8) & fifteen_bits;
                x += 2;
            }
        } else {
            for (std::size_t x = 0; std::uint32_t & level : tile.row_samples<std::uint32_t>(y)) {
                level = stored[x] | stored[x + 1] << 8 | stored[x + 2] << 16;
                // The step is the whole pixel, which passes over the fourth byte at a depth of 32.
                x += pixel_size();
            }
        }
    }
}

void TGA_hf_dataset::set_next_tile_extent(hf_tile& tile) {
    // This must be worked out before the base class moves the rectangle. In a bottom-up file with
    // a window of rows 0 to 9, the tiles are the single rows 9, 8, 7 and so on.
    const int row_above = tile.has_buffer() ? tile.rect.top - 1 : window.bottom;
    hf_dataset::set_next_tile_extent(tile);
    if (!top_down_) tile.rect.top = tile.rect.bottom = row_above;
}

// Writing

void TGA_hf_dataset::open_for_writing() {
    const auto* options = dynamic_cast<const TGA_hf_write_params*>(params());
    // Refusing here, before the replacement begins, leaves the old file alone. write_info also
    // relies on the type checked here.
    if (!options || !options->is_valid()) throw invalid_argument();
    // The header stores each side in 16 bits, so a larger one would be cut by the casts in
    // write_info.
    if (width < 1 || breadth < 1 || width > longest_side || breadth > longest_side)
        throw general_error("unsupported image dimensions");
    replacing_.emplace(file_, path);
}

void TGA_hf_dataset::close_after_writing() {
    // The commit has to come before the reset, which destroys the object that carries it out.
    replacing_->commit();
    replacing_.reset();
}

void TGA_hf_dataset::write_info() {
    const auto& options = dynamic_cast<const TGA_hf_write_params&>(*params());
    // A 15-bit level fills a 16-bit pixel, but highest_level_ still comes from the 15 bits: it is
    // 32767, and the top bit stays 0.
    depth_ = options.bits_per_sample == 15 ? 16 : options.bits_per_sample;
    highest_level_ = static_cast<std::uint32_t>((std::uint64_t{1} << options.bits_per_sample) - 1);
    span_low_ = options.span_low;
    span_high_ = options.span_high;
    compressed_ = options.compressed;
    // The one flag sets the header bit, the order of the tiles and the order of rows within a
    // tile, so the three agree.
    top_down_ = !options.bottom_up;

    const bool indexed = depth_ == 8;
    file_.write_byte(0);
    file_.write_byte(indexed ? 1 : 0);
    file_.write_byte(indexed ? (compressed_ ? coded_color_mapped : color_mapped)
                             : (compressed_ ? coded_true_color : true_color));
    file_.write_uint16(0, little);
    file_.write_uint16(indexed ? palette_entries : 0, little);
    file_.write_byte(24);
    file_.write_uint16(0, little);
    file_.write_uint16(0, little);
    file_.write_uint16(static_cast<std::uint16_t>(width), little);
    file_.write_uint16(static_cast<std::uint16_t>(breadth), little);
    file_.write_byte(static_cast<std::uint8_t>(depth_));
    file_.write_byte(top_down_ ? top_down_bit : 0);
    if (indexed) {
        for (int level = 0; level < palette_entries; ++level) {
            // Index n gets the grey n, n, n, so an 8-bit file shows its levels as shades.
            const std::uint8_t grey_entry[] = {std::uint8_t(level), std::uint8_t(level), std::uint8_t(level)};
            file_.write_block(grey_entry, sizeof grey_entry);
        }
    }
    data_offset_ = file_.tell();
}

// A flat source range, a NaN and a level outside the span all end up inside the span.
std::uint32_t TGA_hf_dataset::level_of(double sample) const {
    // The source range is mapped linearly onto the span and rounded to the nearest level. With a
    // range of 100 to 300 and a span of 0 to 255, the sample 200 gives 127.5 and so level 128.
    const value_range from = user_range;
    double level =
        from.span() == 0 ? span_low_ : span_low_ + (span_high_ - span_low_) * (sample - from.low) / from.span();
    level = std::floor(level + 0.5);
    const double least = std::max(0.0, std::trunc(span_low_));
    const double most = std::min(double(highest_level_), std::trunc(span_high_));
    // The negated test is also true for a NaN, which `level < least` would let through to the
    // integer cast, where the result is undefined.
    if (!(level >= least)) level = least;
    if (level > most) level = most;
    return static_cast<std::uint32_t>(level);
}

void TGA_hf_dataset::write_row(std::span<const std::uint32_t> levels) {
    pixels_.clear();
    if (compressed_) {
        append_coded_row(levels, pixel_size(), pixels_);
    } else {
        for (const std::uint32_t level : levels) store_level(level, pixel_size(), pixels_);
    }
    file_.write_block(pixels_.data(), pixels_.size());
}

void TGA_hf_dataset::write_next_tile(hf_tile& tile) {
    // A tile without a buffer holds no samples yet; the call then just sets the first extent.
    if (tile.has_buffer()) {
        const int_rect& area = tile.rect;
        levels_.resize(area.width());
        for (int step = 0; step < area.height(); ++step) {
            // A bottom-up file takes the lowest row of the tile first, as write_row appends at the
            // current position.
            const int y = top_down_ ? area.top + step : area.bottom - step;
            std::ranges::transform(tile.row_samples<double>(y), levels_.begin(),
                                   [this](double sample) { return level_of(sample); });
            write_row(levels_);
        }
    }
    // The extent moves on only after the rows are written, because the loop above reads the old
    // one.
    set_next_tile_extent(tile);
}

}  // namespace quorin
