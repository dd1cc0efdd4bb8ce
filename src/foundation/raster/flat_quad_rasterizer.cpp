/*
 * Draws lines by giving the base class a clip the size of the bitmap, then blending each covered
 * pixel it reports through plot.
 */
#include "foundation/raster/flat_quad_rasterizer.h"

#include "foundation/drawing/dib.h"
#include "foundation/raster/coverage_blend.h"

namespace quorin {

void flat_quad_rasterizer::rasterize(double x0, double y0, double x1, double y1, double width) {
    if (!target_) return;
    // Set on each call because the target may have changed. It also keeps plot, which has no
    // bounds check, inside the bitmap.
    set_clip(int_rect::of_size(target_->size()));
    quad_rasterizer::rasterize(x0, y0, x1, y1, width);
}

void flat_quad_rasterizer::plot(int x, int y, float coverage) {
    const packed_color old = target_->get_pixel24(x, y);
    target_->set_pixel24(x, y,
                         {blend_coverage(old.red, color_.r, coverage), blend_coverage(old.green, color_.g, coverage),
                          blend_coverage(old.blue, color_.b, coverage)});
}

void draw_guide_line(dib& target, DPoint from, DPoint to) {
    flat_quad_rasterizer rasterizer(&target);
    rasterizer.set_color(packed_color::white());
    rasterizer.rasterize(from.x, from.y, to.x, to.y, 3);
    // Black goes second, over the middle of the white, which leaves about one pixel of white on
    // each side.
    rasterizer.set_color(packed_color::black());
    rasterizer.rasterize(from.x, from.y, to.x, to.y, 1);
}

}  // namespace quorin
