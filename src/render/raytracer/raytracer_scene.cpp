/*
 * Turns a view into a few geometric objects and answers, for each, where a ray meets it and which
 * colour, light direction and coordinates belong to a sample there. The constructor fixes the
 * boxes, sky shape, light and shading context; the const methods then read them, and only the
 * heightfield march is built later. Scene space is centred on the heightfield with rows running
 * towards -z, while the march and texture lookups count columns and rows, so points and normals
 * are converted between the two.
 */
#include "render/raytracer/raytracer_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/doc.h"
#include "foundation/numbers/angles.h"
#include "heightfield/heightfield.h"
#include "settings/rendering/raytracer_settings.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::FVector;

// Hits closer than this along a ray are dropped or moved out to it. The sky tests also use it as
// the least discriminant and the least slant they accept.
constexpr float nearest_hit = 0.0001f;
constexpr float background_distance = 1e6f;

FVector as_vector(const quorin::_RGBcolor& color) {
    return {color.r, color.g, color.b};
}

}  // namespace

// ---- The area light ----

void area_light::aim_at(const FVector& point) {
    // The cache compares directions only: a dot product of 0.9 lets the direction turn by about 26
    // degrees before the points are laid out again. Moving the light or changing its grid or size
    // does not by itself refresh them.
    const FVector direction = (point - position).normalized_or_up();
    if (cache_valid_ && dot(direction, cached_direction_) >= 0.9f) return;
    cached_direction_ = direction;
    cache_valid_ = true;
    // A single point sits at the light's centre. It is handled apart because the spacing below
    // divides by grid - 1.
    if (grid == 1) {
        points_[0] = position;
        return;
    }
    const FVector c = -direction;
    // The helper must not be parallel to c, or the cross product would vanish and leave no usable
    // axis. Within 0.01 of straight up or down, z takes the place of y.
    const FVector helper = std::fabs(std::fabs(c.y) - 1) >= 0.01f ? FVector::unit_y() : FVector::unit_z();
    const FVector a = cross(helper, c).normalized() * size;
    const FVector b = cross(a, c).normalized() * size;
    for (int i = 0; i < grid; ++i) {
        for (int j = 0; j < grid; ++j) {
            // The offsets run from -0.5 to 0.5, so the square has sides of length size, centred on
            // the light. With grid 3 they are -0.5, 0 and 0.5. The grid may not exceed max_grid,
            // which sizes the array.
            const float along_a = static_cast<float>(i) / static_cast<float>(grid - 1) - 0.5f;
            const float along_b = static_cast<float>(j) / static_cast<float>(grid - 1) - 0.5f;
            points_[static_cast<std::size_t>(i * grid + j)] = position + a * along_a + b * along_b;
        }
    }
}

// ---- Building ----

raytracer_scene::raytracer_scene(view& shown, const raytracer_settings& settings, const camera_axes& camera,
                                 int image_width, int image_height, const FVector& light_color, bool sky_colored)
    : view_(shown),
      hf_(shown.document().hf),
      camera_(camera),
      image_width_(image_width),
      image_height_(image_height),
      shading_(shown) {
    const scene_pane& pane = shown.scene();
    const doc& document = shown.document();
    const view_aspects& style = pane.aspects;
    background_ = style.objects.background.sky;
    water_color_ = style.objects.water.c;

    const int w = hf_.width();
    const int b = hf_.breadth();
    // Posts lie one unit apart, so the extent is one less than their count: 5 posts span -2 to 2.
    half_width_ = static_cast<float>(w - 1) / 2;
    half_breadth_ = static_cast<float>(b - 1) / 2;
    const float water_level = document.water_level();
    water_ = pane.water_do();
    float lowest = hf_.current_min();
    const float highest = hf_.current_max();
    // Ground under the water is cut off by raising the box's floor. For heights 0 to 100, water at
    // 30 gives a floor of 30; water at 150 is held to 100, so that the floor never passes the top.
    if (water_ && style.objects.hf.wcull) lowest = std::max(lowest, std::min(water_level, highest));
    hf_box_ = {{-half_width_, lowest, -half_breadth_}, {half_width_, highest, half_breadth_}};
    march_lowest_ = lowest;

    // The raytracer lights the colour itself, from scene positions, so the context gives only bands and texture.
    shading_.use_texture = pane.hf_do_tx() && shown.hf_vis.texture.image();
    shading_.texture_opacity = pane.effective_tx_opacity();
    // The setting's number is carried over unchanged, so its values must stay in step with those
    // of lookup_filter.
    shading_.lookup_mode = static_cast<quorin::lookup_filter>(settings.interpolation);
    shading_.lighting_quality = lighting_level::none;
    shading_.show_mask = false;
    shading_.shadows = false;
    shading_.light_position = pane.light_position();
    if (water_ && pane.water_do_tx() && shown.water_vis.texture.image()) {
        shading_.use_water_texture = true;
        water_texture_ = &shown.water_vis.texture;
    }
    shading_.begin();
    lit_ = pane.lighting() != lighting_level::none;
    hf_masked_ = document.selection.has_selection();

    // The box has no height, so a ray crossing it enters and leaves at the same distance.
    water_box_ = {{-half_width_, water_level, -half_breadth_}, {half_width_, water_level, half_breadth_}};

    if (sky_colored && settings.sky == sky_shape::sphere) {
        // The configured position is the top of the sphere, not its centre: height 1000 with
        // radius 5000 puts the centre at y = -4000.
        sphere_ =
            sphere{settings.sky_radius,
                   {settings.sky_position.x, settings.sky_position.y - settings.sky_radius, settings.sky_position.z}};
    } else if (sky_colored && settings.sky == sky_shape::plane) {
        // The angle blends the normal from -up at 0 degrees to -forward at 90; at 60 degrees k is
        // 0.5, halfway between the two before normalizing.
        const float k = 1 - std::cos(quorin::to_radians(settings.sky_angle));
        plane p;
        p.normal = -(camera.up + (camera.forward - camera.up) * k).normalized();
        p.distance = settings.sky_position.y;
        // One texture tile is 1 / scale units wide, and the offset is half of that. At 100 percent
        // the scale is 0.1 and the offset 5, so -5 to 5 maps to 0 to 1.
        p.scale = 10 / settings.sky_texture_percent;
        p.offset = 1 / p.scale / 2;
        p.rotation.set_axis_rotation(camera.right.normalized(), p.normal.angle_to(camera.forward, true));
        plane_ = p;
    }

    light_.grid = settings.area_light_grid;
    light_.size = settings.area_light_size;
    light_.position = pane.light_position();
    light_.color = light_color;
    light_.inside_extent = std::fabs(light_.position.x) <= static_cast<float>(w) / 2 &&
                           std::fabs(light_.position.z) <= static_cast<float>(b) / 2;
}

// Callable from several threads at once. The acquire load pairs with the release store below, so a
// thread that sees the pointer also sees the finished march. If building throws, the once flag
// stays unset and the next call tries again.
const hf_march& raytracer_scene::march() const {
    if (const hf_march* made = made_march_.load(std::memory_order_acquire)) return *made;
    std::call_once(march_made_, [this] {
        if (hf_.width() > hf_march::plain_march_side || hf_.breadth() > hf_march::plain_march_side) {
            pyramid_ = std::make_unique<elevation_pyramid>(hf_);
        }
        // The pyramid pointer is null for a grid no larger than plain_march_side on both axes. The
        // height limits are those of hf_box_.
        march_ = std::make_unique<hf_march>(hf_, pyramid_.get(), march_lowest_, hf_box_.max.y);
        made_march_.store(march_.get(), std::memory_order_release);
    });
    return *march_;
}

// Shifts the origin to the first post and flips z. On a 5 by 5 grid, scene (-2, y, 2) becomes
// column 0, row 0.
FVector raytracer_scene::to_grid(const FVector& point) const {
    return {point.x + half_width_, point.y, half_breadth_ - point.z};
}

// ---- Intersections ----

std::optional<object_hit> raytracer_scene::intersect_box(const quorin::fbox& box, const quorin::fray& ray,
                                                         ray_span& span) const {
    const auto interval = box.intersect_ray(ray);
    if (!interval) return std::nullopt;
    span = {interval->t_near, interval->t_far};
    // A ray that starts in the box has its entry behind it, so the span is cut to begin at
    // nearest_hit and near_is_least records that. A box wholly behind the ray is a miss.
    if (span.t_near < nearest_hit) {
        if (span.t_far < nearest_hit) return std::nullopt;
        span.t_near = nearest_hit;
        span.near_is_least = true;
    }
    // Only the distance is filled in; callers work out the position and normal themselves.
    return object_hit{static_cast<float>(span.t_near), {}, {}};
}

std::optional<object_hit> raytracer_scene::intersect(object_kind kind, const quorin::fray& ray,
                                                     scene_scratch& scratch) const {
    switch (kind) {
        case object_kind::background: return object_hit{background_distance, {}, {}};

        case object_kind::sky:
            if (sphere_) {
                // Solves the sphere equation for a ray direction of unit length; any other length
                // would give wrong distances. The negated comparison also rejects NaN.
                const FVector d = sphere_->centre - ray.origin;
                const float b = dot(d, ray.direction);
                const float disc = sphere_->radius * sphere_->radius - dot(d, d) + b * b;
                if (!(disc >= nearest_hit)) return std::nullopt;
                float t = b - std::sqrt(disc);
                // From inside the sphere the near root lies behind the ray, so the far one is
                // taken: at the centre of a sphere of radius 10 the roots are -10 and 10.
                if (t < nearest_hit) t = b + std::sqrt(disc);
                const FVector hit = ray.point_at(t);
                return object_hit{t, hit, (hit - sphere_->centre).normalized_or_up()};
            }
            if (plane_) {
                const float a = dot(plane_->normal, ray.direction);
                if (!(std::fabs(a) >= nearest_hit)) return std::nullopt;
                // The plane is placed relative to the camera, not the scene's origin: its points
                // satisfy dot(normal, p - camera) = -distance. With the normal at -up, it lies
                // that distance above the camera.
                const float c = dot(plane_->normal, ray.origin - camera_.position);
                const float t = -(c + plane_->distance) / a;
                if (!(t >= 1e-6f && t <= background_distance)) return std::nullopt;
                return object_hit{t, ray.point_at(t), plane_->normal};
            }
            return std::nullopt;

        case object_kind::heightfield: return intersect_heightfield(ray, scratch);

        case object_kind::water: {
            ray_span span;
            auto hit = intersect_box(water_box_, ray, span);
            if (!hit) return std::nullopt;
            hit->position = ray.point_at(hit->distance);
            hit->normal = FVector::unit_y();
            return hit;
        }
    }
    return std::nullopt;
}

// Clips the ray to the box, then marches it in grid coordinates. The change of space only shifts
// and mirrors, so a distance found on the grid holds for the scene ray too.
std::optional<object_hit> raytracer_scene::intersect_heightfield(const quorin::fray& ray,
                                                                 scene_scratch& scratch) const {
    ray_span span;
    if (!intersect_box(hf_box_, ray, span)) return std::nullopt;
    const grid_ray grid{{static_cast<double>(ray.origin.x) + half_width_, ray.origin.y,
                         half_breadth_ - static_cast<double>(ray.origin.z)},
                        {ray.direction.x, ray.direction.y, -static_cast<double>(ray.direction.z)}};
    quorin::DVector entry = grid.point_at(span.t_near);
    const double last_column = hf_.width() - 1;
    const double last_row = hf_.breadth() - 1;
    // An entry on the last post is pulled back into the last cell: with 5 columns, x = 4 becomes
    // 3.999, which lies in cell 3.
    if (entry.x >= last_column) entry.x = last_column - 0.001;
    if (entry.z >= last_row) entry.z = last_row - 0.001;

    const auto hit = march().march(grid, span, entry);
    if (!hit) return std::nullopt;
    FVector normal = interpolated_normal(hf_, hit->at.x, hit->at.y, 1, scratch.normals);
    // The normal was computed with rows increasing along z, so it is mirrored back into the scene.
    normal.z = -normal.z;
    const auto t = static_cast<float>(hit->t);
    return object_hit{t, ray.point_at(t), normal};
}

raytracer_scene::surface_start raytracer_scene::onto_surface(const FVector& point) const {
    const auto plane =
        surface_under(hf_, static_cast<double>(point.x) + half_width_, half_breadth_ - static_cast<double>(point.z));
    if (!plane) return {point, std::nullopt};
    // Rows run towards -z.
    const FVector normal{static_cast<float>(plane->normal.x), 1, static_cast<float>(-plane->normal.z)};
    if (!(point.y < plane->elevation)) return {point, normal};
    auto raised = static_cast<float>(plane->elevation);
    // Converting to float can round below the surface again. An elevation of 16777217 becomes
    // 16777216, and the step up gives 16777218.
    if (raised < plane->elevation) raised = std::nextafter(raised, std::numeric_limits<float>::infinity());
    return {{point.x, raised, point.z}, normal};
}

// ---- Colours ----

void raytracer_scene::own_color(shading_sample& sample) const {
    sample.coverage = 1;
    switch (sample.kind) {
        case object_kind::background:
        case object_kind::sky: sample.color = as_vector(background_); return;

        case object_kind::heightfield: {
            // The texture is looked up on the grid, the light from the scene.
            FVector color = as_vector(shading_.shade_point(to_grid(sample.position)));
            if (lit_) {
                const FVector to_light = (light_.position - sample.position).normalized_or_up();
                // Light falls off over the whole half turn: full when facing the light, half when
                // edge-on, and black only when facing directly away. The clamp keeps the factor
                // between 0 and 1.
                color *= (1 + std::clamp(dot(sample.normal, to_light), -1.0f, 1.0f)) / 2;
            }
            sample.color = color;
            return;
        }

        case object_kind::water:
            if (water_texture_) {
                const FVector at = to_grid(sample.position);
                // Where the texture yields no texel, the plain water colour below applies with
                // full coverage.
                if (const auto texel = water_texture_->sample(at.x, at.z)) {
                    sample.color = as_vector(texel->color);
                    sample.coverage = texel->alpha;
                    return;
                }
            }
            sample.color = as_vector(water_color_);
            return;
    }
}

// Uses the sample's own light position rather than the scene's, so the caller chooses the point
// that lights it. A sample exactly at the light keeps a zero vector instead of dividing by zero.
void raytracer_scene::light_vector(shading_sample& sample) const {
    if (sample.kind == object_kind::background) {
        sample.light_direction = camera_.forward;
        return;
    }
    const FVector to_light = sample.light_position - sample.position;
    const float length = to_light.length();
    sample.light_direction = length > 0 ? to_light / length : to_light;
}

void raytracer_scene::surface_coordinates(shading_sample& sample) const {
    const FVector& p = sample.position;
    switch (sample.kind) {
        case object_kind::background:
            // Pixel rows are flipped: in an 800 by 600 image, pixel (200, 150) gives (0.25, 0.75).
            sample.surface_uv = {sample.pixel.x / static_cast<float>(image_width_),
                                 1 - sample.pixel.y / static_cast<float>(image_height_)};
            return;
        case object_kind::sky:
            if (sphere_) {
                const FVector n = (p - sphere_->centre).normalized_or_up();
                const float pi = quorin::pi;
                // The poles lie on the z axis. A normal of (1, 0, 0) gives (0.5, 0.5).
                sample.surface_uv = {1 - (std::atan2(n.y, n.x) + pi) / (2 * pi), std::asin(n.z) / pi + 0.5f};
            } else if (plane_) {
                const FVector turned = plane_->rotation.transform(p - plane_->normal * plane_->distance);
                float u = (turned.x + plane_->offset) * plane_->scale;
                float v = (turned.y + plane_->offset) * plane_->scale;
                quorin::wrap_uv(u, v);
                sample.surface_uv = {u, v};
            }
            return;
        case object_kind::heightfield:
        case object_kind::water:
            // A grid one post wide or deep has no extent on that axis: its middle.
            sample.surface_uv = {half_width_ > 0 ? p.x / (2 * half_width_) + 0.5f : 0.5f,
                                 half_breadth_ > 0 ? p.z / (2 * half_breadth_) + 0.5f : 0.5f};
            return;
    }
}

void raytracer_scene::texture_coordinates(shading_sample& sample) const {
    // surface_coordinates writes its result into the sample, so the old surface_uv is kept and put
    // back; only texture_uv changes for the caller.
    const shading_sample original = sample;
    surface_coordinates(sample);
    const quorin::FPoint uv = sample.surface_uv;
    sample.surface_uv = original.surface_uv;
    switch (sample.kind) {
        case object_kind::background:
            sample.texture_uv = {sample.pixel.x / static_cast<float>(image_width_),
                                 sample.pixel.y / static_cast<float>(image_height_)};
            return;
        case object_kind::heightfield: sample.texture_uv = view_.hf_vis.texture.transform_uv(uv); return;
        case object_kind::sky:
        case object_kind::water: sample.texture_uv = {uv.x, 1 - uv.y}; return;
    }
}

}  // namespace mesaform
