/*
 * Draws a circle's quarter once for each new diameter and keeps it as runs of covered pixels, so
 * that a draw has only to blend those few runs. CBrushReticle::draw places each run at two
 * heights, plain and mirrored, for the whole ring. set_diameter has to come first: until then
 * there are no runs and nothing is drawn.
 */
#include "images/overlays/brush_reticle.h"

#include <algorithm>

#include "foundation/drawing/dib.h"
#include "foundation/drawing/drawing_context.h"

namespace quorin {
namespace {

// Drawn this many times too large and then shrunk, which smooths it.
constexpr int enlargement = 3;

// The ellipse has the full diameter but the picture holds only its top left quarter, and the rest
// falls outside. For a diameter of 20 the side is 11, so the picture is 33 by 33 and the ellipse
// reaches to 57. The pen is as wide as the enlargement, which leaves a line of about one pixel
// after the shrinking.
dib quarter_circle(int diameter, int side) {
    dib picture(enlargement * side, enlargement * side, 8);
    drawing_context dc(picture);
    dc.set_pen(pen{packed_color::white(), enlargement});
    dc.set_brush(hollow_brush);
    dc.ellipse({4, 4, enlargement * (diameter - 1), enlargement * (diameter - 1)});
    picture.resize(side, side);
    return picture;
}

std::vector<coverage_run> runs_of(const dib& picture) {
    std::vector<coverage_run> runs;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.row(y);
        const std::uint8_t* row_end = row + picture.width();
        const auto next_covered = [row_end](const std::uint8_t* from) {
            return std::find_if(from, row_end, [](std::uint8_t coverage) { return coverage != 0; });
        };
        for (const std::uint8_t* start = next_covered(row); start != row_end;) {
            // `start` is at a covered pixel, so no run is empty. At the row's end `next_covered`
            // answers `row_end`, which stops the loop.
            const std::uint8_t* end = std::find(start, row_end, 0);
            runs.push_back({static_cast<int>(start - row), y, {start, end}});
            start = next_covered(end);
        }
    }
    return runs;
}

}  // namespace

void CBrushReticle::set_diameter(int diameter) {
    if (diameter == diameter_) return;
    // Must be set before the circle is made, as quadrant() reads it.
    diameter_ = diameter;
    runs_.clear();
    // Zero or less leaves no runs, and draw() then does nothing.
    if (diameter > 0) runs_ = runs_of(quarter_circle(diameter, quadrant()));
}

void CBrushReticle::draw(dib& bitmap, int centre_x, int centre_y, std::uint8_t grey) const {
    const int_point corner{centre_x - diameter_ / 2, centre_y - diameter_ / 2};
    for (const coverage_run& run : runs_) {
        const int_point lowered = corner + int_point{0, 2 * (quadrant() - run.y)};
        for (const int_point origin : {corner, lowered}) {
            run.blend(bitmap, origin, grey);
            run.blend_mirrored(bitmap, origin, grey, quadrant());
        }
    }
}

}  // namespace quorin
