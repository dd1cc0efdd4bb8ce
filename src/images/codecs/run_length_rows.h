// The rows of a run-length coded file, in any order. A unit is the one to four bytes that a run repeats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

class diskfile;

// A stretch of units. It may run on from one row into the next.
struct run_length_packet {
    std::size_t count = 0;
    bool repeated = false;  // `unit` stands for them all; otherwise they follow in the file
    std::array<std::uint8_t, 4> unit{};
};

class run_length_rows {
public:
    using packet_reader = run_length_packet (*)(diskfile& file, std::size_t unit_size);

    // Walks the rows once, from the file's position on. So a file that is cut short throws unexpected_eof here, before
    // anybody has made room for the picture that it promises.
    run_length_rows(diskfile& file, packet_reader read_packet, std::size_t unit_size, std::size_t row_units, int rows);

    // Valid until the next call.
    std::span<const std::uint8_t> read_row(int row);

private:
    struct row_start {
        std::int64_t position;
        run_length_packet rest;  // of the packet that the row before has begun
    };

    // Without `fill`, a repeated unit is only counted: a run may stand for a whole picture, and the walk through the
    // rows must take no longer than the file.
    void decode_row(run_length_packet& packet, bool fill);

    diskfile& file_;
    packet_reader read_packet_;
    std::size_t unit_size_;
    std::vector<row_start> starts_;
    std::vector<std::uint8_t> row_;
};

}  // namespace quorin
