/*
 * Works out once, in the constructor, what to show at the pointer, then measures and draws from
 * those stored values. The outline and the readout are independent: a null brush_ means no
 * outline, and an empty readout_ means no text. What area returns has to cover what draw paints,
 * so a change to one needs a matching change to the other.
 */
#include "views/map/overlays/pointer_feedback.h"

#include "document/doc.h"
#include "images/overlays/brush_reticle.h"
#include "views/gdi_objects.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/map/overlays/map_text.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::pixel_rect;

constexpr int_point readout_offset{13, 20};
constexpr int smallest_reticle = 4;
constexpr int largest_reticle = 999;
constexpr int overhang = 3;  // of shadows and smoothed edges

}  // namespace

pointer_feedback::pointer_feedback(const map_pane& pane, pointer_tool* tool) {
    // With no pointer over the pane, or while pointer input is down, both parts stay empty.
    if (!pane.pointer() || pointer_input().down()) return;
    const auto [heixel, inside] = pane.pane_to_heixel(*pane.pointer());
    if (!inside) return;

    const shown_elements& shown = pane.aspects.objects.shown;
    if (shown.brush_reticle && tool && tool->is_brush_tool()) {
        const int size = tool->brush_size();
        // Integer halving puts the odd heixel in the middle: size 5 at heixel 10 covers 8 to 12,
        // while size 4 covers 8 to 11.
        const int_point corner = heixel - int_point{size / 2, size / 2};
        const int_point from = pane.grid_to_pane(corner);
        const int_point to = pane.grid_to_pane(corner + int_point{size, size});
        brush_ = tool;
        outline_ = {from.x, from.y, to.x, to.y};
    }
    if (pane.aspects.objects.cursor.incelevro) {
        readout_ = elevation_text(pane.document(), heixel);
        readout_start_ = *pane.pointer() + readout_offset;
    }
}

pixel_rect pointer_feedback::area() const {
    const pixel_rect outline = brush_ ? outline_.inflated(overhang) : pixel_rect{};
    if (readout_.empty()) return outline;

    const int line = marker_font().line_height();
    const int width = marker_font().measure_text(readout_).width;
    // The text's start is on its baseline, so the box begins one line above it and runs half a
    // line below for descenders: a line height of 16 gives 24 pixels, 8 of them below.
    const auto text = pixel_rect::at(readout_start_.x, readout_start_.y - line, width, line * 3 / 2);
    return outline.united(text.inflated(overhang));
}

void pointer_feedback::draw(quorin::drawing_context& dc) const {
    if (brush_) draw_outline(dc);
    if (readout_.empty()) return;
    marker_font().draw(dc.target(), readout_start_.x, readout_start_.y, readout_, map_text_style());
}

void pointer_feedback::draw_outline(quorin::drawing_context& dc) const {
    const quorin::dc_object_saver saved(dc);
    dc.set_brush(GDI_objects::hollow_brush);
    dc.set_pen(GDI_objects::black_pen);
    // A tool that draws its own outline returns true, and is then called again in white, one pixel
    // up and left, so that the shape shows on dark and light ground alike. Otherwise the reticle
    // is used.
    if (brush_->draw_own_outline(dc, outline_)) {
        dc.set_pen(GDI_objects::white_pen);
        brush_->draw_own_outline(dc, outline_.translated(-1, -1));
        return;
    }
    if (outline_.width() < smallest_reticle || outline_.width() > largest_reticle) return;

    // Shared by all calls, so the diameter has to be set before each drawing.
    static quorin::CBrushReticle reticle;
    reticle.set_diameter(outline_.width());
    const int_point centre{(outline_.left + outline_.right) / 2, (outline_.top + outline_.bottom) / 2};
    reticle.draw(dc.target(), centre.x, centre.y, 0);
    reticle.draw(dc.target(), centre.x - 1, centre.y - 1, 255);
}

}  // namespace mesaform
