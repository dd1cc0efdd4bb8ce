#include "render/targets/render_targets.h"

#include <QPointer>
#include <algorithm>
#include <exception>

#include "document/doc.h"
#include "foundation/drawing/dib.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "pluginhost/plugin.h"
#include "render/targets/renderer_info.h"
#include "render/targets/rendition_window.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/camera/camera.h"
#include "views/gl_context_switch.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/scene/scene_rendering.h"
#include "views/view.h"

namespace mesaform {

using quorin::gl_context;
using quorin::int_size;
using quorin::progress_reporter;

namespace {

constexpr int fit_margin = 16;  // pixels on every side of the whole grid

// Whatever a call did to the current context, the target's is current again afterwards: a progress report may paint
// other panes, and a present reads and shows the picture.
struct context_again {
    gl_context& context;
    ~context_again() {
        try {
            make_gl_context_current(context);
        } catch (...) {
            // The next OpenGL call of the plug-in then fails in its own way, which it reports.
        }
    }
};

class context_keeping_reporter final : public progress_reporter {
public:
    context_keeping_reporter(progress_reporter* outer, gl_context& context) : outer_(outer), context_(context) {}

    void report(float fraction) override {
        const context_again again{context_};
        quorin::report_progress(outer_, fraction);
    }

private:
    progress_reporter* outer_;
    gl_context& context_;
};

// What a render lends: the target to present_render, the UV map to transform_point and the scene description's
// borrowed parts to every plug-in. All of it is taken back when the render ends, whichever way.
class lent_render {
public:
    lent_render(presenting_target* target, const quorin::hf_uv_map& map) : scope_(target, map) {}
    ~lent_render() { scene_description().forget_borrowed(); }
    lent_render(const lent_render&) = delete;
    lent_render& operator=(const lent_render&) = delete;

private:
    render_in_progress_scope scope_;
};

// The failure of the run, kept so that the target can finish first.
std::exception_ptr run_renderer(renderer_plugin& renderer, view& shown, gl_context& context,
                                progress_reporter* progress) {
    context_keeping_reporter reporter(progress, context);
    std::exception_ptr failure;
    try {
        renderer.run(shown.document(), progress ? &reporter : nullptr);
    } catch (const quorin::string_error& error) {
        // The plug-in's own text, for the catch ladder.
        failure = std::make_exception_ptr(quorin::text_error(error.text));
    } catch (...) {
        failure = std::current_exception();
    }
    make_gl_context_current(context);
    return failure;
}

void rethrow_if(const std::exception_ptr& failure) {
    if (failure) std::rethrow_exception(failure);
}

// The document's heightfield, mapped flat onto the scene.
void fit_map_to_document(quorin::hf_uv_map& map, view& shown) {
    doc& document = shown.document();
    map.set_size(document.hf.width(), document.hf.breadth(), document.coordsys());
}

void set_orthographic(int_size viewport, double left, double right, double bottom, double top, double near_plane,
                      double far_plane) {
    glViewport(0, 0, viewport.width, viewport.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, near_plane, far_plane);
    glMatrixMode(GL_MODELVIEW);
}

// The camera of an overhead view stands at x = z = 0 for the modelview matrix; the box says what is seen.
void load_overhead_camera(quorin::camera& overhead) {
    overhead.position.x = 0;
    overhead.position.z = 0;
    overhead.apply_to_OpenGL();
}

// ---- The scene pane ----

class scene_render_target final : public render_target {
public:
    void render(renderer_plugin& renderer, view& shown, progress_reporter* progress) override {
        scene_pane& pane = shown.scene();
        pane_ = &pane;
        const lent_render lent(this, pane.base_shape());
        scene_description().describe_scene_pane(shown);

        // The pane shows its picture, and OpenGL does not draw over the plug-in's, until the scene next changes.
        const scene_pane::rendered_picture kept(pane);
        pane.setup_projection();
        const std::exception_ptr failure = run_renderer(renderer, shown, pane.gl(), progress);
        show();
        rethrow_if(failure);
    }

    void present() override {
        const context_again again{pane_->gl()};
        show();
    }

private:
    void show() {
        glFinish();
        pane_->read_pixels();
        pane_->blit_scene_image();
    }

    scene_pane* pane_ = nullptr;
};

// ---- The map pane ----

class map_render_target final : public render_target {
public:
    void render(renderer_plugin& renderer, view& shown, progress_reporter* progress) override {
        map_pane& pane = shown.map();
        pane_ = &pane;
        quorin::hf_uv_map map;
        fit_map_to_document(map, shown);
        quorin::camera overhead;
        const lent_render lent(this, map);

        const int_size client = pane.pane_size();
        const quorin::FPoint centre = pane.pane_to_centred({client.width / 2, client.height / 2}).point;
        const quorin::FPoint top_left = pane.pane_to_centred({0, 0}).point;
        const quorin::FPoint bottom_right = pane.pane_to_centred({client.width, client.height}).point;
        const renderer_info& described = scene_description();
        scene_description().describe_overhead(shown, overhead, client.width);
        overhead.position.x = centre.x;
        overhead.position.z = centre.y;

        context_ = quorin::create_gl_context(client);
        make_gl_context_current(*context_);
        set_orthographic(client, top_left.x, bottom_right.x, bottom_right.y, top_left.y, -described.near_plane_distance,
                         described.back_plane_distance);
        load_overhead_camera(overhead);
        picture_.create(client.width, client.height, 24, quorin::row_order::top_down);

        const std::exception_ptr failure = run_renderer(renderer, shown, *context_, progress);
        glFinish();
        context_->read_pixels(picture_);
        quorin::destroy_gl_context(context_);
        pane.keep_rendered_picture(picture_);
        rethrow_if(failure);
    }

    void present() override {
        const context_again again{*context_};
        glFinish();
        context_->read_pixels(picture_);
        quorin::current_device_context(pane_->surface()).blit({0, 0}, picture_);
    }

private:
    map_pane* pane_ = nullptr;
    std::unique_ptr<gl_context> context_;
    quorin::dib picture_;
};

// ---- The Rendition window ----

class full_screen_target : public render_target {
public:
    void present() override {
        const context_again again{*context_};
        show();
    }

protected:
    // The window, with the context of its size current.
    int_size open(view& shown) {
        window_ = &open_rendition_window(shown.window()->screen());
        const int_size size = window_->picture().size();
        context_ = quorin::create_gl_context(size);
        make_gl_context_current(*context_);
        return size;
    }

    void finish() {
        show();
        quorin::destroy_gl_context(context_);
    }

    std::unique_ptr<gl_context> context_;

private:
    // Into the window's picture, unless Escape has closed it meanwhile.
    void show() {
        glFinish();
        if (!window_) return;
        context_->read_pixels(window_->picture());
        window_->show_picture();
    }

    QPointer<rendition_window> window_;
};

class full_scene_render_target final : public full_screen_target {
public:
    void render(renderer_plugin& renderer, view& shown, progress_reporter* progress) override {
        const lent_render lent(this, shown.scene().base_shape());
        scene_description().describe_scene_pane(shown);
        const int_size size = open(shown);
        const renderer_info& described = scene_description();
        set_perspective(size, described.camera.fov, described.near_plane_distance, described.back_plane_distance);
        shown.camera.apply_to_OpenGL();

        const std::exception_ptr failure = run_renderer(renderer, shown, *context_, progress);
        finish();
        rethrow_if(failure);
    }
};

class full_map_render_target final : public full_screen_target {
public:
    void render(renderer_plugin& renderer, view& shown, progress_reporter* progress) override {
        quorin::hf_uv_map map;
        fit_map_to_document(map, shown);
        quorin::camera overhead;
        const lent_render lent(this, map);

        const int_size size = open(shown);
        const quorin::heightfield& grid = shown.document().hf;
        const overhead_box box = fit_whole_grid(grid.width(), grid.breadth(), size);
        scene_description().describe_overhead(shown, overhead, size.width);
        const renderer_info& described = scene_description();
        set_orthographic(size, -box.half_width, box.half_width, -box.half_height, box.half_height,
                         -described.near_plane_distance, described.back_plane_distance);
        load_overhead_camera(overhead);

        const std::exception_ptr failure = run_renderer(renderer, shown, *context_, progress);
        finish();
        rethrow_if(failure);
    }
};

}  // namespace

std::unique_ptr<render_target> make_render_target(render_target_kind kind) {
    switch (kind) {
        case render_target_kind::scene_pane: return std::make_unique<scene_render_target>();
        case render_target_kind::full_scene: return std::make_unique<full_scene_render_target>();
        case render_target_kind::map_pane: return std::make_unique<map_render_target>();
        case render_target_kind::full_map: return std::make_unique<full_map_render_target>();
    }
    return nullptr;
}

// A grid one post wide or long is fitted as if it were two, so that the box has a size.
overhead_box fit_whole_grid(int width, int breadth, int_size window) {
    const double across = std::max(width - 1, 1);
    const double down = std::max(breadth - 1, 1);
    const double inner_width = std::max(window.width - 2 * fit_margin, 1);
    const double inner_height = std::max(window.height - 2 * fit_margin, 1);
    const double sx = across / inner_width;
    const double sz = down / inner_height;
    const double m = std::max(sx, sz);
    return {0.5 * across * (m / sx) * window.width / inner_width, 0.5 * down * (m / sz) * window.height / inner_height};
}

}  // namespace mesaform
