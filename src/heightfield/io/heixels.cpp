// Reading a heightfield from the clipboard's tag tree, whose samples may be laid out in many ways.
#include "heightfield/io/heixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_float.h"
#include "foundation/system/strips.h"
#include "foundation/tags/root_tag.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

struct sample_format {
    value_type type;
    int depth;
    double scale;
};

// In bits. Rows may run backwards through the data.
struct sample_offsets {
    std::int64_t first;
    std::int64_t column;
    std::int64_t row;
};

value_type type_of_samples(int depth, bool floating, bool is_unsigned) {
    if (floating && depth == 32) return value_type::float32;
    if (floating && depth == 64) return value_type::float64;
    if (!floating && depth == 8) return is_unsigned ? value_type::uint8 : value_type::int8;
    if (!floating && depth == 16) return is_unsigned ? value_type::uint16 : value_type::int16;
    if (!floating && depth == 32) return is_unsigned ? value_type::uint32 : value_type::int32;
    throw range_error();
}

sample_format read_format(const root_tag& tree) {
    const int depth = tree.read_int32("body/heixels/format/depth", 0);
    const bool floating = tree.read_int32("body/heixels/format/fp", 0) != 0;
    const bool is_unsigned = tree.read_int32("body/heixels/format/unsigned", 0) != 0;
    const int fraction_bits = tree.read_int32("body/heixels/format/fracsize", 0);
    if (fraction_bits > depth) throw range_error();
    const double scale = !floating && fraction_bits > 0 ? std::ldexp(1.0, -fraction_bits) : 1;
    return {type_of_samples(depth, floating, is_unsigned), depth, scale};
}

sample_offsets read_offsets(const root_tag& tree, int depth, int width) {
    constexpr std::string_view row_path = "body/heixels/readoffsets/row";
    const std::int64_t column = tree.read_int32("body/heixels/readoffsets/column", depth);
    if (column < depth) throw range_error();
    return {tree.read_int32("body/heixels/readoffsets/first", 0), column,
            tree.find(row_path) ? tree.read_int32(row_path, 0) : column * width};
}

// In doubles, which no stored number can overflow.
void check_data_size(const sample_offsets& offsets, int depth, int_size size, std::size_t byte_count) {
    const auto first = static_cast<double>(offsets.first);
    const auto row = static_cast<double>(offsets.row);
    const auto bytes = static_cast<double>(byte_count);
    if (std::trunc((first + row * size.height + 7) / 8) > bytes) throw range_error();

    const double last_row = first + row * (size.height - 1);
    const double last_sample = std::max(first, last_row) + static_cast<double>(offsets.column) * (size.width - 1);
    if (std::min(first, last_row) < 0 || std::trunc(last_sample / 8) + depth / 8 > bytes) throw unexpected_eof();
}

// A sample is taken from the start of the byte that holds its first bit.
void read_row(const std::byte* data, std::int64_t position, std::int64_t column_step, const sample_format& format,
              std::span<float> posts) {
    if (format.type == value_type::float32 && column_step == format.depth) {
        std::memcpy(posts.data(), data + position / 8, posts.size_bytes());
        return;
    }
    for (float& post : posts) {
        post = to_float(load_typed(format.type, data + position / 8) * format.scale);
        position += column_step;
    }
}

}  // namespace

void read_heixels(heightfield& grid, const root_tag& tree) {
    if (tree.read_int32("header/version", 1) != 0) throw range_error();
    const int_size size{tree.read_int32("body/heixels/extents/width", 0),
                        tree.read_int32("body/heixels/extents/breadth", 0)};
    if (size.cell_count() == 0) throw range_error();

    const sample_format format = read_format(tree);
    const sample_offsets offsets = read_offsets(tree, format.depth, size.width);
    const std::span<const std::byte> data = tree.find("body/heixels/data").value_or(std::span<const std::byte>());
    check_data_size(offsets, format.depth, size, data.size());

    grid.allocate(size.width, size.height);
    // The rows are shared by the cores, which also share the first touch of the new grid's memory.
    for_each_row(grid.extents(), nullptr, [&](int z) {
        read_row(data.data(), offsets.first + z * offsets.row, offsets.column, format, grid.row(z));
    });
}

}  // namespace quorin
