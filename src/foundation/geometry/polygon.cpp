#include "foundation/geometry/polygon.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quorin {

namespace {

// Keeps the part of the polygon whose coordinate `Across` is on the inner side of `limit`.
template <double DPoint::*Across, double DPoint::*Along>
void clip_to_half_plane(std::span<const DPoint> polygon, auto is_inside, double limit, std::vector<DPoint>& kept) {
    kept.clear();
    if (polygon.empty()) return;

    // Always from the outer end, so that an edge gives the same point in both of its directions.
    const auto crossing = [limit](DPoint outer, DPoint inner) {
        const double along =
            outer.*Along + (inner.*Along - outer.*Along) * (limit - outer.*Across) / (inner.*Across - outer.*Across);
        // Rounding must not take the point off its edge, and with that across a limit already clipped to.
        const auto [least, most] = std::minmax(outer.*Along, inner.*Along);
        DPoint point;
        point.*Across = limit;
        point.*Along = std::clamp(along, least, most);
        return point;
    };

    DPoint previous = polygon.back();
    for (const DPoint current : polygon) {
        const bool was_inside = is_inside(previous.*Across, limit);
        if (is_inside(current.*Across, limit)) {
            if (!was_inside) kept.push_back(crossing(previous, current));
            kept.push_back(current);
        } else if (was_inside) {
            kept.push_back(crossing(current, previous));
        }
        previous = current;
    }
}

}  // namespace

bool point_in_polygon(std::span<const DPoint> polygon, DPoint point) {
    if (polygon.empty()) return false;
    bool inside = false;
    DPoint previous = polygon.back();
    for (const DPoint current : polygon) {
        if ((current.y <= point.y) != (previous.y <= point.y)) {
            const DPoint edge = previous - current;
            if (current.x + edge.x * (point.y - current.y) / edge.y > point.x) inside = !inside;
        }
        previous = current;
    }
    return inside;
}

FPoint closest_point_on_segment(FPoint a, FPoint b, FPoint point) {
    const FPoint segment = b - a;
    const float projection = dot(point - a, segment);
    const float length_squared = dot(segment, segment);
    if (projection <= 0) return a;
    if (projection >= length_squared) return b;
    return a + projection / length_squared * segment;
}

float point_segment_distance(FPoint a, FPoint b, FPoint point) {
    return (point - closest_point_on_segment(a, b, point)).length();
}

std::array<DPoint, 4> segment_to_quad(DPoint p0, DPoint p1, double width) {
    const DPoint direction = (p1 - p0) / (p1 - p0).length();
    const DPoint side = rotate_point_2d(direction * (width / 2), 90);
    return {p0 - side, p0 + side, p1 - side, p1 + side};
}

double triangle_area(double a, double b, double c) {
    const double s = (a + b + c) / 2;
    // Rounding can take the product of a flat triangle below zero.
    return std::sqrt(std::max(0.0, (s - a) * s * (s - b) * (s - c)));
}

double polygon_area(std::span<const DPoint> polygon) {
    double area = 0;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        area += triangle_area((polygon[i] - polygon[0]).length(), (polygon[i + 1] - polygon[i]).length(),
                              (polygon[0] - polygon[i + 1]).length());
    }
    return area;
}

std::span<const DPoint> polygon_clipper::clip_polygon_to_rect(std::span<const DPoint> polygon, DPoint min, DPoint max) {
    clip_to_half_plane<&DPoint::y, &DPoint::x>(polygon, std::less{}, max.y, scratch_);
    clip_to_half_plane<&DPoint::y, &DPoint::x>(scratch_, std::greater_equal{}, min.y, result_);
    clip_to_half_plane<&DPoint::x, &DPoint::y>(result_, std::greater_equal{}, min.x, scratch_);
    clip_to_half_plane<&DPoint::x, &DPoint::y>(scratch_, std::less{}, max.x, result_);

    const auto is_within = [&](DPoint p) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; };
    if (!std::ranges::all_of(result_, is_within)) result_.clear();
    return result_;
}

}  // namespace quorin
