// The chunk file of named items: its stored form, and files that are cut or foreign.
#include "foundation/archive/chunkfile.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using namespace std::string_literals;

// The byte layout of a chunk file is pinned down here, along with the lookup of items in whole,
// cut and foreign files. After the signature and a version byte, an item is a length byte, its
// name, a four-byte little-endian size and its data. That layout sets the limits tested: a name of
// 256 characters and a size of 2^32 do not fit their fields, and a refused item leaves no bytes
// behind.
TEST(chunkfile, stored_form) {
    const test::scratch_folder folder;
    chunkfile file(folder.path("f"), "wb");
    file.write_header("demo", 7);
    file.put_bool("w", true);
    EXPECT_THROW(file.put_bool(std::string(256, 'n'), true), length_error);
    EXPECT_THROW(file.put_item_header("huge", std::size_t{1} << 32), cant_write_file);
    file.close();
    EXPECT_EQ(folder.read("f"), "demo\7\1w\4\0\0\0\1\0\0\0"s);
}

TEST(chunkfile, finds_the_first_item_of_a_name_and_size) {
    const test::scratch_folder folder;
    chunkfile file(folder.path("f"), "wb");
    file.write_header("demo", 200);
    file.put_item("w", 8, "12345678");
    file.put_int32("W", 1);
    file.put_int32("w", 2);
    file.put_int32("w", 3);

    file.open(folder.path("f"), "rb");
    EXPECT_EQ(file.read_header("demo"), 200);
    // The search passes the "w" of 8 bytes because its size differs and "W" because its case does,
    // then stops at 2 before reaching 3.
    EXPECT_EQ(file.get_int32("w"), 2);
    EXPECT_EQ(file.get_bool("w"), true);
    // This item lies before the one just read, so a lookup does not depend on where the last one
    // ended.
    EXPECT_EQ(file.get_bytes("w", 8), "12345678");
    EXPECT_FALSE(file.seek_item("w", 2));
    EXPECT_THROW(file.get_int32_required("x"), fileitem_not_found);

    file.open(folder.write("bare", "demo\1"), "rb");
    EXPECT_EQ(file.get_int32("w"), std::nullopt);
}

TEST(chunkfile, another_signature_closes_the_file) {
    const test::scratch_folder folder;
    chunkfile file(folder.write("f", "Demo\1"), "rb");
    EXPECT_THROW(file.read_header("demo"), bad_filetype);
    EXPECT_FALSE(file.is_open());
}

TEST(chunkfile, a_file_cut_anywhere_keeps_its_whole_items) {
    const test::scratch_folder folder;
    const std::string whole =
        "demo\1"
        "\1a\4\0\0\0\1\0\0\0"
        "\2bb\4\0\0\0\2\0\0\0"s;
    // The header takes 5 bytes and the first item 1 + 1 + 4 + 4 = 10, which makes 15; the second
    // item's length, name and size take 7 more, which makes 22.
    constexpr std::size_t first_ends = 15, second_data = 22;
    // The full length is left out, so the second item is incomplete in every round.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        chunkfile file(folder.write("f", whole.substr(0, length)), "rb");
        if (length < 5) {
            EXPECT_THROW(file.read_header("demo"), unexpected_eof);
        }
        if (length >= first_ends) {
            EXPECT_EQ(file.get_int32("a"), 1);
        }
        std::int32_t value = -1;
        // Without its complete header the item counts as absent; with it, the item is found and
        // the missing data is an error. The caller's value stays untouched either way.
        if (length < second_data) {
            EXPECT_FALSE(file.get_item("bb", 4, &value));
        } else {
            EXPECT_THROW(file.get_item("bb", 4, &value), unexpected_eof);
        }
        EXPECT_EQ(value, -1);
    }
}

}  // namespace
}  // namespace quorin
