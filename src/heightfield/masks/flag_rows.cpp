/*
 * Narrows the bounds by scanning full rows from the top and the bottom to the first flagged ones,
 * then reading only the cells outside the current sides in the rows between.
 */
#include "heightfield/masks/flag_rows.h"

#include <string_view>
#include <vector>

namespace quorin {

std::optional<int_rect> bounds_of_flags(const int_rect& area, const flag_reader& read) {
    if (!area.has_cells()) return std::nullopt;
    std::vector<std::uint8_t> flags(area.width());
    int_rect found = int_rect::none();

    const auto scan = [&](int y, int left, int right) {
        if (left > right) return false;
        const std::span run(flags.data(), right - left + 1);
        read(y, left, run);
        // The search is for a byte of exactly 1, so a reader may not use other non-zero values.
        const std::string_view bytes(reinterpret_cast<const char*>(run.data()), run.size());
        const std::size_t first = bytes.find('\1');
        if (first == bytes.npos) return false;
        found = found.united({left + static_cast<int>(first), y, left + static_cast<int>(bytes.rfind('\1')), y});
        return true;
    };

    int top = area.top;
    while (top <= area.bottom && !scan(top, area.left, area.right)) ++top;
    if (top > area.bottom) return std::nullopt;
    int bottom = area.bottom;
    while (bottom > top && !scan(bottom, area.left, area.right)) --bottom;

    // The rows in between can only push the sides outwards.
    for (int y = top + 1; y < bottom; ++y) {
        // With sides at 3 and 6 in columns 0 to 9, only 0 to 2 and 7 to 9 are read.
        scan(y, area.left, found.left - 1);
        scan(y, found.right + 1, area.right);
    }
    return found;
}

}  // namespace quorin
