// Filtering a raster in place, on all cores, with only a few rows of scratch for each.
//
// Every strip slides a window of loaded rows down the raster. The rows that it shares with its neighbours are loaded
// before any strip writes, so all results come from unfiltered values, however the raster is cut. Where the window
// would be too big for the processor's caches, a strip slides it down one tile of columns after another.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "foundation/geometry/int_rect.h"

namespace quorin {

class progress_reporter;

// The loaded rows around the one in hand, top first. Those beyond the readable rows are null. Each points to the start
// of a loaded row: the margin, then the tile's columns.
using row_window = std::span<const float* const>;

// The work of one strip. A tile is the strip's rows, in some of its columns; in a layout without tiles, all of them.
class row_filter {
public:
    virtual ~row_filter() = default;

    // Fills `loaded` from that row of the raster, and no other: the tile's columns and the margin on either side.
    // The rows that the strip shares are loaded in all columns of the area, before any strip writes, and the strip
    // next door takes those of its own rows from there instead of loading them; so what a column is loaded as must
    // not depend on the tile or the strip that loads it. Within the strip, the tiles to the left have been written
    // already, so a filter that reads across tiles keeps, before it writes a row of a tile, the old values that the
    // next tile loads from it.
    virtual void load(int row, const int_rect& tile, std::span<float> loaded) = 0;

    // Computes that row of the tile and stores it in the raster.
    virtual void write(int row, const int_rect& tile, row_window window) = 0;

    // The same for `count` rows from `first` on, whose windows overlap in `window`. A filter that shares the work of
    // the rows overrides it.
    virtual void write_rows(int first, int count, const int_rect& tile, row_window window);
};

struct row_filter_layout {
    int_rect area;         // what is written
    int_rect readable;     // holds the area; only its rows matter
    int reach = 0;         // how many rows above and below a result depends on
    int margin = 0;        // how many columns are loaded on either side of the tile
    int cell_cost = 1;     // as for for_each_row_strip
    int rows_at_once = 1;  // that write_rows is given
    int tile_width = 0;    // of the tiles, the last one excepted; 0 for none
};

// When memory runs out nothing has been written yet. A cancel leaves each strip filtered in the tiles to the left of
// one and in the upper rows of that one.
void filter_rows_in_place(const row_filter_layout& layout,
                          const std::function<std::unique_ptr<row_filter>(const int_rect& strip)>& make_filter,
                          progress_reporter* progress);

// One term of a weighted sum of rows.
struct filter_tap {
    const float* values;
    float weight;
};

// sums[i] becomes the sum of weight * values[i] over the taps, added in their order; then divided by divisors[i], or
// by the one divisor, as a pass of its own would.
void sum_taps(std::span<const filter_tap> taps, std::span<float> sums);
void sum_taps(std::span<const filter_tap> taps, std::span<float> sums, std::span<const float> divisors);
void sum_taps(std::span<const filter_tap> taps, std::span<float> sums, float divisor);

// The sums of two neighbouring rows, whose taps lie in the same rows but for the upper one's first and the lower one's
// last. Each row is read once for both.
struct tap_windows {
    std::span<const filter_tap> upper;
    std::span<const filter_tap> lower;
    std::span<float> upper_sums;
    std::span<float> lower_sums;
    float upper_divisor;
    float lower_divisor;
};
void sum_tap_windows(const tap_windows& windows);

}  // namespace quorin
