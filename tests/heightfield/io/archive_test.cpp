// A heightfield stored in a chunk file, and read back.
#include <gmock/gmock.h>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "support/grids.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using test::rows;
using test::rows_of;

// Checks the stored form of a heightfield from both sides, by writing chunk files item by item and
// by letting the heightfield store itself. Both ways write to the same path in a scratch folder,
// and load reads whatever was written there last. Loading goes into one grid that starts as a
// single post of 42, so a test can tell whether a failed load touched it. The file version given
// to the header decides how the same items are read.
class heightfield_archive : public testing::Test {
protected:
    using item = std::pair<const char*, std::vector<std::int32_t>>;

    // Puts the items in the order given and unchecked, so damaged and incomplete files can be made
    // as well. Each word counts four bytes.
    void write(int version, const std::vector<item>& items) {
        chunkfile file(path, "wb");
        file.write_header("test", version);
        for (const auto& [name, words] : items)
            file.put_item(std::string("hf_") + name, words.size() * 4, words.data());
        file.close();
    }

    void store(const heightfield& source) {
        chunkfile file(path, "wb");
        file.write_header("test", 7);
        source.store(file, "hf_");
        file.close();
    }

    void load() {
        chunkfile file(path, "rb");
        file.read_header("test");
        grid.load(file, "hf_");
    }

    // Returns the message of the error that loading raises, or "none" when it succeeds, so an
    // unexpected success shows up as a wrong text.
    std::string complaint_about(int version, const std::vector<item>& items) {
        write(version, items);
        try {
            load();
        } catch (const text_error& error) {
            return error.what();
        } catch (const exception& error) {
            return error.what();
        }
        return "none";
    }

    test::scratch_folder folder;
    const pathspec path{folder.path("grid")};
    test::grid grid{rows{{42}}};
};

TEST_F(heightfield_archive, stores_its_items_in_order_and_loads_them_silently) {
    test::grid original(rows{{1, -2}});
    original.set_limits({-2, 2});
    original.set_edit_limits({-1, 1});
    original.set_work_area({1, 0, 1, 0});
    // These are the bit patterns of the floats 1 and 2 and of the bare sign bit, so minus | two is
    // -2.
    const std::int32_t one = 0x3F800000, two = 0x40000000, minus = INT32_MIN;
    write(7, {{"type", {1}},
              {"cr_l", {1}},
              {"cr_t", {0}},
              {"cr_r", {1}},
              {"cr_b", {0}},
              {"elevmin", {minus | two}},
              {"elevmax", {two}},
              {"eelevmin", {minus | one}},
              {"eelevmax", {one}},
              {"w", {2}},
              {"b", {1}},
              {"data", {one, minus | two}}});
    // Must be read before the next store, which writes over the same file. Comparing whole files
    // pins the names, order and sizes of the items.
    const std::string by_hand = folder.read("grid");
    store(original);
    EXPECT_EQ(folder.read("grid"), by_hand);

    // Attached before loading, to show that a load sends no events.
    const test::event_recorder events(grid);
    load();
    EXPECT_TRUE(grid.equals(original));
    EXPECT_EQ(grid.work_area(), original.work_area());
    EXPECT_THAT(events.codes, testing::IsEmpty());

    // An empty heightfield must replace the two posts loaded before it, not leave them standing.
    store(heightfield());
    load();
    EXPECT_EQ(grid.size(), int_size{});
}

TEST_F(heightfield_archive, reads_the_fixed_point_forms) {
    // Type 0 holds numbers in 1/65536 steps: 0x8000 is 0.5 and 0x28000 is 2.5. The lower limit is
    // absent and falls back to -4096, and the lone cr_r of 99 still ends in a work area equal to
    // the grid.
    const std::vector<item> items = {{"type", {0}},  {"elevmax", {0x28000}},
                                     {"cr_r", {99}}, {"w", {2}},
                                     {"b", {3}},     {"data", {0x8000, 0x10000, 0x20000, 0x30000, 0x40000, -0x50000}}};
    write(4, items);
    load();
    EXPECT_EQ(rows_of(grid), (rows{{0.5, 1}, {2, 3}, {4, -5}}));
    EXPECT_EQ(grid.limits(), (float_range{-4096, 2.5}));
    EXPECT_EQ(grid.work_area(), grid.extents());

    // Version 3 runs column by column and from the last row upwards, so 0.5, 1, 2 fill the left
    // column from the bottom.
    write(3, items);
    load();
    EXPECT_EQ(rows_of(grid), (rows{{2, -5}, {1, 4}, {0.5, 3}}));
}

TEST_F(heightfield_archive, damage_is_reported_before_anything_changes) {
    // The size promises 900 million posts and the data hold one word. Versions 7 and 3 find this
    // out separately and word it differently.
    const std::vector<item> too_little = {{"elevmax", {0}}, {"w", {30000}}, {"b", {30000}}, {"data", {0}}};
    EXPECT_EQ(complaint_about(7, {{"type", {2}}}), "Invalid heightfield type.");
    EXPECT_EQ(complaint_about(7, {{"w", {2}}}), "can't read file");
    EXPECT_EQ(complaint_about(7, too_little), "Could not read elevation data");
    EXPECT_EQ(complaint_about(3, too_little), "Invalid or damaged document");
    // Two negative sides multiply to one post, so a test of the product alone would let this size
    // through.
    EXPECT_EQ(complaint_about(7, {{"w", {-1}}, {"b", {-1}}, {"data", {}}}), "Could not read elevation data");

    store(heightfield(3, 3));
    const std::string whole = folder.read("grid");
    // The data come last in the file, so dropping one byte cuts into the final post, after all
    // other items have been read.
    folder.write("grid", whole.substr(0, whole.size() - 1));
    EXPECT_THROW(load(), unexpected_eof);
    EXPECT_TRUE(grid.equals(test::grid(rows{{42}})));
}

TEST_F(heightfield_archive, reports_progress_from_a_tenth_on) {
    std::vector<float> fractions;
    store(heightfield(512, 512));
    grid.progress() = progress_reporter([&](float fraction) { fractions.push_back(fraction); });
    load();
    // Halfway through the posts gives 0.1 + 0.9 * 0.5 = 0.55; the first tenth is over before the
    // posts begin.
    EXPECT_THAT(fractions, testing::Contains(testing::FloatEq(0.55)));
}

}  // namespace
}  // namespace quorin
