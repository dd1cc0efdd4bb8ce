/*
 * Makes the rows of a run-length coded file readable in any order. The constructor walks through
 * them once and notes where each begins, with the rest of the packet that is still open there.
 * read_row seeks to that place and decodes a single row into a buffer that all calls share.
 */
#include "images/codecs/run_length_rows.h"

#include <algorithm>

#include "foundation/files/diskfile.h"

namespace quorin {

run_length_rows::run_length_rows(diskfile& file, packet_reader read_packet, std::size_t unit_size,
                                 std::size_t row_units, int rows)
    : file_(file), read_packet_(read_packet), unit_size_(unit_size), row_(row_units * unit_size) {
    run_length_packet packet;
    for (int row = 0; row < rows; ++row) {
        // Noted before the row is decoded, as decode_row moves both the file and the packet on.
        starts_.push_back({file_.tell(), packet});
        decode_row(packet, false);
    }
}

std::span<const std::uint8_t> run_length_rows::read_row(int row) {
    // Takes a copy, so that decoding uses up the copy and the noted start can serve again.
    auto [position, packet] = starts_.at(row);
    file_.seek(position);
    decode_row(packet, true);
    return row_;
}

void run_length_rows::decode_row(run_length_packet& packet, bool fill) {
    for (std::span<std::uint8_t> rest = row_; !rest.empty();) {
        while (packet.count == 0) packet = read_packet_(file_, unit_size_);
        // A packet may outlast the row. What is left of its count stays in packet for the next
        // one.
        const std::size_t count = std::min(packet.count, rest.size() / unit_size_);
        if (!packet.repeated) {
            // Literal units are read even without fill, because that moves the file on to the next
            // packet.
            file_.read_block(rest.data(), count * unit_size_);
        } else if (fill) {
            for (std::size_t i = 0; i < count; ++i) std::copy_n(packet.unit.begin(), unit_size_, &rest[i * unit_size_]);
        }
        packet.count -= count;
        rest = rest.subspan(count * unit_size_);
    }
}

}  // namespace quorin
