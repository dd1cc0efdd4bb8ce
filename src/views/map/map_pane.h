// The overhead map of a view.
//
// A picture passes through three images. The map bitmap has the heixels' colours; the composite has those under the
// overlays; and the canvas's window image is what the user sees, with whatever a tool has drawn on it. Only what was
// invalidated is done again. Coordinates are map_geometry's, and the commands are in map_commands.h.
#pragma once

#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/drawing/dib_pane.h"
#include "images/io/image_io_ref.h"
#include "views/heightfield_display.h"
#include "views/map/map_geometry.h"

namespace mesaform {

class hf_marker;
class map_overlays;
class map_scroll_bar;
struct shading_options;

enum class map_pane_event {
    zoom_changed = 21,  // without a parameter
};

class map_pane : public heightfield_display, public map_geometry {
public:
    // A part of the pane, or all of it.
    using pane_area = std::optional<quorin::pixel_rect>;

    // Keeps the marquee still: set during a tool's gesture, and while the bar between the panes is dragged.
    bool marquee_paused = false;

    // Where Output Map Image wrote last.
    quorin::image_output_ref image_output;

    // Starts with the map style of the preferences. Of the view it needs the camera and the document so far.
    explicit map_pane(view& owner);
    ~map_pane() override;

    void reset_for_new_heightfield(bool fit);
    void set_active(bool active) override;

    // ---- Drawing. Nothing is drawn before the next paint, which the main loop sees to if nobody else does. ----

    void invalidate_heixels(pane_area area = {});  // their colours have changed
    void invalidate_pixels(pane_area area = {});   // only the overlays have

    // Shows what was invalidated at once, and leaves the window valid.
    void paint();
    void redraw() override;

    // A tool draws a preview on the composite, and draw_now shows it and takes it off the composite again.
    quorin::dib_pane& composite();
    void draw_now();
    const quorin::dib_pane& map_bitmap() const { return map_bitmap_; }

    // For every dab of a stroke. Both panes show the dabs at most sixty times a second.
    void refresh_brush_dab(int column, int row);

    // A picture of the pane's size in place of the map, with the overlays on top, until the map is next recoloured.
    void keep_rendered_picture(const quorin::dib& picture);

    // Colours each pixel from the surface between the posts, until the map is next recoloured; or from now on.
    void render_map();
    bool always_render() const { return always_render_; }
    void set_always_render(bool on);

    void get_draw_settings(shading_options& context) const;
    void prepare_heightfield_for_drawing();

    // ---- The light, in scene coordinates ----

    const quorin::FVector& light_position() const { return light_position_; }
    void store_light_position(const quorin::FVector& position);  // invalidates, and tells nobody

    // Paints, and tells the view. `is_final` is false while the light is being dragged.
    void set_light_position(const quorin::FVector& position, bool is_final);

    // ---- Zoom and scrolling ----

    // One step that keeps the heixel under the point there. `invert` takes the other size of step than is preferred.
    void zoom_in(quorin::int_point point, bool invert);
    void zoom_out(quorin::int_point point, bool invert);
    void zoom_to_rect(const quorin::int_rect& pixels);
    void zoom_to_fit();            // as soon as the pane has a size
    void set_zoom(map_zoom zoom);  // about the pane's centre, without painting

    // For view files. A zoom that is not positive is ignored.
    void set_zoom_and_pan(map_zoom zoom, quorin::int_point pan);

    std::string zoom_text() const { return zoom().text(); }

    // With `direct`, these do not paint.
    void center_on_heightfield(bool direct);
    void center_on_grid_point(quorin::FPoint point, bool direct);

    void scroll_to_heixel(quorin::int_point heixel);  // into the top left corner
    void scroll_by(quorin::int_point distance);
    void pan_by(quorin::int_point distance);  // without painting
    void update_scroll_bars();

    // ---- For tools ----

    quorin::int_point scene_point_to_pane(const quorin::FVector& point) const;

    // A position in the selection's mask; `inside` only if the heixel is selected.
    located<quorin::int_point> pane_to_selection(quorin::int_point pixel) const;

    hf_marker* marker_at(quorin::int_point pixel) const;
    std::vector<quorin::int_point> selected_marker_pixels() const;

    // Ghosts of dragged markers at these pixels, straight on the window, in place of those shown before. It costs
    // what it draws, however many markers there are. Any paint of the area takes them away.
    void show_marker_ghosts(std::span<const quorin::int_point> centres);

    // A point of the view's texture, from (0, 0) at its first corner to (1, 1) at the opposite one.
    quorin::int_point texture_point(quorin::FPoint uv) const;

    // The corners of the texture and the middles of its sides, row by row from its point (0, 0).
    static constexpr int texture_handle_count = 8;
    quorin::int_point texture_handle_point(int index) const;
    std::vector<quorin::int_point> texture_handle_points() const;

    // Nothing while the pointer is elsewhere.
    std::optional<quorin::int_point> pointer() const { return pointer_; }

    // After the current tool came to this pane's view, or its settings changed: the tool sets the cursor and the status
    // bars for where the pointer is now, and a brush's outline follows it.
    void refresh_tool_cursor();

    // The current tool's on_timer is called with the number.
    void start_tool_timer(int timer, int milliseconds);
    void stop_tool_timer(int timer);

    // ---- As a display ----

    std::span<const overlay_option> panel_options() const override;
    std::string_view panel_hint() const override { return "Click buttons to change map appearance"; }
    void edit_appearance() override;
    void append_properties(std::string& text) const override;
    void show_context_menu(quorin::int_point point) override;
    void drop_files(std::span<const quorin::pathspec> files) override;
    void on_wheel(int delta, bool shift_held) override;

    void appearance_changed(display_change change) override;
    void set_lighting(lighting_level level, display_change cost) override;
    void set_shadow_brightness(float brightness, display_change cost) override;
    void set_aspects(const view_aspects& style);  // all at once, as from a dialog or a file

    void on_notify(int code, void* param) override;

    // ---- As a pointer input port ----

    void fill_event(quorin::int_point point, const pointer_tool* tool, MSF_TOOL_EVENT_CODE kind,
                    pointer_position& position) override;
    pointer_tool* tool_for_button(pointer_button& button) override;
    void hover_done(pointer_tool* tool, const pointer_position& position) override;
    void before_down(pointer_tool* tool, quorin::int_point point) override;
    void before_drag(pointer_tool* tool, quorin::int_point point) override;
    void after_up(pointer_tool* tool, quorin::int_point point) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<quorin::notifier*> watched_notifiers() const;
    void on_surface_resized(quorin::int_size size);
    bool has_size() const;
    void step_marquee();

    void invalidate_grid_area(const quorin::int_rect& heixels);
    void on_area_changed(const quorin::int_rect* heixels);
    void catch_up_with_stroke();
    void show_dab_in_scene(const pointer_tool* brush, quorin::int_point heixel);
    void on_surface_paint(const quorin::pixel_rect& area);
    quorin::pixel_rect update_window_image();  // returns what has changed
    void compose(const quorin::pixel_rect& area);
    void recolor_map();
    void color_map(const quorin::pixel_rect& area, bool each_pixel);

    static pointer_tool* active_tool();  // that of the press, else the current one
    static bool is_brushing();
    void move_pointer_feedback(std::optional<quorin::int_point> point);

    void step_zoom(map_zoom level, quorin::int_point point);
    void change_zoom_about(map_zoom level, quorin::int_point point);
    void fill_pane_with(const quorin::int_rect& pixels);
    void animate_zoom(const quorin::pixel_rect& from, const quorin::pixel_rect& to);
    void after_zoom();
    void shift_map(quorin::int_point distance);

    quorin::dib_pane map_bitmap_;
    quorin::dib_pane composite_;
    std::unique_ptr<map_overlays> overlays_;
    std::unique_ptr<map_scroll_bar> horizontal_bar_;
    std::unique_ptr<map_scroll_bar> vertical_bar_;
    QTimer marquee_timer_;
    std::map<int, QTimer> tool_timers_;

    quorin::FVector light_position_{0, 100, 0};
    quorin::packed_color background_;
    std::optional<quorin::int_point> pointer_;
    quorin::pixel_rect feedback_area_;  // where the brush outline and the readout may be showing
    quorin::pixel_rect ghost_area_;     // where marker ghosts may be showing
    bool always_render_ = false;
    bool fit_pending_ = false;
    // A frame lays out a new view after showing it, and the window manager may size it again later, so a map that was
    // centred on the heightfield stays centred through new sizes of the pane until it is scrolled or zoomed otherwise.
    bool keep_centred_ = false;
    bool composite_smeared_ = false;  // overlays were drawn over themselves outside the area last composed
    bool stroke_unfinished_ = false;  // only the colours around a brush's dabs are up to date
    bool overlays_withheld_ = false;  // during a brush stroke
};

}  // namespace mesaform
