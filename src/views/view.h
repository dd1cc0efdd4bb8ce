// A document window's view: how the document is seen, and the two panes that show it. A document may have several.
//
// Its commands are free functions (view_commands.h), and so are the reading and writing of view files (files/).
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/doc_view.h"
#include "foundation/files/pathspec.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/ray.h"
#include "foundation/objects/notifier.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_text.h"
#include "scene/shapes/shape_list.h"
#include "views/flightpath.h"
#include "views/shading/visualization.h"

namespace quorin {
class geometry_obtainer;
class toolbar_window;
}  // namespace quorin

namespace mesaform {

class doc;
class heightfield_display;
class map_pane;
class pane_layout;
class scene_pane;
struct scene_objects;

enum class pane_kind { map, scene };

class view : public QWidget, public doc_view, public quorin::listener {
public:
    static constexpr std::string_view untitled = "Untitled";

    quorin::camera camera;
    hf_visualization hf_vis;
    water_visualization water_vis;

    quorin::shape_list shapes;
    quorin::pathspec shapes_file;

    bool lights_linked = true;  // moving the light in one pane moves it in the other
    quorin::_RGBcolor light_color{1, 1, 1};
    float light_tint = 1;

    quorin::int_rect render_area{0, 0, 0, 0};  // the heixels that the scene shows; all zero for all of them
    mesaform::flightpath flightpath;

    // The document must outlive the view. Throws when there is no OpenGL.
    explicit view(doc& document, QWidget* parent = nullptr);
    ~view() override;

    // Once the document has its content, and before the view is activated: copies the current view if that shows the
    // same document, else reads the document's view file or the default one. Reports a failure.
    void initial_update();
    void copy_view(view& other);
    // Once the window is shown, and the scene pane has its size, for a view that copied no other: the camera that the
    // document stores, else the one of the view file, else the default camera, which frames the terrain in the pane.
    void place_first_camera();

    doc& document() const { return document_; }
    map_pane& map() const { return *map_; }
    scene_pane& scene() const { return *scene_; }
    scene_objects& objects() const { return *objects_; }
    pane_layout& panes() const { return *layout_; }

    // The main window calls this when the document window becomes the active one, and when that ends.
    void set_active(bool active);

    // ---- The file and the title ----

    const quorin::pathspec& view_file() const { return view_file_; }
    void set_view_file(const quorin::pathspec& path);
    std::string name() const;  // of that file, without folder and extension

    bool modified() const { return modified_; }
    void mark_modified(bool modified = true);

    // Such as "hills * : north @ 100%". The frame window shows the view's window title.
    void update_frame_title() override;

    // ---- Drawing ----

    void redraw_map_pane() override;
    void redraw_panes() override;
    void refresh_panes();  // lets the scene pane choose the quickest way
    void water_level_changed();
    void draw_brush_outline(int column, int row);

    // `immediate` is false while the light is being dragged, and the scene is then drawn in the flight style.
    void light_moved(const quorin::FVector& position, pane_kind source, bool immediate);

    // ---- The camera and the shapes ----

    void reset_camera() override;
    // For a document that was just made: the light high over the middle, the camera reset and the map centred.
    void show_new_terrain();
    void post_go_to_viewpoint(int index) override;
    void go_to_viewpoint(int index);
    std::optional<quorin::FVector> get_camera_target() const;

    // The camera in a scene language, for a picture of the scene pane's size, with positions multiplied by the scale of
    // the document's export settings for that language. The POV-Ray form notes where the camera looks. The raw form
    // throws enum_error.
    std::string write_camera_text(quorin::camera_text_form form, bool header) const;

    void shape_list_adapt() override;
    void reload_shapes();  // from `shapes_file`, which is forgotten if that fails
    void replace_bitmap(const quorin::bitmap* old_bitmap, quorin::bitmap* new_bitmap);

    // ---- Coordinates. The scene's origin is the heightfield's centre, and its z runs against the rows. ----

    quorin::FVector scene_to_grid(const quorin::FVector& point) const;
    quorin::FPoint scene_to_grid_xz(const quorin::FVector& point) const;
    quorin::FVector grid_to_scene(const quorin::FVector& point) const;
    std::optional<quorin::int_point> heixel_under(const quorin::FVector& point) const;

    void on_notify(int code, void* param) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<quorin::toolbar_window> make_panel(heightfield_display& pane, const char* window_name);
    void refit_texture();
    void frame_default_camera_again();

    doc& document_;
    quorin::pathspec view_file_;
    bool modified_ = false;
    bool centre_map_when_shown_ = false;
    bool first_camera_pending_ = false;
    bool camera_from_view_file_ = false;
    // Where reset_camera last put the camera.
    struct camera_placement {
        quorin::FVector position;
        quorin::CFMatrix orientation;
    };
    std::optional<camera_placement> default_placement_;

    std::unique_ptr<quorin::geometry_obtainer> hf_geom_;
    std::unique_ptr<map_pane> map_;
    std::unique_ptr<scene_pane> scene_;
    std::unique_ptr<scene_objects> objects_;
    std::unique_ptr<quorin::toolbar_window> map_panel_;
    std::unique_ptr<quorin::toolbar_window> scene_panel_;
    std::unique_ptr<pane_layout> layout_;
};

// The view that a running macro or plug-in works in, else the active one, else null.
view* current_view();

// Makes a view the current one while it lives, whichever window has the focus.
class pinned_view_scope {
public:
    explicit pinned_view_scope(view* pinned);
    ~pinned_view_scope();
    pinned_view_scope(const pinned_view_scope&) = delete;
    pinned_view_scope& operator=(const pinned_view_scope&) = delete;

private:
    view* previous_;
};

}  // namespace mesaform
