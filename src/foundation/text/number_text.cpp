/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which pay no heed to
 * the locale. Formatting starts from plain fixed notation and edits that string: zeros are
 * dropped, thousands grouped, padding put in front. Reading rests on scan_number, which
 * parse_double, parse_int and is_number_text all reach; parse_double turns a missing number into
 * 0, so its callers cannot tell that from a written 0.
 */
#include "foundation/text/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "foundation/numbers/to_int.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

std::string fixed_notation(double value, int decimals) {
    // The largest double has 309 digits before the point, one more than max_exponent10, so the
    // buffer holds any value and to_chars cannot run out of room.
    constexpr int longest_whole_part = std::numeric_limits<double>::max_exponent10 + 3;  // with sign and point
    std::string text(longest_whole_part + decimals, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(result.ptr - text.data());
    return text;
}

void drop_trailing_zeros(std::string& text) {
    // Without a point the zeros at the end count: "100" must not become "1".
    if (text.find('.') == text.npos) return;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    // -0.001 to two decimals passes through "-0.00", "-0." and "-0" to end as "0".
    if (text == "-0") text.erase(0, 1);
}

void group_thousands(std::string& text, char separator) {
    const std::size_t first_digit = text.starts_with('-') ? 1 : 0;
    // Working from the right keeps the positions still to come valid: "1234567" becomes
    // "1234,567", then "1,234,567". The strict comparison keeps a separator from landing before
    // the first digit or right after the sign.
    for (std::size_t at = std::min(text.find('.'), text.size()); at > first_digit + 3;) {
        at -= 3;
        text.insert(at, 1, separator);
    }
}

std::string padded_left(std::string text, int width, char padding) {
    if (std::ssize(text) < width) text.insert(0, width - text.size(), padding);
    return text;
}

// Where the digits of a number would begin: after white space and one sign.
std::size_t skip_space_and_sign(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    return at < text.size() && (text[at] == '-' || text[at] == '+') ? at + 1 : at;
}

// from_chars does not say whether a number was too large or too small.
double out_of_range_value(const std::string& digits) {
    // Made once and kept for the life of the program, so that strtod_l expects a point whatever
    // the current locale is.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(digits.c_str(), nullptr, c_locale);
}

}  // namespace

std::string format_number(double value, int decimals, char separator) {
    std::string text = fixed_notation(value, std::max(decimals, 0));
    // Must come before the grouping: with '.' as separator, 1000 would be "1.000" by now and lose
    // its zeros.
    drop_trailing_zeros(text);
    if (separator) group_thousands(text, separator);
    return text;
}

std::string format_byte_count(std::uint64_t count, int width, int decimals, char separator) {
    static constexpr const char* units[] = {" bytes", " K", " MB", " GB"};
    auto amount = static_cast<double>(count);
    std::size_t unit = 0;
    // Stops at the last unit, so 2048 GB stays "2048 GB".
    for (; amount >= 1024 && unit + 1 < std::size(units); ++unit) amount /= 1024;
    return padded_left(format_number(amount, decimals, separator), width, ' ') + units[unit];
}

std::string zero_padded(int value, int width) {
    return padded_left(std::to_string(value), width, '0');
}

std::optional<scanned_number> scan_number(std::string_view text) {
    const std::size_t start = skip_space_and_sign(text);
    // from_chars would accept "inf", "nan" and a minus of its own; this turns away the words and a
    // second sign, as in "--5".
    if (start == text.size() || !(is_digit(text[start]) || text[start] == '.')) return std::nullopt;

    double magnitude = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), magnitude);
    if (error == std::errc::invalid_argument) return std::nullopt;
    if (error == std::errc::result_out_of_range) magnitude = out_of_range_value({text.data() + start, end});

    const bool negative = start > 0 && text[start - 1] == '-';
    // For "  -2.5kg" the digits start at 3 and end at 6, which gives the value -2.5 and the length
    // 6.
    return scanned_number{negative ? -magnitude : magnitude, static_cast<std::size_t>(end - text.data())};
}

double parse_double(std::string_view text) {
    return scan_number(text).value_or(scanned_number{}).value;
}

int parse_int(std::string_view text) {
    std::size_t end = skip_space_and_sign(text);
    while (end < text.size() && is_digit(text[end])) ++end;
    // Only the leading digits are passed on, so "1e3" gives 1, not 1000.
    return to_int(parse_double(text.substr(0, end)));
}

bool is_number_text(std::string_view text) {
    // "5 m" passes the first test and "0.00" the second, while "0 m" fails both. An empty text
    // passes the second.
    return parse_double(text) != 0 || text.find_first_not_of("0123456789.-") == text.npos;
}

}  // namespace quorin
