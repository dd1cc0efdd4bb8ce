// The heightfield's tag form on the clipboard: what Copy writes, and what the reader makes of blocks from anywhere.
#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <map>

#include "document/doc.h"
#include "formats/clipboard/clipboard_copy.h"
#include "formats/clipboard/clipboard_hf_format.h"
#include "foundation/errors/exceptions.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "support/edits_fixture.h"
#include "support/grids.h"

namespace mesaform {
namespace {

using quorin::root_tag;
using quorin::tag_mode;
using quorin::tag_position;
using testing::ElementsAre;
using testing::HasSubstr;

// Builds clipboard blocks in two ways, by copying a document with heightfield_clipboard_tree and
// by hand with block_builder, and then checks them. Copied trees are examined as raw records
// through records_of, by path, and as the dataset that read returns. Hand-made blocks start from
// plain_block, get a change or two, and go through build and then read or failure_of. The tests
// keep the format and the tree in locals declared ahead of the dataset, so both outlive it.
constexpr std::uint16_t last_flag = 2;

// The size counts the payload alone, without the 36 bytes of header before it, and is 0 for a
// record that has nothing but children.
struct record_view {
    std::string name;
    std::uint32_t size;
    std::uint16_t flags;
};

// Walks the records of a block as they lie, without the reader.
std::vector<record_view> records_of(std::span<const std::byte> block) {
    // A record is a 36-byte header, with the name in bytes 0 to 15, the payload size at 16 and the
    // flags at 32, followed at once by its payload. A branch's children come after it as records
    // of their own, so one flat loop meets all levels, parents first. The block must consist of
    // whole records, since the loop ends when the position reaches the block's size.
    std::vector<record_view> records;
    for (std::size_t at = 0; at < block.size();) {
        record_view record;
        record.name.assign(reinterpret_cast<const char*>(block.data() + at), 16);
        // A short name is padded with zero bytes, which this cuts off. A name that fills all 16
        // bytes has no zero of its own, but c_str() adds one behind them, so strlen stays within
        // the string.
        record.name.resize(std::strlen(record.name.c_str()));
        // Copied rather than read through a cast pointer, since a payload of odd length can leave
        // the next header unaligned.
        std::memcpy(&record.size, block.data() + at + 16, 4);
        std::memcpy(&record.flags, block.data() + at + 32, 2);
        at += 36 + record.size;
        records.push_back(record);
    }
    return records;
}

// Takes the three steps that a reading needs, in their order: the dataset is made for the tree,
// opened, and then asked for its information. The tests look at the size, the coordsys and the
// samples after that. Whatever a step throws passes to the caller, which failure_of relies on.
std::unique_ptr<quorin::clipboard_hf_dataset> read(const quorin::clipboard_hf_format& format, const root_tag& tree) {
    auto dataset = format.open_tree(tree);
    dataset->open(false);
    dataset->read_info();
    return dataset;
}

// The coordsys is set after the terrain, and the undo buffer is emptied last, so that a test
// starts from a document without the preparation among its undo steps.
void give_raster(doc& document, const test::rows& posts) {
    test::set_terrain(document, posts);
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.clear_undo_buffer();
}

// UTM zone 33 north, 10 m posts from (500000, 4000000) southwards, elevations in metres with a scale and base.
void give_utm(doc& document, const test::rows& posts) {
    test::set_terrain(document, posts);
    quorin::dem_coordsys utm;
    // Taken from the document's heightfield, so the terrain must be in place before this.
    utm.set_raster_size(document.hf.size());
    utm.set_utm_zone(33);
    utm.set_origin_x(500000);
    utm.set_origin_z(4000000);
    utm.set_spacing_x(10);
    // Negative because rows run southwards while northings grow northwards. Post (column, row)
    // lies at (500000 + 10 * column, 4000000 - 10 * row), which is where the origins expected
    // further down come from.
    utm.set_spacing_z(-10);
    // The mapping is enabled before elevation() is filled in. Scale 2 and base 100 differ from a
    // plain 1 and 0, so losing them on the way through the clipboard would show.
    utm.enable_elevation_mapping(true);
    utm.elevation()->set_units(quorin::measurement::meter());
    utm.elevation()->set_scale(2);
    utm.elevation()->set_base(100);
    document.set_coordsys(utm);
    document.clear_undo_buffer();
}

class tag_form : public test::edits_fixture {};

TEST_F(tag_form, a_raster_document_without_selection_gives_the_twelve_records) {
    give_raster(document, {{1, 2, 3}, {4, 5, 6}});
    const root_tag tree = heightfield_clipboard_tree(document);
    // A span owns no memory, so the tree it was taken from is kept in a named local for as long as
    // the block is looked at.
    const std::span<const std::byte> block = tree.bytes();
    // 12 * 36 = 432 bytes of headers, 5 * 4 = 20 of integers and 6 * 4 = 24 of elevations make
    // 476. A record too many, such as an alpha or a coordsys that says nothing new, would add at
    // least 36.
    EXPECT_EQ(block.size(), 476u);  // 12 headers of 36, five integers, six floats
    EXPECT_TRUE(quorin::clipboard_hf_signature_ok(block));

    // Bit 1 marks the last record of its level.
    std::vector<std::pair<std::string, bool>> names_and_last;
    // The order matters as much as the names, because the flat list has no other sign of nesting
    // than the last flag. After "version" closes the header's level, "body" belongs to the level
    // above again, next to "hf10" and "header".
    for (const record_view& record : records_of(block)) {
        names_and_last.emplace_back(record.name, (record.flags & last_flag) != 0);
    }
    EXPECT_THAT(names_and_last,
                ElementsAre(std::pair("hf10", false), std::pair("header", false), std::pair("version", true),
                            std::pair("body", true), std::pair("heixels", true), std::pair("extents", false),
                            std::pair("width", false), std::pair("breadth", true), std::pair("format", false),
                            std::pair("depth", false), std::pair("fp", true), std::pair("data", true)));
}

TEST_F(tag_form, one_unselected_heixel_is_the_whole_alpha_rectangle) {
    give_raster(document, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    // Everything is selected first and one post is then taken out, at column 2 and row 1.
    // update_selection follows the direct changes to the mask, before the copy looks at it.
    document.selection.fill_value(quorin::mask_map16::full_value);
    document.selection.set_value(2, 1, 0);
    document.selection.update_selection();
    const root_tag tree = heightfield_clipboard_tree(document);

    // The alpha rectangle encloses the posts that are not fully selected, here a single one, so it
    // is 1 by 1 at offset (2, 1) instead of 4 by 3.
    EXPECT_EQ(tree.read_int32("body/alpha/extents/width", -1), 1);
    EXPECT_EQ(tree.read_int32("body/alpha/extents/breadth", -1), 1);
    EXPECT_EQ(tree.read_int32("body/alpha/extents/offsets/column", -1), 2);
    EXPECT_EQ(tree.read_int32("body/alpha/extents/offsets/row", -1), 1);
    const auto alpha = tree.find("body/alpha/data");
    ASSERT_TRUE(alpha);
    // One sample of 16 bits, hence two bytes.
    EXPECT_THAT(*alpha, ElementsAre(std::byte{0}, std::byte{0}));

    doc_state pasted;
    const quorin::clipboard_hf_format format;
    const auto dataset = read(format, tree);
    // Posts outside the alpha rectangle count as fully selected, so (1, 1) and (3, 2) read as 1
    // although the block holds no sample for them.
    EXPECT_EQ(dataset->alpha_at(2, 1), 0);
    EXPECT_EQ(dataset->alpha_at(1, 1), 1);
    EXPECT_EQ(dataset->alpha_at(3, 2), 1);
}

TEST_F(tag_form, a_full_selection_writes_no_alpha) {
    give_raster(document, {{1, 2}, {3, 4}});
    document.selection.fill_value(quorin::mask_map16::full_value);
    document.selection.update_selection();
    // A full selection says the same as an absent alpha, since posts without a sample read as 1.
    // The tree is a temporary here and lives until the end of the whole expression, long enough
    // for find.
    EXPECT_FALSE(heightfield_clipboard_tree(document).find("body/alpha/data"));
}

TEST_F(tag_form, a_georeferenced_selection_reads_back_cropped) {
    give_utm(document, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    // The rectangle names its first and last column and row, both included: columns 1 to 2 and
    // rows 1 to 2 hold the posts 6, 7, 10 and 11.
    test::select(document, {1, 1, 2, 2});
    const root_tag tree = heightfield_clipboard_tree(document);

    const quorin::clipboard_hf_format format;
    const auto dataset = read(format, tree);
    ASSERT_EQ(dataset->width, 2);
    ASSERT_EQ(dataset->breadth, 2);
    // The sample as stored, not the elevation in metres: scale and base travel separately in the
    // coordsys, and 6 does not turn into 6 * 2 + 100 = 112.
    EXPECT_EQ(dataset->elevation_at(0, 0), 6);
    EXPECT_EQ(dataset->elevation_at(1, 1), 11);
    const quorin::heightfield_coordsys& system = *dataset->coordsys;
    EXPECT_EQ(system.kind(), quorin::coordsys_kind::dem);
    // The origin moves with the crop, one post east and one south: 500000 + 1 * 10 and 4000000 - 1
    // * 10. The spacing stays as it was.
    EXPECT_DOUBLE_EQ(system.origin_x(), 500010);
    EXPECT_DOUBLE_EQ(system.origin_z(), 3999990);
    EXPECT_DOUBLE_EQ(system.spacing_x(), 10);
    EXPECT_DOUBLE_EQ(system.spacing_z(), -10);
    EXPECT_EQ(system.linear_unit(), quorin::measurement::meter());
    EXPECT_EQ(system.elevation()->units(), quorin::measurement::meter());
    EXPECT_EQ(system.elevation()->scale(), 2);
    EXPECT_EQ(system.elevation()->base(), 100);
    // The zone shows in the text as its central meridian: 33 * 6 - 183 = 15 degrees east.
    EXPECT_THAT(system.wkt(), HasSubstr("PARAMETER[\"central_meridian\",15]"));
    // The rectangle is the alpha rectangle, without extents of its own.
    EXPECT_FALSE(tree.find("body/alpha/extents/width"));
    // With no extents of its own, the alpha covers the cropped block, so (1, 1) is counted from
    // the crop's corner and not from the document's.
    EXPECT_EQ(dataset->alpha_at(1, 1), 1);
}

TEST_F(tag_form, a_floating_piece_is_georeferenced_where_it_floats) {
    give_utm(document, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    test::select_and_float(document, {0, 0, 1, 0});
    // The piece was lifted from columns 0 to 1 of row 0 and now has its corner at column 2, row 1.
    // Its elevations stay 1 and 2, but its origin must follow the float: 500000 + 2 * 10 and
    // 4000000 - 1 * 10.
    document.selection.set_float_offset({2, 1});
    const quorin::clipboard_hf_format format;
    const root_tag tree = heightfield_clipboard_tree(document);
    const auto dataset = read(format, tree);
    EXPECT_EQ(dataset->elevation_at(0, 0), 1);
    EXPECT_EQ(dataset->elevation_at(1, 0), 2);
    EXPECT_DOUBLE_EQ(dataset->coordsys->origin_x(), 500020);
    EXPECT_DOUBLE_EQ(dataset->coordsys->origin_z(), 3999990);
}

// ---- Blocks from other programs ----

using fields = std::map<std::string, double>;

// A tree of the given leaves, with the branches that lead to them. Integers unless the path ends in a float's name;
// "data" leaves are given as bytes.
class block_builder {
public:
    // Keyed by the full path with slashes, such as "body/heixels/format/depth". The map keeps the
    // paths sorted, which write_level depends on. A double holds 32-bit integers exactly, so one
    // map serves both kinds of number.
    fields numbers;
    std::map<std::string, std::vector<std::byte>> data;

    // Makes a new tree on each call, so a test can go on changing the block and build again
    // without touching a tree it already has.
    root_tag build() const {
        root_tag tree(1 << 16);
        tree.begin(tag_mode::writing);
        std::map<std::string, int> all;
        // Merges the paths of both maps into one sorted map, so that numbers and data under the
        // same branch are written together.
        for (const auto& [path, value] : numbers) all[path] = 0;
        for (const auto& [path, value] : data) all[path] = 1;
        // The empty prefix matches every path, so this call writes the top level and reaches the
        // rest by recursion. The writing happens between begin and end.
        write_level(tree, "", all);
        tree.end();
        return tree;
    }

private:
    static bool is_float(const std::string& path) {
        // Tells fields of the same name apart by their path: "extents/size/width" is a float64
        // measure, while "extents/width" is an integer count of posts.
        return path.find("/size/") != std::string::npos || path.find("transform") != std::string::npos ||
               path.ends_with("altitude/scale") || path.ends_with("altitude/offset");
    }

    void write_level(root_tag& tree, const std::string& prefix, const std::map<std::string, int>& leaves) const {
        // The children are collected before the first is written, because a record carries the
        // mark for the last of its level and that is not known until the list is complete.
        std::vector<std::string> children;
        for (const auto& [path, kind] : leaves) {
            // Below the top level the prefix ends in a slash, so "body/" lets through what lies in
            // that branch and not a name that merely begins with "body".
            if (!path.starts_with(prefix)) continue;
            const std::string rest = path.substr(prefix.size());
            // The name up to the next slash: with prefix "body/", the path "body/heixels/data"
            // gives "heixels". For a leaf, find returns npos and substr takes all that remains.
            const std::string child = rest.substr(0, rest.find('/'));
            // Comparing with the previous name alone is enough to drop duplicates, since the paths
            // are sorted and a slash sorts before letters, so all paths through one child stand
            // together. In an unsorted list a branch could be written twice.
            if (children.empty() || children.back() != child) children.push_back(child);
        }
        for (const std::string& child : children) {
            // Children are written in alphabetical order, so "body" precedes "header" here, the
            // reverse of what Copy writes. The reader must accept either order.
            const tag_position position = child == children.back() ? tag_position::last : tag_position::more;
            const std::string path = prefix + child;
            if (data.contains(path)) {
                tree.write(child, position, quorin::value_type::binary, data.at(path));
            } else if (numbers.contains(path)) {
                if (is_float(path)) {
                    tree.write_float64(child, numbers.at(path), position);
                } else {
                    tree.write_int32(child, static_cast<std::int32_t>(numbers.at(path)), position);
                }
            } else {
                // The branch record goes out first and its children directly after it, the order
                // that records_of walks. The recursion ends because each step uses up one name of
                // the path.
                tree.write_branch(child, position);
                write_level(tree, path + "/", leaves);
            }
        }
    }
};

template <class Sample>
std::vector<std::byte> bytes_of(const std::vector<Sample>& samples) {
    // The samples keep the byte order of the machine. They are copied out, so the vector may be a
    // temporary, as it is in the calls here.
    const auto bytes = std::as_bytes(std::span(samples));
    return {bytes.begin(), bytes.end()};
}

// Two by two floats, all that a plain block needs.
block_builder plain_block() {
    block_builder block;
    block.numbers = {{"header/version", 0},
                     {"body/heixels/extents/width", 2},
                     {"body/heixels/extents/breadth", 2},
                     {"body/heixels/format/depth", 32},
                     {"body/heixels/format/fp", 1}};
    // The samples go row by row: 1 and 2 are row 0, 3 and 4 are row 1. They take 2 * 2 * 4 = 16
    // bytes, which leaves no byte to spare.
    block.data["body/heixels/data"] = bytes_of(std::vector<float>{1, 2, 3, 4});
    return block;
}

// Gives the message of whichever step of read refuses the block, or an empty string if it is read
// without complaint. A damaged block that gets through therefore fails the comparison with its
// message. An exception of another type is not caught and fails the test itself.
std::string failure_of(const block_builder& block) {
    const root_tag tree = block.build();
    const quorin::clipboard_hf_format format;
    try {
        read(format, tree);
    } catch (const quorin::text_error& error) {
        return error.what();
    } catch (const quorin::exception& error) {
        return error.what();
    }
    return "";
}

TEST(clipboard_block, damaged_blocks_each_give_their_message) {
    struct damage {
        // Printed when the case fails, as several cases share one message and the message alone
        // would not tell which one it was.
        const char* what;
        std::function<void(block_builder&)> change;
        const char* message;
    };
    const std::vector<damage> cases = {
        {"no version", [](block_builder& b) { b.numbers.erase("header/version"); }, "bad version"},
        {"version 1", [](block_builder& b) { b.numbers["header/version"] = 1; }, "bad version"},
        {"depth 4", [](block_builder& b) { b.numbers["body/heixels/format/depth"] = 4; }, "bad pixel depth"},
        {"fp with 16 bits", [](block_builder& b) { b.numbers["body/heixels/format/depth"] = 16; }, "bad pixel depth"},
        {"integers of 12 bits",
         [](block_builder& b) {
             b.numbers["body/heixels/format/depth"] = 12;
             // With fp left on, 12 bits would be refused like the 16 bits above, with the same
             // message, and the case would say nothing about integers.
             b.numbers["body/heixels/format/fp"] = 0;
         },
         "bad pixel depth"},
        {"a gap between samples", [](block_builder& b) { b.numbers["body/heixels/readoffsets/column"] = 64; },
         "unsupported read offset"},
        {"no width", [](block_builder& b) { b.numbers.erase("body/heixels/extents/width"); }, "bad dimensions"},
        {"negative width", [](block_builder& b) { b.numbers["body/heixels/extents/width"] = -2; }, "bad dimensions"},
        {"wider than a heightfield",
         [](block_builder& b) {
             b.numbers["body/heixels/extents/width"] = 32768;
             // Read offsets are in bits: a row of 32768 samples of 32 bits takes 1048576. The
             // offset thus agrees with the width, and the refusal is not about the offset. In the
             // gap case, 64 is twice the 32 bits of a sample.
             b.numbers["body/heixels/readoffsets/row"] = 32 * 32768;
         },
         "bad dimensions"},
        {"gigantic with few samples",
         [](block_builder& b) {
             // Less than the width refused in the case before. The block would need 30000 * 30000
             // * 4 = 3600000000 bytes, more than a signed 32-bit integer can hold, while it has
             // 16. The size must be refused and not wrap round to something that seems to fit.
             b.numbers["body/heixels/extents/width"] = 30000;
             b.numbers["body/heixels/extents/breadth"] = 30000;
         },
         "bad dimensions"},
        {"short data", [](block_builder& b) { b.data["body/heixels/data"].resize(15); }, "bad dimensions"},
        {"short alpha",
         [](block_builder& b) {
             b.numbers["body/alpha/format/depth"] = 16;
             // An alpha without extents covers the whole block, so 2 by 2 samples of 16 bits need
             // 8 bytes, and these are 6.
             b.data["body/alpha/data"] = bytes_of(std::vector<std::uint16_t>{0, 0, 0});
         },
         "bad dimensions"},
        {"alpha of 4 bits",
         [](block_builder& b) {
             b.numbers["body/alpha/format/depth"] = 4;
             // The 8 bytes are more than four samples of 4 bits need, which leaves the depth as
             // the reason for the refusal.
             b.data["body/alpha/data"] = bytes_of(std::vector<std::uint16_t>{0, 0, 0, 0});
         },
         "bad pixel depth"},
        {"projected without its text", [](block_builder& b) { b.numbers["body/coordsys/geometry"] = 1; },
         "bad coordsys"},
        {"a projection in another format",
         [](block_builder& b) {
             b.numbers["body/coordsys/geometry"] = 1;
             b.numbers["body/coordsys/projection/format"] = 1000;
             // The data is present, so this case differs from the one without its text: here the
             // format number is what the reader turns down.
             b.data["body/coordsys/projection/data"] = bytes_of(std::vector<char>{'x'});
         },
         "bad coordsys"},
        {"geometry 7", [](block_builder& b) { b.numbers["body/coordsys/geometry"] = 7; }, "unknown geometry code"},
    };
    for (const damage& each : cases) {
        // A fresh block for each case, so that the damages do not add up and an earlier one cannot
        // cause a later message.
        block_builder block = plain_block();
        each.change(block);
        EXPECT_EQ(failure_of(block), each.message) << each.what;
    }
}

TEST(clipboard_block, the_signature_needs_44_bytes_that_begin_with_hf10) {
    // The shortest length that is accepted. The zeros after the name show that the check does not
    // look for a valid header there.
    std::vector<std::byte> block(44, std::byte{0});
    std::memcpy(block.data(), "hf10", 4);
    EXPECT_TRUE(quorin::clipboard_hf_signature_ok(block));
    // One byte less, with the name intact, so the length alone decides.
    EXPECT_FALSE(quorin::clipboard_hf_signature_ok(std::span(block).first(43)));
    // Turns the name into "hf11" at the full length, so now the name alone decides.
    block[3] = std::byte{'1'};
    EXPECT_FALSE(quorin::clipboard_hf_signature_ok(block));
}

TEST(clipboard_block, other_sample_types_and_byte_alpha_are_read) {
    block_builder block = plain_block();
    block.numbers["body/heixels/format/fp"] = 0;
    block.numbers["body/heixels/format/fracsize"] = 16;
    // With fracsize 16 the integers are divided by 65536: 0x18000 is 98304 and gives 1.5, 0x4000
    // is 16384 and gives 0.25. Without an "unsigned" field they are signed, so -0x10000 gives -1.
    block.data["body/heixels/data"] = bytes_of(std::vector<std::int32_t>{0x18000, -0x10000, 0x4000, 0});
    block.numbers["body/alpha/format/depth"] = 8;
    // Width and column put the alpha on column 1. Breadth and row are left out and default to the
    // block's two rows from row 0, so two bytes are enough.
    block.numbers["body/alpha/extents/width"] = 1;
    block.numbers["body/alpha/extents/offsets/column"] = 1;
    block.data["body/alpha/data"] = bytes_of(std::vector<std::uint8_t>{0, 51});
    const root_tag tree = block.build();
    const quorin::clipboard_hf_format format;
    const auto dataset = read(format, tree);
    EXPECT_EQ(dataset->elevation_at(0, 0), 1.5);
    EXPECT_EQ(dataset->elevation_at(1, 0), -1);
    EXPECT_EQ(dataset->elevation_at(0, 1), 0.25);
    EXPECT_EQ(dataset->alpha_at(0, 0), 1);  // outside the alpha rectangle
    EXPECT_EQ(dataset->alpha_at(1, 0), 0);
    // A byte of alpha is divided by 255, and 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(dataset->alpha_at(1, 1), 0.2);
    EXPECT_EQ(dataset->coordsys->kind(), quorin::coordsys_kind::raster);

    // The samples of 24 bits have their most significant byte first.
    block_builder wide = plain_block();
    wide.numbers["body/heixels/format/fp"] = 0;
    wide.numbers["body/heixels/format/depth"] = 24;
    wide.numbers["body/heixels/format/unsigned"] = 1;
    // Given byte by byte, so the order does not depend on the machine. The bytes 0, 1, 2 make 1 *
    // 256 + 2 = 258 and 1, 0, 0 make 65536. Read from the other end they would be 131328 and 1.
    // Rows follow each other without padding.
    wide.data["body/heixels/data"] = bytes_of(std::vector<std::uint8_t>{0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 9});
    const root_tag wide_tree = wide.build();
    const auto wide_dataset = read(format, wide_tree);
    EXPECT_EQ(wide_dataset->elevation_at(0, 0), 258);
    EXPECT_EQ(wide_dataset->elevation_at(1, 0), 65536);
    EXPECT_EQ(wide_dataset->elevation_at(1, 1), 9);

    // A sample of 64 bits beyond the range of a float is finite, and read as the largest float, not as an infinity.
    block_builder doubles = plain_block();
    doubles.numbers["body/heixels/format/depth"] = 64;
    doubles.data["body/heixels/data"] = bytes_of(std::vector<double>{1e300, -1e300, 0.5, 2});
    const root_tag doubles_tree = doubles.build();
    const auto doubles_dataset = read(format, doubles_tree);
    // Sized to the width of the block before it is handed over; both calls of read_row fill the
    // same two elements.
    std::vector<float> row(2);
    doubles_dataset->read_row(0, row);
    const float largest = std::numeric_limits<float>::max();
    EXPECT_THAT(row, ElementsAre(largest, -largest));
    doubles_dataset->read_row(1, row);
    // Both values have an exact float, so an ordinary sample passes through the narrowing
    // unchanged.
    EXPECT_THAT(row, ElementsAre(0.5f, 2.0f));
}

TEST(clipboard_block, a_sized_block_is_spaced_and_scaled_by_its_samples) {
    block_builder block = plain_block();
    block.numbers["body/heixels/extents/size/width"] = 100;
    block.numbers["body/heixels/extents/size/breadth"] = 50;
    block.numbers["body/heixels/extents/size/span"] = 300;
    // The samples run from -200000 to 100000, a range of 300000 that the span of 300 is spread
    // over, giving a scale of 0.001. The extremes stand first and last, so neither the first row
    // nor the positive samples alone would give that range.
    block.data["body/heixels/data"] = bytes_of(std::vector<float>{-200000, 0, 50, 100000});
    const root_tag tree = block.build();
    const quorin::clipboard_hf_format format;
    const auto dataset = read(format, tree);
    const quorin::heightfield_coordsys& system = *dataset->coordsys;
    EXPECT_EQ(system.kind(), quorin::coordsys_kind::local);
    EXPECT_DOUBLE_EQ(system.spacing_x(), 100);  // 100 / (2 - 1)
    EXPECT_DOUBLE_EQ(system.spacing_z(), 50);
    EXPECT_DOUBLE_EQ(system.elevation()->scale(), 300.0 / 300000);

    // A flat block has a range of 0, by which the span cannot be divided. The scale is then 1,
    // although the block still states its span of 300.
    block.data["body/heixels/data"] = bytes_of(std::vector<float>{7, 7, 7, 7});
    const root_tag flat = block.build();
    EXPECT_EQ(read(format, flat)->coordsys->elevation()->scale(), 1);
}

}  // namespace
}  // namespace mesaform
