// The span table, which keeps the positions of each row's spans in tracked memory.
#include "foundation/raster/span_table.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory_manager.h"

namespace quorin {
namespace {

TEST(span_table, keeps_six_positions_a_row_in_tracked_memory) {
    const std::size_t bytes_before = memory_manager::instance().total_bytes();
    span_table table;
    table.reset(2);
    EXPECT_EQ(memory_manager::instance().total_bytes(), bytes_before + 32);

    table.set_count(0, 8);
    table.set_count(1, 0);
    for (int i = 0; i < 8; ++i) table.set_position(0, i, 10 + i);
    EXPECT_EQ(table.record(0).count, 8);
    EXPECT_EQ(table.record(0).positions[5], 15);
    EXPECT_EQ(table.record(1).count, 0);

    table.reset(0);
    EXPECT_EQ(memory_manager::instance().total_bytes(), bytes_before);
}

}  // namespace
}  // namespace quorin
