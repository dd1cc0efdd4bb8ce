// Finding the bounds of the cells of a map that meet some condition.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "foundation/geometry/int_rect.h"

namespace quorin {

// Sets each flag of a run of row y, from column `left` on, to 1 where the condition is met and to 0 elsewhere.
using flag_reader = std::function<void(int y, int left, std::span<std::uint8_t> flags)>;

// The smallest rectangle that holds all flagged cells of `area`, if there are any.
std::optional<int_rect> bounds_of_flags(const int_rect& area, const flag_reader& read);

}  // namespace quorin
