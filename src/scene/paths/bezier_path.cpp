/*
 * Builds a path as a list of anchors and samples points along it. Each item holds the kind of the
 * segment that ends at it, and a cubic takes its controls from the out of its first item and the
 * in of its second. sample_by_length measures the segments with segment_length, divides the points
 * among them in share_by_length and places them with point_at.
 */
#include "scene/paths/bezier_path.h"

#include <algorithm>
#include <numeric>

#include "foundation/numbers/to_int.h"

namespace quorin {

FPoint point_on_segment(const path_item& from, const path_item& to, float t) {
    if (to.kind == segment_kind::straight) return from.anchor + t * (to.anchor - from.anchor);
    const float u = 1 - t;
    return u * u * u * from.anchor + 3 * t * u * u * from.out + 3 * t * t * u * to.in + t * t * t * to.anchor;
}

void bezier_path::clear() {
    items_.clear();
    closed_ = false;
}

void bezier_path::move_to(FPoint point) {
    items_.assign(1, {.in = point, .anchor = point, .out = point});
}

void bezier_path::line_to(FPoint point, bool smooth) {
    curve_to(empty() ? point : items_.back().anchor, point, point, smooth);
}

void bezier_path::curve_to(FPoint first_control, FPoint second_control, FPoint point, bool smooth) {
    // With no anchor to start from, the end point becomes the first anchor and the controls are
    // dropped.
    if (empty()) return move_to(point);
    items_.back().out = first_control;
    // Controls lying exactly on the two anchors make the segment straight, which is how line_to
    // gets its kind.
    const bool straight = first_control == items_.back().anchor && second_control == point;
    items_.push_back({.in = second_control,
                      .anchor = point,
                      .out = point,
                      .smooth = smooth,
                      .kind = straight ? segment_kind::straight : segment_kind::cubic});
}

int bezier_path::count_marked(path_marks which) const {
    return static_cast<int>(std::ranges::count_if(items_, [which](const path_item& item) {
        return (which != path_marks::handles && item.selected) ||
               (which != path_marks::selected && (item.show_in_handle || item.show_out_handle));
    }));
}

float bezier_path::segment_length(int segment) const {
    FPoint previous = item(segment).anchor;
    const path_item& end = segment_end(segment);
    if (end.kind == segment_kind::straight) return (end.anchor - previous).length();

    constexpr int chords = 50;
    float length = 0;
    for (int chord = 1; chord <= chords; ++chord) {
        // The min keeps rounding from carrying t past 1.
        const FPoint point = point_at(segment, std::min(chord * (1.0f / chords), 1.0f));
        length += (point - previous).length();
        previous = point;
    }
    return length;
}

std::vector<FPoint> bezier_path::sample_evenly(int n) const {
    if (empty() || n <= 0) return {};
    // The last point is set here, so the loop stops short of it; with n = 1 the loop does not run,
    // and nothing is divided by n - 1.
    std::vector<FPoint> points(n, (closed_ ? items_.front() : items_.back()).anchor);
    for (int i = 0; i < n - 1; ++i) {
        // Five points on two open segments fall at 0, 0.5, 1, 1.5 and the end.
        const double place = static_cast<double>(i) * segment_count() / (n - 1);
        const int segment = to_int(place);
        points[i] = point_at(segment, static_cast<float>(place - segment));
    }
    return points;
}

// How many of `n` samples each segment gets, by the largest remainders. Without a length to go by, all are alike.
std::vector<int> bezier_path::share_by_length(int n) const {
    std::vector<double> lengths(segment_count());
    for (int segment = 0; segment < segment_count(); ++segment) lengths[segment] = segment_length(segment);
    const double total = std::accumulate(lengths.begin(), lengths.end(), 0.0);
    const bool measurable = total > 0 && std::isfinite(total);

    std::vector<int> shares;
    std::vector<double> remainders;
    for (const double length : lengths) {
        // Ten points on lengths 3 and 1 are due 7.5 and 2.5. The whole parts 7 and 2 leave one
        // over, and of equal remainders the first gets it: 8 and 2.
        const double share = measurable ? n * length / total : static_cast<double>(n) / segment_count();
        shares.push_back(to_int(share));
        remainders.push_back(share - shares.back());
    }
    for (int missing = n - std::accumulate(shares.begin(), shares.end(), 0); missing > 0; --missing) {
        const auto largest = std::ranges::max_element(remainders);
        ++shares[largest - remainders.begin()];
        *largest = 0;
    }
    return shares;
}

std::vector<FPoint> bezier_path::sample_by_length(int n) const {
    if (segment_count() == 0 || n <= 0) return sample_evenly(n);

    const std::vector<int> shares = share_by_length(n);
    std::vector<FPoint> points;
    points.reserve(n);
    for (int segment = 0; segment < segment_count(); ++segment) {
        const int share = shares[segment];
        // A segment leaves its end to the next one, which the last does not have.
        const int steps = segment == segment_count() - 1 ? share - 1 : share;
        for (int step = 0; step < share; ++step) {
            // A share of 4 gives t = 0, 0.25, 0.5 and 0.75, or 0, 1/3, 2/3 and 1 in the last
            // segment. A single point goes to the middle, which also avoids 0 / 0 there.
            points.push_back(point_at(segment, share == 1 ? 0.5f : static_cast<float>(step) / steps));
        }
    }
    return points;
}

}  // namespace quorin
