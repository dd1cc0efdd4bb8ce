/*
 * Reads and writes the header, palette and pixel rows of TGA files. tga_reader checks the header
 * first, then loads the palette and prepares access to the pixels: through run_length_rows if they
 * are coded, otherwise by a seek for each span. To write, call write_tga_header once and then
 * write_tga_row for each row in file order, with the same header, since its depth and compressed
 * flag decide how a row is stored. stored_header gives both directions the same byte layout.
 */
#include "images/codecs/tga_file.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {
namespace {

enum image_type : std::uint8_t { color_mapped = 1, true_color = 2, grey = 3 };
constexpr std::uint8_t run_length_bit = 8;  // added to the type
constexpr std::uint8_t top_down_bit = 0x20;
constexpr std::uint8_t repeat_bit = 0x80;
constexpr std::size_t longest_packet = 128;
constexpr std::size_t palette_entries = 256;

#pragma pack(push, 1)
// Read and written as one block, so the fields must lie without gaps, 18 bytes in all. Without the
// packing, first_entry would move from byte 3 to byte 4.
struct stored_header {
    std::uint8_t id_length = 0;
    std::uint8_t has_palette = 0;
    std::uint8_t type = 0;
    std::uint16_t first_entry = 0;
    std::uint16_t entry_count = 0;
    std::uint8_t entry_bits = 24;
    std::uint16_t origin[2] = {};
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t depth = 0;
    std::uint8_t descriptor = 0;  // the number of alpha bits, and top_down_bit
};
#pragma pack(pop)

void check(const stored_header& stored) {
    // Drops the run-length flag, so that coded and plain files pass the same tests: 10 becomes 2.
    const int type = stored.type & ~run_length_bit;
    const bool has_palette = stored.has_palette == 1;
    if (type == color_mapped && !has_palette) throw general_error("indexed-color TGA has no palette");
    if (type == grey && has_palette) throw general_error("type 3 TGA has palette");
    // Keeps the loop that fills the palette within its 256 entries. Type 3 needs no such limit, as
    // it may not have a palette.
    if (type != grey && stored.entry_count > palette_entries) throw general_error("palette too large");
    // Leaves 8, 16, 24 and 32, so a pixel is at most four bytes and fits the unit of a
    // run_length_packet.
    if (stored.depth % 8 != 0 || stored.depth < 8 || stored.depth > 32) throw general_error("bad pixel depth");
    if (has_palette && stored.depth > 8) throw general_error("paletted images greater than 8 bpp not supported");
    if (type < color_mapped || type > grey) throw bad_filetype();
}

_RGBcolor read_palette_entry(diskfile& file, int bits) {
    if (bits == 15 || bits == 16) {
        const int word = file.read_uint16(byte_order::little_endian);
        // Five bits a channel, red highest, and the top bit is ignored: 0x7C00 is pure red, 31 /
        // 31 = 1.
        return {(word >> 10 & 31) / 31.0f, (word >> 5 & 31) / 31.0f, (word & 31) / 31.0f};
    }
    if (bits != 24 && bits != 32) throw bad_fileitem();
    std::uint8_t bytes[4];
    // Colors are stored as blue, green, red. A fourth byte is read only to get past it.
    file.read_block(bytes, bits / 8);
    return {sample_to_level(bytes[2]), sample_to_level(bytes[1]), sample_to_level(bytes[0])};
}

}  // namespace

run_length_packet read_tga_packet(diskfile& file, std::size_t pixel_size) {
    const std::uint8_t head = file.read_byte();
    // The low seven bits hold the count less one, so a packet is never empty. 0x83 repeats one
    // pixel 4 times, and 0x02 announces 3 pixels that follow in the file.
    run_length_packet packet{.count = (head & ~repeat_bit) + 1u, .repeated = head >= repeat_bit};
    if (packet.repeated) file.read_block(packet.unit.data(), pixel_size);
    return packet;
}

tga_reader::tga_reader(diskfile& file) : file_(file) {
    stored_header stored;
    file.read_block(&stored, sizeof stored);
    check(stored);
    // At 32 bits alpha is taken for granted. At 16 bits it depends on the lowest bit of the
    // descriptor, which write_tga_header sets for one bit of alpha.
    header_ = {.width = stored.width,
               .height = stored.height,
               .depth = stored.depth,
               .has_alpha = stored.depth == 32 || (stored.depth == 16 && (stored.descriptor & 1)),
               .compressed = (stored.type & run_length_bit) != 0,
               .top_down = (stored.descriptor & top_down_bit) != 0};
    // Steps over the identification text, which lies between the header and the palette.
    file.read_bytes(stored.id_length);

    if (stored.has_palette == 1) {
        // Always the full 256 entries, however few the file has, so that every 8-bit pixel finds
        // one.
        header_.palette.resize(palette_entries);
        for (int i = 0; i < stored.entry_count; ++i) header_.palette[i] = read_palette_entry(file, stored.entry_bits);
    }

    // The pixels begin behind the palette, so this must wait until all its entries have been read.
    data_offset_ = file.tell();
    if (header_.compressed) {
        // This walks through all the rows, so a coded file that is cut short fails here. The
        // branch below makes the matching test for plain pixels.
        coded_rows_.emplace(file, read_tga_packet, header_.pixel_size(), header_.width, header_.height);
    } else if (std::cmp_less(file.remaining(), header_.pixel_size() * header_.width * header_.height)) {
        throw general_error("TGA file does not have enough data");
    }
}

// y counts rows of the picture, which file_row turns into rows of the file. left and right are
// both included: 2 to 4 at three bytes a pixel starts at byte 6 and takes 9. The result lies in a
// buffer that the next call overwrites.
std::span<const std::uint8_t> tga_reader::read_span(int y, int left, int right) {
    const std::size_t start = left * header_.pixel_size();
    const std::size_t size = (right - left + 1) * header_.pixel_size();
    if (coded_rows_) return coded_rows_->read_row(header_.file_row(y)).subspan(start, size);

    span_.resize(size);
    file_.seek(data_offset_ + header_.pixel_size() * header_.width * header_.file_row(y) + start);
    file_.read_block(span_.data(), size);
    return span_;
}

void write_tga_header(diskfile& file, const tga_header& header) {
    const bool has_palette = !header.palette.empty();
    const int alpha_bits = !header.has_alpha ? 0 : header.depth == 32 ? 8 : 1;
    stored_header stored;
    stored.has_palette = has_palette;
    stored.type = (has_palette ? color_mapped : true_color) | (header.compressed ? run_length_bit : 0);
    // first_entry stays 0 and entry_bits 24, which fits the three bytes written for each entry
    // below.
    stored.entry_count = header.palette.size();
    stored.width = header.width;
    stored.height = header.height;
    stored.depth = header.depth;
    stored.descriptor = (header.top_down ? top_down_bit : 0) | alpha_bits;
    file.write_block(&stored, sizeof stored);

    for (const _RGBcolor& entry : header.palette) {
        const std::uint8_t bytes[] = {clamped_byte(entry.b), clamped_byte(entry.g), clamped_byte(entry.r)};
        file.write_block(bytes, sizeof bytes);
    }
}

// pixels is one whole row, already in the byte layout of the file. Packets end with the row, so
// none runs on into the next.
void write_tga_row(diskfile& file, const tga_header& header, std::span<const std::uint8_t> pixels) {
    if (!header.compressed) return file.write_block(pixels.data(), pixels.size());

    const std::size_t size = header.pixel_size();
    const std::size_t width = pixels.size() / size;
    const auto equals_next = [&](std::size_t x) {
        // The last pixel has no next one and counts as different, which also ends every run there.
        return x + 1 < width &&
               std::ranges::equal(pixels.subspan(x * size, size), pixels.subspan((x + 1) * size, size));
    };
    for (std::size_t x = 0, count = 0; x < width; x += count) {
        // The first pixel decides the kind of packet. A literal one stops before a pixel that
        // equals its next, so that a new run can start there. A A A B C becomes 0x82 A, then 0x01
        // B C.
        const bool repeated = equals_next(x);
        const std::size_t most = std::min(longest_packet, width - x);
        count = 1;
        while (count < most && (repeated ? equals_next(x + count - 1) : !equals_next(x + count))) ++count;
        file.write_byte((count - 1) | (repeated ? repeat_bit : 0));
        file.write_block(&pixels[x * size], (repeated ? 1 : count) * size);
    }
}

}  // namespace quorin
