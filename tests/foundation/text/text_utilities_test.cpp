// Trimming, replacing, comparing and copying text.
#include "foundation/text/text_utilities.h"

#include <gmock/gmock.h>

#include <array>

#include "foundation/text/stream.h"

namespace quorin {
namespace {

// Each text helper is checked by itself with short inputs, mostly at its limits: characters
// outside ASCII, empty patterns, full buffers and null. The stream test supplies its own small
// stream that collects what it is given.
TEST(text_utilities, trim_keeps_letters_that_are_not_ascii) {
    EXPECT_EQ(trim(" \tÉtna 5°\r\n"), "Étna 5°");
    EXPECT_EQ(trim("\xef\xbb\xbf version"), "version");
    EXPECT_EQ(trim(" \x01 "), "");
    EXPECT_TRUE(is_blank_text(" \r\n"));
    EXPECT_FALSE(is_blank_text("°"));
}

TEST(text_utilities, replace_all_always_ends) {
    EXPECT_EQ(replace_all("<HF><HF> <HFT>", "<HF>", "heightfield"), "heightfieldheightfield <HFT>");
    // Replacing goes on until no pair is left: five spaces become three, then two, then one.
    EXPECT_EQ(replace_all("a     b", "  ", " "), "a b");
    // Here the new text contains the pattern, so going over it again would not end.
    EXPECT_EQ(replace_all("a&b", "&", "&&"), "a&&b");
    EXPECT_EQ(replace_all("ab", "", "x"), "ab");
}

TEST(text_utilities, compare_nocase_gives_the_first_difference) {
    EXPECT_EQ(compare_nocase("Mesa", "mESA"), 0);
    EXPECT_EQ(compare_nocase("ma", "MC"), -2);
    // The shorter text ends first, and its closing zero counts as the other character.
    EXPECT_EQ(compare_nocase("mA", "m"), 'a');
}

TEST(text_utilities, copy_string_terminates_and_splits_no_character) {
    std::array<char, 4> buffer{};
    // Four bytes hold three and the closing zero. The degree sign takes two bytes and only one is
    // free, so it is left out whole.
    const std::pair<const char*, const char*> cases[] = {{"abcdef", "abc"}, {"12°", "12"}, {nullptr, ""}};
    for (const auto& [source, expected] : cases) {
        buffer.fill('x');
        copy_string(buffer, source);
        EXPECT_STREQ(buffer.data(), expected);
    }
}

TEST(text_utilities, the_high_bit_spares_control_characters) {
    EXPECT_EQ(set_text_high_bit("A \n", true), "\xc1\xa0\n");
    EXPECT_EQ(set_text_high_bit("\xc1\xa0\n", false), "A \n");
}

TEST(stream, takes_lines_of_any_length) {
    struct : stream {
        void put(std::string_view piece) override { text += piece; }
        void end_line() override { text += '|'; }
        std::string text;
    } lines;
    // The line of 301 characters may arrive in several pieces, which put joins.
    lines.put_line("%s%d", dashes(300).c_str(), 7);
    EXPECT_EQ(lines.text, std::string(300, '-') + "7|");
}

}  // namespace
}  // namespace quorin
