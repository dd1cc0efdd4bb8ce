// The raytracer: one ray for each pixel from the view's camera against its own small scene. The hit pass keeps what
// each ray met in a hitmap; the colour pass shades every pixel from that, maps the colour into bytes and hands the rows
// on. Colorize runs the colour pass alone.
//
// Rows are spread over the cores in bands, unless a shader is attached: the plug-in host serves one thread. Either
// way a pixel's bytes depend on nothing but its place.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/geometry/ray.h"
#include "foundation/geometry/vector.h"
#include "render/raytracer/raytracer_scene.h"
#include "render/raytracer/render_masks.h"
#include "render/raytracer/shader_calls.h"
#include "render/raytracer/shading_sample.h"
#include "settings/rendering/raytracer_settings.h"
#include "views/scene/scene_pane.h"

namespace quorin {
class dib;
class heightfield;
class progress_reporter;
}  // namespace quorin

namespace mesaform {

class view;

struct raytrace_job {
    view* shown = nullptr;  // gives the document, the camera, the scene pane's style and its light
    raytracer_settings* settings = nullptr;
    int width = 0;
    int height = 0;

    quorin::dib* picture = nullptr;                   // 24 bits, of the job's size; or
    scene_pane::rendered_picture* display = nullptr;  // where the rows go instead; or neither, to render to disk
    raytracer_hitmap* hitmap = nullptr;               // none for disk rendering

    bool calibrate = false;  // to the scene pane's OpenGL picture
    bool show_progress = false;
    bool colorize_only = false;
    quorin::FVector light_color{1, 1, 1};
    std::optional<quorin::FVector> tint;  // else white
};

// For Raytrace and Colorize: the scene pane's size, hitmap and picture; the rest is filled in.
raytrace_job scene_pane_job(view& shown, scene_pane::rendered_picture& display);

// Colours from 0 to 1 into bytes, through the tone map and the gamma.
struct color_mapping {
    float low = 0;
    float high = 1;
    float inverse_gamma = 1;

    explicit color_mapping(const raytracer_settings& settings);

    // Clamped to [0, 1]; NaN gives 0.
    quorin::FVector map(const quorin::FVector& color) const {
        if (inverse_gamma == 1) return {unit(color.x), unit(color.y), unit(color.z)};
        return {std::pow(unit(color.x), inverse_gamma), std::pow(unit(color.y), inverse_gamma),
                std::pow(unit(color.z), inverse_gamma)};
    }
    void to_bgr(const quorin::FVector& color, std::uint8_t* pixel) const {
        const quorin::FVector mapped = map(color);
        pixel[0] = byte_of(mapped.z);
        pixel[1] = byte_of(mapped.y);
        pixel[2] = byte_of(mapped.x);
    }

private:
    // NaN gives 0, and infinities the nearest end.
    static float clamped(float value) { return value >= 0 ? std::min(value, 1.0f) : 0.0f; }
    // Divided, not multiplied by the inverse, which would round some colours to the next byte. The whole range
    // leaves every colour as it is, without the division.
    float unit(float c) const { return whole_range_ ? clamped(c) : clamped((c - low) / span_); }

    float span_ = 1;           // from low to high
    bool whole_range_ = true;  // from 0 to 1
    // From 0.5 to 255.5 the conversion truncates as std::trunc would, in one instruction.
    static std::uint8_t byte_of(float c) {
        return static_cast<std::uint8_t>(static_cast<int>(clamped(c) * 255 + 0.5f));
    }
};

// A sub-sample of supersampling.
struct subsample_record {
    quorin::FVector color;
    float coverage = 0;
    object_kind kind = object_kind::background;
};

// A pixel of the hit pass, before it goes into the hitmap.
struct traced_cell {
    float distance = 0;
    quorin::FVector position;
    quorin::FVector normal;
    object_kind kind = object_kind::background;
};

// What one thread needs while it renders rows. Rows are worked on in order, and the first row of each run traces the
// edge that the row above would have handed down.
struct ray_worker {
    scene_scratch scratch;
    std::vector<subsample_record> row_edges;  // the last interior row of the pixels above
    std::array<subsample_record, 8> left_edge{};
    std::array<subsample_record, 64> interior{};
    std::vector<traced_cell> cells;  // one row of the hit pass
    int last_row = -2;               // that this worker finished
};

class raytracer {
public:
    // Sets up the camera and builds the scene. The job must outlive the raytracer.
    explicit raytracer(const raytrace_job& job);
    virtual ~raytracer();
    raytracer(const raytracer&) = delete;
    raytracer& operator=(const raytracer&) = delete;

    // Both passes, or the colour pass alone.
    virtual void raytrace();

    // Through an image point in pixels (column, row); whole numbers are pixel corners.
    quorin::fray pixel_ray(double x, double y) const;
    float field_of_view() const { return fov_; }  // in degrees, after the calibration

    // The perspective camera that pixel_ray spans: the ray of image point (x, y) leaves `location` along
    // direction + (x / width - 0.5) right - (y / height - 0.5) up, for another renderer to see what this one sees.
    struct camera_vectors {
        quorin::FVector location;
        quorin::FVector direction;
        quorin::FVector right;
        quorin::FVector up;
    };
    camera_vectors perspective_camera() const { return {camera_, plane_centre_, right_, up_}; }

    void trace(shading_sample& sample, ray_worker& worker);
    void apply_bumpmapper(shading_sample& sample, ray_worker& worker);
    void shade(shading_sample& sample, ray_worker& worker);

    // For shaders that trace samples of their own. 0, or 10 for a ray without direction, or 12 with no raytracer.
    static int trace_sample(shading_sample& sample);

protected:
    // Renders rows into 24-bit rows `stride` bytes apart, all in order or over the cores. With a hitmap the rows are
    // shaded from it, else traced pixel by pixel. Rows outside [first_shaded, last_shaded] are black.
    void color_rows(int first, int last, std::uint8_t* pixels, std::size_t stride);
    void color_row(int y, ray_worker& worker, std::uint8_t* pixels);

    // Also for disk rendering, which takes colours before they are mapped.
    quorin::FVector pixel_color(int x, int y, ray_worker& worker);

    // Runs `work` for rows first to last, each strip of them in order on a worker of its own.
    void for_rows(int first, int last, const std::function<void(int y, ray_worker& worker)>& work);

    // Workers for the rows, and the depth limit, before the passes.
    void prepare_workers();
    void keep_normals(quorin::heightfield& grid) const;
    const shading_sample& fresh_sample() const { return blank_; }
    bool threads_allowed() const { return !shaders_ || !shaders_->any(); }

    const raytrace_job& job_;
    raytracer_settings& settings_;
    color_mapping mapping_;
    std::unique_ptr<raytracer_scene> scene_;
    std::unique_ptr<shader_session> session_;      // with the colorizers, for the whole rendering
    std::unique_ptr<shader_session> hit_session_;  // the bumpmappers again, for the hit pass
    shader_session* shaders_ = nullptr;            // the one that calls go to
    rendermask_usage* masks_[4] = {};              // while a pass has them prepared
    std::vector<std::unique_ptr<ray_worker>> workers_;
    ray_worker* shader_worker_ = nullptr;  // serves the shaders' own traces

private:
    void hit_pass(quorin::progress_reporter* progress);
    void hit_row(int y, ray_worker& worker);
    void set_view_plane(float fov);
    void calibrate_field_of_view();
    void supersample(shading_sample& sample, ray_worker& worker, int s);
    shading_sample blank_sample() const;
    // pixel_ray at the corner of pixel (x, y), with the part of the view plane that its row gives.
    quorin::FVector row_offset(int y) const;
    quorin::fray corner_ray(int x, const quorin::FVector& row_offset) const;
    void shadow(shading_sample& sample, ray_worker& worker);
    float mask_weight(int mask, const shading_sample& sample) const;
    void prepare_for(running_shader& shader, shading_sample& sample, bool colorizing, ray_worker& worker);

    quorin::FVector camera_;
    quorin::FVector right_;
    quorin::FVector up_;
    quorin::FVector forward_;
    quorin::FVector plane_centre_;
    quorin::FVector ortho_right_;
    quorin::FVector ortho_up_;
    shading_sample blank_;  // before a ray is traced
    // Of each column's pixel corners, what the row does not change: where the ray of the corner in the middle row
    // crosses the view plane, or in orthographic projection where it starts. A row adds its part of the up vector.
    std::vector<quorin::FVector> column_points_;
    float fov_ = 0;
    double aspect_ = 1;
    bool orthographic_ = false;

    int color_depth_ = 0;
    int bump_depth_ = 0;
    int depth_limit_ = 0;
    raytracer* previous_ = nullptr;
};

}  // namespace mesaform
