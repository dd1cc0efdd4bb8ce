#include "scene/base_shapes/curved_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "georef/coordsys/dem_coordsys.h"

namespace quorin {
namespace {

constexpr double earth_circumference_metres = 40041455;

// How far along the surface a cone looks to find its normal.
constexpr double probe = 0.01;

double step_over(int posts) {
    return posts > 1 ? 1.0 / (posts - 1) : 0;
}

// Where the line from the centre through (a, b) crosses the ellipse of radii ra and rb: at the angle
// atan2(b / rb, a / ra), and the point lies `beyond` it.
struct ellipse_crossing {
    double angle;
    double beyond;
};

std::optional<ellipse_crossing> cross_ellipse(double a, double b, double ra, double rb) {
    const double length = std::hypot(a, b);
    if (!(length > 0) || ra == 0 || rb == 0) return std::nullopt;
    return ellipse_crossing{std::atan2(b / rb, a / ra), length - length / std::hypot(a / ra, b / rb)};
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

std::optional<DVector> curved_hf_uv_map::unmap(const DVector& point) const {
    if (!(arc > 0)) return std::nullopt;
    const std::optional<DVector> wrapped = unwrap(point);
    if (!wrapped) return std::nullopt;
    const auto post = [](double fraction, double step) { return step > 0 ? fraction / step : 0.0; };
    return DVector{post(wrapped->x, column_step_), wrapped->y, post(wrapped->z, row_step_)};
}

// An angle below 0 lies that far before the arc's start, or a turn later, whichever is nearer the arc.
double curved_hf_uv_map::along_arc(double angle) const {
    constexpr double turn = 2 * std::numbers::pi;
    if (angle < 0 && angle + turn - arc < -angle) angle += turn;
    return angle / arc;
}

// The elevation enters wrap in a straight line, so its derivative is exact; the others are taken over a small step.
std::optional<DVector> curved_hf_uv_map::settle(const DVector& point, DVector guess) const {
    constexpr int most_steps = 16;
    constexpr double step = 1e-5;
    const double tolerance = 1e-6 * std::max(1.0, point.length());
    for (int i = 0; i < most_steps; ++i) {
        const DVector here = wrap(guess.x, guess.y, guess.z);
        const DVector miss = point - here;
        if (miss.length() <= tolerance) return guess;
        const DVector by_s =
            (wrap(guess.x + step, guess.y, guess.z) - wrap(guess.x - step, guess.y, guess.z)) / (2 * step);
        const DVector by_e = wrap(guess.x, guess.y + 1, guess.z) - here;
        const DVector by_t =
            (wrap(guess.x, guess.y, guess.z + step) - wrap(guess.x, guess.y, guess.z - step)) / (2 * step);
        const double determinant = dot(by_s, cross(by_e, by_t));
        if (!(std::abs(determinant) > 0)) return std::nullopt;
        guess += DVector{dot(miss, cross(by_e, by_t)), dot(by_s, cross(miss, by_t)), dot(by_s, cross(by_e, miss))} /
                 determinant;
    }
    return std::nullopt;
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

// The point lies along the line from the centre through its foot on the ellipsoid.
std::optional<DVector> sphere_hf_uv_map::beneath(const DVector& point) const {
    const double length = point.length();
    if (!(length > 0) || radius.x == 0 || radius.y == 0 || radius.z == 0) return std::nullopt;
    const double scale = std::hypot(point.x / radius.x, point.y / radius.y, point.z / radius.z);
    return DVector{std::atan2(point.z / radius.z, -point.x / radius.x), length - length / scale,
                   std::acos(std::clamp(point.y / (scale * radius.y), -1.0, 1.0))};
}

std::optional<DVector> sphere_hf_uv_map::unwrap(const DVector& point) const {
    const std::optional<DVector> below = beneath(point);
    if (!below) return std::nullopt;
    return DVector{along_arc(below->x), below->y, below->z / pi};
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

std::optional<DVector> sphere_section_hf_uv_map::unwrap(const DVector& point) const {
    const double span = double{south_colatitude} - north_colatitude;
    if (!(span != 0)) return std::nullopt;
    const auto section = [&](const DVector& on_sphere, double longitude_at_start) -> std::optional<DVector> {
        const std::optional<DVector> below = beneath(on_sphere);
        if (!below) return std::nullopt;
        return DVector{(below->x - longitude_at_start) / arc, below->y, (below->z - north_colatitude) / span};
    };
    if (!is_small_section()) {
        const std::optional<DVector> below = beneath(point);
        if (!below) return std::nullopt;
        return DVector{along_arc(below->x), below->y, (below->z - north_colatitude) / span};
    }
    // Raised and turned back.
    const double raised = point.y + radius.x;
    return section(
        {point.x, raised * middle_.cos - point.z * middle_.sin, raised * middle_.sin + point.z * middle_.cos},
        half_pi - 0.5 * arc);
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

std::optional<DVector> cylinder_hf_uv_map::unwrap(const DVector& point) const {
    const std::optional<ellipse_crossing> around = cross_ellipse(-point.x, point.z, x_radius, z_radius);
    if (!around || height == 0) return std::nullopt;
    return DVector{along_arc(around->angle), around->beyond, 0.5 - point.y / height};
}

std::vector<hf_uv_map::parameter> horz_cylinder_hf_uv_map::parameters() {
    return {
        {"sx", "X size:", &length}, {"ry", "Y radius:", &y_radius}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector horz_cylinder_hf_uv_map::wrap(double s, double e, double t) const {
    const DVector point = bearing(t * arc).about_x((s - 0.5) * length, y_radius, z_radius);
    return displaced(point, e, {0, point.y, point.z});
}

std::optional<DVector> horz_cylinder_hf_uv_map::unwrap(const DVector& point) const {
    const std::optional<ellipse_crossing> around = cross_ellipse(point.y, point.z, y_radius, z_radius);
    if (!around || length == 0) return std::nullopt;
    return DVector{point.x / length + 0.5, around->beyond, along_arc(around->angle)};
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

// From where the point lies off the line down the cone at its angle, as if the cone were round there.
std::optional<DVector> cone_hf_uv_map::unwrap(const DVector& point) const {
    if (x_radius == 0 || z_radius == 0 || height == 0) return std::nullopt;
    const double angle = std::atan2(point.z / z_radius, -point.x / x_radius);
    const double radius = std::hypot(x_radius * std::cos(angle), z_radius * std::sin(angle));
    const double out = std::hypot(point.x, point.z);
    const double below_apex = point.y - 0.5 * height;
    const double slope = radius * radius + double{height} * height;
    const std::optional<DVector> settled =
        settle(point, {along_arc(angle), (out * height + below_apex * radius) / std::sqrt(slope),
                       (out * radius - below_apex * height) / slope});
    if (!settled) return std::nullopt;
    return DVector{along_arc(std::remainder(settled->x * arc, 2 * std::numbers::pi)), settled->y, settled->z};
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

// From where the point lies off the line along the cone at its angle, as if the cone were round there.
std::optional<DVector> horz_cone_hf_uv_map::unwrap(const DVector& point) const {
    if (y_radius == 0 || z_radius == 0 || length == 0) return std::nullopt;
    const double angle = std::atan2(point.z / z_radius, point.y / y_radius);
    const double radius = std::hypot(y_radius * std::cos(angle), z_radius * std::sin(angle));
    const double along = point.x + 0.5 * length;
    const double out = std::hypot(point.y, point.z) - radius;
    const double slope = radius * radius + double{length} * length;
    const std::optional<DVector> settled =
        settle(point, {(along * length - out * radius) / slope, (along * radius + out * length) / std::sqrt(slope),
                       along_arc(angle)});
    if (!settled) return std::nullopt;
    return DVector{settled->x, settled->y, along_arc(std::remainder(settled->z * arc, 2 * std::numbers::pi))};
}

// Disc

std::vector<hf_uv_map::parameter> disc_hf_uv_map::parameters() {
    return {
        {"rx", "X radius:", &x_radius}, {"sy", "Y scale:", &y_scale}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector disc_hf_uv_map::wrap(double s, double e, double t) const {
    return bearing(s * arc).about_y(x_radius * t, e * y_scale, z_radius * t);
}

std::optional<DVector> disc_hf_uv_map::unwrap(const DVector& point) const {
    if (x_radius == 0 || z_radius == 0 || y_scale == 0) return std::nullopt;
    const double x = -point.x / x_radius;
    const double z = point.z / z_radius;
    return DVector{along_arc(std::atan2(z, x)), point.y / y_scale, std::hypot(x, z)};
}

}  // namespace quorin
