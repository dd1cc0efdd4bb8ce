// Markers: their text, reading them back, and their neighbours.
#include <gtest/gtest.h>

#include <cfloat>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "heightfield/markers/markerset.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Builds sets of markers by hand or from text, changes them, and compares ids, positions, text or
// whole sets. The walk from first through next, ending at a null pointer, gives the ids in order,
// and most of the tests judge a set by that list. Text is also what the set writes to a file, so
// the parsing and the formatting must agree for a stored set to come back equal. Faulty text
// raises a message box instead of an exception, which a message_recorder catches.
std::vector<int> ids_of(const markerset& set) {
    std::vector<int> ids;
    for (const marker* each = set.first(); each; each = set.next(*each)) ids.push_back(each->id());
    return ids;
}

TEST(markers, text_is_written_for_all_or_for_the_selected) {
    markerset set;
    EXPECT_EQ(set.to_text(), "");
    set.append(set.new_marker());
    // append returns the marker inside the set, so the changes made through this reference appear
    // in the set's text.
    marker& second = set.append(set.new_marker());
    second.set_id(-3);
    second.set_position(1.5, -2, 0.1234567);
    second.set_selected(true);

    const std::string second_text = "mark { \nid -3 pos 1.500000 -2.000000 0.123457\n}\n";
    EXPECT_EQ(set.to_text(), "mark { \nid 0 pos 0.000000 0.000000 0.000000\n}\n" + second_text);
    EXPECT_EQ(set.to_text(true), second_text);
    EXPECT_EQ(set.memory_used(), 32u + 2 * 64);
}

TEST(markers, reading_appends_with_eight_bit_ids_and_single_precision) {
    markerset set;
    set.from_text("mark { id 5.9 pos 1, 2, 0.1 }");
    // Blocks in either kind of comment are skipped, as is an unknown keyword, and the last block
    // counts although its brace never closes. Ids wrap to signed eight bits: 200 - 256 = -56 and
    // 300 - 256 = 44. The 5 is from the first text, where 5.9 lost its fraction.
    set.from_text("// mark {\nmark { id 200 colour red } /* mark { } */ mark { id 300");
    EXPECT_EQ(ids_of(set), (std::vector{5, -56, 44}));
    EXPECT_EQ(DVector(set.first()->position()), (DVector{1, 2, 0.1f}));
}

TEST(markers, an_error_is_reported_and_keeps_the_blocks_before_it) {
    test::message_recorder boxes;
    markerset set;
    // The faulty block is dropped whole and the reading ends there, so the valid third block is
    // not added either.
    set.from_text("mark { id 1 } mark { id two } mark { id 3 }");
    EXPECT_EQ(ids_of(set), std::vector{1});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error occurred: invalid numeric keyword argument"});
}

// A float holds no more than about 3.4e38: beyond it a position would be infinite, and its text unreadable.
TEST(markers, a_position_beyond_a_float_is_an_error_and_the_largest_reads_back) {
    // The number that is too large stands once on each axis, and once as plain digits without an
    // exponent.
    for (const char* position : {"0 0.5 1e39", "-1e39 0 0", "0 2222222222222222222222222222222222222222222 0"}) {
        test::message_recorder boxes;
        markerset set;
        set.from_text(std::string("mark { id 1 } mark { id 2 pos ") + position + " } mark { id 3 }");
        EXPECT_EQ(ids_of(set), std::vector{1}) << position;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error occurred: invalid numeric keyword argument"});
    }

    markerset set;
    // FLT_MAX is written as 39 digits before the point, so a long number is not refused for its
    // length.
    set.append(set.new_marker()).set_position(-FLT_MAX, FLT_MAX, 0);
    markerset again;
    again.from_text(set.to_text());
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(DVector(again.first()->position()), (DVector{-FLT_MAX, FLT_MAX, 0}));
}

TEST(markers, neighbours_stay_right_through_removals) {
    markerset set;
    set.from_text("mark { id 1 } mark { id 2 } mark { id 3 } mark { id 4 } mark { id 5 }");
    // remove returns the marker that follows the removed one, so a loop can go on from there. A
    // null pointer means that the last was removed or, as with the stranger below, that the marker
    // is not in the set.
    EXPECT_EQ(set.remove(*set.at(1))->id(), 3);
    EXPECT_EQ(set.remove(*set.last()), nullptr);
    EXPECT_EQ(set.prev(*set.last())->id(), 3);
    EXPECT_EQ(set.prev(*set.first()), nullptr);

    const marker stranger;
    EXPECT_EQ(set.remove(stranger), nullptr);
    set.select_all(true);
    set.first()->set_selected(false);
    EXPECT_EQ(set.count_selected(), 2);
    set.remove_if([](const marker& each) { return !each.is_selected(); });
    EXPECT_EQ(ids_of(set), (std::vector{3, 4}));
}

TEST(markers, a_copy_is_equal_until_anything_differs) {
    markerset set;
    set.from_text("mark { id 1 pos 1 2 3 }");
    set.select_all(true);
    const std::function<void(markerset&)> changes[] = {
        [](markerset& copy) { copy.first()->set_id(2); },
        [](markerset& copy) { copy.first()->set_position(1, 2, 3.0000001); },
        [](markerset& copy) { copy.select_all(false); },
        [](markerset& copy) { copy.append(copy.new_marker()); },
    };
    markerset copy;
    for (const auto& change : changes) {
        // The copy still carries the previous change, possibly an additional marker, so assigning
        // has to replace everything in it.
        copy.assign(set);
        EXPECT_TRUE(copy.equals(set));
        change(copy);
        EXPECT_FALSE(copy.equals(set));
    }
}

TEST(markers, are_reached_by_paths) {
    markerset set;
    set.from_text("mark { } mark { id -7 pos 4 5 6 }");
    set.last()->set_selected(true);
    EXPECT_EQ(set.get_int_at("count"), 2);
    EXPECT_EQ(set.get_int_at("1/id"), -7);
    EXPECT_EQ(set.get_int_at("1/selected"), 1);
    EXPECT_EQ(set.get_float_at("1/pos/y"), 5);
    // Indices count from 0, so 2 is already one past the end. A bad index, an unknown property and
    // an unknown name at the top all fail with the same exception.
    for (const char* path : {"2/id", "-1/id", "a/id", "0/name", "0/size/x", "total"}) {
        EXPECT_THROW(set.get_property_at(path), unfindable_object) << path;
    }
}

TEST(markers, more_than_a_megabyte_of_them_survives_a_file) {
    markerset set;
    // The positions are whole numbers up to 25000 and 0.5, which six decimals and a float both
    // hold exactly; otherwise the set read back could not equal this one.
    for (int i = 0; i < 25000; ++i) set.append(set.new_marker()).set_position(i, 0.5, -i);
    const std::size_t length = set.to_text().size();
    ASSERT_GT(length, 1u << 20);

    const test::scratch_folder folder;
    chunkfile file(folder.path("f"), "wb");
    file.write_header("demo", 1);
    set.store(file, "markers_");
    file.close();

    file.open(folder.path("f"), "rb");
    file.read_header("demo");
    // All the text has to lie in a single item of exactly this length, not in several.
    EXPECT_TRUE(file.seek_item("markers_d", length));
    markerset loaded;
    loaded.load(file, "markers_");
    EXPECT_TRUE(loaded.equals(set));
}

}  // namespace
}  // namespace quorin
