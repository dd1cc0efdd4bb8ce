#include "heightfield/io/text_hf.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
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

// "nan", "-inf", "Infinity": what a C program writes for a value that is no number or has no bound. No post can take
// it, and taking it for the end of the text would paste the cells before it as if they were all there were.
bool names_non_finite(std::string_view token) {
    if (token.starts_with('+')) token.remove_prefix(1);
    double value = 0;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc{} && stop == end && !std::isfinite(value);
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
    if (token.empty() || token.size() > longest_number) return false;
    if (!is_number_text(token)) {
        if (!names_non_finite(token)) return false;
        throw general_error(
            format_text("the value %.*s in row %d, column %d of the text heightfield is not a finite number",
                        static_cast<int>(token.size()), token.data(), row_ + 1, column_ + 2));
    }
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
    // A number past the limits, 1e400 among them, is held to them before it becomes a float, which it may not fit.
    const double lowest = grid.elevmin();
    const double highest = grid.elevmax();
    for (text_hf_iterator cell(reader); cell.next();) {
        if (cell.is_empty()) continue;
        grid.set_elevation(cell.column(), cell.row(), static_cast<float>(std::clamp(cell.value(), lowest, highest)));
        given.set_value(cell.column(), cell.row(), intensity_map16::full_value);
    }
    grid.update_range();
}

}  // namespace quorin
