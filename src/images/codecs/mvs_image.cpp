// Saved selection masks: grey images of 1, 2, 4, 8 or 16 bits a level.
//
// The levels of a row are packed into units: bytes, with the leftmost level highest, or words at 16 bits. A unit other
// than 0 stands for itself. After a 0 comes either the byte 0x80, for one unit of 0, or a count of four bytes and the
// unit to repeat. The count has its highest byte first, which therefore is never 0x80.

#include <algorithm>
#include <bit>
#include <optional>

#include "images/bitmaps/pixel_levels.h"
#include "images/codecs/codecs.h"
#include "images/codecs/file_image_dataset.h"
#include "images/codecs/run_length_rows.h"
#include "images/io/image_format.h"

namespace quorin {
namespace {

constexpr std::string_view signature = "msel";
constexpr std::uint8_t single_zero = 0x80;
// With 16-bit units a coded run takes 2 + 4 + 2 = 8 bytes. Four plain units take as much, so five
// are the fewest that gain.
constexpr std::size_t shortest_run = 5;
constexpr int longest_side = 65535;

bool is_depth(int bits) {
    // has_single_bit is false for 0, so what passes from a depth byte is 1, 2, 4, 8 or 16.
    return bits <= 16 && std::has_single_bit(static_cast<unsigned>(bits));
}

// Turns each code into a repeated packet, even a single unit, so that run_length_rows never has to
// read units from the file by itself. With units of one byte, 00 80 is one 0, and 00 00 00 01 00
// FF is a run of 256 units of FF.
run_length_packet read_packet(diskfile& file, std::size_t unit_size) {
    run_length_packet packet{.count = 1, .repeated = true};
    file.read_block(packet.unit.data(), unit_size);
    // The unit starts out as zeros, so its second byte stays 0 when units are one byte long, and
    // the same test serves both sizes.
    if (packet.unit[0] || packet.unit[1]) return packet;

    packet.count = file.read_byte();
    // A fresh packet is returned because its unit is 0, which is the value meant.
    if (packet.count == single_zero) return {.count = 1, .repeated = true};
    for (int i = 0; i < 3; ++i) packet.count = packet.count << 8 | file.read_byte();
    file.read_block(packet.unit.data(), unit_size);
    return packet;
}

class MVS_image_dataset : public file_image_dataset {
public:
    MVS_image_dataset() : file_image_dataset(longest_side) {}

    void read_info() override {
        file.rewind();
        if (file.read_bytes(signature.size()) != signature) throw general_error("file is not MVS format");
        const int version = file.read_byte();
        if (version > 1) throw general_error("unsupported MVS version");
        // Version 0 has no depth byte. Reading one would shift the width and breadth that follow.
        depth_ = version == 0 ? 8 : file.read_byte();
        width = file.read_int32();
        breadth = file.read_int32();
        // Must come before the row sizes are worked out, because levels_per_unit divides by the
        // depth.
        if (!is_depth(depth_)) throw enum_error(depth_);
        check_size();

        layout = pixel_layout::grey_f;
        set_raster_coordsys();
        // Comes last: it needs the depth and both sides, and starts its walk at the file's
        // position, which is now just behind the header.
        rows_.emplace(file, read_packet, unit_size(), row_units(), breadth);
    }

    void fetch_tile(image_tile& tile) override {
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            const auto bytes = rows_->read_row(y);
            for (int x = tile.rect.left; float& grey : tile.row_as<float>(y)) {
                // Dividing by the top level maps the stored range to 0 to 1. At 4 bits, 15 becomes
                // 1.0 and 3 becomes 0.2.
                grey = static_cast<float>(level_at(bytes, x++)) / top_level();
            }
        }
    }

    void write_info() override {
        // Set before any row is stored, since the packing helpers all work from depth_. Version 1
        // below is the one with a depth byte.
        depth_ = write_params().bpp;
        file.write_header(signature, 1);
        file.write_byte(depth_);
        file.write_int32(width);
        file.write_int32(breadth);
    }

protected:
    void store_tile(const image_tile& tile) override {
        // The units start at 0 because levels are ORed into them. Bits past the last pixel of the
        // row therefore stay 0.
        std::vector<std::uint16_t> units(row_units());
        for (int x = 0; const _RGBcolor& color : colors_of(tile)) {
            const double grey = color.is_grey() ? color.r : luminance(color);
            // Adding 0.5 rounds to the nearest level. At 2 bits, a grey of 0.5 gives 0.5 * 3 + 0.5
            // = 2; for x = 1 the shift is (4 - 1 - 1) * 2 = 4, so 0x20 goes into the first unit.
            units[x / levels_per_unit()] |= static_cast<int>(clamp_level(grey) * top_level() + 0.5) << shift_of(x);
            ++x;
        }

        coded_.clear();
        // Runs are sought within one row, so each row is coded by itself, though the reader also
        // takes runs that cross rows.
        for (auto run = units.begin(), end = run; run != units.end(); run = end) {
            end = std::find_if(run, units.end(), [&](std::uint16_t unit) { return unit != *run; });
            code_run(*run, end - run);
        }
        file.write_block(coded_.data(), coded_.size());
    }

private:
    int top_level() const { return (1 << depth_) - 1; }
    int levels_per_unit() const { return std::max(8 / depth_, 1); }
    // At 1 bit, x = 0 is shifted by 7 and x = 9 by 6. At 8 and 16 bits a unit holds one level and
    // the shift is 0.
    int shift_of(int x) const { return (levels_per_unit() - 1 - x % levels_per_unit()) * depth_; }
    std::size_t unit_size() const { return depth_ == 16 ? 2 : 1; }
    // Rounds up, so that a part-filled last unit counts: 10 pixels at 1 bit take (10 + 7) / 8 = 2
    // units.
    std::size_t row_units() const { return (width + levels_per_unit() - 1) / levels_per_unit(); }

    int level_at(std::span<const std::uint8_t> bytes, int x) const {
        // Words have their low byte first, as code_unit writes them.
        if (depth_ == 16) return bytes[2 * x] | bytes[2 * x + 1] << 8;
        return bytes[x / levels_per_unit()] >> shift_of(x) & top_level();
    }

    void code_unit(std::uint16_t unit) {
        coded_.push_back(unit & 0xff);
        if (depth_ == 16) coded_.push_back(unit >> 8);
    }

    void code_run(std::uint16_t unit, std::size_t count) {
        // A 0 can't be written plainly at any count, because it announces a code.
        if (unit != 0 && count < shortest_run) {
            while (count--) code_unit(unit);
            return;
        }
        code_unit(0);
        if (count == 1) return coded_.push_back(single_zero);
        // A run is no longer than a row, at most 65535 units, so the first byte of the count is 0
        // and cannot be taken for single_zero.
        for (const int shift : {24, 16, 8, 0}) coded_.push_back(count >> shift & 0xff);
        code_unit(unit);
    }

    int depth_ = 8;
    std::optional<run_length_rows> rows_;
    std::vector<std::uint8_t> coded_;
};

}  // namespace

bool MVS_image_write_params::is_valid() const {
    return is_depth(bpp);
}

std::unique_ptr<image_format> MVS_image_format() {
    return std::make_unique<codec_format<MVS_image_dataset, MVS_image_write_params>>(image_format_info{
        .id = data_format_id::mvs,
        .extension = "mvs",
        .filter = "*.mvs",
        .description = "Mesaform selection",
        .long_description = "Quorin Mesaform intensity map format",
        .access = access_mode::read_write,
        .is_grey_only = true,
    });
}

}  // namespace quorin
