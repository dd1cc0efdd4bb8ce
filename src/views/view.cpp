#include "views/view.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "document/doc.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "foundation/numbers/to_int.h"
#include "platform/input/input_gate.h"
#include "settings/rendering/scene_exports.h"
#include "ui/controls/toolbar_window.h"
#include "ui/ui_text.h"
#include "views/files/view_file.h"
#include "views/files/view_settings.h"
#include "views/input/pointer_input_context.h"
#include "views/layout/pane_layout.h"
#include "views/main_window_services.h"
#include "views/map/map_pane.h"
#include "views/scene/geometry/framing.h"
#include "views/scene/geometry/shaped_surface.h"
#include "views/scene/scene_objects.h"
#include "views/scene/scene_pane.h"
#include "views/shading/scene_hf_geom.h"

namespace mesaform {
namespace {

using quorin::FVector;

constexpr FVector first_light_position{0, 100, 0};

view* activated_view = nullptr;
view* pinned_view = nullptr;

quorin::FPoint centre_of(const quorin::heightfield& hf) {
    return {(hf.width() - 1) * 0.5f, (hf.breadth() - 1) * 0.5f};
}

}  // namespace

view::view(doc& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      hf_geom_(std::make_unique<scene_hf_geom>(*this)),
      map_(std::make_unique<map_pane>(*this)),
      scene_(std::make_unique<scene_pane>(*this)),
      objects_(std::make_unique<scene_objects>(*this)),
      map_panel_(make_panel(*map_, "mappanel")),
      scene_panel_(make_panel(*scene_, "scenepanel")),
      layout_(std::make_unique<pane_layout>(*this, pane_layout::pane_windows{*map_, *map_panel_},
                                            pane_layout::pane_windows{*scene_, *scene_panel_})) {
    setFocusPolicy(Qt::StrongFocus);
    shapes.surface = hf_geom_.get();
    for (quorin::texdrape* texture : {&hf_vis.texture, &water_vis.texture}) {
        texture->add_listener(this);
        texture->add_listener(map_.get());
        texture->add_listener(scene_.get());
    }
    map_->add_listener(this);
    layout_->bar().on_splitting = [this](bool begun) { map_->marquee_paused = begun; };

    reset_camera();
    map_->store_light_position(first_light_position);
    scene_->set_light_position(first_light_position);
    update_frame_title();

    document_.add_listener(this);
    document_.add_view(*this);
}

view::~view() {
    if (activated_view == this) activated_view = nullptr;
    if (pinned_view == this) pinned_view = nullptr;
    tools().forget_view(*this);
    document_.remove_view(*this);
    document_.remove_listener(this);
    hf_vis.texture.remove_all_listeners();
    water_vis.texture.remove_all_listeners();
    map_->remove_all_listeners();
    scene_->remove_listener(scene_panel_.get());
}

std::unique_ptr<quorin::toolbar_window> view::make_panel(heightfield_display& pane, const char* window_name) {
    auto panel = std::make_unique<quorin::toolbar_window>(this);
    panel->setObjectName(window_name);
    panel->create_buttons(pane.describe_panel());
    panel->add_listener(&pane);
    pane.add_listener(panel.get());
    return panel;
}

void view::initial_update() {
    view* other = current_view();
    if (other && other != this && &other->document_ == &document_) {
        quorin::run_guarded([&] { copy_view(*other); });
    } else {
        quorin::run_guarded([this] { camera_from_view_file_ = read_initial_view_file(*this); });
        // Markers are placed with the map showing them, and only a view file keeps whether it does: without one, a
        // document that holds markers shows them as it did when it was saved.
        if (!camera_from_view_file_ && document_.markers.count() > 0) {
            map_->set_markers_do(true, display_change::store_only);
        }
        first_camera_pending_ = true;
        centre_map_when_shown_ = !isVisible();
        if (isVisible()) map_->center_on_heightfield(false);
    }
    update_frame_title();
}

void view::copy_view(view& other) {
    flightpath = other.flightpath;
    render_area = other.render_area;
    if (const quorin::int_rect extents = document_.hf.extents(); render_area.intersects(extents)) {
        render_area = render_area.intersected(extents);
    }
    layout_->rearrange(other.layout_->arrangement());

    view_settings settings;
    settings.take_from(other);
    settings.apply_to(*this);
}

void view::set_active(bool active) {
    if (active) {
        activated_view = this;
        quorin::command_log().write_message("Activating %.200s\n", qUtf8Printable(windowTitle()));
    } else if (activated_view == this) {
        activated_view = nullptr;
    }
    document_.activate(active);
    map_->set_active(active);
    scene_->set_active(active);
    if (!active) return;

    if (pointer_tool* tool = tools().current_tool()) tool->attach(this);
    main_window().refresh_tool_ui();
    main_window().view_activated(*this);
}

// ---- The file and the title ----

void view::set_view_file(const quorin::pathspec& path) {
    view_file_ = path;
    update_frame_title();
}

std::string view::name() const {
    return std::string(view_file_.empty() ? untitled : view_file_.with_extension("").file_name());
}

void view::mark_modified(bool modified) {
    modified_ = modified;
    update_frame_title();
    if (modified) main_window().refresh_tool_ui();
}

void view::update_frame_title() {
    const auto starred = [](const std::string& text, bool changed) { return changed ? text + " *" : text; };
    std::string title = starred(document_.title(), document_.is_modified());
    if (const std::string own = name(); own != untitled) title += " : " + starred(own, modified_);
    setWindowTitle(quorin::to_qt(title + " @ " + map_->zoom_text()));
}

// ---- Drawing ----

void view::redraw_map_pane() {
    map_->redraw();
}

void view::redraw_panes() {
    scene_->redraw();
    map_->redraw();
}

void view::refresh_panes() {
    scene_->refresh();
    map_->redraw();
}

void view::water_level_changed() {
    if (map_->water_do()) map_->redraw();
    if (scene_->water_do()) {
        scene_->render_direct();
        scene_->read_pixels();
    }
}

void view::draw_brush_outline(int column, int row) {
    scene_->draw_cursor(column, row, true);
}

void view::light_moved(const FVector& position, pane_kind source, bool immediate) {
    if (lights_linked && source == pane_kind::map) scene_->set_light_position(position);
    if (lights_linked && source == pane_kind::scene) map_->store_light_position(position);

    const bool scene_light_moved = lights_linked || source == pane_kind::scene;
    if (scene_light_moved && scene_->light_affects_picture(immediate)) {
        if (immediate) {
            redraw_panes();
        } else {
            const QScopedValueRollback in_flight(scene_->navigating, true);
            scene_->render_direct();
        }
    }
    mark_modified();
}

// ---- The camera and the shapes ----

// From the front and above, looking at the middle of the terrain from as near as it can while it sees the whole of it.
// A terrain taller than it is wide has slopes steeper than that look, which it would see from behind, so the camera
// looks straight down on it instead. Without a terrain, at a distance that goes with the width.
void view::reset_camera() {
    const quorin::fbox box = mirror_z(scene_->geometry().surface_bounds());
    const bool has_box = box.min.x <= box.max.x && box.min.y <= box.max.y;
    const FVector size = has_box ? box.max - box.min : FVector{};
    if (size.y > std::max(size.x, size.z)) {
        camera.orientation = {FVector{1, 0, 0}, FVector{0, 0, 1}, FVector{0, -1, 0}};
    } else {
        constexpr FVector up{0, 0.672213f, 0.740344f};
        camera.orientation = {FVector{1, 0, 0}, up, FVector{0, -up.z, up.y}};
    }
    if (has_box) {
        camera.position = (box.min + box.max) / 2.0f;
        step_back_to_frame(camera, box, scene_->picture_size());
    } else {
        const auto width = static_cast<float>(document_.hf.width());
        camera.position = FVector{0, 0.59953123f * width, -0.7318453f * width};
    }
    default_placement_ = camera_placement{camera.position, camera.orientation};
}

// The window may still change its shape after the first camera was framed: a tool's settings panel is laid out at the
// next idle pass, and the user may widen the window. Until anything else moves it, the default camera keeps the whole
// terrain in the picture.
void view::frame_default_camera_again() {
    if (!default_placement_ || camera.position != default_placement_->position ||
        !(camera.orientation == default_placement_->orientation)) {
        return default_placement_.reset();
    }
    reset_camera();
    if (camera.position != default_placement_->position) scene_->camera_changed();
}

// The document read its file before this view was made, so it placed no camera in it. The default camera waits for the
// pane's size, since how far back it stands to see the whole terrain depends on the shape of the picture. Taking the
// stored viewpoint is part of opening, not a change to the view.
void view::place_first_camera() {
    if (!std::exchange(first_camera_pending_, false)) return;
    if (!document_.viewpoints.is_unset(0)) {
        document_.get_viewpoint(0, camera);
        scene_->camera_changed();
    } else if (!camera_from_view_file_) {
        reset_camera();
    }
}

void view::show_new_terrain() {
    const quorin::heightfield& hf = document_.hf;
    const FVector light{0, static_cast<float>((hf.width() + hf.breadth()) / 2), 0};
    map_->store_light_position(light);
    scene_->set_light_position(light);
    reset_camera();
    map_->center_on_heightfield(false);
    document_.notify_resized();
    redraw_map_pane();
}

void view::post_go_to_viewpoint(int index) {
    quorin::post_when_gate_open(this, [this, index] { go_to_viewpoint(index); });
}

void view::go_to_viewpoint(int index) {
    document_.get_viewpoint(index, camera);
    mark_modified();
    scene_->camera_changed();
}

std::optional<FVector> view::get_camera_target() const {
    return scene_->camera_target();
}

std::string view::write_camera_text(quorin::camera_text_form form, bool header) const {
    using enum quorin::camera_text_form;
    double scale = 1;
    switch (form) {
        case povray: scale = document_.attachment<povray_scene>().scale; break;
        case renderman: scale = document_.attachment<renderman_scene>().scale; break;
        case vrml: scale = document_.attachment<vrml_scene>().scale; break;
        case polyray: scale = document_.attachment<polyray_scene>().scale; break;
        default: throw quorin::enum_error(static_cast<int>(form));
    }
    std::optional<FVector> look_at;
    if (form == povray) {
        // Without a point of the terrain, one as far ahead as the camera is from the centre.
        look_at = get_camera_target().value_or(camera.position + camera.orientation.forward * camera.position.length());
    }
    const std::string generator = program_name();
    return quorin::write_as_text(camera, form,
                                 {.image = scene_->picture_size(),
                                  .header = header,
                                  .scale = scale,
                                  .look_at = look_at,
                                  .generator = generator});
}

void view::shape_list_adapt() {
    shapes.adapt_to_heightfield(document_.hf);
}

void view::reload_shapes() {
    shapes.clear();
    if (shapes_file.empty()) return;
    try {
        shapes.load(shapes_file);
        shapes.shown = true;
        shape_list_adapt();
    } catch (...) {
        shapes.clear();
        shapes_file = {};
    }
}

void view::replace_bitmap(const quorin::bitmap* old_bitmap, quorin::bitmap* new_bitmap) {
    hf_vis.texture.replace_bitmap(old_bitmap, new_bitmap);
    water_vis.texture.replace_bitmap(old_bitmap, new_bitmap);
    shapes.replace_bitmap(old_bitmap, new_bitmap);
}

// ---- Coordinates ----

FVector view::scene_to_grid(const FVector& point) const {
    const quorin::FPoint grid = scene_to_grid_xz(point);
    return {grid.x, point.y, grid.y};
}

quorin::FPoint view::scene_to_grid_xz(const FVector& point) const {
    const quorin::FPoint centre = centre_of(document_.hf);
    return {point.x + centre.x, centre.y - point.z};
}

FVector view::grid_to_scene(const FVector& point) const {
    const quorin::FPoint centre = centre_of(document_.hf);
    return {point.x - centre.x, point.y, centre.y - point.z};
}

std::optional<quorin::int_point> view::heixel_under(const FVector& point) const {
    const quorin::FPoint grid = scene_to_grid_xz(point);
    const quorin::int_point heixel{quorin::round_to_int(grid.x), quorin::round_to_int(grid.y)};
    return document_.hf.extents().contains(heixel) ? std::optional(heixel) : std::nullopt;
}

// ---- Events ----

void view::on_notify(int code, void*) {
    using quorin::event_code;
    switch (code) {
        case event_code(quorin::texdrape_event::changed): mark_modified(); break;
        case event_code(map_pane_event::zoom_changed): update_frame_title(); break;
        case event_code(doc_event::replaced): refit_texture(); break;
        default: break;
    }
}

void view::refit_texture() {
    quorin::texdrape& texture = hf_vis.texture;
    if (!texture.image() || !texture.use_cs || !document_.coordsys()) return;
    texture.fit_to_coordsys(*document_.coordsys());
    texture.notify_changed();
}

// Not keyPressEvent, since Qt would take Tab before that.
bool view::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::event(event);
    const auto& key = static_cast<QKeyEvent&>(*event);
    // Escape lets go of what the pointer holds: a stroke ends where it is, and Undo takes it back.
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && pointer_input().down()) {
        quorin::run_guarded([] { pointer_input().end_press(); });
        return true;
    }
    bool handled = true;
    quorin::run_guarded([&] { handled = map_->handle_key(key) || scene_->handle_key(key); });
    return handled || QWidget::event(event);
}

void view::resizeEvent(QResizeEvent*) {
    layout_->host_resized();
    quorin::run_guarded([this] { frame_default_camera_again(); });
}

void view::showEvent(QShowEvent*) {
    if (std::exchange(centre_map_when_shown_, false)) {
        quorin::run_guarded([this] { map_->center_on_heightfield(false); });
    }
}

// ---- The current view ----

view* current_view() {
    if (pinned_view) return pinned_view;
    return activated_view ? activated_view : main_window().active_view();
}

pinned_view_scope::pinned_view_scope(view* pinned) : previous_(std::exchange(pinned_view, pinned)) {}

pinned_view_scope::~pinned_view_scope() {
    pinned_view = previous_;
}

}  // namespace mesaform
