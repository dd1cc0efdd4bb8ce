// Moves a whole picture out of a dataset or into one, a row of a tile at a time. read_dataset.cpp and
// write_dataset.cpp hold the two ways.
#pragma once

#include <functional>
#include <memory>

#include "foundation/color/pixel_layout.h"

namespace quorin {

class bitmap;
class bitmap_provider;
class image_dataset;
class image_tile;
class progress_reporter;

// The window of a dataset that is open and has read its header. Alpha that is opaque throughout is dropped, except by a
// bitmap24a.
std::unique_ptr<bitmap> read_dataset(image_dataset& source, progress_reporter* progress);

// Reads the same window tile by tile, and hands over each row `y` of each tile.
void read_tile_rows(image_dataset& source, progress_reporter* progress,
                    const std::function<void(const image_tile& tile, int y)>& take_row);

// A provider that makes its rows on the cores implements this too, so that it may make them ahead while the file is
// opened and the rows before are written. `write` runs on the calling thread and asks for the rows in order from the
// top, as get_color_row for the layout rgb8 and as get_rgb_row otherwise; they must be what they would be without it.
// Its get_color_row must give clamped_color of its get_rgb_row, since a writer that takes bytes then asks for those.
class rows_made_ahead {
public:
    virtual void write_while_making_rows(pixel_layout layout, const std::function<void()>& write) = 0;

protected:
    ~rows_made_ahead() = default;
};

// Sets up, opens, fills and closes a dataset that has its format and its parameters.
void write_dataset(image_dataset& destination, bitmap_provider& picture, progress_reporter* progress);

// The same for a dataset whose layout, alpha and palette the caller has chosen. The picture is not converted.
void feed_dataset(image_dataset& destination, bitmap_provider& picture, progress_reporter* progress);

}  // namespace quorin
