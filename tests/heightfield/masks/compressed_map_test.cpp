// The run-length packed intensity map.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "heightfield/masks/compressed_intensity_map.h"
#include "heightfield/masks/intensity_map.h"

namespace quorin {
namespace {

using words = std::vector<std::uint16_t>;

// Packs the values as a map of the given width, checks that they unpack unchanged, and returns the
// tokens for the tests to compare. The width must divide the number of values, since the height is
// their quotient.
words packed(const words& values, int width) {
    intensity_map16 map;
    map.allocate(width, static_cast<int>(values.size()) / width);
    std::ranges::copy(values, map.values().begin());
    compressed_intensity_map16 copy;
    copy.compress(map, map.extents());

    // Overwritten first, so that an expansion that writes nothing can't pass for a good one.
    map.fill(0.5f);
    copy.expand(map, map.extents());
    EXPECT_TRUE(std::ranges::equal(map.values(), values));
    return {copy.tokens().begin(), copy.tokens().end()};
}

// A token with its top bit set repeats the next word; without it, that many words follow as they
// are. The low 15 bits hold the length less one, so 0x8002, 3 means three 3s. A run ends at 32768
// values: of 32770 equal ones, two are left over and go out as the literal 1, 8, 8.
TEST(compressed_map, a_repeat_takes_three_equal_values_whatever_the_rows) {
    const std::pair<words, words> cases[] = {
        {{9}, {0, 9}},
        {{9, 9}, {1, 9, 9}},
        {{5, 5, 7}, {2, 5, 5, 7}},
        {{1, 2, 3, 3, 3}, {1, 1, 2, 0x8002, 3}},
        {{4, 4, 4, 4, 6, 6, 6, 1, 1}, {0x8003, 4, 0x8002, 6, 1, 1, 1}},
        {words(65536, 8), {0xFFFF, 8, 0xFFFF, 8}},
        {words(32770, 8), {0xFFFF, 8, 1, 8, 8}},
    };
    for (const auto& [values, expected] : cases) {
        EXPECT_EQ(packed(values, static_cast<int>(values.size())), expected);
        // In a map one column wide each row is a single value, so equal tokens prove that runs
        // carry on across rows.
        EXPECT_EQ(packed(values, 1), expected);
    }
}

// The triple sits at indices 32766 to 32768. The literal run is full after index 32767, which
// leaves one of the three and the last value for a second run of two: 1 + 32768 + 1 + 2 = 32772
// tokens.
TEST(compressed_map, a_literal_run_ends_at_its_limit_even_inside_a_triple) {
    words values(32770);
    std::iota(values.begin(), values.end(), 0);
    values[32767] = values[32768] = values[32766];
    const words tokens = packed(values, 10);
    ASSERT_EQ(tokens.size(), 32772u);
    EXPECT_EQ(tokens[0], 0x7FFF);
    EXPECT_EQ(tokens[32769], 1);
}

TEST(compressed_map, restores_its_rectangle_and_nothing_else) {
    intensity_map16 map;
    map.allocate(40, 30);
    // The default seed gives the same map in each run.
    std::mt19937 random;
    for (std::uint16_t& value : map.values()) value = random() % 3 ? 65535 : 0;
    const int_rect area{3, 5, 33, 21};

    compressed_intensity_map16 copy;
    // Asked before compressing, because packed_size() drops whatever the map holds, as the end of
    // this test shows.
    const std::size_t foreseen = copy.packed_size(map, area);
    const std::size_t bytes = copy.compress(map, area);
    EXPECT_EQ(bytes, 2 * copy.tokens().size());
    EXPECT_EQ(copy.memory_used(), foreseen);
    EXPECT_TRUE(copy.is_valid());

    intensity_map16 restored = map;
    std::ranges::fill(restored.values(), 7);
    copy.expand(restored, area);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) ASSERT_EQ(restored.get_value(x, y), area.contains(x, y) ? map.get_value(x, y) : 7);
    }

    // The rectangle is cut to the map before the values are dealt out. Two columns remain, so (39,
    // 29) takes the fourth packed value, which came from (6, 5); with the uncut width of 8 it
    // would take the tenth.
    copy.expand(restored, {38, 28, 45, 45});
    EXPECT_EQ(restored.get_value(39, 29), map.get_value(6, 5));
    EXPECT_EQ(restored.get_value(37, 29), 7);

    copy.packed_size(map, area);
    EXPECT_FALSE(copy.is_valid());
    EXPECT_TRUE(copy.tokens().empty());
}

}  // namespace
}  // namespace quorin
