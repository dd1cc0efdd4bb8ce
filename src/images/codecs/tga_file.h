// The Targa file itself, whatever its pixels mean: a header, perhaps a palette, and rows that may be run-length coded.
// A pixel is an index or a grey byte, a word with five bits a colour and alpha on top, or blue, green, red and alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/color/color.h"
#include "images/codecs/run_length_rows.h"

namespace quorin {

class diskfile;

struct tga_header {
    static constexpr int longest_side = 65535;

    int width = 0;
    int height = 0;
    int depth = 24;  // 8, 16, 24 or 32
    bool has_alpha = false;
    bool compressed = false;
    bool top_down = true;
    std::vector<_RGBcolor> palette;  // 256 entries, or none

    std::size_t pixel_size() const { return depth / 8; }
    int file_row(int y) const { return top_down ? y : height - 1 - y; }
};

class tga_reader {
public:
    // Reads the header and makes sure that all pixels are there. Throws general_error with what is wrong.
    explicit tga_reader(diskfile& file);

    const tga_header& header() const { return header_; }

    // The stored pixels of row y, counted from the top, from column `left` to `right`. Valid until the next call.
    std::span<const std::uint8_t> read_span(int y, int left, int right);

private:
    diskfile& file_;
    tga_header header_;
    std::int64_t data_offset_ = 0;
    std::optional<run_length_rows> coded_rows_;
    std::vector<std::uint8_t> span_;
};

// One packet of run-length coded pixels, for run_length_rows.
run_length_packet read_tga_packet(diskfile& file, std::size_t pixel_size);

// The rows follow the header in the file's order.
void write_tga_header(diskfile& file, const tga_header& header);
void write_tga_row(diskfile& file, const tga_header& header, std::span<const std::uint8_t> pixels);

}  // namespace quorin
