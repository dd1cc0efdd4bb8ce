// The 3D pane of a view. OpenGL draws the scene from the view's camera, and the last full rendering is kept as the
// scene image, from which the window is restored after anything has been drawn over it.
//
// A full rendering uses the pane's own render style. A direct one is for things in motion: it uses one of the
// document's two quicker styles, and goes to the window alone.
#pragma once

#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/drawing/dib_pane.h"
#include "images/io/image_io_ref.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/camera/camera.h"
#include "scene/navigation/key_navigator.h"
#include "scene/navigation/pointer_controller_3D.h"
#include "views/heightfield_display.h"
#include "views/scene/geometry/pixel_projection.h"
#include "views/scene/geometry/shaped_surface.h"
#include "views/scene/raytracer_hitmap.h"
#include "views/scene/scanline_cache.h"
#include "views/scene/scene_rendering.h"

namespace quorin {
class gl_context;
}

namespace mesaform {

struct shading_options;

struct camera_update {
    bool keep_above_ground = false;  // if the document asks for that
    bool record = false;             // into the flight path, if it is recording
};

// What a scene pane's listeners are told; the parameter is the pane.
enum class scene_pane_event { resized = 13, camera_moved = 24 };

class scene_pane : public heightfield_display {
public:
    bool navigating = false;                     // direct renderings use the flight style, not the editing style
    std::optional<quorin::camera> saved_camera;  // from before the last Fit Scene
    quorin::image_output_ref scene_bitmap_output;

    // Listens to the document and its parts. Throws when there is no OpenGL.
    explicit scene_pane(view& owner);
    ~scene_pane() override;

    // ---- The light ----

    const quorin::FVector& light_position() const { return light_position_; }
    void set_light_position(const quorin::FVector& position);
    bool light_affects_picture(bool own_style) const;  // else in the flight style

    // Null stands for the pane's own style.
    void configure_shading(shading_options& options, const view_aspects* style = nullptr) const;

    // ---- The heightfield on its base shape ----

    // Both are fitted to the heightfield whenever its size or georeference changes.
    quorin::hf_uv_map& base_shape() const;
    shaped_surface& geometry() const;
    void set_base_shape(std::unique_ptr<quorin::hf_uv_map> shape);
    void edit_base_shape();  // in the dialog; throws dialog_cancelled

    // Where the view's camera looks at the surface, in scene coordinates.
    std::optional<quorin::FVector> camera_target() const;

    // ---- Drawing ----

    quorin::int_size picture_size() const { return scene_dib_.size(); }  // 0 x 0 until the pane is first laid out
    quorin::dib_pane& scene_dib() { return scene_dib_; }
    quorin::gl_context& gl() { return *gl_; }

    void redraw() override;  // a full rendering, with the next paint
    void refresh();          // that or a direct one, as the document prefers
    void RenderUsingOpenGL();
    void render_direct(const render_callback& callback = {});

    void read_pixels();       // what OpenGL drew last becomes the scene image
    void swap_buffers();      // or goes to the window
    void blit_scene_image();  // the scene image goes to the window

    // What the last scanline rendering found at each of its pixels.
    mesaform::scanline_cache& scanline_cache() { return scanline_cache_; }
    const mesaform::scanline_cache& scanline_cache() const { return scanline_cache_; }

    // Makes the context current, with the viewport and the matrices of the view's camera.
    void setup_projection();

    // ---- Pictures of the software renderers ----

    raytracer_hitmap hitmap;
    bool is_rendering() const { return rendering_; }

    // While it lives, rows go into the scene image and onto the screen, which shows them a few times a second. Once it
    // ends, OpenGL draws the pane again only after the scene, the camera or the size has changed.
    class rendered_picture {
    public:
        explicit rendered_picture(scene_pane& pane);  // the scene image keeps what it has until rows come
        ~rendered_picture();
        rendered_picture(const rendered_picture&) = delete;
        rendered_picture& operator=(const rendered_picture&) = delete;

        // 24-bit rows in the order blue, green, red, `stride` bytes apart.
        void show_rows(int first_row, int count, const std::uint8_t* rows, std::size_t stride);
        // A line across the window alone, where rows are being worked on.
        void mark_row(int y);

    private:
        void present(bool now);

        scene_pane& pane_;
        double last_present_ = 0;
        int marked_row_ = -1;
    };

    // The pointer's overlays, at a heixel. `erase_first` takes the previous cursor away.
    void draw_tool_outline(const pointer_tool* tool, quorin::int_point heixel);
    void draw_cursor(int column, int row, bool erase_first);
    bool drawing_tool_outline() const { return drawing_tool_outline_; }

    // ---- The camera ----

    // After each step of a motion, and after the camera was set as a whole. Neither throws.
    void update_camera(camera_update how = {});
    void camera_changed();

    void apply_navigation_settings();

    // ---- The pointer ----

    // Turns pixels into rays, for the view's camera unless another is given.
    pixel_projection picking_projection(const quorin::camera* camera = nullptr);

    // The scene point at a pixel: on the surface, or on the level plane of that elevation.
    std::optional<quorin::FVector> pick(quorin::int_point pixel, std::optional<float> plane = std::nullopt);

    bool accepts_tool(const pointer_tool& tool) const;

    void fill_event(quorin::int_point point, const pointer_tool* tool, MSF_TOOL_EVENT_CODE kind,
                    pointer_position& position) override;
    pointer_tool* tool_for_button(pointer_button& button) override;
    void before_down(pointer_tool* tool, quorin::int_point point) override;
    void after_drag(pointer_tool* tool, quorin::int_point point) override;
    void before_up(pointer_tool* tool, quorin::int_point point) override;
    void after_up(pointer_tool* tool, quorin::int_point point) override;

    // ---- As one of the view's panes ----

    void append_properties(std::string& text) const override;
    void show_context_menu(quorin::int_point point) override;
    void set_active(bool active) override;
    bool handle_key(const QKeyEvent& event) override;
    void drop_files(std::span<const quorin::pathspec> files) override;
    void on_wheel(int delta, bool shift_held) override;
    std::span<const overlay_option> panel_options() const override;
    std::string_view panel_hint() const override;
    void edit_appearance() override;
    void appearance_changed(display_change change) override;
    void on_notify(int code, void* param) override;

protected:
    void on_button_down(pointer_button button, quorin::int_point point, bool double_click) override;

private:
    std::vector<quorin::notifier*> watched();
    std::vector<quorin::notifier*> scanline_cache_sources();
    bool take_dropped_file(const quorin::pathspec& file);
    void fit_base_shape();

    void paint();
    void resized(quorin::int_size size);
    bool has_picture() const;
    void load_camera(const quorin::camera& camera);
    quorin::FVector scene_point_of(quorin::int_point heixel) const;

    void flight_ended();
    void OnIdle();
    void keep_camera_above_ground();
    void show_camera_on_map();

    quorin::FVector light_position_;
    std::unique_ptr<quorin::hf_uv_map> base_shape_;
    mutable shaped_surface geometry_;

    std::unique_ptr<quorin::gl_context> gl_;
    quorin::dib_pane scene_dib_;
    mesaform::scanline_cache scanline_cache_;
    bool suppress_redraw_ = false;
    bool rendering_ = false;
    bool drawing_tool_outline_ = false;
    QTimer resize_timer_;  // runs for as long as another resize would belong to the same drag
    bool resizing_interactively_ = false;

    quorin::key_navigator key_navigator_;
    bool flight_redraw_pending_ = false;  // the window still shows the last frame of a flight
    QTimer flight_timer_;

    quorin::pointer_controller_3D spin_controller_;
    bool spinning_ = false;
    float last_pick_elevation_ = 0;
};

}  // namespace mesaform
