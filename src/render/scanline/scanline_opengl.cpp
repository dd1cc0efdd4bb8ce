#include "render/scanline/scanline_opengl.h"

#include <memory>
#include <vector>

#include "document/doc.h"
#include "foundation/drawing/dib.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/whole_bitmap_io.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "pluginhost/services/host_binding.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/scanline_scene.h"
#include "render/scanline/scanline_settings.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/gl_context_switch.h"
#include "views/scene/geometry/scene_projection.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

// Each face of a box as one quad, through its corners in this order.
constexpr std::array<std::array<int, 4>, 6> box_quads{{
    {0, 3, 2, 1},
    {3, 7, 6, 2},
    {1, 2, 6, 5},
    {7, 4, 5, 6},
    {4, 0, 1, 5},
    {4, 7, 3, 0},
}};

void send(const scanline_vertex& corner) {
    glColor3f(corner.color.r, corner.color.g, corner.color.b);
    glNormal3f(corner.normal.x, corner.normal.y, corner.normal.z);
    glVertex3f(corner.position.x, corner.position.y, corner.position.z);
}

// Where a bumpy cell meets a neighbour drawn with fewer micro-cells, or as two plain triangles, points of its border
// lie on the neighbour's edge without being corners of it. OpenGL fills only the pixels whose centres lie inside a
// triangle, and a centre in the sliver that rounding leaves between the two edges would show the sky through the
// ground. So the edges between cells are drawn as lines as well, which take every pixel that they cross, as the
// software renderer's triangles take the pixels along their edges. A cell's first triangle starts with its top edge
// and its second with its right edge, and a line along either side of the sliver covers it, so the first edge of each
// triangle will do. The lines lie well behind the triangles and fill only pixels where nothing near them was drawn.
class seam_lines {
public:
    void add(const std::array<scanline_vertex, 3>& corners) {
        ends_.push_back(corners[0]);
        ends_.push_back(corners[1]);
        if (ends_.size() >= batch) draw();
    }

    void draw() {
        if (ends_.empty()) return;
        // Moves a point back by about an eighth of its distance from the eye, and leaves it in front of the far plane.
        glDepthRange(1.0 / 8, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        constexpr GLsizei stride = sizeof(scanline_vertex);
        glVertexPointer(3, GL_FLOAT, stride, &ends_.front().position);
        glNormalPointer(GL_FLOAT, stride, &ends_.front().normal);
        glColorPointer(3, GL_FLOAT, stride, &ends_.front().color);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(ends_.size()));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDepthRange(0, 1);
        ends_.clear();
    }

private:
    // Lines in one call, and so their ends kept at most; a row of cells beside the eye makes millions of triangles.
    static constexpr std::size_t batch = 2 * 8192;
    std::vector<scanline_vertex> ends_;
};

class opengl_target : public scanline_target, public scanline_part {
public:
    opengl_target(scene_pane& pane, scene_pane::rendered_picture& shown, progress_reporter* progress)
        : pane_(pane), shown_(shown), progress_(progress) {}

    bool wants_colors() const override { return true; }

    // Each row is shown and the cancel heard as soon as OpenGL has drawn it.
    bool finishes_each_row() const override { return true; }

    // OpenGL draws on this thread, in the scene's order.
    void draw_parts(const scanline_part_drawing& draw, const scanline_load&,
                    const std::function<void()>& beside) override {
        draw(*this, {});
        seams_.draw();
        if (beside) beside();
    }

    // OpenGL cuts what lies behind the near plane itself.
    void draw_triangle(const std::array<scanline_vertex, 3>& corners, bool) override {
        glBegin(GL_TRIANGLES);
        send(corners[2]);
        send(corners[1]);
        send(corners[0]);
        glEnd();
        seams_.add(corners);
        ++polygons;
    }

    void draw_box(const scanline_box& corners) override {
        glCullFace(GL_FRONT);
        for (const auto& quad : box_quads) {
            glBegin(GL_QUADS);
            for (const int index : quad) send(corners[static_cast<std::size_t>(index)]);
            glEnd();
            ++polygons;
        }
        glCullFace(GL_BACK);
    }

    // The picture is read back every fourth row of the terrain that drew something.
    void row_finished(int row, const std::optional<int_rect>& drawn) override {
        if (drawn) {
            shown_area_ = shown_area_ ? shown_area_->united(*drawn) : *drawn;
            if (row % 4 == 0) {
                glFinish();
                show(shown_area_->top, shown_area_->bottom + 1);
            }
        }
        glFinish();
    }

    // What the progress display paints may make another context current.
    void progress(float fraction) override {
        report_progress(progress_, fraction);
        make_gl_context_current(pane_.gl());
    }

    // Rows of what OpenGL has drawn so far.
    void show(int first_row, int end_row) {
        const int_size size = pane_.picture_size();
        first_row = std::max(first_row, 0);
        end_row = std::min(end_row, size.height);
        if (first_row >= end_row) return;
        seams_.draw();
        frame_.create(size.width, size.height, 24);
        pane_.gl().read_pixels(frame_, {0, first_row, size.width, end_row});
        shown_.show_rows(first_row, end_row - first_row, frame_.picture_row(first_row), frame_.stride());
    }

    std::uint64_t polygons = 0;

private:
    scene_pane& pane_;
    scene_pane::rendered_picture& shown_;
    progress_reporter* progress_;
    std::optional<int_rect> shown_area_;
    seam_lines seams_;
    dib frame_;
};

void draw_background(const scanline_render_settings& settings, int_size size) {
    if (!settings.background || !settings.background_image.is_usable()) return;
    const std::unique_ptr<bitmap> image = read_bitmap(settings.background_image);
    const int width = std::min(image->width(), size.width);
    const int height = std::min(image->height(), size.height);
    dib load(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) load.set_pixel24(x, y, image->get_colorref(x, y));
    }
    gl_draw_dib(load, size.width, size.height);
}

void set_up_lighting(const scene_pane& pane, const FVector& light) {
    constexpr GLfloat dark[] = {0, 0, 0, 0};
    constexpr GLfloat bright[] = {1, 1, 1, 1};
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dark);
    gl_place_light(light);
    glLightfv(GL_LIGHT0, GL_SPECULAR, dark);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, bright);
    glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(pane.aspects.general.solid.smoothpolys ? GL_SMOOTH : GL_FLAT);

    const fog_view_aspects& fog = pane.aspects.objects.fog;
    if (pane.aspects.objects.shown.fog) {
        const GLfloat color[] = {fog.c.r, fog.c.g, fog.c.b, 0.8f};
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, color);
        glFogf(GL_FOG_DENSITY, 1);
        glFogf(GL_FOG_START, 1);
        glFogf(GL_FOG_END, fog.dist);
    } else {
        glDisable(GL_FOG);
    }
}

}  // namespace

scanline_result render_scanline_with_opengl(scene_pane& pane, scanline_render_settings& settings) {
    const double started = seconds_since_start();
    const int_size size = pane.picture_size();
    const view& shown = pane.owner();

    make_gl_context_current(pane.gl());
    const _RGBcolor sky = pane.aspects.objects.background.sky;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw_background(settings, size);
    glClearColor(0, 0, 0, 1);
    glClear(GL_DEPTH_BUFFER_BIT);

    const scene_projection projection = project_scene(pane, shown.camera, size);
    glViewport(0, 0, size.width, size.height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.transform.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(projection.transform.modelview.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // the scene culls the terrain itself
    set_up_lighting(pane, scanline_light(pane));

    hf_shading_context shading(pane.owner());
    begin_scanline_shading(shading, pane);
    // The pane's map is the one that plug-ins map points with while the rendering runs, and only then.
    const current_uv_map_scope published(pane.base_shape());

    const scanline_normals_scope normals(pane);

    const scanline_view view(projection.transform, projection.near_plane, size, 1, scanline_eye(pane));
    scanline_result result;
    std::uint64_t polygons = 0;
    {
        // What was drawn stays, also when the rendering fails or is stopped.
        scene_pane::rendered_picture shown(pane);
        const wait_cursor waiting;
        const status_busy_scope busy("Scanline rendering...", {.cancellable = true, .repaint = true});
        make_gl_context_current(pane.gl());
        opengl_target target(pane, shown, busy.reporter());
        const struct last_rows {
            opengl_target& target;
            int height;
            ~last_rows() {
                try {
                    glFinish();
                    target.show(0, height);
                } catch (...) {
                    // The error that ended the rendering is the one to report.
                }
            }
        } last{target, size.height};
        rendermask_usage bump_weights(settings.bump_mask, pane.document().selection);
        rendermask_usage rock_weights(settings.rock_mask, pane.document().selection);
        bump_weights.begin();
        rock_weights.begin();
        scanline_scene scene(pane, settings, view, shading, {bump_weights, rock_weights}, target);
        result.stopped = !scene.run();
        polygons = target.polygons;
    }
    set_status_text("_");

    result.seconds = seconds_since_start() - started;
    result.statistics =
        format_text("Number of polygons: %s", format_number(static_cast<double>(polygons), 0, ',').c_str());
    return result;
}

}  // namespace mesaform
