// Anti-aliased thick lines of one colour on a 24-bit bitmap. It is cheap to make one for each drawing.
#pragma once

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"
#include "foundation/raster/quad_rasterizer.h"

namespace quorin {

class dib;

class flat_quad_rasterizer : public quad_rasterizer {
public:
    explicit flat_quad_rasterizer(dib* target = nullptr) : target_(target) {}

    // Without a target nothing is drawn.
    void set_target(dib* target) { target_ = target; }
    void set_color(packed_color color) { color_ = _RGBcolor::from_colorref(color); }

    void rasterize(double x0, double y0, double x1, double y1, double width) override;

protected:
    void plot(int x, int y, float coverage) override;

private:
    dib* target_;
    _RGBcolor color_;
};

// A thin black line with a white border, which shows on any background.
void draw_guide_line(dib& target, DPoint from, DPoint to);

}  // namespace quorin
