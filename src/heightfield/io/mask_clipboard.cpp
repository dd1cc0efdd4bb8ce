// The forms in which a selection mask crosses the clipboard.
#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/drawing/dib.h"
#include "foundation/tags/root_tag.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

// The integers below one branch of a tag tree.
struct branch_reader {
    const root_tag& tags;
    std::string prefix;

    std::int64_t read(const char* path, std::int64_t if_absent) const {
        const std::string full_path = prefix + path;
        return tags.find(full_path) ? tags.read_int32(full_path, 0) : if_absent;
    }
};

// Only whole bytes or words without gaps are understood.
bool is_plain_layout(const branch_reader& branch, std::int64_t depth, int width) {
    return (depth == 8 || depth == 16) && branch.read("/format/fp", 0) == 0 &&
           branch.read("/format/readoffsets/first", 0) == 0 &&
           branch.read("/format/readoffsets/column", depth) == depth &&
           branch.read("/format/readoffsets/row", width * depth) == width * depth;
}

void read_samples(const std::byte* samples, std::int64_t depth, std::span<std::uint16_t> values) {
    constexpr int byte_to_word = 65535 / 255;
    if (depth == 16) {
        std::memcpy(values.data(), samples, values.size_bytes());
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::to_integer<int>(samples[i]) * byte_to_word;
}

}  // namespace

void mask_map16::to_dib(dib& image) const {
    image.create(width(), height(), 8);
    if (!image.is_created() || !is_valid()) return;
    for (int y = 0; y < height(); ++y) {
        std::ranges::transform(row(y), image.picture_row(y), [](std::uint16_t value) { return value >> 8; });
    }
}

bool mask_map16::read_tags(const root_tag& tags, std::string_view prefix, int width, int height) {
    allocate(width, height);
    std::ranges::fill(values(), full_value);

    const branch_reader branch{tags, std::string(prefix)};
    const std::int64_t depth = branch.read("/format/depth", 8);
    const std::optional<std::span<const std::byte>> samples = tags.find(branch.prefix + "/data");
    if (!samples || !is_plain_layout(branch, depth, width)) return true;

    const std::int64_t sample_bytes = depth / 8;
    const std::int64_t columns = branch.read("/extents/width", width);
    const std::int64_t rows = branch.read("/extents/breadth", height);
    if (columns < 0 || rows < 0 || sample_bytes * columns * rows != std::ssize(*samples)) return false;

    // Another program may have written the offsets, so only what lands inside the mask is taken.
    const std::int64_t left = branch.read("/extents/offsets/column", 0);
    const std::int64_t top = branch.read("/extents/offsets/row", 0);
    const std::int64_t first_x = std::max<std::int64_t>(left, 0);
    const std::int64_t count = std::min<std::int64_t>(left + columns, width) - first_x;
    if (count <= 0) return true;
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y < std::min<std::int64_t>(top + rows, height); ++y) {
        const std::byte* first = &(*samples)[((y - top) * columns + first_x - left) * sample_bytes];
        read_samples(first, depth, row(static_cast<int>(y)).subspan(first_x, count));
    }
    return true;
}

}  // namespace quorin
