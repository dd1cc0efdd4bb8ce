#include "scene/base_shapes/curved_maps.h"

#include <algorithm>
#include <cmath>

#include "georef/coordsys/dem_coordsys.h"

namespace quorin {
namespace {

constexpr double earth_circumference_metres = 40041455;

// How far along the surface a cone looks to find its normal.
constexpr double probe = 0.01;

double step_over(int posts) {
    return posts > 1 ? 1.0 / (posts - 1) : 0;
}

}  // namespace

std::string_view curved_hf_uv_map::validate() const {
    return arc >= 0 && arc <= two_pi ? "" : "Arc must be between 0 and 360 degrees";
}

void curved_hf_uv_map::set_size(int width, int breadth, const heightfield_coordsys* coordsys) {
    hf_uv_map::set_size(width, breadth, coordsys);
    column_step_ = step_over(width);
    row_step_ = step_over(breadth);
}

curved_hf_uv_map::bearing::bearing(double radians) : cos(std::cos(radians)), sin(std::sin(radians)) {}

DVector curved_hf_uv_map::displaced(const DVector& point, double distance, const DVector& direction) {
    const double length = direction.length();
    return length > 0 ? point + direction * (distance / length) : point;
}

DVector curved_hf_uv_map::map(double u, double e, double v) const {
    return wrap(std::min(u * column_step_, 1.0), e, std::min(v * row_step_, 1.0));
}

// Sphere

std::vector<hf_uv_map::parameter> sphere_hf_uv_map::parameters() {
    return {{"rx", "X radius:", &radius.x},
            {"ry", "Y radius:", &radius.y},
            {"rz", "Z radius:", &radius.z},
            arc_parameter()};
}

DVector sphere_hf_uv_map::above_sphere(double longitude, double colatitude, double e) const {
    const bearing polar(colatitude);
    const DVector point = bearing(longitude).about_y(radius.x * polar.sin, radius.y * polar.cos, radius.z * polar.sin);
    return displaced(point, e, point);
}

DVector sphere_hf_uv_map::wrap(double s, double e, double t) const {
    return above_sphere(s * arc, t * pi, e);
}

// Sphere section

bool sphere_section_hf_uv_map::is_small_section() const {
    return arc <= half_pi && std::abs(south_colatitude - north_colatitude) <= half_pi;
}

std::string_view sphere_section_hf_uv_map::validate() const {
    if (const std::string_view problem = curved_hf_uv_map::validate(); !problem.empty()) return problem;
    if (!(north_colatitude >= 0)) return "Northern latitude must be between southern latitude and 90 degrees";
    if (!(south_colatitude <= pi && south_colatitude > north_colatitude)) {
        return "Southern latitude must be between -90 degrees and northern latitude";
    }
    return {};
}

void sphere_section_hf_uv_map::set_size(int width, int breadth, const heightfield_coordsys* coordsys) {
    curved_hf_uv_map::set_size(width, breadth, coordsys);
    if (use_coordsys && coordsys) fit_to_earth(*coordsys);
    middle_ = bearing((double{south_colatitude} + north_colatitude) / 2);
}

// On an Earth of the size at which neighbouring posts are one unit apart.
void sphere_section_hf_uv_map::fit_to_earth(const heightfield_coordsys& coordsys) {
    const auto* dem = dynamic_cast<const dem_coordsys*>(&coordsys);
    if (!dem || !dem->is_valid()) return;

    const lon_lat first = dem->pixel_to_geographic(DPoint{0, 0});
    const lon_lat last = dem->pixel_to_geographic(DPoint{width() - 1.0, breadth() - 1.0});
    const auto posts = static_cast<float>(earth_circumference_metres / pi / 2 / dem->mean_metres_per_pixel());
    if (!std::isnormal(posts)) return;

    arc = static_cast<float>(to_radians(last.lon - first.lon));
    south_colatitude = static_cast<float>(to_radians(90 - last.lat));
    north_colatitude = static_cast<float>(to_radians(90 - first.lat));
    radius = {posts, posts, posts};
}

void sphere_section_hf_uv_map::archive(const archiver& ar) {
    hf_uv_map::archive(ar);
    // The names are the wrong way round, and view files have them so.
    ar.exchange("latN", south_colatitude);
    ar.exchange("latS", north_colatitude);
}

DVector sphere_section_hf_uv_map::wrap(double s, double e, double t) const {
    const double colatitude = std::lerp(double{north_colatitude}, double{south_colatitude}, t);
    if (!is_small_section()) return above_sphere(s * arc, colatitude, e);

    const DVector point = above_sphere(half_pi + (s - 0.5) * arc, colatitude, e);
    return {point.x, point.z * middle_.sin + point.y * middle_.cos - radius.x,
            point.z * middle_.cos - point.y * middle_.sin};
}

// Cylinders

std::vector<hf_uv_map::parameter> cylinder_hf_uv_map::parameters() {
    return {
        {"rx", "X radius:", &x_radius}, {"sy", "Y size:", &height}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector cylinder_hf_uv_map::wrap(double s, double e, double t) const {
    const DVector point = bearing(s * arc).about_y(x_radius, (0.5 - t) * height, z_radius);
    return displaced(point, e, {point.x, 0, point.z});
}

std::vector<hf_uv_map::parameter> horz_cylinder_hf_uv_map::parameters() {
    return {
        {"sx", "X size:", &length}, {"ry", "Y radius:", &y_radius}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector horz_cylinder_hf_uv_map::wrap(double s, double e, double t) const {
    const DVector point = bearing(t * arc).about_x((s - 0.5) * length, y_radius, z_radius);
    return displaced(point, e, {0, point.y, point.z});
}

// Cones

DVector cone_hf_uv_map::wrap(double s, double e, double t) const {
    const auto surface = [this](const bearing& around, double down) {
        return around.about_y(x_radius * down, (0.5 - down) * height, z_radius * down);
    };
    const bearing here(s * arc);
    const DVector point = surface(here, t);
    const DVector below = surface(here, t + probe) - point;
    const DVector diagonal = surface(bearing((s + probe) * arc), t + probe) - point;
    return displaced(point, e, cross(below, diagonal));
}

std::vector<hf_uv_map::parameter> horz_cone_hf_uv_map::parameters() {
    return {
        {"sx", "X size:  ", &length}, {"ry", "Y radius:", &y_radius}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector horz_cone_hf_uv_map::wrap(double s, double e, double t) const {
    const auto surface = [this](const bearing& around, double along) {
        return around.about_x((along - 0.5) * length, y_radius * (1 - along), z_radius * (1 - along));
    };
    const bearing here(t * arc);
    const DVector point = surface(here, s);
    const DVector behind = surface(here, s - probe) - point;
    const DVector diagonal = surface(bearing((t + probe) * arc), s - probe) - point;
    return displaced(point, e, cross(behind, diagonal));
}

// Disc

std::vector<hf_uv_map::parameter> disc_hf_uv_map::parameters() {
    return {
        {"rx", "X radius:", &x_radius}, {"sy", "Y scale:", &y_scale}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector disc_hf_uv_map::wrap(double s, double e, double t) const {
    return bearing(s * arc).about_y(x_radius * t, e * y_scale, z_radius * t);
}

}  // namespace quorin
