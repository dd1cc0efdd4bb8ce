// Turns shapes into runs of pixels, without smoothing. Selections and elevations are made from these runs as well as
// pictures, so the rules are exact. The work follows the clip rectangle, however far a shape reaches beyond it.
#pragma once

#include <vector>

#include "foundation/drawing/drawing_path.h"
#include "foundation/drawing/pixel_rect.h"

namespace quorin {

// The pixels of row y from left up to, but without, right.
struct pixel_run {
    int y = 0;
    int left = 0;
    int right = 0;
};

// Never empty, never overlapping, in order of rows and then of columns.
using pixel_runs = std::vector<pixel_run>;

// The inside by the even-odd rule, every figure taken as closed. Pixels on a left or top edge are inside, those on a
// right or bottom edge are not: the square from (2, 2) to (6, 6) gives 2 to 5 in both directions.
pixel_runs interior_runs(const drawing_path& path, const pixel_rect& clip);

// The trace of a pen. One that is a pixel wide leaves out an open figure's last pixel; a wider one is round.
pixel_runs stroke_runs(const drawing_path& path, int pen_width, const pixel_rect& clip);

struct ellipse_parts {
    pixel_runs outline;
    pixel_runs interior;  // what the outline encloses
};

// The ellipse inscribed in `box`, symmetric on both axes. A pen width of 0 gives no outline, 1 its outermost pixels,
// and more a band that is centred on those.
ellipse_parts ellipse_runs(const pixel_rect& box, int pen_width, const pixel_rect& clip);

}  // namespace quorin
