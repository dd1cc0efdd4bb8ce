/*
 * Collects the pixels that the strokes cover and inverts them on the pane's window picture. Adding
 * a segment marks the list unsettled; the next inversion sorts it and drops repeats, and later
 * ones reuse it. A second inversion restores the picture as long as nothing has repainted those
 * pixels in between.
 */
#include "tools/shapes/rubber_band.h"

#include <algorithm>

#include "foundation/raster/quad_rasterizer.h"
#include "tools/overlay_draw.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::int_point;

// Enough of a pixel to count: a thin diagonal stroke stays connected without growing fringes.
constexpr float least_coverage = 0.3f;

class pixel_collector final : public quorin::quad_rasterizer {
public:
    pixel_collector(quorin::int_size window, std::vector<int_point>& pixels)
        : quad_rasterizer(quorin::int_rect::of_size(window)), pixels_(pixels) {}

private:
    void plot(int x, int y, float coverage) override {
        if (coverage >= least_coverage) pixels_.push_back({x, y});
    }

    std::vector<int_point>& pixels_;
};

}  // namespace

void rubber_band::add_segment(quorin::DPoint from, quorin::DPoint to, int width) {
    // Whole coordinates are pixel corners, so width 1 or 3 moves both ends by half a pixel and
    // width 2 by nothing.
    const double centring = width % 2 == 1 ? 0.5 : 0;
    const quorin::DPoint shift{centring, centring};
    pixel_collector(window_, pixels_)
        .rasterize(from.x + shift.x, from.y + shift.y, to.x + shift.x, to.y + shift.y, width);
    settled_ = false;
}

void rubber_band::invert_on(map_pane& pane) {
    if (!settled_) {
        // Ordering by row, then column, puts repeats side by side for std::unique. A pixel
        // inverted twice would look untouched.
        std::ranges::sort(pixels_, {}, [](int_point pixel) { return std::pair(pixel.y, pixel.x); });
        pixels_.erase(std::unique(pixels_.begin(), pixels_.end()), pixels_.end());
        settled_ = true;
    }
    overlay_draw window(pane);
    quorin::dib& picture = window.target();
    const quorin::pixel_rect bounds = picture.bounds();
    quorin::pixel_rect touched;
    for (const int_point pixel : pixels_) {
        if (!bounds.contains(pixel)) continue;  // the window may have shrunk since
        const quorin::packed_color old = picture.get_pixel24(pixel.x, pixel.y);
        picture.set_pixel24(pixel.x, pixel.y,
                            {static_cast<std::uint8_t>(~old.red), static_cast<std::uint8_t>(~old.green),
                             static_cast<std::uint8_t>(~old.blue)});
        touched = touched.united({pixel.x, pixel.y, pixel.x + 1, pixel.y + 1});
    }
    window.touch(touched);
}

}  // namespace mesaform
