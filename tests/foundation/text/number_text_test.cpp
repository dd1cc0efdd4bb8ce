// Numbers as text: trimmed, grouped, padded, and read back.
#include "foundation/text/number_text.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace quorin {
namespace {

// Tables of values and expected texts fix how numbers are written and read back. Writing rounds
// first and then trims and groups, so 999.9999 at two decimals becomes 1,000. Reading takes the
// longest number at the start of the text and ignores what follows.
TEST(number_text, numbers_are_trimmed_and_grouped) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234567.25, 3, "1,234,567.25"},
        {2.5, 2, "2.5"},
        {100, 2, "100"},
        {-123, 1, "-123"},
        {-0.001, 2, "0"},
        {-0.001, 0, "-0"},
        {-1000, 0, "-1,000"},
        {999.9999, 2, "1,000"},
        {0.123456, 6, "0.123456"},
    };
    for (const auto& [value, decimals, text] : cases) EXPECT_EQ(format_number(value, decimals, ','), text);
    // The lowest double has 309 digits before the point and a minus sign, and the nine decimals
    // are trimmed away.
    EXPECT_EQ(format_number(std::numeric_limits<double>::lowest(), 9).size(), 310u);
}

TEST(number_text, sizes_and_padding) {
    EXPECT_EQ(format_byte_count(1023, 0, 1, ','), "1,023 bytes");
    EXPECT_EQ(format_byte_count(1536, 5, 1), "  1.5 K");
    EXPECT_EQ(format_byte_count(1 << 20, 0, 1), "1 MB");
    // GB is the largest unit, so 2^41 bytes stay 2048 GB, and a width of 2 does not cut them.
    EXPECT_EQ(format_byte_count(1ull << 41, 2, 1), "2048 GB");
    EXPECT_EQ(zero_padded(7, 3), "007");
    EXPECT_EQ(zero_padded(1234, 2), "1234");
    // The zeros go in front of the whole text, sign included.
    EXPECT_EQ(zero_padded(-5, 3), "0-5");
}

TEST(number_text, only_decimal_numbers_are_read) {
    // Only the real number takes an exponent: 1e3 is 1000 as a double but 1 as an int. Too large
    // an int stops at 2147483647. Text that reads as zero counts as a number if it is empty, a
    // lone sign or a plain zero, but not as 0m.
    const struct {
        const char* text;
        double real;
        int whole;
        bool is_number;
    } cases[] = {
        {" \t+12.5m", 12.5, 12, true},
        {"-.5", -0.5, 0, true},
        {"1e3", 1000, 1, true},
        {"2e", 2, 2, true},
        {"1,5", 1, 1, true},
        {"", 0, 0, true},
        {"-", 0, 0, true},
        {"0.0", 0, 0, true},
        {"0m", 0, 0, false},
        {"+-1", 0, 0, false},
        {"inf", 0, 0, false},
        {"nan", 0, 0, false},
        {"0x10", 0, 0, false},
        {"1e-999", 0, 1, false},
        {"-1e999", -HUGE_VAL, -1, true},
        {"9999999999", 9999999999, 2147483647, true},
    };
    for (const auto& [text, real, whole, is_number] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_double(text), real);
        EXPECT_EQ(parse_int(text), whole);
        EXPECT_EQ(is_number_text(text), is_number);
    }
    // The length includes the leading space: one for it and six for -2.5e1.
    EXPECT_EQ(scan_number(" -2.5e1 ft")->length, 7u);
}

}  // namespace
}  // namespace quorin
