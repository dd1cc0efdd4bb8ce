// Zooming and scrolling.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "foundation/logging/command_log.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/clocks.h"
#include "settings/prefs.h"
#include "views/gdi_objects.h"
#include "views/main_window_services.h"
#include "views/map/map_pane.h"
#include "views/map/map_scroll_bar.h"
#include "views/map/overlays/map_overlays.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;
using quorin::pixel_rect;
using quorin::to_int;

constexpr int animation_frames = 8;
constexpr int frame_milliseconds = 33;

bool takes_large_steps(bool invert) {
    // Being unequal works as a switch: invert turns large steps into small ones and small into
    // large.
    return preferences().zoom_tool.large_steps != invert;
}

pixel_rect shrunk_towards(const pixel_rect& whole, int_point point, float factor) {
    // Each edge keeps the same share of its distance to the point. With the point at 200 and a
    // factor of 0.5, an edge at 800 moves to 200 + 300 = 500, and an edge at 0 moves to 100.
    const auto moved = [factor](int edge, int fixed) { return fixed + to_int((edge - fixed) * factor); };
    return {moved(whole.left, point.x), moved(whole.top, point.y), moved(whole.right, point.x),
            moved(whole.bottom, point.y)};
}

pixel_rect frame_between(const pixel_rect& from, const pixel_rect& to, int frame) {
    const auto edge = [frame](int a, int b) {
        // Reaches b at the last frame, 8: from 100 to 0, frame 2 gives 75.
        return to_int(a + static_cast<float>(b - a) * frame / animation_frames);
    };
    return {edge(from.left, to.left), edge(from.top, to.top), edge(from.right, to.right), edge(from.bottom, to.bottom)};
}

}  // namespace

// ---- Zooming ----

void map_pane::zoom_in(int_point point, bool invert) {
    if (zoom().can_zoom_in()) step_zoom(zoom().zoomed_in(takes_large_steps(invert)), point);
}

void map_pane::zoom_out(int_point point, bool invert) {
    if (zoom().can_zoom_out()) step_zoom(zoom().zoomed_out(takes_large_steps(invert)), point);
}

void map_pane::step_zoom(map_zoom level, int_point point) {
    quorin::command_log().write_message("Map zoom level changed to %d%%\n", level.percent());
    // Growing enlarges the part around the point until it fills the pane; shrinking squeezes the
    // whole pane into such a part. The growth is measured against the old zoom, so this comes
    // before the change.
    if (const float growth = level.scale() / zoom().scale(); growth > 1) {
        animate_zoom(shrunk_towards(pane_bounds(), point, 1 / growth), pane_bounds());
    } else {
        animate_zoom(pane_bounds(), shrunk_towards(pane_bounds(), point, growth));
    }
    change_zoom_about(level, point);
    paint();
    main_window().refresh_tool_ui();
}

void map_pane::set_zoom(map_zoom zoom) {
    change_zoom_about(zoom, pane_centre());
}

void map_pane::change_zoom_about(map_zoom level, int_point point) {
    // Taken at the old zoom. After the change, drift is how many heixels the point has slipped,
    // and the pan goes back by as many heixels' worth of pixels: a drift of 3 at zoom 4 takes 12
    // from the pan.
    const int_point before = pane_to_heixel(point).point;
    store_zoom(level);
    const int_point drift = pane_to_heixel(point).point - before;
    store_pan(pan() - (grid_to_pane(drift) - grid_to_pane({0, 0})));
    after_zoom();
}

void map_pane::zoom_to_rect(const int_rect& pixels) {
    if (!has_size()) return;
    const int_rect wanted = int_rect::between(pixels.top_left(), pixels.bottom_right());
    const float old_scale = zoom().scale();
    fill_pane_with(wanted);

    // The new zoom is stored by now, but the bitmap keeps its old colours until it is painted, so
    // it can still be stretched. Only growth is animated: at twice the scale, a box half the
    // pane's size opens out to fill it.
    if (const float growth = zoom().scale() / old_scale; growth > 1) {
        const int across = to_int(pane_size().width / growth);
        const int down = to_int(pane_size().height / growth);
        const int_point centre{(wanted.left + wanted.right) / 2, (wanted.top + wanted.bottom) / 2};
        animate_zoom(pixel_rect::at(centre.x - across / 2, centre.y - down / 2, across, down), pane_bounds());
    }
    after_zoom();
    paint();
    main_window().refresh_tool_ui();
}

void map_pane::zoom_to_fit() {
    // Stays set when there is no pane or grid to fit yet; after_zoom clears it once the fit is
    // done.
    fit_pending_ = true;
    if (!has_size() || grid_size().cell_count() == 0) return;

    // At 100% the heightfield's pixels are its heixels, however coarse the zoom was.
    store_zoom({});
    store_pan({});
    fill_pane_with(int_rect::of_size(grid_size()));
    after_zoom();
    // Set last, because after_zoom clears it.
    keep_centred_ = true;
}

void map_pane::fill_pane_with(const int_rect& pixels) {
    // The middle heixel is found at the old zoom, which the pixels belong to, and is centred with
    // the new one. The smaller of the two ratios is taken: a 200 by 100 rectangle in a pane of 800
    // by 600 gives 4, not 6.
    const int_point middle = pane_to_heixel({(pixels.left + pixels.right) / 2, (pixels.top + pixels.bottom) / 2}).point;
    const float growth = std::min(static_cast<float>(pane_size().width) / pixels.width(),
                                  static_cast<float>(pane_size().height) / pixels.height());
    store_zoom(map_zoom::nearest_to(growth * zoom().scale()));
    store_pan(pan() + grid_to_pane(middle) - pane_centre());
}

void map_pane::set_zoom_and_pan(map_zoom zoom, int_point pan) {
    // A fraction with a part of zero or less is ignored and the present zoom kept, but the pan is
    // taken all the same.
    if (zoom.numerator > 0 && zoom.denominator > 0) store_zoom(zoom);
    store_pan(pan);
    after_zoom();
}

// Has to follow store_zoom and store_pan, since the visible part whose normals are prepared
// depends on both. It invalidates but does not paint.
void map_pane::after_zoom() {
    fit_pending_ = false;
    keep_centred_ = false;
    overlays_->marquee.mark_for_recompute();
    overlays_->forget_gridlines();
    update_scroll_bars();
    invalidate_heixels();
    prepare_heightfield_for_drawing();
    notify(map_pane_event::zoom_changed);
}

// Stretches a part of the map as it was last coloured.
void map_pane::animate_zoom(const pixel_rect& from, const pixel_rect& to) {
    if (!preferences().zoom_tool.animate || !isVisible() || !has_size()) return;

    quorin::current_device_context window(surface());
    window.set_pen(GDI_objects::white_pen);
    window.set_brush(GDI_objects::hollow_brush);
    for (int frame = 1; frame <= animation_frames; ++frame) {
        const quorin::stopwatch watch;
        const pixel_rect box = frame_between(from, to, frame);
        if (from.width() < to.width()) window.rectangle(box.inflated(1));
        window.stretch_blit(box, map_bitmap_, from);

        const int spare = frame_milliseconds - to_int(watch.elapsed() * 1000);
        if (spare > 0) {
            quorin::wait_milliseconds(spare);
        } else {
            // Skips the frames whose time a slow one has used up: 40 ms over skips one, 70 ms over
            // skips two. The last frame may be skipped as well, which leaves the final picture to
            // the caller's paint.
            frame += -spare / frame_milliseconds;
        }
    }
}

// ---- Scrolling ----

void map_pane::center_on_heightfield(bool direct) {
    center_on_grid_point({grid_size().width / 2.0f, grid_size().height / 2.0f}, direct);
    // Set after the move, since both ways of moving clear it, even for no distance.
    keep_centred_ = true;
}

void map_pane::center_on_grid_point(quorin::FPoint point, bool direct) {
    const int_point distance = grid_point_to_pane(point) - pane_centre();
    if (direct) {
        pan_by(distance);
    } else {
        scroll_by(distance);
    }
}

void map_pane::scroll_to_heixel(int_point heixel) {
    // Brings the heixel's top left pixel to the pane's top left corner.
    scroll_by(grid_to_pane(heixel));
}

void map_pane::pan_by(int_point distance) {
    keep_centred_ = false;
    if (distance == int_point{}) return;
    store_pan(pan() + distance);
    overlays_->marquee.mark_for_recompute();
    update_scroll_bars();
    invalidate_heixels();
}

void map_pane::scroll_by(int_point distance) {
    keep_centred_ = false;
    if (distance == int_point{}) return;
    // A move of a whole pane or more leaves no pixels to reuse, and neither does a bitmap that is
    // dirty throughout.
    const bool keeps_pixels = std::abs(distance.x) < pane_size().width && std::abs(distance.y) < pane_size().height;
    if (keeps_pixels && map_bitmap_.dirty() != pane_bounds()) {
        shift_map({distance.x, 0});
        shift_map({0, distance.y});
        update_scroll_bars();
        invalidate_pixels();
    } else {
        pan_by(distance);
    }
    paint();
}

// Along one axis. Only the strip that comes into sight is coloured.
void map_pane::shift_map(int_point distance) {
    if (distance == int_point{}) return;
    recolor_map();  // what is dirty would move away from its rectangle
    store_pan(pan() + distance);

    // What stays in sight. In a pane 800 wide, a distance of 50 across keeps 50 to 800, copies it
    // to 0 and leaves the strip from 750 to be coloured.
    const pixel_rect kept = pane_bounds().intersected(pane_bounds().translated(distance.x, distance.y));
    map_bitmap_.dc().blit(kept.top_left() - distance, map_bitmap_, kept);

    pixel_rect strip = pane_bounds();
    if (distance.x > 0) strip.left = kept.width();
    if (distance.x < 0) strip.right = -distance.x;
    if (distance.y > 0) strip.top = kept.height();
    if (distance.y < 0) strip.bottom = -distance.y;
    invalidate_heixels(strip);
}

void map_pane::update_scroll_bars() {
    horizontal_bar_->follow_map();
    vertical_bar_->follow_map();
}

}  // namespace mesaform
