#include "heightfield/io/text_hf.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/encoding.h"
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

// What a spreadsheet leaves after the last row, and a C program after the text, is no cell that was left out.
bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n' || character == '\0';
}

bool is_control(char character) {
    return static_cast<unsigned char>(character) < ' ';
}

// The token that stopped the reading, as the user would name it.
std::string describe_token(std::string_view rest) {
    const std::string_view token(rest.begin(), std::ranges::find_if(rest, [](char c) { return is_blank(c); }));
    if (token.empty()) return "a blank";
    if (is_control(token.front())) return "a control character";
    const std::string_view shown(token.begin(), std::ranges::find_if(token, is_control));
    if (shown.size() > longest_number) {
        return format_text("\"%s...\", which is longer than the %zu characters that a number may have",
                           std::string(cut_utf8(shown, longest_number)).c_str(), longest_number);
    }
    return format_text("\"%s\", which is no number", std::string(shown).c_str());
}

}  // namespace

std::string text_hf_stop::message() const {
    return format_text("Reading the text stopped at row %d, column %d, at %s: the cells from there on were left out.",
                       row, column, what.c_str());
}

text_hf::text_hf(std::string_view text) : text_(text) {
    text_hf_iterator cell(*this);
    while (cell.next()) {
        width_ = std::max(width_, cell.column() + 1);
        height_ = cell.row() + 1;
    }
    stop_ = cell.stop();
}

std::optional<text_hf_stop> text_hf_iterator::stop() const {
    if (std::ranges::all_of(stopped_at_, is_blank)) return std::nullopt;
    return text_hf_stop{row_ + 1, column_ + 2, describe_token(stopped_at_)};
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
        if (!rest_.empty()) stopped_at_ = std::exchange(rest_, {});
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
    if (reader.stop()) message_box(reader.stop()->message(), message_kind::warning);
}

}  // namespace quorin
