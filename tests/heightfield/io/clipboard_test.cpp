// Heightfields on the clipboard: heixels in every sample format, and text.
#include <gmock/gmock.h>

#include <map>
#include <tuple>
#include <vector>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/tags/root_tag.h"
#include "heightfield/io/heixels.h"
#include "heightfield/io/text_hf.h"
#include "support/grids.h"
#include "support/message_recorder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using test::mask_rows;
using test::rows;
using test::rows_of;
using fields = std::map<std::string, int>;

// Writes the leaves, given by their paths, with the branches that lead to them. The leaf "data" holds the samples.
void write_level(root_tag& tree, const fields& leaves, std::span<const std::byte> samples) {
    // Groups the leaves by the first part of their path: "format/depth" goes under "format" as
    // "depth", and a leaf at this level is filed under an empty name.
    std::map<std::string, fields> children;
    for (const auto& [path, value] : leaves) {
        const std::size_t slash = path.find('/');
        children[path.substr(0, slash)][slash == path.npos ? "" : path.substr(slash + 1)] = value;
    }
    for (const auto& [name, below] : children) {
        // The map is sorted, so its last key is the last sibling to be written, and it has to be
        // marked as such.
        const tag_position position = name == children.rbegin()->first ? tag_position::last : tag_position::more;
        if (name == "data") {
            tree.write(name, position, value_type::binary, samples);
        } else if (below.contains("")) {
            tree.write_int32(name, below.at(""), position);
        } else {
            tree.write_branch(name, position);
            write_level(tree, below, samples);
        }
    }
}

// Puts the prefix before each given path, so "format/depth" under "alpha" becomes
// "alpha/format/depth". The version stays outside the prefix, and a data leaf is always added; its
// 0 is a placeholder that write_level replaces with the samples.
template <typename Sample>
root_tag tree_of(const std::string& prefix, const fields& given, const std::vector<Sample>& samples, int version = 0) {
    fields leaves = {{"header/version", version}, {prefix + "/data", 0}};
    for (const auto& [path, value] : given) leaves[prefix + "/" + path] = value;
    root_tag tree(4096);
    tree.begin(tag_mode::writing);
    write_level(tree, leaves, std::as_bytes(std::span(samples)));
    tree.end();
    return tree;
}

template <typename Sample>
root_tag two_by_two(fields given, const std::vector<Sample>& samples, int version = 0) {
    // insert leaves keys that are already there, so a case that gives its own width or depth
    // overrides these defaults.
    given.insert({{"extents/width", 2}, {"extents/breadth", 2}, {"format/depth", 8 * sizeof(Sample)}});
    return tree_of("body/heixels", given, samples, version);
}

template <typename Sample>
rows heixels(const fields& given, const std::vector<Sample>& samples) {
    heightfield grid;
    read_heixels(grid, two_by_two(given, samples));
    return rows_of(grid);
}

TEST(heixels, come_in_every_sample_format_and_layout) {
    const rows expected = {{1, -2}, {3, 9000}};
    EXPECT_EQ(heixels<float>({{"format/fp", 1}}, {1, -2, 3, 9000}), expected);
    // The fraction size is ignored for floating point samples; dividing by 8 would turn 3 into
    // 0.375.
    EXPECT_EQ(heixels<double>({{"format/fp", 1}, {"format/fracsize", 3}}, {1, -2, 3, 9000}), expected);
    // Four fraction bits divide by 16, so 144000 comes out as 9000.
    EXPECT_EQ(heixels<std::int32_t>({{"format/fracsize", 4}}, {16, -32, 48, 144000}), expected);
    // The offsets count bits. Sixteen skip one sample, 32 lead to every second one and 48 start
    // the next row three samples on, so the indices read are 1, 3, 4 and 6; the sevens must never
    // show up.
    EXPECT_EQ(heixels<std::int16_t>({{"readoffsets/first", 16}, {"readoffsets/column", 32}, {"readoffsets/row", 48}},
                                    {7, 1, 7, -2, 3, 7, 9000}),
              expected);
    // Samples count as signed unless the tree says otherwise, so the byte 254 reads as -2 here and
    // as 254 below.
    EXPECT_EQ(heixels<std::uint8_t>({}, {1, 254, 3, 4}), (rows{{1, -2}, {3, 4}}));
    EXPECT_EQ(heixels<std::uint8_t>({{"format/unsigned", 1}}, {1, 254, 3, 4}), (rows{{1, 254}, {3, 4}}));
}

TEST(heixels, a_bad_tree_changes_nothing) {
    test::grid grid(rows{{42}});
    const std::vector<std::int16_t> samples(8);
    // Each entry spoils one field of an otherwise valid tree of 16-bit samples: sizes that are not
    // positive or far too large, depths that are not supported, floating point at 16 bits, more
    // fraction bits than the sample has, and offsets that split a sample.
    const fields refused[] = {{{"extents/width", 0}},    {{"extents/breadth", -2}},   {{"extents/width", INT32_MAX}},
                              {{"format/depth", 12}},    {{"format/depth", 24}},      {{"format/fp", 1}},
                              {{"format/fracsize", 17}}, {{"readoffsets/column", 8}}, {{"readoffsets/first", 65}}};
    for (const fields& given : refused) EXPECT_THROW(read_heixels(grid, two_by_two(given, samples)), range_error);
    EXPECT_THROW(read_heixels(grid, two_by_two({}, samples, 1)), range_error);

    // These offsets are well formed but lead outside the eight samples: -32 bits puts the second
    // row two samples before the start, and 128 bits puts the second column at index 8, one past
    // the end.
    const fields out_of_reach[] = {{{"readoffsets/row", -32}}, {{"readoffsets/row", 0}, {"readoffsets/column", 128}}};
    for (const fields& given : out_of_reach)
        EXPECT_THROW(read_heixels(grid, two_by_two(given, samples)), unexpected_eof);
    EXPECT_EQ(rows_of(grid), rows{{42}});
}

// The reading stops at the first token that is no number, as it always has; when anything but blanks and line ends
// follows, a warning says where, and what stands there.
TEST(text_heightfields, follow_tabs_and_line_ends_and_say_where_they_stop) {
    const std::string long_number(41, '1');
    const auto stopped = [](const char* where) {
        return "Reading the text stopped at " + std::string(where) + ": the cells from there on were left out.";
    };
    // An empty cell or line reads as 0, a short row is filled up with 0, and a tab at a line's end
    // adds no column. A lone return also ends a line. The explicit length of 9 keeps the zero
    // bytes in the string, which a plain literal would lose. 1e-400 is too small even for a double
    // and counts as no number, so it stops the reading.
    const std::tuple<std::string, rows, std::vector<std::string>> cases[] = {
        {"1\t2\r\n3\t4\r\n", {{1, 2}, {3, 4}}, {}},
        {"1\t2\n3\t4\n", {{1, 2}, {3, 4}}, {}},
        {"1\t\t-3e3\r", {{1, 0, -3000}}, {}},
        {"1\n\n2\t\n", {{1}, {0}, {2}}, {}},
        {std::string("1\t2 \r\n \0", 9), {{1, 2}}, {}},  // nothing is left out
        {"1 2 3\n4 5 6", {{1}}, {stopped("row 1, column 2, at a blank")}},
        {"1\t2\n3 4", {{1, 2}, {3, 0}}, {stopped("row 2, column 2, at a blank")}},
        {"1\tx\t2", {{1}}, {stopped("row 1, column 2, at \"x\", which is no number")}},
        {"5\t1e-400", {{5}}, {stopped("row 1, column 2, at \"1e-400\", which is no number")}},
        {"5\n0x1p+10", {{5}}, {stopped("row 2, column 1, at \"0x1p+10\", which is no number")}},
        {"5\t\xef\xbc\x91\xef\xbc\x92",
         {{5}},
         {stopped("row 1, column 2, at \"\xef\xbc\x91\xef\xbc\x92\", which is no number")}},
        {"5\t\x01", {{5}}, {stopped("row 1, column 2, at a control character")}},
        {"1\t" + long_number,
         {{1}},
         {stopped(("row 1, column 2, at \"" + long_number.substr(0, 40) +
                   "...\", which is longer than the 40 characters that a number may have")
                      .c_str())}}};
    for (const auto& [text, expected, warnings] : cases) {
        // Made anew for each case, so the messages of one text cannot be counted for the next.
        const test::message_recorder boxes;
        heightfield grid;
        intensity_map16 given;
        load_text(grid, text, 1, given);
        EXPECT_EQ(rows_of(grid), expected) << text;
        EXPECT_EQ(boxes.texts(), warnings) << text;
    }
}

TEST(text_heightfields, select_the_posts_that_they_give) {
    test::grid grid({{7, 7}, {7, 7}});
    intensity_map16 given;
    // Here the very first token is no number. With nothing read there is no grid to build, so this
    // is an error and not a warning.
    EXPECT_THROW(load_text(grid, "none", 1, given), general_error);
    EXPECT_EQ(rows_of(grid), (rows{{7, 7}, {7, 7}}));

    // The third argument divides the numbers, turning 1 into 0.5 and 4 into 2. The written 0 is
    // marked as given while the empty cell, which also becomes 0, is not; the mask is what tells
    // them apart.
    load_text(grid, "1\t0\r\n\t4", 2, given);
    EXPECT_EQ(rows_of(grid), (rows{{0.5, 0}, {0, 2}}));
    EXPECT_EQ(test::values_of(given), (mask_rows{{65535, 65535}, {0, 65535}}));
    EXPECT_EQ(grid.range(), (float_range{0, 2}));
}

// Every number is held to the grid's limits, also one that no float can hold; a spelled-out NaN or infinity is refused
// wherever it stands, and changes nothing.
TEST(text_heightfields, hold_their_numbers_to_the_limits_and_refuse_what_is_no_finite_number) {
    test::grid grid({{7, 7}});
    grid.set_limits({-100, 250});
    intensity_map16 given;
    // 1e400 is too large for a double and -1e39 for a float, yet both end at the nearest limit, as
    // do 3e38 and 251, which a float can hold.
    load_text(grid, "1e400\t-1e39\r\n3e38\t-3e38\r\n251\t-99.5", 1, given);
    EXPECT_EQ(rows_of(grid), (rows{{250, -100}, {250, -100}, {250, -99.5}}));
    EXPECT_EQ(grid.range(), (float_range{-100, 250}));

    // Unlike other words, which stop the reading and keep the cells before them, these refuse the
    // whole text even after valid cells. The message repeats the spelling found in the text.
    const std::pair<const char*, const char*> refused[] = {
        {"nan", "the value nan in row 1, column 1 of the text heightfield is not a finite number"},
        {"1\t2\r\n3\t-inf", "the value -inf in row 2, column 2 of the text heightfield is not a finite number"},
        {"1\tInfinity\t2", "the value Infinity in row 1, column 2 of the text heightfield is not a finite number"},
        {"+NAN", "the value +NAN in row 1, column 1 of the text heightfield is not a finite number"},
    };
    for (const auto& [text, message] : refused) {
        test::grid kept({{7, 7}});
        EXPECT_THAT([&] { load_text(kept, text, 1, given); }, test::throws_text<general_error>(message)) << text;
        EXPECT_EQ(rows_of(kept), (rows{{7, 7}}));
    }
}

TEST(mask_on_the_clipboard, is_fully_selected_where_the_tags_give_nothing) {
    mask_map16 mask;
    const auto read = [&](const fields& given, const auto& samples) {
        return mask.read_tags(tree_of("alpha", given, samples), "alpha", 2, 2);
    };
    // Bytes are widened by 257, so 255 reaches exactly 65535, 128 gives 32896 and 1 gives 257.
    const std::vector<std::uint8_t> bytes = {0, 128, 255, 1};
    const mask_rows full(2, {65535, 65535});

    EXPECT_TRUE(read({}, bytes));
    EXPECT_EQ(test::values_of(mask), (mask_rows{{0, 32896}, {65535, 257}}));
    // The offsets move samples one column right and one row up, so the 3 from the lower left lands
    // at the upper right. The other three fall outside, and the posts that get no sample stay
    // selected.
    EXPECT_TRUE(read({{"format/depth", 16}, {"extents/offsets/column", 1}, {"extents/offsets/row", -1}},
                     std::vector<std::uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(test::values_of(mask), (mask_rows{{65535, 3}, {65535, 65535}}));
    // Floating point samples are accepted but not used, which leaves the mask full. A width that
    // differs from the expected 2 is refused with false, and the mask is full then too.
    EXPECT_TRUE(read({{"format/fp", 1}}, bytes));
    EXPECT_EQ(test::values_of(mask), full);
    EXPECT_FALSE(read({{"extents/width", 3}}, bytes));
    EXPECT_EQ(test::values_of(mask), full);
}

TEST(mask_on_the_clipboard, is_a_picture_of_the_high_bytes) {
    mask_map16 mask;
    // The low byte is dropped, not rounded, since 0x12FF gives 0x12. The two values stand one
    // above the other, so the picture must not be flipped either.
    test::set_values(mask, {{0x12FF}, {0xFF00}});
    dib image;
    mask.to_dib(image);
    EXPECT_EQ(image.size(), mask.size());
    EXPECT_EQ(image.get_pixel8(0, 0), 0x12);
    EXPECT_EQ(image.get_pixel8(0, 1), 0xFF);
}

}  // namespace
}  // namespace quorin
