// The raytracer's own small scene, built from a view for each rendering: the background that every ray reaches, a sky
// when a colorizer is attached to it, the heightfield, and the water when the scene pane shows it.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/geometry/matrix.h"
#include "foundation/geometry/ray.h"
#include "heightfield/surface/normals.h"
#include "heightfield/surface/sampling.h"
#include "render/raytracer/hf_march.h"
#include "render/raytracer/shading_sample.h"
#include "views/shading/hf_shading_context.h"

namespace quorin {
class heightfield;
class texdrape;
}  // namespace quorin

namespace mesaform {

class view;
struct raytracer_settings;

// Where a ray meets an object.
struct object_hit {
    float distance = 0;
    quorin::FVector position;
    quorin::FVector normal;
};

// The light as a square of points facing the shaded point, for soft shadows.
struct area_light {
    static constexpr int max_grid = 10;

    int grid = 1;  // points a side
    float size = 0;
    quorin::FVector position;
    quorin::FVector color;
    bool inside_extent = false;  // above the heightfield's area

    // Recomputed only when the direction to the light turns noticeably.
    void aim_at(const quorin::FVector& point);
    int point_count() const { return grid * grid; }
    const quorin::FVector& point(int index) const { return points_[static_cast<std::size_t>(index)]; }

private:
    std::array<quorin::FVector, max_grid * max_grid> points_{};
    quorin::FVector cached_direction_;
    bool cache_valid_ = false;
};

// What a worker thread keeps for the heightfield's normals.
struct scene_scratch {
    quorin::corner_normal_cache normals;
};

class raytracer_scene {
public:
    struct camera_axes {
        quorin::FVector position;
        quorin::FVector right;  // for aspect 1
        quorin::FVector up;
        quorin::FVector forward;
    };

    // The settings must have been checked. `sky_colored` says whether a colorizer is attached to the sky.
    raytracer_scene(view& shown, const raytracer_settings& settings, const camera_axes& camera, int image_width,
                    int image_height, const quorin::FVector& light_color, bool sky_colored);
    raytracer_scene(const raytracer_scene&) = delete;
    raytracer_scene& operator=(const raytracer_scene&) = delete;

    bool has(object_kind kind) const {
        switch (kind) {
            case object_kind::background: return true;
            case object_kind::sky: return sphere_ || plane_;
            case object_kind::heightfield: return true;
            case object_kind::water: return water_;
        }
        return false;
    }
    // Null for objects that shaders may not see masks for.
    bool masked(object_kind kind) const {
        return kind == object_kind::water || (kind == object_kind::heightfield && hf_masked_);
    }

    std::optional<object_hit> intersect(object_kind kind, const quorin::fray& ray, scene_scratch& scratch) const;
    // Makes what the heightfield's rays need now, on all cores, for a pass that traces.
    void prepare_march() const { march(); }

    // The object's own colour at the sample's hit, with its coverage.
    void own_color(shading_sample& sample) const;
    void light_vector(shading_sample& sample) const;
    void surface_coordinates(shading_sample& sample) const;
    void texture_coordinates(shading_sample& sample) const;

    // Where a shadow probe from a hit on the heightfield starts: the point at the same x and z, raised where rounding
    // has left it under the surface to the nearest float on or above the triangle that it lies on. With it, that
    // triangle's upward normal, except off the grid.
    struct surface_start {
        quorin::FVector position;
        std::optional<quorin::FVector> face_normal;
    };
    surface_start onto_surface(const quorin::FVector& point) const;

    area_light& light() { return light_; }
    const quorin::FVector& light_position() const { return light_.position; }

private:
    struct sphere {
        float radius = 0;
        quorin::FVector centre;
    };
    struct plane {
        quorin::FVector normal;
        float distance = 0;
        float scale = 0;
        float offset = 0;
        quorin::CFMatrix rotation;
    };

    std::optional<object_hit> intersect_box(const quorin::fbox& box, const quorin::fray& ray, ray_span& span) const;
    std::optional<object_hit> intersect_heightfield(const quorin::fray& ray, scene_scratch& scratch) const;
    quorin::FVector to_grid(const quorin::FVector& point) const;

    view& view_;
    const quorin::heightfield& hf_;
    camera_axes camera_;
    int image_width_;
    int image_height_;
    quorin::_RGBcolor background_;
    quorin::_RGBcolor water_color_;

    quorin::fbox hf_box_;
    float half_width_;
    float half_breadth_;
    // Made when the first ray needs them: Colorize traces none, unless it supersamples or casts shadows.
    const hf_march& march() const;
    mutable std::once_flag march_made_;
    mutable std::atomic<const hf_march*> made_march_{nullptr};  // once made, read without the once flag's cost
    mutable std::unique_ptr<elevation_pyramid> pyramid_;
    mutable std::unique_ptr<hf_march> march_;
    float march_lowest_ = 0;
    hf_shading_context shading_;
    bool lit_ = false;  // the heightfield's own colour is shaded by the light
    bool hf_masked_ = false;

    bool water_ = false;
    quorin::fbox water_box_;
    const quorin::texdrape* water_texture_ = nullptr;  // when the water is textured

    std::optional<sphere> sphere_;
    std::optional<plane> plane_;

    area_light light_;
};

}  // namespace mesaform
