// The statistics of a heightfield, and the report that the properties window makes of them.
#pragma once

#include <cstddef>
#include <string>

#include "heightfield/heightfield.h"

namespace quorin {

enum class memory_kind { elevations = 0, render_buffers = 1, slabs = 2, row_cache = 3, normals_cache = 4, total = 5 };

double volume(const heightfield& grid);  // above the lowest elevation
double surface_area(const heightfield& grid);

// The figures of the report, not what the allocator counts. A size of 0 stands for the present one.
std::size_t memory_usage(const heightfield& grid, memory_kind kind = memory_kind::total, int width = 0,
                         int breadth = 0);

// Appends the report of the properties window.
void describe(const heightfield& grid, std::string& text);

}  // namespace quorin
