// The memory manager and its limit, and the tracked array.
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/copy_memory.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/memory/tracked_array.h"

// These tests have the system refuse a block. Built with the address sanitizer, the program must hear that refusal as
// it would without, rather than be stopped.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
    // The sanitizer's runtime looks this function up by name, hence the C linkage and the default
    // visibility.
    return "allocator_may_return_null=1";
}

namespace quorin {
namespace {

using testing::ElementsAre;

constexpr std::size_t impossible_size = std::numeric_limits<std::size_t>::max();

TEST(memory_manager, enforces_the_limit_on_growth_only) {
    memory_manager memory;
    memory.set_limit_kb(0x1000000 + 1024);
    // The checks that follow put the effective limit at 1,048,576 bytes: with 1,000,000 in use,
    // 48,576 more fit exactly and 48,577 are refused.
    void* block = memory.allocate(1'000'000, "grid");
    EXPECT_THROW(memory.allocate(48'577, ""), memory_full_exception);
    EXPECT_THROW(memory.reallocate(block, 1'048'577, ""), memory_full_exception);
    // Adding this size to the bytes in use would wrap round to 999,999 and seem to fit.
    EXPECT_FALSE(memory.can_allocate(impossible_size));
    memory.deallocate(memory.allocate(48'576, ""));
    // Only the growth of 48,576 counts against the limit, not the old and new sizes together.
    block = memory.reallocate(block, 1'048'576, "grid");

    memory.set_limit_kb(1);
    EXPECT_FALSE(memory.can_allocate(0));
    // Shrinking is allowed even though 5000 bytes still exceed the new limit of 1024.
    memory.reallocate(block, 5000, "grid");
    EXPECT_EQ(memory.total_bytes(), 5000u);
    EXPECT_EQ(memory.object_count(), 1u);
}

TEST(memory_manager, a_failure_leaves_the_block_registered) {
    memory_manager memory;
    auto* block = static_cast<char*>(memory.allocate(16, std::string(60, 't')));
    // No limit is set here, so the refusal comes from the system, after which the old block must
    // still be valid and keep its size and tag.
    EXPECT_THROW(memory.reallocate(block, impossible_size / 4, "larger"), memory_full_exception);
    // An address inside a block is not its start, so it is rejected as unknown.
    EXPECT_THROW(memory.deallocate(block + 1), fatal_memory_exception);
    EXPECT_THROW(memory.reallocate(block + 1, 8, ""), fatal_memory_exception);
    EXPECT_EQ(memory.block_size(block), 16u);
    // Tags are cut to 47 characters.
    EXPECT_EQ(memory.find(block).tag, std::string(47, 't'));

    // Resizing to 0 frees the block and returns null.
    EXPECT_EQ(memory.reallocate(block, 0, ""), nullptr);
    EXPECT_EQ(memory.object_count(), 0u);
}

TEST(memory_manager, lists_and_frees_marked_blocks) {
    memory_manager memory;
    // The marker is the high bit of the tag's first character, and the listing removes it to show
    // "abc". An empty tag has no such character and is unmarked, while "\x80" is marked and lists
    // as empty.
    memory.allocate(7, std::string(1, static_cast<char>(128 + 'a')) + "bc");
    memory.allocate(100, "plain");
    memory.allocate(1, "");
    memory.allocate(9, "\x80");
    EXPECT_EQ(memory.count_marked(plugin_block_marker), 2u);
    EXPECT_EQ(memory.list_marked(plugin_block_marker), "Tag: \"abc\". Size: 7\r\nTag: \"\". Size: 9\r\n");
    memory.free_marked(plugin_block_marker);
    EXPECT_EQ(memory.total_bytes(), 101u);
}

TEST(tracked_array, is_a_value_whose_memory_is_accounted_for) {
    const memory_manager& memory = memory_manager::instance();
    // The manager is shared by the whole program, so only differences from this starting total
    // mean anything.
    const std::size_t before = memory.total_bytes();
    {
        tracked_array<float> heights(3, "heights");
        heights[1] = 5;
        tracked_array<float> copy = heights;
        copy.resize(4);
        copy[0] = 1;
        EXPECT_THAT(heights, ElementsAre(0, 5, 0));
        EXPECT_THAT(copy, ElementsAre(1, 5, 0, 0));
        EXPECT_EQ(memory.find(copy.data()).tag, "heights");
        // The copy has a block of its own: three floats and four floats make 28 bytes.
        EXPECT_EQ(memory.total_bytes() - before, 28u);

        heights = std::move(copy);
        // The count must be checked before it is multiplied by the element size, or a 4-byte block
        // would pass for a huge array.
        EXPECT_THROW(heights.resize(impossible_size / 4 + 2), memory_full_exception);  // wraps round to 4 bytes
        EXPECT_THAT(std::span<const float>(heights), ElementsAre(1, 5, 0, 0));
        heights.reallocate_discarding(2, "fewer");
        EXPECT_EQ(memory.total_bytes() - before, 8u);
    }
    EXPECT_EQ(memory.total_bytes(), before);
}

TEST(make_tracked, returns_the_storage_even_if_the_constructor_throws) {
    struct fussy {
        explicit fussy(bool fail) {
            if (fail) throw range_error();
        }
    };
    const memory_manager& memory = memory_manager::instance();
    const std::size_t before = memory.object_count();
    // The temporary owner is destroyed at the end of this statement, so its block is gone before
    // the final count.
    EXPECT_EQ(tracked_block_size(make_tracked<fussy>("", false).get()), sizeof(fussy));
    // The storage exists before the constructor runs, so it has to be released on the way out of
    // the exception.
    EXPECT_THROW(make_tracked<fussy>("", true), range_error);
    EXPECT_EQ(memory.object_count(), before);
}

TEST(copy_memory, fills_touch_whole_words_only) {
    std::array<std::uint8_t, 8> bytes{};
    // Seven bytes hold three words, so the last byte stays 0. The start address is odd, and the
    // low byte of each word comes first.
    fill_words16(&bytes[1], 0x0201, 7);
    EXPECT_THAT(bytes, ElementsAre(0, 1, 2, 1, 2, 1, 2, 0));
    fill_dwords(bytes.data(), 0x07060504, 7);
    // Five bytes hold one group of four: 6, 7, 2, 1 become 249, 248, 253, 254, and the fifth byte
    // keeps its 2.
    invert_dwords(&bytes[2], 5);
    EXPECT_THAT(bytes, ElementsAre(4, 5, 249, 248, 253, 254, 2, 0));
}

}  // namespace
}  // namespace quorin
