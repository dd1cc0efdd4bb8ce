#include "render/scanline/scanline_renderer.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "document/doc.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/message_box.h"
#include "foundation/system/clocks.h"
#include "foundation/system/strips.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/whole_bitmap_io.h"
#include "platform/input/input_gate.h"
#include "pluginhost/services/host_binding.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/scanline_opengl.h"
#include "render/scanline/scanline_rasterizer.h"
#include "render/scanline/scanline_scene.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/scene/geometry/scene_projection.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

// The faces of a box, each as the triangle that tests its facing, and its second triangle.
struct box_face {
    std::array<int, 3> first;
    std::array<int, 3> second;
};
constexpr box_face box_faces[] = {
    {{1, 2, 0}, {2, 3, 0}}, {{2, 6, 3}, {6, 7, 3}}, {{5, 6, 1}, {6, 2, 1}},
    {{6, 5, 7}, {5, 4, 7}}, {{5, 1, 4}, {1, 0, 4}}, {{0, 3, 4}, {3, 7, 4}},
};

// Draws triangles and boxes with one rasterizer, which may take only some of the picture's columns.
class rasterizing_part : public scanline_part {
public:
    explicit rasterizing_part(my_triangle_rasterizer& rasterizer) : rasterizer_(rasterizer) {}

    bool wants_colors() const override { return !rasterizer_.deferred; }

    void draw_triangle(const std::array<scanline_vertex, 3>& corners, bool in_front) override {
        // OpenGL would cut such a triangle at the near plane; projected whole, it would come out mirrored.
        if (!in_front) return;
        const std::array<int_point, 3> points{corners[0].point, corners[1].point, corners[2].point};
        const bool micropolygon = points[0] == points[1] && points[0] == points[2];
        if (!micropolygon && rasterizer_.misses_every_row(points)) return;
        const int_rect& clip = rasterizer_.clip();
        const auto column = [&](int x) { return std::min(std::max(x, clip.left), clip.right); };
        const int left = column(std::min({points[0].x, points[1].x, points[2].x}));
        const int right = column(std::max({points[0].x, points[1].x, points[2].x}));
        if (!columns_.meet(left, right)) return;
        for (std::size_t i = 0; i < 3; ++i) {
            rasterizer_.vertex_normals[i] = corners[i].normal;
            rasterizer_.vertex_colors[i] = corners[i].color;
            rasterizer_.vertex_positions[i] = corners[i].position;
            rasterizer_.vertex_depths[i] = corners[i].distance;
        }
        // As draw would, without telling the two apart again.
        if (micropolygon) return rasterizer_.draw_micropolygon(points[0]);
        rasterizer_.draw_rows(points);
    }

    bool drops_micropolygon(int_point point, float from, float to, bool in_front) override {
        if (!in_front) return true;
        const int_rect& clip = rasterizer_.clip();
        const int column = std::min(std::max(point.x, clip.left), clip.right);
        if (!columns_.meet(column, column)) return true;
        return rasterizer_.drops_micropolygon(point, from, to);
    }

    void draw_box(const scanline_box& corners) override {
        int drawn = 0;
        for (std::size_t tried = 0; tried < std::size(box_faces); ++tried) {
            const box_face& face = box_faces[tried];
            const auto corner = [&](int index) -> const scanline_vertex& {
                return corners[static_cast<std::size_t>(index)];
            };
            if (rasterizer_.faces_eye(
                    {corner(face.first[0]).position, corner(face.first[1]).position, corner(face.first[2]).position})) {
                for (const auto& triangle : {face.first, face.second}) {
                    draw_triangle({corner(triangle[0]), corner(triangle[1]), corner(triangle[2])}, true);
                }
                ++drawn;
            }
            if (tried >= 2 && tried <= 4 && drawn == 3) break;
        }
    }

    // Before its columns change, and before the picture is shown.
    void finish_pixels() { rasterizer_.finish_pixels(); }

    void set_columns(const scanline_columns& columns) {
        columns_ = columns;
        rasterizer_.set_columns(columns.first, columns.last);
    }
    const scanline_columns& columns() const { return columns_; }

private:
    my_triangle_rasterizer& rasterizer_;
    scanline_columns columns_;
};

// The first column of each of `count` parts of the columns from `first` to `last`, so that each takes about as many
// cells as the others, with a group's cells taken to lie evenly across its columns; evenly where no cells are known.
std::vector<int> shared_out(const scanline_load& load, int first, int last, int count) {
    const auto width = static_cast<std::size_t>(last - first + 1);
    std::vector<double> cost(width, 1.0 / 1024);  // what a column costs without its cells
    for (std::size_t i = 0; i < width; ++i) {
        const auto group = static_cast<std::size_t>((first + static_cast<int>(i)) >> load.shift);
        if (group < load.cells_by_group.size()) {
            cost[i] += static_cast<double>(load.cells_by_group[group]) / static_cast<double>(1 << load.shift);
        }
    }
    double total = 0;
    for (const double column : cost) total += column;
    std::vector<int> starts(static_cast<std::size_t>(count), first);
    double so_far = 0;
    std::size_t i = 0;
    for (int part = 1; part < count; ++part) {
        const double wanted = total * part / count;
        while (i < width && so_far + cost[i] <= wanted) so_far += cost[i++];
        starts[static_cast<std::size_t>(part)] = first + static_cast<int>(i);
    }
    return starts;
}

class software_target : public scanline_target {
public:
    software_target(scene_pane& pane, scene_pane::rendered_picture& shown, my_triangle_rasterizer& rasterizer,
                    dib& picture, int scale, progress_reporter* progress, double started)
        : pane_(pane),
          shown_(shown),
          rasterizer_(rasterizer),
          picture_(picture),
          scale_(scale),
          progress_(progress),
          last_check_(started) {
        // Each part draws a strip of columns, so that a pixel meets its triangles in their order whatever the count.
        // The cores take the parts one after another, a few each: how long a part takes is known only roughly
        // beforehand, and a core that finishes early takes on another rather than waiting for the slowest.
        const int_rect whole = rasterizer.clip();
        threads_ = count_strips(whole, strip_direction::columns);
        const int count =
            threads_ > 1 ? std::min(threads_ * parts_for_each_core, std::max(whole.width(), 1)) : threads_;
        for (int index = 0; index < count; ++index) {
            work_strip strip;
            strip.set_part(index, count, whole, strip_direction::columns);
            workers_.push_back(std::make_unique<my_triangle_rasterizer>(rasterizer, strip.rect.left, strip.rect.right));
            parts_.push_back(std::make_unique<rasterizing_part>(*workers_.back()));
            parts_.back()->set_columns({strip.rect.left, strip.rect.right});
        }
    }

    // What the parts counted goes to the rasterizer that they share.
    ~software_target() override {
        for (const auto& worker : workers_) rasterizer_.add_counts(worker->counters());
    }

    bool wants_colors() const override { return !rasterizer_.deferred; }
    bool ignores_unseen_triangles() const override { return true; }

    // The parts share the busy columns by the cells that reach them; the first and the last also take what lies
    // beyond them.
    void draw_parts(const scanline_part_drawing& draw, const scanline_load& load,
                    const std::function<void()>& beside) override {
        draw_parts_then(draw, load, beside, {});
    }

    // The cores take the parts first and the work after them next, so that a core whose parts end early goes on to
    // that rather than wait for the slowest part.
    void draw_parts_then(const scanline_part_drawing& draw, const scanline_load& load,
                         const std::function<void()>& beside, const scanline_side_work& after) override {
        if (parts_.empty()) {
            if (beside) beside();
            run_item_stages(after.strips, after.stages);
            return;
        }
        const int_rect& whole = rasterizer_.clip();
        const int first = std::max(load.busy.first, whole.left);
        const int last = std::min(load.busy.last, whole.right);
        if (first <= last) {
            const int count = static_cast<int>(parts_.size());
            const std::vector<int> starts = shared_out(load, first, last, count);
            for (int part = 0; part < count; ++part) {
                const int start = part == 0 ? whole.left : starts[static_cast<std::size_t>(part)];
                const int end = part + 1 == count ? whole.right + 1 : starts[static_cast<std::size_t>(part + 1)];
                parts_[static_cast<std::size_t>(part)]->set_columns({start, end - 1});
            }
        }
        shown_since_drawing_ = {};
        // What goes on beside the parts takes strip 0, the calling thread's, which then helps with the parts.
        const bool alongside = beside && threads_ < max_strips;
        if (beside && !alongside) beside();
        std::vector<item_stage> stages{{.items = parts_.size(),
                                        .work =
                                            [&](const work_strip&, std::size_t i) {
                                                rasterizing_part& part = *parts_[i];
                                                try {
                                                    draw(part, part.columns());
                                                } catch (...) {
                                                    part.finish_pixels();  // what was drawn before the error is shown
                                                    throw;
                                                }
                                                part.finish_pixels();
                                            },
                                        .waits = false}};
        stages.insert(stages.end(), after.stages.begin(), after.stages.end());
        run_item_stages(alongside ? threads_ + 1 : threads_, stages, alongside ? beside : std::function<void()>{});
    }

    // Escape is looked at once a second, the first time a second after the rendering started.
    bool stop_requested() override {
        const double now = seconds_since_start();
        if (now - last_check_ < 1) return false;
        if (escape_pressed()) return true;
        last_check_ = now;
        return false;
    }

    // The rows of a band come one after the other with nothing drawn between them, and mostly cover the same rows of
    // the pane; those are shown once.
    void row_finished(int, const std::optional<int_rect>& drawn) override {
        if (!drawn) return;
        const pixel_rect area = pixel_rect::covering(*drawn).intersected(picture_.bounds());
        if (area.is_empty()) return;
        const pane_rows rows{area.top / scale_, (area.bottom - 1) / scale_ + 1};
        pane_rows& shown = shown_since_drawing_;
        if (shown.first < shown.end && rows.first <= shown.end && rows.end >= shown.first) {
            show(rows.first, std::min(rows.end, shown.first));
            show(std::max(rows.first, shown.end), rows.end);
            shown = {std::min(rows.first, shown.first), std::max(rows.end, shown.end)};
        } else {
            show(rows.first, rows.end);
            shown = rows;
        }
    }

    void progress(float fraction) override { report_progress(progress_, fraction); }

    // Rows of the pane, from the render pixels; with antialias the means of 2 x 2 of them.
    void show(int first_row, int end_row) {
        const int_size size = pane_.picture_size();
        first_row = std::max(first_row, 0);
        end_row = std::min(end_row, size.height);
        if (first_row >= end_row) return;
        const dib* rows = &picture_;
        if (scale_ != 1) {
            display_.create(size.width, size.height, 24);
            picture_.shrink_by_2_into(display_, pixel_rect{0, first_row, size.width, end_row});
            rows = &display_;
        }
        shown_.show_rows(first_row, end_row - first_row, rows->picture_row(first_row), rows->stride());
    }

private:
    scene_pane& pane_;
    scene_pane::rendered_picture& shown_;
    my_triangle_rasterizer& rasterizer_;
    std::vector<std::unique_ptr<my_triangle_rasterizer>> workers_;
    std::vector<std::unique_ptr<rasterizing_part>> parts_;
    static constexpr int parts_for_each_core = 2;
    int threads_ = 1;
    dib& picture_;
    dib display_;
    int scale_;
    progress_reporter* progress_;
    double last_check_;
    struct pane_rows {
        int first = 0;
        int end = 0;
    };
    pane_rows shown_since_drawing_;
};

// The background picture at the top left corner, unscaled and cut at the pane's edges.
void draw_background(dib& picture, const scanline_render_settings& settings, int_size pane, int scale) {
    if (!settings.background || !settings.background_image.is_usable()) return;
    const std::unique_ptr<bitmap> image = read_bitmap(settings.background_image);
    const int width = std::min(image->width(), pane.width);
    const int height = std::min(image->height(), pane.height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const packed_color color = image->get_colorref(x, y);
            for (int j = 0; j < scale; ++j) {
                for (int i = 0; i < scale; ++i) picture.set_pixel24(x * scale + i, y * scale + j, color);
            }
        }
    }
}

packed_color background_color(const scene_pane& pane) {
    _RGBcolor sky = pane.aspects.objects.background.sky;
    return pack_scanline_color(sky);
}

// The triangles between the posts of a curved shape are flat, so a point drawn on one at the grid's edge may come
// back a little beyond it, most of all where the elevations change fast; up to half a post beyond still counts as on
// the edge, which is nearer than anything else the grid holds.
constexpr double edge_slack = 0.5;

// A column or row from 0 to `last`, or none.
std::optional<double> on_grid_line(double at, double last) {
    if (!(at >= -edge_slack && at <= last + edge_slack)) return std::nullopt;
    return std::clamp(at, 0.0, last);
}

// Colours the cache of a rendering that drew geometry alone, by the grid position that each point comes from on the
// pane's base shape. Points beyond the grid, such as those of rocks over its edge, keep their colour.
void colour_deferred(scene_pane& pane, const hf_shading_context& shading) {
    scanline_cache& cache = pane.scanline_cache();
    const hf_uv_map& shape = pane.base_shape();
    const heightfield& hf = pane.document().hf;
    const double last_column = hf.width() - 1;
    const double last_row = hf.breadth() - 1;
    if (cache.width() <= 0 || cache.height() <= 0) return;
    // Each pixel on its own: a curved shape takes some steps to find where a point comes from.
    constexpr int cost_of_a_pixel = 400;
    for_each_row(
        int_rect::of_size(cache.size()), nullptr,
        [&](int y) {
            for (int x = 0; x < cache.width(); ++x) {
                const std::optional<scanline_sample> sample = cache.fetch(x, y);
                if (!sample) continue;
                const std::optional<DVector> on_grid = shape.grid_position(sample->point);
                if (!on_grid) continue;
                const std::optional<double> column = on_grid_line(on_grid->x, last_column);
                const std::optional<double> row = on_grid_line(on_grid->z, last_row);
                if (!column || !row) continue;
                const FVector position = DVector{*column, on_grid->y, *row}.as<float>();
                cache.store(x, y, sample->point, sample->normal, shading.shade_point(position));
            }
        },
        cost_of_a_pixel);
}

scanline_result render_in_software(scene_pane& pane, scanline_render_settings& settings) {
    const double started = seconds_since_start();
    const int_size size = pane.picture_size();
    const int scale = settings.antialias ? 2 : 1;
    const int_size render_size{size.width * scale, size.height * scale};
    const packed_color background = background_color(pane);
    const bool cached = settings.cache_lighting || settings.defer_lighting;
    const view& shown = pane.owner();

    dib picture(render_size.width, render_size.height, 24);
    picture.fill(background);
    draw_background(picture, settings, size, scale);

    scanline_cache& cache = pane.scanline_cache();
    if (cached) {
        cache.texture_ref = settings.background ? settings.background_image : image_input_ref();
        cache.resize(render_size.width, render_size.height);
        cache.clear();
        cache.built_with_water = pane.water_do();
    }

    const scene_projection projection = project_scene(pane, shown.camera, size);
    my_triangle_rasterizer rasterizer(int_rect::of_size(render_size), projection.far_plane);
    rasterizer.target = &picture;
    rasterizer.cache = cached ? &cache : nullptr;
    rasterizer.deferred = settings.defer_lighting;
    rasterizer.eye = scanline_eye(pane);
    rasterizer.light = scanline_light(pane);
    const fog_view_aspects& fog = pane.aspects.objects.fog;
    rasterizer.fog = {.on = pane.aspects.objects.shown.fog, .color = fog.c, .distance = fog.dist};

    hf_shading_context shading(pane.owner());
    begin_scanline_shading(shading, pane);
    // The pane's map is the one that plug-ins map points with while the rendering runs, and only then.
    const current_uv_map_scope published(pane.base_shape());
    const scanline_normals_scope normals(pane);

    const scanline_view view(projection.transform, projection.near_plane, size, scale, rasterizer.eye);

    scanline_result result;
    {
        const wait_cursor waiting;
        const status_busy_scope busy("Scanline rendering...", {.cancellable = true, .repaint = true});
        scene_pane::rendered_picture shown(pane);
        software_target target(pane, shown, rasterizer, picture, scale, busy.reporter(), started);
        target.show(0, size.height);

        rendermask_usage bump_weights(settings.bump_mask, pane.document().selection);
        rendermask_usage rock_weights(settings.rock_mask, pane.document().selection);
        bump_weights.begin();
        rock_weights.begin();
        scanline_scene scene(pane, settings, view, shading, {bump_weights, rock_weights}, target);
        try {
            result.stopped = !scene.run();
        } catch (...) {
            // A band is drawn whole before its rows are shown, so what the progress display's cancel or an error
            // cuts short has been drawn further than it has been shown.
            try {
                target.show(0, size.height);
            } catch (...) {
                // The error that ended the rendering is the one to report.
            }
            throw;
        }
        set_status_text("_");
        if (settings.defer_lighting && !result.stopped) colour_deferred(pane, shading);
        target.show(0, size.height);
    }
    result.statistics = rasterizer.statistics_text();
    result.seconds = seconds_since_start() - started;
    return result;
}

}  // namespace

scanline_render_settings& scanline_settings() {
    static scanline_render_settings settings;
    return settings;
}

scanline_result render_scanline_picture(scene_pane& pane, scanline_render_settings& settings) {
    if (pane.picture_size().width <= 0 || pane.picture_size().height <= 0) return {};
    if (settings.use_opengl) return render_scanline_with_opengl(pane, settings);
    return render_in_software(pane, settings);
}

}  // namespace mesaform
