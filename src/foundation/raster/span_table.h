// For each row of a pane, how many pixels of an outline lie in it and where the first few are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/memory/tracked_array.h"

namespace quorin {

// Rows are not checked against the count of the last `reset`.
class span_table {
public:
    static constexpr int max_positions = 6;

    struct row_record {
        std::int32_t count = 0;
        std::array<std::int16_t, max_positions> positions{};
    };

    // Discards every record. Throws memory_full_exception, and is left without rows then.
    void reset(std::size_t rows) {
        records_.clear();
        records_ = {rows, ""};
    }

    const row_record& record(std::size_t row) const { return records_[row]; }
    void set_count(std::size_t row, int count) { records_[row].count = count; }

    // Positions that the record has no room for are dropped.
    void set_position(std::size_t row, int index, int x) {
        if (index < max_positions) records_[row].positions[index] = static_cast<std::int16_t>(x);
    }

private:
    tracked_array<row_record> records_;
};

}  // namespace quorin
