#include "foundation/drawing/drawing_path.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

using point = drawing_path::figure::point;

constexpr double flatness = 0.1;  // how far, in pixels, a chord may stray from its curve
constexpr double most_chords = 2048;

point to_point(int_point pixel) {
    return {static_cast<double>(pixel.x), static_cast<double>(pixel.y)};
}

double bend(point a, point b, point c) {
    return std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y);
}

}  // namespace

drawing_path drawing_path::polyline(std::span<const int_point> points) {
    drawing_path path;
    if (points.empty()) return path;
    path.move_to(points.front());
    for (const int_point corner : points.subspan(1)) path.line_to(corner);
    return path;
}

drawing_path drawing_path::polygon(std::span<const int_point> points) {
    drawing_path path = polyline(points);
    path.close_figure();
    return path;
}

void drawing_path::move_to(int_point point) {
    figures_.push_back({{to_point(point)}});
}

void drawing_path::line_to(int_point point) {
    open_figure().push_back(to_point(point));
}

void drawing_path::bezier_to(int_point first_control, int_point second_control, int_point end) {
    std::vector<point>& points = open_figure();
    const point a = points.back(), b = to_point(first_control), c = to_point(second_control), d = to_point(end);

    // With n chords, the error is at most 3/4 of the larger bend divided by n squared.
    const double needed = std::ceil(std::sqrt(0.75 * std::max(bend(a, b, c), bend(b, c, d)) / flatness));
    const int chords = static_cast<int>(std::clamp(needed, 1.0, most_chords));
    for (int i = 1; i < chords; ++i) {
        const double t = static_cast<double>(i) / chords;
        // Repeated interpolation keeps a coordinate exact when all four points share it.
        const auto blend = [t](double p, double q, double r, double s) {
            const double middle = std::lerp(q, r, t);
            return std::lerp(std::lerp(std::lerp(p, q, t), middle, t), std::lerp(middle, std::lerp(r, s, t), t), t);
        };
        points.push_back({blend(a.x, b.x, c.x, d.x), blend(a.y, b.y, c.y, d.y)});
    }
    points.push_back(d);
}

void drawing_path::close_figure() {
    if (!figures_.empty()) figures_.back().closed = true;
}

// After a closed figure, drawing goes on from its first point.
std::vector<point>& drawing_path::open_figure() {
    if (figures_.empty()) move_to({0, 0});
    if (figures_.back().closed) figures_.push_back({{figures_.back().points.front()}});
    return figures_.back().points;
}

}  // namespace quorin
