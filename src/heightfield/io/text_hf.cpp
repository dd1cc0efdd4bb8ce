#include "heightfield/io/text_hf.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/text/number_text.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/intensity_map.h"

namespace quorin {
namespace {

constexpr std::size_t longest_number = 40;

// Blanks, control characters and all that is not ASCII.
bool ends_token(char character) {
    return static_cast<signed char>(character) <= ' ';
}

}  // namespace

text_hf::text_hf(std::string_view text) : text_(text) {
    for (text_hf_iterator cell(*this); cell.next();) {
        width_ = std::max(width_, cell.column() + 1);
        height_ = cell.row() + 1;
    }
}

bool text_hf_iterator::skip(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
}

bool text_hf_iterator::read_number() {
    const std::string_view token(rest_.begin(), std::ranges::find_if(rest_, ends_token));
    if (token.empty() || token.size() > longest_number || !is_number_text(token)) return false;
    rest_.remove_prefix(token.size());
    skip("\t");
    value_ = parse_double(token) * scale_;
    return true;
}

bool text_hf_iterator::next() {
    while (skip("\r\n") || skip("\n") || skip("\r")) {
        ++row_;
        column_ = -1;
    }
    empty_ = skip("\t");
    if (!empty_ && !read_number()) {
        rest_ = {};
        return false;
    }
    ++column_;
    return true;
}

void load_text(heightfield& grid, std::string_view text, double divisor, intensity_map16& given) {
    text_hf reader(text);
    // Text from another program: a few tabs and line ends must not ask for a grid larger than any heightfield.
    constexpr int largest_side = 32767;
    if (reader.width() == 0 || reader.height() == 0 || reader.width() > largest_side ||
        reader.height() > largest_side) {
        throw general_error("bad text heightfield resolution");
    }
    reader.set_scale(1 / divisor);

    grid.resize(reader.width(), reader.height());
    fill(grid, whole_grid, 0);
    given.allocate(grid.width(), grid.breadth());
    given.fill(0);
    for (text_hf_iterator cell(reader); cell.next();) {
        if (cell.is_empty()) continue;
        grid.set_elevation_raw(cell.column(), cell.row(), static_cast<float>(cell.value()));
        given.set_value(cell.column(), cell.row(), intensity_map16::full_value);
    }
    grid.update_range();
}

}  // namespace quorin
