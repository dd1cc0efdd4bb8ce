// How paths and shapes are drawn.

#include "foundation/drawing/drawing_context.h"
#include "foundation/numbers/to_int.h"
#include "scene/paths/bezier_shape.h"

namespace quorin {
namespace {

// y points north but pixel rows run down, so y is taken from last_row: at scale 2 with last_row
// 100, pan_z 10 and an offset of 1, y = 30 lands on 200 - 60 - 10 + 1 = 131.
int_point to_pixel(FPoint point, const path_view& view, double offset) {
    // A file may hold any number; this leaves room for the few pixels that are added around a point.
    const auto pixel = [](double place) { return std::clamp(to_int(place), -(1 << 30), 1 << 30); };
    const double scale = view.scale;
    return {pixel(point.x * scale - view.pan_x + offset),
            pixel(view.last_row * scale - point.y * scale - view.pan_z + offset)};
}

int_point anchor_pixel(const path_item& item, const path_view& view) {
    return to_pixel(item.anchor, view, 1.0);
}

int_point control_pixel(FPoint control, const path_view& view) {
    return to_pixel(control, view, 0.5);
}

drawing_path cross_at(int_point at) {
    drawing_path cross;
    // GDI leaves out a line's end point, so with a thin pen the arms from -1 to 2 cover the
    // offsets -1, 0 and 1.
    cross.move_to({at.x - 1, at.y - 1});
    cross.line_to({at.x + 2, at.y + 2});
    cross.move_to({at.x + 1, at.y - 1});
    cross.line_to({at.x - 2, at.y + 2});
    return cross;
}

void draw_square(drawing_context& dc, int_point centre, int reach, packed_color color) {
    // A reach of 2 around 10 spans 8 to 13, which is five pixels with 10 in the middle.
    dc.fill_rect({centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1}, color);
}

pen stroke_pen(const path_paint& paint, float scale) {
    return {paint.stroke_color.to_colorref(), to_int(scale * paint.stroke_width + 0.5)};
}

drawing_style painted_style(const path_paint& paint, float scale) {
    // The null pen and the hollow brush draw nothing, so one stroke_and_fill_path serves shapes
    // with either, both or neither.
    return {paint.stroked ? std::optional(stroke_pen(paint, scale)) : null_pen,
            paint.filled ? std::optional(paint.fill_color.to_colorref()) : hollow_brush};
}

void paint_outline(drawing_context& dc, const drawing_path& outline, drawing_style style) {
    const drawing_style previous = dc.style();
    // The op stays as the caller set it; the rest of the style is replaced for this path and put
    // back afterwards.
    style.op = previous.op;
    dc.set_style(style);
    dc.stroke_and_fill_path(outline);
    dc.set_style(previous);
}

}  // namespace

drawing_path bezier_path::build_gdi_path(const path_view& view, bool mark_single_point) const {
    if (empty()) return {};
    // Item 0's kind is that of the closing segment. When that is a curve, a single closed anchor
    // makes a loop that can be drawn, and it gets no cross.
    const bool is_loop = closed_ && item(0).kind != segment_kind::straight;
    if (count() == 1 && mark_single_point && !is_loop) return cross_at(anchor_pixel(item(0), view));

    drawing_path outline;
    outline.move_to(anchor_pixel(item(0), view));
    for (int segment = 0; segment < segment_count(); ++segment) {
        const path_item& end = segment_end(segment);
        if (end.kind == segment_kind::straight) {
            outline.line_to(anchor_pixel(end, view));
        } else {
            outline.bezier_to(control_pixel(item(segment).out, view), control_pixel(end.in, view),
                              anchor_pixel(end, view));
        }
    }
    // The last segment has already led back to the first anchor; this joins the two ends there
    // instead of leaving them as loose line ends.
    if (closed_) outline.close_figure();
    return outline;
}

void bezier_path::draw_handles(drawing_context& dc, const path_view& view) const {
    for (const path_item& item : items_) {
        const int_point anchor = anchor_pixel(item, view);
        const auto draw_handle = [&](FPoint control) {
            dc.line(anchor, control_pixel(control, view));
            draw_square(dc, control_pixel(control, view), 2, packed_color::black());
        };
        draw_square(dc, anchor, 2, packed_color::black());
        if (item.show_in_handle) draw_handle(item.in);
        if (item.show_out_handle) draw_handle(item.out);
        // Comes last, so that it covers the handle lines too: white inside a black rim of one
        // pixel marks an anchor that is not selected.
        if (!item.selected) draw_square(dc, anchor, 1, packed_color::white());
    }
}

void bezier_shape::draw(drawing_context& dc, const path_view& view) const {
    const drawing_path outline = build_gdi_path(view, true);
    if (paint.outline_only) {
        dc.stroke_path(outline);
    } else {
        paint_outline(dc, outline, painted_style(paint, view.scale));
    }
    // After the outline, so that the marks lie on top of it.
    if (has_marked()) draw_handles(dc, view);
}

}  // namespace quorin
