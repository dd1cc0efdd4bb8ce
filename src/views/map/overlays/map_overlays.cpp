/*
 * Draws what lies over the map bitmap, in a fixed order in which later items cover earlier ones.
 * draw() asks the pane what is switched on and hands each item to a helper, which uses the
 * context's pens or writes to its bitmap. The marquee's edges and the gridlines are kept from one
 * draw to the next; the rest is worked out each time. Many outlines are drawn in both black and
 * white, so that they show on any ground.
 */
#include "views/map/overlays/map_overlays.h"

#include <algorithm>
#include <array>

#include "document/doc.h"
#include "foundation/geometry/matrix.h"
#include "foundation/raster/flat_quad_rasterizer.h"
#include "views/gdi_objects.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::drawing_context;
using quorin::FVector;
using quorin::int_point;
using quorin::packed_color;
using quorin::pixel_rect;

constexpr float camera_axis_pixels = 50;  // the two sides of its field of view are twice as long

// Draws the outlines of reference shapes with the context's pen.
class map_pane_drawer : public quorin::CDrawer {
public:
    map_pane_drawer(drawing_context& dc, const map_geometry& map) : dc_(dc), scale_(map.zoom().scale()) {
        // Adding the pan back gives the grid's full size in pixels. For 1000 heixels at a scale of
        // 0.5 and a pan of 100 that is 400 + 100 = 500, and the centre lies at 250 - 100 = 150.
        const int_point size = map.grid_to_pane({map.grid_size().width, map.grid_size().height}) + map.pan();
        centre_ = {size.x * 0.5f - map.pan().x, size.y * 0.5f - map.pan().y};
    }

    void set_pixel_shift(int_point shift) { shift_ = shift; }

    void move_to(float x, float z) override { dc_.move_to(pixel_at(x, z)); }
    void draw_line(float x, float z) override { dc_.line_to(pixel_at(x, z)); }

private:
    int_point pixel_at(float x, float z) const {
        constexpr float far_away = 1e8f;
        // Converting a float too large for an int is undefined, so far points are held at a
        // distance that still leaves room for the shift.
        const auto whole = [&](float position) { return quorin::to_int(std::clamp(position, -far_away, far_away)); };
        // z grows up the pane while pixel rows grow down, hence the minus.
        return int_point{whole(centre_.x + x * scale_), whole(centre_.y - z * scale_)} + shift_;
    }

    drawing_context& dc_;
    float scale_;
    quorin::FPoint centre_;
    int_point shift_;
};

}  // namespace

// The marquee and the markers keep references into the pane and its document, which must outlive
// this object.
map_overlays::map_overlays(const map_pane& pane)
    : marquee(pane.document().selection), markers(pane.document(), pane), pane_(pane) {}

void map_overlays::draw(drawing_context& dc) {
    const hf_selection& selection = pane_.document().selection;
    // A floating piece is drawn by draw_marquee() too, so it must show even with the marquee
    // switched off.
    const bool has_marquee = selection.has_selection() && (selection.is_floating() || pane_.hf_do_marquee());
    // Unless the map is magnified, a floating piece goes over the shapes, gridlines, markers and
    // path instead of under them.
    const bool marquee_on_top = selection.is_floating() && !pane_.zoom().magnifies();
    dc.set_brush(GDI_objects::hollow_brush);

    if (has_marquee && !marquee_on_top) draw_marquee(dc);
    if (pane_.refshapes_do()) draw_reference_shapes(dc);
    if (pane_.grid_do()) draw_gridlines(dc);
    if (pane_.markers_do()) markers.draw(dc, pane_.aspects.objects.markers, current_view() == &pane_.owner());
    if (pane_.pathshape_do()) draw_path_shape(dc);
    if (has_marquee && marquee_on_top) draw_marquee(dc);
    if (pane_.light_do()) light_.draw(dc, pane_.scene_point_to_pane(pane_.light_position()));
    if (pane_.cam_do()) draw_camera(dc);
    if (tools().is_current(tool_id::texture_placer)) draw_texture_handles(dc);
}

void map_overlays::draw_marquee(drawing_context& dc) {
    const doc& document = pane_.document();
    if (document.selection.is_floating()) {
        marquee.draw_floating_piece(dc.target(), dc.clip(), pane_, document.hf.range(), pane_.owner().hf_vis,
                                    pane_.lighting() != lighting_level::none);
    }
    // After the piece, so that the dashes lie on top of it, and before draw(), which reads what
    // this finds.
    marquee.recompute(pane_);
    marquee.draw(dc.target(), dc.clip());
}

void map_overlays::draw_reference_shapes(drawing_context& dc) const {
    map_pane_drawer drawer(dc, pane_);
    dc.set_pen(GDI_objects::black_pen);
    pane_.owner().shapes.draw_on_map(drawer);
    dc.set_pen(GDI_objects::white_pen);
    drawer.set_pixel_shift({-1, -1});
    pane_.owner().shapes.draw_on_map(drawer);
}

void map_overlays::draw_gridlines(drawing_context& dc) {
    const doc& document = pane_.document();
    const quorin::heightfield_coordsys* cs = document.coordsys();
    if (!cs) return;

    // Built at the first draw that needs them. The pan is passed in again at each draw, so moving
    // the map does not call for new ones.
    if (!gridlines_) gridlines_.emplace(document.gridlines, *cs, pane_);
    gridlines_->draw_lines(dc.target(), dc.clip(), pane_);
    if (pane_.grid_do_captions()) gridlines_->draw_captions(dc.target(), pane_, document.gridlines, *cs);
}

void map_overlays::draw_path_shape(drawing_context& dc) const {
    const doc_pathshape& shape = pane_.document().path_shape;
    if (shape.empty()) return;

    const auto draw_with = [&](quorin::pen pen, int shift) {
        dc.set_pen(pen);
        shape.draw(dc,
                   {pane_.zoom().scale(), pane_.pan().x + shift, pane_.pan().y + shift, pane_.grid_size().height - 1});
    };
    draw_with(GDI_objects::black_pen, 0);
    draw_with(GDI_objects::white_pen, -1);
    // An open path has white on one side of its black line, a closed one on both.
    if (shape.is_closed()) draw_with(GDI_objects::white_pen, 1);
}

void map_overlays::draw_camera(drawing_context& dc) const {
    if (pane_.grid_size().width == 0) return;
    const quorin::camera& camera = pane_.owner().camera;
    const FVector eye = camera.position;
    // Divided by the scale so that the length on screen does not depend on the zoom: at 0.5 the
    // axis is 100 heixels long, which is 50 pixels. A camera that looks up or down shows a shorter
    // one.
    const FVector ahead = camera.orientation.forward * (camera_axis_pixels / pane_.zoom().scale());
    const auto side = [&](float degrees) {
        // Turned about the camera's own up direction, so the sides tilt with the camera.
        return quorin::rotate_point_about_axis(eye + 2 * ahead, eye, camera.orientation.up, degrees);
    };
    const std::array ends{eye + ahead, side(-camera.fov / 2), side(camera.fov / 2)};
    const int_point from = pane_.scene_point_to_pane(eye);

    quorin::flat_quad_rasterizer lines(&dc.target());
    const auto draw_with = [&](packed_color color, int line_width, int half_square) {
        lines.set_color(color);
        for (const FVector& end : ends) {
            const int_point to = pane_.scene_point_to_pane(end);
            // Half a pixel leads from a pixel's corner to its middle.
            lines.rasterize(from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5, line_width);
        }
        dc.fill_rect(pixel_rect::at(from.x, from.y, 1, 1).inflated(half_square), color);
    };
    // White goes first and wider, so that a rim of one pixel is left around the black: lines of 3
    // under 1, and squares of 7 by 7 under 5 by 5.
    draw_with(packed_color::white(), 3, 3);
    draw_with(packed_color::black(), 1, 2);
}

void map_overlays::draw_texture_handles(drawing_context& dc) const {
    // Without a visible texture that has an image there is nothing for the handles to move.
    if (!pane_.hf_do_tx() || !pane_.owner().hf_vis.texture.image()) return;
    for (const int_point handle : pane_.texture_handle_points()) texture_handle_.draw(dc, handle);
}

}  // namespace mesaform
