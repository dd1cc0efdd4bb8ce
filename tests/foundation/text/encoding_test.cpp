// Converting text at the edge: UTF-8 and the Windows code page.
#include "foundation/text/encoding.h"

#include <gmock/gmock.h>

#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Checks the conversions against iconv over the code page, then covers the edges by hand:
// malformed UTF-8, text that the code page cannot give back, and cuts at a length limit.
TEST(encoding, agrees_with_iconv_on_the_code_page) {
    std::string bytes;
    // The five codes left out have no character in Windows-1252, and iconv would stop at them.
    for (int code = 32; code < 256; ++code)
        if (code != 0x81 && code != 0x8d && code != 0x8f && code != 0x90 && code != 0x9d)
            bytes += static_cast<char>(code);
    const test::scratch_folder folder;
    const std::string text = test::shell_output("iconv -f WINDOWS-1252 -t UTF-8 " + folder.write("all", bytes));

    EXPECT_EQ(decode_text(bytes), text);
    EXPECT_EQ(encode_text(text), bytes);
}

TEST(encoding, refuses_malformed_utf8) {
    // In order: a stray continuation byte, two broken sequences, two overlong forms of a slash, a
    // surrogate, a value above U+10FFFF, and a byte that UTF-8 does not use.
    for (const char* bytes :
         {"\x80", "\xc3", "\xc3(", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff"})
        EXPECT_FALSE(is_valid_utf8(bytes)) << testing::PrintToString(bytes);
    EXPECT_TRUE(is_valid_utf8("a°•𝄞"));
}

TEST(encoding, stores_utf8_when_the_code_page_would_not_read_back) {
    EXPECT_EQ(encode_text("45°"), "45\xb0");
    EXPECT_EQ(encode_text("45° 山"), "45° 山");
    EXPECT_EQ(encode_text("Ã©"), "Ã©");  // its two code-page bytes are the UTF-8 of "é"
}

TEST(encoding, cuts_between_characters) {
    EXPECT_EQ(encode_text("ééé", 2), "\xe9\xe9");
    EXPECT_EQ(encode_text("山山", 5), "山");
    // The limit counts stored bytes. What is kept fits the code page at one byte each, where UTF-8
    // would have room for only one é.
    EXPECT_EQ(encode_text("éé山", 3), "\xe9\xe9");
    EXPECT_EQ(encode_text("山", 0), "");
}

}  // namespace
}  // namespace quorin
