#include "georef/measures/measurement_string.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"

namespace quorin::measurement {
namespace {

constexpr std::string_view number_characters = "+-.0123456789";

std::string_view without_compass_letter(std::string_view text) {
    if (text.empty()) return text;
    if (compass_letters.find(text.front()) != text.npos) return text.substr(1);
    if (compass_letters.find(text.back()) != text.npos) return text.substr(0, text.size() - 1);
    return text;
}

// Cuts the first `length` characters, or all there are, off `rest`.
std::string_view take(std::string_view& rest, std::size_t length) {
    const std::string_view taken = rest.substr(0, length);
    rest.remove_prefix(taken.size());
    return taken;
}

[[noreturn]] void throw_no_number() {
    throw general_error("text does not resolve to a number");
}

double read_number(std::string_view token) {
    const double value = parse_double(token);
    if (!is_number_text(token) || !std::isfinite(value)) throw_no_number();
    return value;
}

// Each term is finite, but a sum of huge ones need not be.
double finite(double sum) {
    if (!std::isfinite(sum)) throw_no_number();
    return sum;
}

// The spellings of a number that is none, or infinite, that people bring from other programs. Read by the rules alone,
// "NaN" would be the label "aN" once its N is taken for north, and "inf" a label too: both are told that they are not a
// number, which is what was meant.
bool names_no_finite_number(std::string typed) {
    std::erase_if(typed, is_blank);
    std::string_view word = typed;
    if (word.starts_with('+') || word.starts_with('-')) word.remove_prefix(1);
    constexpr std::array<std::string_view, 3> names = {"nan", "inf", "infinity"};
    return std::ranges::any_of(names, [word](std::string_view name) { return equals_nocase(word, name); });
}

[[noreturn]] void throw_empty() {
    throw text_error("Empty measurement string");
}

}  // namespace

std::string format_quantity(double value, const unit& in, int decimals) {
    return format_number(value, decimals) + ' ' + in.abbreviation;
}

std::vector<quantity> string::parse() const {
    if (names_no_finite_number(text)) throw_no_number();
    std::string packed(without_compass_letter(text));
    std::erase_if(packed, is_blank);

    std::vector<quantity> terms;
    for (std::string_view rest = packed; !rest.empty();) {
        const double value = read_number(take(rest, rest.find_first_not_of(number_characters)));
        std::string_view label = take(rest, rest.find_first_of(number_characters));
        // Typographers write five picas and three points as "5p3".
        if (label.empty() && !terms.empty() && *terms.back().unit == find_unit("p")) label = "pt";
        terms.push_back({value, &find_unit(label)});
    }
    return terms;
}

quantity string::term(std::size_t index) const {
    const auto terms = parse();
    if (index >= terms.size()) throw_empty();
    return terms[index];
}

unit_category string::category() const {
    const auto terms = parse();
    if (terms.empty()) throw_empty();
    const unit_category first = terms.front().unit->category;
    if (std::ranges::any_of(terms, [&](const quantity& other) { return other.unit->category != first; })) {
        throw text_error("Conflicting unit categories");
    }
    return first;
}

double string::total() const {
    double sum = 0;
    for (const quantity& part : parse()) sum += part.in_base_units();
    return finite(sum);
}

void string::check_text(const std::string& typed) {
    const string measure(typed);
    if (measure.parse().empty()) throw_empty();
    measure.total();
}

std::int64_t string::to_pixels(double metres_per_pixel, double degrees_per_pixel, std::uint32_t percent_base) const {
    double sum = 0;
    for (const quantity& part : parse()) {
        if (part.is_in_pixels()) {
            sum += part.value;
        } else if (part.is_percentage()) {
            sum += part.value / 100 * percent_base;
        } else if (part.unit->is_length() && metres_per_pixel != 0) {
            sum += part.in_base_units() / metres_per_pixel;
        } else if (part.unit->is_angle() && degrees_per_pixel != 0) {
            sum += part.in_base_units() / degree().factor / degrees_per_pixel;
        } else {
            throw text_error("unknown unit label");
        }
    }
    return round_to_int<std::int64_t>(finite(sum));
}

std::size_t string::memory_usage() const {
    constexpr std::size_t fixed_part = 40;
    return fixed_part + text.size();
}

}  // namespace quorin::measurement
