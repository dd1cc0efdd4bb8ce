// Numbers to text and back, the same in every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// At most `decimals` decimals, without trailing zeros. A separator other than 0 groups the thousands.
std::string format_number(double value, int decimals, char separator = 0);

// Such as "1.5 K". The number, without its unit, is right-aligned in `width` characters.
std::string format_byte_count(std::uint64_t count, int width, int decimals, char separator = 0);

std::string zero_padded(int value, int width);

struct scanned_number {
    double value = 0;
    std::size_t length = 0;  // of the text that was used, leading white space included
};

// The decimal number that the text begins with, after any white space. "inf", "nan" and hexadecimal are no numbers;
// one that is too large for a double is infinite.
std::optional<scanned_number> scan_number(std::string_view text);

// What stands in for atof and atoi: whatever follows the number is ignored, and a text without one gives 0.
double parse_double(std::string_view text);
int parse_int(std::string_view text);  // beyond an int's range, the nearer end of it

// A loose test: the text begins with a number other than 0, or holds nothing but digits, '.' and '-'.
bool is_number_text(std::string_view text);

}  // namespace quorin
