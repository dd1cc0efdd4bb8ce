#include "render/raytracer/raytracer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "document/doc.h"
#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "foundation/numbers/angles.h"
#include "foundation/staged_progress_reporter.h"
#include "foundation/system/clocks.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/normal_method_scope.h"
#include "render/raytracer/fov_calibration.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::FVector;

constexpr float farthest_hit = 1000100.0f;
constexpr float background_distance = 1e6f;
constexpr float nearest_hit = 0.0001f;
constexpr int sample_cost = 400;  // of a traced pixel, in additions, for sharing rows between the cores

raytracer* current_raytracer = nullptr;

// Between bands the picture is brought up to date, progress reported and Escape read. Every band's end waits for
// the slowest core, which on a busy machine is the dearest part of a quick pass. So where no pixel can cost much,
// bands grow to about a twentieth of a second's worth of rows. Where a pixel may trace, a row of ground can cost far
// more than the rows of sky above it, and bands keep the least size.
class row_bands {
public:
    row_bands(int height, bool grows) : height_(height), grows_(grows) {}

    // The last row of the band that starts at `top`.
    int bottom(int top) const { return std::min(top + rows_, height_) - 1; }

    // Sizes the next band from the time that the one just done took, growing fourfold at most.
    void done(int rows, double seconds) {
        if (!grows_) return;
        constexpr double band_seconds = 0.05;
        const double most = 4.0 * rows;
        const double wanted = seconds > 0 ? std::min(most, rows * band_seconds / seconds) : most;
        rows_ = std::max(least_rows, static_cast<int>(std::min(wanted, static_cast<double>(height_))));
    }

private:
    static constexpr int least_rows = 64;
    int height_;
    bool grows_;
    int rows_ = least_rows;
};

FVector lerp(const FVector& from, const FVector& to, float t) {
    return from + (to - from) * t;
}

// The rotation that takes straight up onto `tilt`, applied to `normal`.
// A tilt without length leaves the normal.
FVector tilted(const FVector& normal, const FVector& tilt) {
    const float length = tilt.length();
    if (!(length > 0)) return normal;
    const FVector p = tilt / length;
    const FVector up = FVector::unit_y();
    if (normal == up) return p;
    if (p == up) return normal;
    FVector axis = cross(up, p);
    const float sine = axis.length();
    const float cosine = std::clamp(p.y, -1.0f, 1.0f);
    if (!(sine > 0)) return cosine > 0 ? normal : FVector{normal.x, -normal.y, -normal.z};  // half a turn about x
    axis /= sine;
    // Rodrigues' formula.
    return normal * cosine + cross(axis, normal) * sine + axis * (dot(axis, normal) * (1 - cosine));
}

bool finite(const FVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---- The job and the colour mapping ----

raytrace_job scene_pane_job(view& shown, scene_pane::rendered_picture& display) {
    scene_pane& pane = shown.scene();
    raytrace_job job;
    job.shown = &shown;
    job.settings = &shown.document().raytracer;
    job.width = pane.picture_size().width;
    job.height = pane.picture_size().height;
    job.display = &display;
    job.hitmap = &pane.hitmap;
    job.calibrate = true;
    job.show_progress = true;
    const quorin::_RGBcolor light = shown.light_color * shown.light_tint;
    job.light_color = {light.r, light.g, light.b};
    return job;
}

color_mapping::color_mapping(const raytracer_settings& settings)
    : low(settings.tone_low_percent / 100), high(settings.tone_high_percent / 100), inverse_gamma(1 / settings.gamma) {
    if (low > high) std::swap(low, high);
    span_ = high - low;
    whole_range_ = low == 0 && span_ == 1;
}

// ---- The camera ----

raytracer::raytracer(const raytrace_job& job)
    : job_(job), settings_((job.settings->keep_in_range(), *job.settings)), mapping_(settings_) {
    if (job.width < 1 || job.height < 1) throw quorin::text_error("dib malformed");
    previous_ = current_raytracer;
    current_raytracer = this;
    try {
        const quorin::camera& eye = job.shown->camera;
        camera_ = eye.position;
        aspect_ = static_cast<double>(job.width) / job.height;
        const quorin::view_vectors axes = quorin::camera::get_view_vectors(eye.orientation, aspect_);
        right_ = axes.right;
        up_ = axes.up;
        forward_ = axes.forward;
        orthographic_ = settings_.projection == ray_projection::orthographic;

        fov_ = eye.fov;
        if (job.width < job.height) fov_ = static_cast<float>(fov_ * aspect_);
        set_view_plane(fov_);
        if (job.calibrate && !orthographic_) calibrate_field_of_view();

        const auto u = static_cast<float>(settings_.orthographic_width / aspect_);
        ortho_right_ = right_ * u;
        ortho_up_ = up_ * u;

        column_points_.resize(static_cast<std::size_t>(job.width));
        for (int x = 0; x < job.width; ++x) {
            const auto a = static_cast<float>(static_cast<double>(x) / job.width - 0.5);
            column_points_[static_cast<std::size_t>(x)] =
                orthographic_ ? camera_ + ortho_right_ * a : plane_centre_ + right_ * a;
        }

        const quorin::view_vectors square = quorin::camera::get_view_vectors(eye.orientation, 1);
        const bool sky_colored = !settings_.shaders.attachment(shader_kind::colorizer, shader_slot::sky).name.empty();
        scene_ = std::make_unique<raytracer_scene>(
            *job.shown, settings_, raytracer_scene::camera_axes{camera_, square.right, square.up, square.forward},
            job.width, job.height, job.light_color, sky_colored);
        blank_ = blank_sample();
    } catch (...) {
        current_raytracer = previous_;
        throw;
    }
}

raytracer::~raytracer() {
    current_raytracer = previous_;
}

void raytracer::set_view_plane(float fov) {
    constexpr float half_degree = quorin::pi / 360;
    const float distance = right_.length() / std::tan(fov * half_degree) / 2;
    plane_centre_ = forward_ * distance;
}

// The OpenGL picture has its own idea of the angle; the one is chosen that puts a pixel near the corner where OpenGL
// puts it.
void raytracer::calibrate_field_of_view() {
    const view_aspects& style = job_.shown->scene().aspects;
    const quorin::camera& eye = job_.shown->camera;
    const float fovy = aspect_ > 1 ? static_cast<float>(eye.fov / aspect_) : eye.fov;
    float near_plane = style.general.nearp;
    float far_plane = style.general.farp;
    if (!(near_plane > 0 && far_plane > near_plane)) {
        near_plane = 0.5f;
        far_plane = 3000;
    }
    const gl_projection projection(camera_, forward_, up_, fovy, aspect_, near_plane, far_plane, job_.width,
                                   job_.height);

    constexpr double corner = 10;
    constexpr float reach = 100;
    const quorin::fray through = pixel_ray(corner, corner);
    const auto projected = projection.project(through.point_at(reach));
    if (!projected) return;
    const auto target = projection.unproject({corner, job_.height - corner - 1, projected->z});
    if (!target) return;

    const float start = fov_;
    float best_fov = start;
    double best = 1e10;
    for (int i = -200; i < 200; ++i) {
        const float f = start + static_cast<float>(i / 200.0) * 10;
        set_view_plane(f);
        const double miss = (pixel_ray(corner, corner).point_at(reach).as<double>() - *target).length();
        if (miss < best) {
            best = miss;
            best_fov = f;
        }
    }
    fov_ = best_fov;
    set_view_plane(fov_);
}

quorin::fray raytracer::pixel_ray(double x, double y) const {
    const auto a = static_cast<float>(x / job_.width - 0.5);
    const auto b = static_cast<float>(-(y / job_.height - 0.5));
    if (orthographic_) return {camera_ + ortho_right_ * a + ortho_up_ * b, forward_};
    return {camera_, (plane_centre_ + right_ * a + up_ * b).normalized()};
}

// The same sums as pixel_ray's, with the part of each column and of each row worked out once.
quorin::FVector raytracer::row_offset(int y) const {
    const auto b = static_cast<float>(-(static_cast<double>(y) / job_.height - 0.5));
    return (orthographic_ ? ortho_up_ : up_) * b;
}

quorin::fray raytracer::corner_ray(int x, const FVector& row_offset) const {
    const FVector point = column_points_[static_cast<std::size_t>(x)] + row_offset;
    if (orthographic_) return {point, forward_};
    return {camera_, point.normalized()};
}

// ---- Tracing ----

void raytracer::trace(shading_sample& sample, ray_worker& worker) {
    // A camera or light from a file may be no number at all; such a ray has no cells to walk.
    if (!finite(sample.origin) || !finite(sample.direction)) {
        sample.kind = object_kind::background;
        return;
    }
    const quorin::fray ray{sample.origin, sample.direction};
    float best = farthest_hit;
    object_hit nearest;
    for (int k = 0; k < object_kind_count; ++k) {
        const auto kind = static_cast<object_kind>(k);
        if (!scene_->has(kind)) continue;
        const auto hit = scene_->intersect(kind, ray, worker.scratch);
        if (hit && hit->distance > nearest_hit && hit->distance < best) {
            sample.kind = kind;
            best = hit->distance;
            nearest = *hit;
        }
    }
    if (!(best < background_distance)) return;
    sample.trace_distance = best;
    sample.normal = nearest.normal;
    sample.position = nearest.position;
    sample.camera_distance = sample.camera_distance == 0 ? best : (sample.camera - sample.position).length();
}

// Copied for every pixel, which is quicker than clearing a sample and filling it in again.
shading_sample raytracer::blank_sample() const {
    shading_sample sample;
    sample.camera = camera_;
    sample.light_position = scene_->light_position();
    sample.light_color = job_.light_color;
    sample.tint = job_.tint.value_or(FVector{1, 1, 1});
    return sample;
}

float raytracer::mask_weight(int mask, const shading_sample& sample) const {
    return masks_[mask] ? masks_[mask]->weight_at_point(sample.position) : 1.0f;
}

void raytracer::prepare_for(running_shader& shader, shading_sample& sample, bool colorizing, ray_worker& worker) {
    const shader_requests& wanted = shader.requests();
    if (wanted.light_direction) scene_->light_vector(sample);
    if (colorizing && wanted.light_color && settings_.shadows) shadow(sample, worker);
    if (!colorizing && wanted.base_color) scene_->own_color(sample);
    if (wanted.texture_uv) scene_->texture_coordinates(sample);
    if (wanted.surface_uv) scene_->surface_coordinates(sample);
}

void raytracer::apply_bumpmapper(shading_sample& sample, ray_worker& worker) {
    if (bump_depth_ == depth_limit_) {
        sample.kind = object_kind::background;
        return;
    }
    const object_kind kind = sample.kind;
    float w = 1;
    if (scene_->masked(kind)) w = mask_weight(kind == object_kind::heightfield ? 0 : 1, sample);
    if (w == 0) return;
    running_shader* shader = shaders_ ? shaders_->bumpmapper(kind) : nullptr;
    if (!shader) return;

    sample.normal_replaced = false;
    prepare_for(*shader, sample, false, worker);
    const FVector saved = sample.normal;
    ++bump_depth_;
    try {
        shader->shade(sample);
    } catch (...) {
        --bump_depth_;
        throw;
    }
    --bump_depth_;

    if (sample.normal_replaced) {
        if (w != 1) sample.normal = lerp(sample.normal, saved, 1 - w).normalized_or_up();
        return;
    }
    FVector p = sample.normal;
    if (w != 1) p = lerp(p, FVector::unit_y(), 1 - w).normalized_or_up();
    sample.normal = tilted(saved, p);
}

void raytracer::shadow(shading_sample& sample, ray_worker& worker) {
    area_light& light = scene_->light();
    // The probes start at the hit. The triangle that it lies on is met too near to count, and the march goes on to
    // what lies beyond; but a hit that rounding has left just under its triangle would meet it from below, far
    // enough off to count where the light comes in low, and so starts on the triangle instead.
    const raytracer_scene::surface_start start = sample.kind == object_kind::heightfield
                                                     ? scene_->onto_surface(sample.position)
                                                     : raytracer_scene::surface_start{sample.position, std::nullopt};
    const FVector& p = start.position;
    light.aim_at(sample.position);
    int lit = 0;
    for (int i = 0; i < light.point_count(); ++i) {
        const FVector& point = light.point(i);
        // A light point below the hit's own triangle lies behind the ground there. A probe towards it would run
        // under the surface, where it may leave the grid through a side and meet nothing.
        if (start.face_normal && dot(*start.face_normal, point - p) < 0) continue;
        shading_sample probe = fresh_sample();
        probe.origin = p;
        probe.direction = (point - p).normalized_or_up();
        trace(probe, worker);
        bool blocked = probe.kind == object_kind::heightfield;
        if (probe.kind == object_kind::water) {
            probe.origin = probe.position;
            probe.kind = object_kind::background;
            trace(probe, worker);
            blocked = probe.kind == object_kind::heightfield;
        }
        if (!blocked || (light.inside_extent && (point - p).length() < (probe.position - p).length())) ++lit;
    }
    sample.light_color = light.color * (static_cast<float>(lit) / static_cast<float>(light.point_count()));
}

void raytracer::shade(shading_sample& sample, ray_worker& worker) {
    sample.color = {};
    if (color_depth_ == depth_limit_) return;
    const view_aspects& style = job_.shown->scene().aspects;
    const object_kind kind = sample.kind;

    float w = 1;
    if (scene_->masked(kind)) w = mask_weight(kind == object_kind::heightfield ? 2 : 3, sample);
    const int s = color_depth_ == 0 ? settings_.samples_per_side : 1;
    if (s == 1) {
        scene_->own_color(sample);
    } else {
        supersample(sample, worker, s);
    }

    if (w != 0) {
        const FVector own = sample.color;
        if (running_shader* shader = shaders_ ? shaders_->colorizer(kind) : nullptr) {
            prepare_for(*shader, sample, true, worker);
            ++color_depth_;
            try {
                shader->shade(sample);
            } catch (...) {
                --color_depth_;
                throw;
            }
            --color_depth_;
        }
        if (w != 1) sample.color = lerp(sample.color, own, 1 - w);
    }

    if (style.objects.shown.fog) {
        const quorin::_RGBcolor fog_color =
            style.objects.fog.match_background ? style.objects.background.sky : style.objects.fog.c;
        const float d = color_depth_ == 0 ? sample.camera_distance : sample.trace_distance;
        const float reach = style.objects.fog.dist;
        // Without a reach, fog hides every hit and no background.
        float f = reach > 0 ? d / reach : (kind == object_kind::background ? 0.0f : 1.0f);
        if (!(f < 1)) f = 1;
        if (!(f > 0)) f = 0;
        sample.color = lerp(sample.color, {fog_color.r, fog_color.g, fog_color.b}, f);
    }
}

// Sub-samples at (x + j / s, y + i / s). Those on the pixel's left and upper edge come from its neighbours; a record
// depends on its image point alone, so a row whose upper neighbour another thread rendered traces that edge itself.
void raytracer::supersample(shading_sample& sample, ray_worker& worker, int s) {
    const object_kind own = sample.kind;
    const int x = static_cast<int>(sample.pixel.x);
    const int y = static_cast<int>(sample.pixel.y);
    const double step = 1.0 / s;
    const shading_sample saved = sample;

    const auto record_at = [&](double px, double py) {
        shading_sample sub = saved;
        const quorin::fray ray = pixel_ray(px, py);
        sub.origin = ray.origin;
        sub.direction = ray.direction;
        sub.kind = object_kind::background;
        sub.camera_distance = 0;
        trace(sub, worker);
        scene_->own_color(sub);
        return subsample_record{sub.color, sub.coverage, sub.kind};
    };

    const std::size_t edge_start = static_cast<std::size_t>(s - 1) * x;
    for (int i = 1; i < s; ++i) {
        for (int j = 1; j < s; ++j) {
            worker.interior[static_cast<std::size_t>((i - 1) * (s - 1) + j - 1)] =
                record_at(x + j * step, y + i * step);
        }
    }
    if (x == 0) {
        for (int i = 1; i < s; ++i) worker.left_edge[static_cast<std::size_t>(i - 1)] = record_at(x, y + i * step);
    }
    if (y == 0) {
        for (int j = 1; j < s; ++j) worker.row_edges[edge_start + j - 1] = record_at(x + j * step, y);
    } else if (worker.last_row != y - 1) {
        for (int j = 1; j < s; ++j) {
            worker.row_edges[edge_start + j - 1] = record_at(x + j * step, (y - 1) + (s - 1) * step);
        }
    }

    FVector sum;
    float coverage = 0;
    int count = 0;
    const auto add = [&](const subsample_record& record) {
        if (record.kind != own) return;
        sum += record.color;
        coverage += record.coverage;
        ++count;
    };
    for (int k = 0; k < s - 1; ++k) {
        add(worker.left_edge[static_cast<std::size_t>(k)]);
        add(worker.row_edges[edge_start + k]);
        for (int j = 0; j < s - 1; ++j) add(worker.interior[static_cast<std::size_t>(k * (s - 1) + j)]);
    }

    sample = saved;
    if (count > 0) {
        sample.color = sum / static_cast<float>(count);
        sample.coverage = coverage / static_cast<float>(count);
    } else {
        scene_->own_color(sample);
    }

    // The right column and the lower row are handed on to the neighbours.
    for (int i = 1; i < s; ++i) {
        worker.left_edge[static_cast<std::size_t>(i - 1)] =
            worker.interior[static_cast<std::size_t>((i - 1) * (s - 1) + s - 2)];
    }
    for (int j = 1; j < s; ++j) {
        worker.row_edges[edge_start + j - 1] = worker.interior[static_cast<std::size_t>((s - 2) * (s - 1) + j - 1)];
    }
}

int raytracer::trace_sample(shading_sample& sample) {
    raytracer* tracer = current_raytracer;
    if (!tracer || !tracer->shader_worker_) return 12;
    float length = sample.direction.length();
    if (finite(sample.direction) && std::isinf(length)) {
        // So long that its length overflows: first brought down to a size whose length does not.
        const FVector& d = sample.direction;
        sample.direction /= std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
        length = sample.direction.length();
    }
    if (!finite(sample.origin) || !finite(sample.direction) || !(length > 0)) {
        sample.kind = object_kind::background;
        sample.color = {};
        return 10;
    }
    sample.direction /= length;
    ray_worker& worker = *tracer->shader_worker_;
    sample.kind = object_kind::background;
    tracer->trace(sample, worker);
    if (sample.kind != object_kind::background) tracer->apply_bumpmapper(sample, worker);
    tracer->shade(sample, worker);
    return 0;
}

// ---- Rows ----

// Rows are handed out a few at a time, which evens out rows of sky and rows of ground, and cores that other programs
// keep busy. A worker that did not do the row above traces the edge that it would have handed down.
void raytracer::for_rows(int first, int last, const std::function<void(int y, ray_worker& worker)>& work) {
    if (!threads_allowed()) {
        ray_worker& alone = *workers_.front();
        alone.last_row = -2;
        for (int y = first; y <= last; ++y) {
            work(y, alone);
            alone.last_row = y;
        }
        return;
    }
    static std::atomic<std::uint64_t> runs{0};
    const std::uint64_t run = ++runs;
    std::atomic<std::size_t> taken{0};
    quorin::for_each_row(
        quorin::int_rect{0, first, job_.width - 1, last}, nullptr,
        [&](int y) {
            thread_local std::uint64_t my_run = 0;
            thread_local ray_worker* mine = nullptr;
            if (my_run != run) {
                mine = workers_[taken++].get();
                mine->last_row = -2;
                my_run = run;
            }
            work(y, *mine);
            mine->last_row = y;
        },
        sample_cost);
}

// Rays that meet the ground take the normals of four posts each, and neighbouring rays mostly of others; working them
// out once is far quicker, where the memory is not too much.
void raytracer::keep_normals(quorin::heightfield& grid) const {
    constexpr std::size_t most_posts = std::size_t{2049} * 2049;
    if (grid.post_count() <= most_posts) build_normals_cache(grid, grid.extents(), 1);
}

void raytracer::prepare_workers() {
    depth_limit_ = settings_.max_trace_depth;
    color_depth_ = 0;
    bump_depth_ = 0;
    // One for each thread that the strip runner may use.
    workers_.clear();
    for (int i = 0; i < quorin::max_strips; ++i) {
        auto worker = std::make_unique<ray_worker>();
        if (settings_.samples_per_side > 1) {
            worker->row_edges.resize(static_cast<std::size_t>(settings_.samples_per_side) * job_.width);
        }
        workers_.push_back(std::move(worker));
    }
    shader_worker_ = workers_.front().get();
}

void raytracer::hit_row(int y, ray_worker& worker) {
    std::vector<traced_cell>& cells = worker.cells;
    const FVector row = row_offset(y);
    for (int x = 0; x < job_.width; ++x) {
        shading_sample sample = fresh_sample();
        sample.pixel = {static_cast<float>(x), static_cast<float>(y)};
        const quorin::fray ray = corner_ray(x, row);
        sample.origin = ray.origin;
        sample.direction = ray.direction;
        trace(sample, worker);
        if (sample.kind != object_kind::background) apply_bumpmapper(sample, worker);
        cells[static_cast<std::size_t>(x)] = {sample.camera_distance, sample.position, sample.normal, sample.kind};
    }

    raytracer_hitmap& hitmap = *job_.hitmap;
    const int w = job_.width;
    const auto store = [&](int x, const traced_cell& cell) {
        hitmap.store(x, y, cell.distance, cell.position, cell.normal, static_cast<std::uint8_t>(cell.kind));
    };
    for (int x = 0; x < w; ++x) store(x, cells[static_cast<std::size_t>(x)]);

    // Closes single pixels through which rays slip between the cells of the heightfield. A pixel needs a neighbour
    // on either side that exists, or at the picture's edge the one it has. A filled pixel never makes another one
    // fillable, since its neighbours are heightfield already.
    const auto kept_normal = [&](int x) {
        float distance = 0;
        FVector position, normal;
        std::uint8_t kind = 0;
        hitmap.fetch(x, y, distance, position, normal, kind);
        return normal;
    };
    for (int x = 0; x < w; ++x) {
        if (cells[static_cast<std::size_t>(x)].kind == object_kind::heightfield) continue;
        const traced_cell* left = x > 0 ? &cells[static_cast<std::size_t>(x - 1)] : nullptr;
        const traced_cell* right = x < w - 1 ? &cells[static_cast<std::size_t>(x + 1)] : nullptr;
        if (!left && !right) continue;
        if ((left && left->kind != object_kind::heightfield) || (right && right->kind != object_kind::heightfield)) {
            continue;
        }
        if (left && right) {
            // The normals as the hitmap keeps them, in sixteen bits, are averaged.
            store(x, {(left->distance + right->distance) / 2, (left->position + right->position) / 2.0f,
                      (kept_normal(x - 1) + kept_normal(x + 1)).normalized_or_up(), object_kind::heightfield});
        } else {
            store(x, left ? *left : *right);
        }
    }
}

void raytracer::hit_pass(quorin::progress_reporter* progress) {
    // Inside the session of the whole rendering, with instances of its own.
    hit_session_ = std::make_unique<shader_session>(settings_.shaders, false);
    shaders_ = hit_session_.get();
    rendermask_usage bump_masks[2] = {{settings_.masks[0], job_.shown->document().selection},
                                      {settings_.masks[1], job_.shown->document().selection}};
    for (int i = 0; i < 2; ++i) {
        bump_masks[i].begin();
        masks_[i] = &bump_masks[i];
    }

    job_.hitmap->resize(job_.width, job_.height);
    for (auto& worker : workers_) worker->cells.resize(static_cast<std::size_t>(job_.width));
    try {
        const row_bands bands(job_.height, false);
        for (int top = 0; top < job_.height;) {
            const int bottom = bands.bottom(top);
            if (job_.display) job_.display->mark_row(bottom);
            for_rows(top, bottom, [&](int y, ray_worker& worker) { hit_row(y, worker); });
            quorin::report_progress(progress, static_cast<float>(bottom + 1) / job_.height);
            top = bottom + 1;
        }
        job_.hitmap->validate();
    } catch (...) {
        job_.hitmap->invalidate();
        masks_[0] = masks_[1] = nullptr;
        shaders_ = session_.get();
        hit_session_.reset();
        throw;
    }
    masks_[0] = masks_[1] = nullptr;
    shaders_ = session_.get();
    hit_session_.reset();
}

void raytracer::color_row(int y, ray_worker& worker, std::uint8_t* pixels) {
    for (int x = 0; x < job_.width; ++x) mapping_.to_bgr(pixel_color(x, y, worker), pixels + 3 * x);
}

FVector raytracer::pixel_color(int x, int y, ray_worker& worker) {
    shading_sample sample = fresh_sample();
    sample.pixel = {static_cast<float>(x), static_cast<float>(y)};
    if (job_.hitmap) {
        std::uint8_t kind = 0;
        job_.hitmap->fetch(x, y, sample.camera_distance, sample.position, sample.normal, kind);
        sample.kind = static_cast<object_kind>(kind);
        sample.trace_distance = sample.camera_distance;
    }
    if (job_.hitmap && sample.kind != object_kind::background && !orthographic_) {
        // Only shaders look at the way the ray came.
        sample.origin = camera_;
        if (!threads_allowed()) sample.direction = (sample.position - camera_).normalized_or_up();
    } else {
        const quorin::fray ray = corner_ray(x, row_offset(y));
        sample.origin = ray.origin;
        sample.direction = ray.direction;
    }
    if (!job_.hitmap) {
        trace(sample, worker);
        if (sample.kind != object_kind::background) apply_bumpmapper(sample, worker);
    }
    shade(sample, worker);
    return sample.color;
}

void raytracer::color_rows(int first, int last, std::uint8_t* pixels, std::size_t stride) {
    for_rows(first, last, [&](int y, ray_worker& worker) {
        color_row(y, worker, pixels + stride * static_cast<std::size_t>(y - first));
    });
}

void raytracer::raytrace() {
    if (job_.picture && (job_.picture->size() != quorin::int_size{job_.width, job_.height} ||
                         job_.picture->bits_per_pixel() != 24 || !job_.picture->is_top_down())) {
        throw quorin::text_error("dib malformed");
    }
    std::optional<status_busy_scope> busy;
    if (job_.show_progress) {
        busy.emplace("Raytracing scene...", busy_options{.cancellable = true, .repaint = true, .title_progress = true});
    }
    quorin::staged_chained_progress_reporter staged(job_.colorize_only ? 1 : 2, busy ? busy->reporter() : nullptr);
    quorin::progress_reporter* progress = busy ? &staged : nullptr;
    const double started = quorin::seconds_now();
    prepare_workers();

    doc& document = job_.shown->document();
    session_ = std::make_unique<shader_session>(settings_.shaders, true);
    shaders_ = session_.get();
    struct session_end {
        raytracer& tracer;
        ~session_end() {
            tracer.shaders_ = nullptr;
            tracer.session_.reset();
            tracer.shader_worker_ = nullptr;
        }
    } const ending{*this};
    rendermask_usage color_masks[2] = {{settings_.masks[2], document.selection},
                                       {settings_.masks[3], document.selection}};
    for (auto& mask : color_masks) mask.begin();
    const quorin::normal_method_scope normals(document.hf, settings_.normal_method, settings_.smooth_normals);
    keep_normals(document.hf);

    if (!job_.colorize_only) {
        scene_->prepare_march();
        hit_pass(progress);
        staged.next_stage();
    }

    masks_[2] = &color_masks[0];
    masks_[3] = &color_masks[1];
    try {
        // From the hitmap, without supersampling or shaders, a pixel traces nothing.
        row_bands bands(job_.height, job_.hitmap && settings_.samples_per_side == 1 && threads_allowed());
        std::vector<std::uint8_t> rows;
        const std::size_t stride = static_cast<std::size_t>(job_.width) * 3;
        for (int top = 0; top < job_.height;) {
            const double started = quorin::seconds_now();
            const int bottom = bands.bottom(top);
            if (job_.picture) {
                color_rows(top, bottom, job_.picture->picture_row(top), job_.picture->stride());
            } else {
                if (job_.display) job_.display->mark_row(bottom);
                rows.resize(std::max(rows.size(), stride * static_cast<std::size_t>(bottom - top + 1)));
                color_rows(top, bottom, rows.data(), stride);
                if (job_.display) job_.display->show_rows(top, bottom - top + 1, rows.data(), stride);
            }
            quorin::report_progress(progress, static_cast<float>(bottom + 1) / job_.height);
            bands.done(bottom - top + 1, quorin::seconds_now() - started);
            top = bottom + 1;
        }
    } catch (...) {
        masks_[2] = masks_[3] = nullptr;
        throw;
    }
    masks_[2] = masks_[3] = nullptr;

    if (busy) busy->end();
    const int seconds = static_cast<int>(quorin::seconds_now() - started + 0.5);
    quorin::command_log().write_message("Raytraced scene in %d minutes, %d seconds\n", seconds / 60, seconds % 60);
}

}  // namespace mesaform
