#include "foundation/drawing/shape_runs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "foundation/numbers/to_int.h"

namespace quorin {
namespace {

using point = drawing_path::figure::point;

constexpr double infinity = std::numeric_limits<double>::infinity();

// The first whole number at or after `value`, kept within low..high.
int first_from(double value, int low, int high) {
    return std::max(low, std::min(high, to_int(std::ceil(value))));
}

// Adds the pixels x of row y with from <= x < to.
void add_run(pixel_runs& runs, int y, double from, double to, const pixel_rect& clip) {
    const int left = first_from(from, clip.left, clip.right);
    const int right = first_from(to, clip.left, clip.right);
    if (left < right) runs.push_back({y, left, right});
}

// Each pixel must come once only, or an exclusive-or pen would erase it again.
pixel_runs merged(pixel_runs runs) {
    std::ranges::sort(runs, {}, [](const pixel_run& run) { return std::pair(run.y, run.left); });
    pixel_runs result;
    for (const pixel_run& run : runs) {
        if (!result.empty() && result.back().y == run.y && run.left <= result.back().right) {
            result.back().right = std::max(result.back().right, run.right);
        } else {
            result.push_back(run);
        }
    }
    return result;
}

template <class Visit>
void for_each_segment(const drawing_path& path, bool close_all, Visit visit) {
    for (const auto& [points, closed] : path.figures()) {
        for (std::size_t i = 1; i < points.size(); ++i) visit(points[i - 1], points[i]);
        if ((closed || close_all) && points.size() > 1) visit(points.back(), points.front());
    }
}

// Multiplying before dividing keeps a crossing exact when it falls on a whole number.
double x_at(point a, point b, double y) {
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// One pixel for each step along the longer axis. A tie goes to the lower coordinate, whichever way the line runs.
void add_thin_line(pixel_runs& runs, point a, point b, const pixel_rect& clip) {
    a = {std::round(a.x), std::round(a.y)};
    b = {std::round(b.x), std::round(b.y)};
    const bool steep = std::abs(b.y - a.y) >= std::abs(b.x - a.x);
    if (!steep) {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
    }
    const int low = steep ? clip.top : clip.left, high = steep ? clip.bottom : clip.right;
    const int first = first_from(a.y <= b.y ? a.y : b.y + 1, low, high);
    const int end = first_from(a.y <= b.y ? b.y : a.y + 1, low, high);
    for (int along = first; along < end; ++along) {
        const int across = to_int(std::ceil(x_at(a, b, along) - 0.5));
        const int x = steep ? across : along, y = steep ? along : across;
        if (clip.contains(x, y)) runs.push_back({y, x, x + 1});
    }
}

// A round pen sweeps a convex shape, so a row's run lies between the extremes of the two end discs and the two sides.
void add_wide_line(pixel_runs& runs, point a, point b, double radius, const pixel_rect& clip) {
    // Sampling just off the pixel's centre settles the ties of even widths the way the interior rule does.
    constexpr double nudge = 1.0 / 4096;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const point side = length > 0 ? point{(a.y - b.y) / length * radius, (b.x - a.x) / length * radius} : point{};

    const int end = first_from(std::max(a.y, b.y) + radius - nudge, clip.top, clip.bottom);
    for (int row = first_from(std::min(a.y, b.y) - radius - nudge, clip.top, clip.bottom); row < end; ++row) {
        const double y = row + nudge;
        double from = infinity, to = -infinity;
        const auto reach = [&](double x) { std::tie(from, to) = std::pair(std::min(from, x), std::max(to, x)); };
        for (const point centre : {a, b}) {
            const double square = radius * radius - (y - centre.y) * (y - centre.y);
            if (square < 0) continue;
            reach(centre.x - std::sqrt(square));
            reach(centre.x + std::sqrt(square));
        }
        for (const double sign : {-1.0, 1.0}) {
            const point p{a.x + sign * side.x, a.y + sign * side.y}, q{b.x + sign * side.x, b.y + sign * side.y};
            if ((p.y <= y) != (q.y <= y)) reach(x_at(p, q, y));
        }
        add_run(runs, row, from - nudge, to - nudge, clip);
    }
}

// An ellipse about a box's centre, measured in pixels from that centre.
class centred_ellipse {
public:
    centred_ellipse(const pixel_rect& box, double growth)
        : centre_x_((box.left + (box.right - 1.0)) / 2),
          centre_y_((box.top + (box.bottom - 1.0)) / 2),
          radius_x_(centre_x_ - box.left + 0.5 + growth),
          radius_y_(centre_y_ - box.top + 0.5 + growth) {}

    double centre_x() const { return centre_x_; }
    double top() const { return centre_y_ - radius_y_; }
    double bottom() const { return centre_y_ + radius_y_; }

    // How far the row's outermost pixel lies from the centre; negative when the row has none.
    double reach(double y) const {
        const double offset = std::abs(y - centre_y_);
        if (radius_x_ <= 0 || offset >= radius_y_) return -1;
        // The middle rows and columns always reach the box, so that a slender ellipse doesn't fall short of it.
        const double height = offset < 1 ? 0 : offset / radius_y_;
        const double half_chord = radius_x_ * std::sqrt(1 - height * height);
        const double innermost = centre_x_ - std::floor(centre_x_);
        return std::max(innermost, std::ceil(centre_x_ + half_chord) - 1 - centre_x_);
    }

private:
    double centre_x_, centre_y_, radius_x_, radius_y_;
};

}  // namespace

pixel_runs interior_runs(const drawing_path& path, const pixel_rect& clip) {
    std::vector<std::pair<int, double>> crossings;
    for_each_segment(path, true, [&](point a, point b) {
        if (a.y > b.y) std::swap(a, b);
        const int end = first_from(b.y, clip.top, clip.bottom);
        for (int y = first_from(a.y, clip.top, clip.bottom); y < end; ++y) crossings.emplace_back(y, x_at(a, b, y));
    });
    std::ranges::sort(crossings);

    pixel_runs runs;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        add_run(runs, crossings[i].first, crossings[i].second, crossings[i + 1].second, clip);
    }
    return runs;
}

pixel_runs stroke_runs(const drawing_path& path, int pen_width, const pixel_rect& clip) {
    pixel_runs runs;
    for_each_segment(path, false, [&](point a, point b) {
        if (pen_width <= 1) {
            add_thin_line(runs, a, b, clip);
        } else {
            add_wide_line(runs, a, b, pen_width / 2.0, clip);
        }
    });
    return merged(std::move(runs));
}

ellipse_parts ellipse_runs(const pixel_rect& box, int pen_width, const pixel_rect& clip) {
    ellipse_parts parts;
    if (box.is_empty()) return parts;
    const centred_ellipse outer(box, pen_width > 1 ? (pen_width - 1) / 2.0 : 0);
    const centred_ellipse inner(box, -(pen_width + 1.0) / 2);
    const double centre = outer.centre_x();

    const int end = first_from(outer.bottom(), clip.top, clip.bottom);
    for (int y = first_from(outer.top(), clip.top, clip.bottom); y < end; ++y) {
        const double reach = outer.reach(y);
        if (reach < 0) continue;
        // Every pixel with a neighbour outside belongs to the outline, which leaves it no gaps.
        double enclosed = reach;
        if (pen_width > 0) enclosed = std::min({reach - 1, outer.reach(y - 1.0), outer.reach(y + 1.0)});
        if (pen_width > 1) enclosed = std::min(enclosed, inner.reach(y));

        if (enclosed < 0) {
            add_run(parts.outline, y, centre - reach, centre + reach + 1, clip);
            continue;
        }
        add_run(parts.outline, y, centre - reach, centre - enclosed, clip);
        add_run(parts.interior, y, centre - enclosed, centre + enclosed + 1, clip);
        add_run(parts.outline, y, centre + enclosed + 1, centre + reach + 1, clip);
    }
    return parts;
}

}  // namespace quorin
