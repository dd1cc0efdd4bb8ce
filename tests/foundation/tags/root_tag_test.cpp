// Tag blocks: their stored layout, paths to leaves, and damaged blocks.
#include "foundation/tags/root_tag.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using enum tag_position;

// Builds one small tree of tags and checks it from several sides: its raw bytes, the values found
// by path, and the refusals after misuse or damage. The tree is filled in order between begin and
// end, and is searched only after that. Failures are compared by message, which the helper here
// returns as text, with "no error" standing for a normal return. A separate table checks how
// single values are stored and loaded.
template <class Action>
std::string error_of(Action action) {
    try {
        action();
    } catch (const general_error& error) {
        return error.what();
    }
    return "no error";
}

root_tag sample_tree() {
    // The size is fixed before writing: four records without a value (hf10, header, inner and the
    // outer body), three of int32 (version, the inner body and blank), then 8 bytes for scale and
    // 3 for data. A new record below needs its share here, or the offset no longer ends at the
    // size.
    root_tag tree(root_tag::records_size(4, value_type::none, 0) + root_tag::records_size(3, value_type::int32, 1) +
                  root_tag::record_size(8) + root_tag::record_size(3));
    tree.begin(tag_mode::writing);
    tree.write("hf10", more, value_type::none);
    tree.write_branch("header", more);
    tree.write_int32("version", -2, more);
    tree.write_branch("inner", last);
    // This closes two branches: inner ends with this leaf, and header ends with inner. The next
    // branch, also called body, therefore lands at the root.
    tree.write_int32("body", 9, last);
    tree.write_branch("body", last);
    std::memcpy(tree.reserve("data", more, 3).data(), "abc", 3);
    tree.write("blank", more, value_type::int32);
    tree.write_float64("scale", 0.25, last);
    EXPECT_EQ(tree.offset(), tree.bytes().size());
    tree.end();
    return tree;
}

TEST(root_tag, records_have_the_stored_layout) {
    const root_tag tree = sample_tree();
    const std::string bytes(reinterpret_cast<const char*>(tree.bytes().data()), tree.bytes().size());
    const std::string reserved(12, '\0');
    // A record starts with 36 bytes: 16 of name, 4 of value size, 12 reserved, then a position
    // byte, a zero, a type byte and a zero. In the position byte 1 marks a branch and 2 the last
    // of its siblings, so inner, which is both, has 3.
    EXPECT_EQ(bytes.substr(36, 36), "header" + std::string(14, '\0') + reserved + "\1\0\0\0"s);
    EXPECT_EQ(bytes.substr(72, 40),
              "version" + std::string(9, '\0') + "\4\0\0\0"s + reserved + "\0\0\7\0\xfe\xff\xff\xff"s);
    EXPECT_EQ(bytes.substr(112, 36), "inner" + std::string(15, '\0') + reserved + "\3\0\0\0"s);
    EXPECT_EQ(bytes.substr(148, 40), "body" + std::string(12, '\0') + "\4\0\0\0"s + reserved + "\2\0\7\0\x09\0\0\0"s);
}

TEST(root_tag, finds_leaves_by_path_in_its_own_copy) {
    root_tag tree;
    // Both temporaries are gone after this statement, so the reads below work only on bytes that
    // the tree copied.
    tree.copy_buffer(root_tag(sample_tree().bytes()));
    EXPECT_EQ(tree.read_int32("header/version", 0), -2);
    EXPECT_EQ(tree.read_int32("header/inner/body", 0), 9);
    EXPECT_EQ(tree.read_int32("body/blank", 1), 0);
    EXPECT_EQ(tree.read_float64("body/scale", 0), 0.25);
    EXPECT_EQ(tree.find("body/data")->size(), 3u);
    // None of these names an int32 leaf, so the fallback of 77 comes back: header is a branch,
    // header/body leaves out inner, version has nothing below it, and Body differs in case.
    for (const char* path : {"header", "header/body", "header/body/scale", "header/version/x", "Body/scale", "scale"}) {
        EXPECT_EQ(tree.read_int32(path, 77), 77) << path;
    }
}

TEST(root_tag, misuse_is_refused) {
    root_tag tree = sample_tree();
    EXPECT_EQ(error_of([&] { tree.read_int32("body/scale", 0); }),
              "The data on the clipboard is damaged: the value of body/scale has 8 bytes, not 4.");
    EXPECT_EQ(error_of([&] { tree.find("/body"); }), "bad tag");
    tree.begin(tag_mode::writing);
    EXPECT_EQ(error_of([&] { tree.begin(tag_mode::reading); }), "bad tag");
    EXPECT_EQ(error_of([&] { tree.write_branch("é", last); }), "bad tag name");
    // Sixteen characters would fill the name field and leave no room for a closing zero.
    EXPECT_EQ(error_of([&] { tree.write_branch("sixteen_letters_", last); }), "bad tag name");
    // With the 36 bytes in front of it, this value needs one byte more than the whole block has.
    EXPECT_EQ(error_of([&] { tree.reserve("big", last, tree.bytes().size() - 35); }), "root_tag end reached");
}

// A block that is read is another program's, and its refusals say what is wrong with it.
TEST(root_tag, a_damaged_block_is_never_read_past_its_end) {
    const std::string cut_short = "The data on the clipboard is cut short: a record runs past the end of its block.";
    const root_tag tree = sample_tree();
    for (std::size_t length = 0; length < tree.bytes().size(); ++length) {
        const root_tag cut(tree.bytes().first(length));
        // The leaf sought is the last record, so any cut removes part of it. An empty result and
        // the message are both accepted, but not a leaf.
        EXPECT_THAT(error_of([&] { EXPECT_FALSE(cut.find("body/scale")); }), testing::AnyOf("no error", cut_short));
    }

    std::vector<std::byte> block(tree.bytes().begin(), tree.bytes().end());
    // Bytes 16 to 19 hold the value size of the first record, which now claims far more than the
    // block contains.
    std::memset(&block[16], 0xff, 4);
    EXPECT_EQ(error_of([&] { root_tag(block).find("hf10"); }), cut_short);
    // The name now has no closing zero. The size is still wrong as well, so this message shows
    // that the name is checked first.
    std::memset(block.data(), 'x', 16);
    EXPECT_EQ(error_of([&] { root_tag(block).find("hf10"); }),
              "The data on the clipboard is damaged: the name of a record has characters that no name may have.");
}

// Whole-number forms drop the fraction and keep the low bits: 200.9 becomes 200, byte c8, which
// int8 reads as 200 - 256 = -56. The 24-bit forms put the high byte first, the others the low
// byte.
TEST(typed_value, stores_and_loads_each_form) {
    const struct {
        value_type type;
        double value;
        std::string bytes;
        double loaded;
    } cases[] = {
        {value_type::int8, 200.9, "\xc8", -56},
        {value_type::uint8, -1.9, "\xff", 255},
        {value_type::int16, -2, "\xfe\xff", -2},
        {value_type::uint16, 65536 + 40000, "\x40\x9c", 40000},
        {value_type::int24, 70000, "\x01\x11\x70", 70000},
        {value_type::int24, -1, "\xff\xff\xff", -1},
        {value_type::uint24, 0x800001, "\x80\0\1"s, 0x800001},
        {value_type::int32, -2.5, "\xfe\xff\xff\xff", -2},
        {value_type::uint32, 4294967294.0, "\xfe\xff\xff\xff", 4294967294.0},
        {value_type::float32, 0.1, "\xcd\xcc\xcc\x3d", 0.1f},
        {value_type::float64, -2, "\0\0\0\0\0\0\0\xc0"s, -2},
        {value_type::fixed_16_16, 1.5, "\0\x80\1\0"s, 1.5},
        {value_type::fixed_16_16, -0.5 / 65536, "\xff\xff\xff\xff", -1.0 / 65536},
    };
    for (const auto& [type, value, bytes, loaded] : cases) {
        SCOPED_TRACE(type_name(type));
        // The filler would show up in the comparison if a byte were left unwritten.
        std::string stored(size_of_type(type), '?');
        store_typed(value, type, stored.data());
        EXPECT_EQ(stored, bytes);
        EXPECT_EQ(load_typed(type, bytes.data()), loaded);
    }
    EXPECT_THROW(load_typed(value_type::half, "12"), code_error);
    EXPECT_THROW(size_of_type(static_cast<value_type>(16)), code_error);
}

}  // namespace
}  // namespace quorin
