#include "scene/base_shapes/curved_maps.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Where a point lies on a cone: the angle of the line from the apex on which it lies, how far down that line (as a
// fraction of the line from the apex to the base) and its elevation.
struct cone_position {
    double angle;
    double down;
    double elevation;
};

// A cone maps a point `down` of the way along the line line_down(angle) from its apex, and moves it by the elevation
// along line_down(angle) x line_down(angle + lean), which depends on the angle alone. So a point lies on the plane
// through the apex that holds those two lines at its angle: only the angle is searched for, and the rest follows from
// the point's place on that plane. The search starts at `guess` and takes the solution nearest to it.
template <class Line>
std::optional<cone_position> find_on_cone(const DVector& from_apex, const Line& line_down, double lean, double guess) {
    constexpr double turn = 2 * std::numbers::pi;
    const double tolerance = 1e-10 * std::max(1.0, from_apex.length());
    // How far the point lies off the plane at an angle.
    const auto off_plane = [&](double angle) {
        const DVector line = line_down(angle);
        const DVector across = cross(line, cross(line, line_down(angle + lean)));
        const double length = across.length();
        return length > 0 ? dot(from_apex, across) / length : std::numeric_limits<double>::quiet_NaN();
    };
    // Not beyond the apex, where the elevation would move the other way.
    const auto on_cone = [&](double angle) -> std::optional<cone_position> {
        const DVector line = line_down(angle);
        const DVector normal = cross(line, line_down(angle + lean));
        const double normal_length = normal.length();
        const double down = dot(from_apex, line) / dot(line, line);
        if (!(normal_length > 0) || !(down > -probe)) return std::nullopt;
        return cone_position{std::remainder(angle, turn), down, dot(from_apex, normal) / normal_length};
    };

    // Newton's steps, which nearly always find it at once.
    double angle = guess;
    for (int i = 0; i < 16; ++i) {
        const double off = off_plane(angle);
        if (!std::isfinite(off)) break;
        if (std::abs(off) <= tolerance) {
            if (const auto found = on_cone(angle)) return found;
            break;
        }
        constexpr double step = 1e-6;
        const double slope = (off_plane(angle + step) - off_plane(angle - step)) / (2 * step);
        if (!(std::abs(slope) > 0)) break;
        angle -= std::clamp(off / slope, -0.5, 0.5);
    }

    // Otherwise every change of side around a turn, halved down to the plane; the nearest to the guess wins.
    constexpr int spans = 64;
    std::optional<cone_position> nearest;
    double nearest_distance = turn;
    double from = guess - turn / 2;
    double off_from = off_plane(from);
    for (int k = 1; k <= spans; ++k) {
        const double to = guess - turn / 2 + turn * k / spans;
        const double off_to = off_plane(to);
        if (std::isfinite(off_from) && std::isfinite(off_to) && (off_from <= 0) != (off_to <= 0)) {
            double low = from;
            double high = to;
            double off_low = off_from;
            for (int i = 0; i < 60 && high - low > 1e-15; ++i) {
                const double middle = (low + high) / 2;
                const double off_middle = off_plane(middle);
                if ((off_middle <= 0) == (off_low <= 0)) {
                    low = middle;
                    off_low = off_middle;
                } else {
                    high = middle;
                }
            }
            const double root = (low + high) / 2;
            const auto found = std::abs(off_plane(root)) <= 1e3 * tolerance ? on_cone(root) : std::nullopt;
            if (found && std::abs(root - guess) < nearest_distance) {
                nearest = found;
                nearest_distance = std::abs(root - guess);
            }
        }
        from = to;
        off_from = off_to;
    }
    return nearest;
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

double curved_hf_uv_map::angle_about_axis(double x, double z) {
    return x == 0 && z == 0 ? 0 : std::atan2(z, x);
}

// An angle below 0 lies that far before the arc's start, or a turn later, whichever is nearer the arc.
double curved_hf_uv_map::along_arc(double angle) const {
    constexpr double turn = 2 * std::numbers::pi;
    if (angle < 0 && angle + turn - arc < -angle) angle += turn;
    return angle / arc;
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
    return DVector{angle_about_axis(-point.x / radius.x, point.z / radius.z), length - length / scale,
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

DVector cone_hf_uv_map::surface(const bearing& around, double down) const {
    return around.about_y(x_radius * down, (0.5 - down) * height, z_radius * down);
}

DVector cone_hf_uv_map::wrap(double s, double e, double t) const {
    const bearing here(s * arc);
    const DVector point = surface(here, t);
    const DVector below = surface(here, t + probe) - point;
    const DVector diagonal = surface(bearing((s + probe) * arc), t + probe) - point;
    return displaced(point, e, cross(below, diagonal));
}

std::optional<DVector> cone_hf_uv_map::unwrap(const DVector& point) const {
    if (x_radius == 0 || z_radius == 0 || height == 0) return std::nullopt;
    const DVector apex = surface(bearing(0), 0);
    const std::optional<cone_position> found = find_on_cone(
        point - apex, [&](double angle) { return surface(bearing(angle), 1) - apex; }, probe * arc,
        angle_about_axis(-point.x / x_radius, point.z / z_radius));
    if (!found) return std::nullopt;
    return DVector{along_arc(found->angle), found->elevation, found->down};
}

std::vector<hf_uv_map::parameter> horz_cone_hf_uv_map::parameters() {
    return {
        {"sx", "X size:  ", &length}, {"ry", "Y radius:", &y_radius}, {"rz", "Z radius:", &z_radius}, arc_parameter()};
}

DVector horz_cone_hf_uv_map::surface(const bearing& around, double along) const {
    return around.about_x((along - 0.5) * length, y_radius * (1 - along), z_radius * (1 - along));
}

DVector horz_cone_hf_uv_map::wrap(double s, double e, double t) const {
    const bearing here(t * arc);
    const DVector point = surface(here, s);
    const DVector behind = surface(here, s - probe) - point;
    const DVector diagonal = surface(bearing((t + probe) * arc), s - probe) - point;
    return displaced(point, e, cross(behind, diagonal));
}

// The apex is the last column, so the way down runs back to the first.
std::optional<DVector> horz_cone_hf_uv_map::unwrap(const DVector& point) const {
    if (y_radius == 0 || z_radius == 0 || length == 0) return std::nullopt;
    const DVector apex = surface(bearing(0), 1);
    const std::optional<cone_position> found = find_on_cone(
        point - apex, [&](double angle) { return surface(bearing(angle), 0) - apex; }, probe * arc,
        angle_about_axis(point.y / y_radius, point.z / z_radius));
    if (!found) return std::nullopt;
    return DVector{1 - found->down, found->elevation, along_arc(found->angle)};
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
    return DVector{along_arc(angle_about_axis(x, z)), point.y / y_scale, std::hypot(x, z)};
}

}  // namespace quorin
